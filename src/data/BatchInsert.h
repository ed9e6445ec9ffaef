#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// The INSERT of one table's rows. A row whose key is wanted goes in at once (insert); the others
// wait and go in many to a statement (add), within what both engines take in parameters, since on
// a server each statement is a round trip (there the waiting rows go as one COPY stream). flush() writes what waits; the caller calls it before
// the rows are needed (and before committing).
class BatchInsert {
public:
    BatchInsert(db::Database& db, const QString& table, const QStringList& columns);

    qint64 insert(const QVariantList& values); // what waits first; returns the new row's key
    // Written when enough wait, or by flush(); both return the rows written now.
    int add(const QVariantList& values);
    int flush();

private:
    void check(const QVariantList& values) const;

    db::Database& m_db;
    int m_columns;
    int m_perStatement;
    QString m_table;
    QStringList m_columnNames;
    QString m_head, m_oneRow, m_single, m_full;
    QVariantList m_pending;
    int m_pendingRows = 0;
};

} // namespace tirsa::data
