#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace tirsa::db {

// The rows of an open dataset, kept compactly: one 8-byte cell and one type byte per field, the
// texts in a pool of UTF-16 blocks copied once from what SQLite hands over. A value reads back as
// the same QVariant the query gave or the program stored; what has no compact form (a blob, a
// very long text, a variant of another type) is kept aside as it is.
class RowStore {
public:
    enum Type : quint8 { Null, Int, Real, Text, Other };

    void reset(int columns); // empty, with this many fields per row
    int size() const { return m_rowCount; }
    int columnCount() const { return m_columns; }

    void appendFromStatement(sqlite3_stmt* st); // the row the statement stands on
    void append(const QVariantList& values);
    void insert(int row, const QVariantList& values);
    void replace(int row, const QVariantList& values);
    void remove(int row);

    QVariantList row(int row) const;
    QVariant value(int row, int column) const;
    Type type(int row, int column) const { return m_types[cell(row, column)]; }
    qint64 intAt(int row, int column) const { return qint64(m_cells[cell(row, column)]); }
    double realAt(int row, int column) const;
    // Valid until the store changes.
    QStringView textAt(int row, int column) const;

private:
    size_t cell(int row, int column) const { return size_t(row) * size_t(m_columns) + size_t(column); }
    void put(size_t at, const QVariant& v);
    void putText(size_t at, const char16_t* text, qsizetype length);
    void putOther(size_t at, QVariant v);

    int m_columns = 0;
    int m_rowCount = 0;
    std::vector<quint64> m_cells;
    std::vector<Type> m_types;
    // Texts: offset into the pool in the high half of a cell, length in the low half. The pool
    // grows by whole blocks, so a long list is never copied while it loads.
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    quint32 m_used = 0; // chars used in the last block
    std::vector<QVariant> m_others;
};

} // namespace tirsa::db
