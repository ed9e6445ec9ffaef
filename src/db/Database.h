#pragma once

#include "DbError.h"
#include "FieldKind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tirsa::db {

// Named parameters, without the colon. Names are matched with the statement's parameters
// without regard to case. Values: integers, doubles, QString, QByteArray (blob), QDate /
// QDateTime / QTime (bound as day numbers), null QVariant.
using Params = QVariantMap;

// One column of a result.
struct Column {
    QString name;     // the field name the program uses: plain, or Table.Column where it repeats
    QString table;    // base table ("" for an expression)
    QString origin;   // base column name ("" for an expression)
    QString declType; // declared type of the base column
    FieldKind kind = FieldKind::Unknown;
    int width = 0;
    bool primaryKey = false;
};

struct ResultSet {
    QList<Column> columns;
    QList<QVariantList> rows;

    int columnIndex(const QString& name) const; // without regard to case; -1 when absent
    QVariant value(int row, const QString& column) const;
};

// A blob cell of a streamed row: its size only, the bytes are never read.
struct BlobSize {
    qint64 bytes = 0;
};

struct ColumnInfo {
    QString name;
    QString declType;
    TypeInfo type;
    bool notNull = false;
    bool primaryKey = false;
};

// The program's one connection to its SQLite file, speaking the Jet dialect.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens (and with ReadWrite creates, readable by its owner only) the file. Throws DbError with
    // a message naming the file when it is no database, damaged, or cannot be written.
    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    bool createdNow() const { return m_created; } // the file did not exist before this open

    // Runs one statement; CREATE/ALTER TABLE in the Jet dialect are translated. Returns the number
    // of rows changed. Statements run again and again (an update per row) are prepared once: the
    // connection keeps the last few dozen by their text.
    int exec(const QString& sql, const Params& params = {});
    // Runs a statement that returns rows; all rows are read.
    ResultSet query(const QString& sql, const Params& params = {});
    // The same, handing the columns and then the statement standing on each row to the
    // callbacks, so that a caller keeps the cells in its own form.
    void queryRows(const QString& sql, const Params& params, const std::function<void(QList<Column>)>& columns,
                   const std::function<void(sqlite3_stmt*)>& row);
    // First column of the first row, or a null variant.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Refuses anything but one read-only statement.
    ResultSet queryReadOnly(const QString& sql, const Params& params = {});
    // The same, handing the columns and then each row to the callbacks as they are read, without
    // keeping them; a blob comes as a BlobSize.
    void streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                        const std::function<void(const QVariantList&)>& row);

    qint64 lastInsertId() const;

    QList<ColumnInfo> tableColumns(const QString& table);
    bool tableExists(const QString& table);

    // A transaction (a savepoint, so they nest). Rolls back unless commit() was called.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Database& m_db;
        QString m_name;
        bool m_done = false;
    };

private:
    void rebuildForAlterColumn(const QString& table, const struct JetColumnDef& col);
    int execRaw(const QString& sql, const Params& params);
    void checkOneReadOnlyStatement(const QString& sql);
    void closeAndTidy();
    sqlite3_stmt* cachedStatement(const QString& sql) const;
    sqlite3_stmt* keepStatement(const QString& sql, const QString& prepared);
    void finalizeStatements();

    QString m_path;
    sqlite3* m_db = nullptr;
    bool m_created = false;
    bool m_readOnlyFile = false; // opened read-only because the file may not be written
    bool m_hadSidecars = false;  // the -wal or -shm file was there before this open
    int m_savepointCounter = 0;
    QHash<QString, sqlite3_stmt*> m_statements; // by the caller's SQL text
    QStringList m_statementOrder;               // oldest first, for eviction
};

// Formats an SQLite error of `db` for the user.
QString engineMessage(sqlite3* db, int rc);

} // namespace tirsa::db

Q_DECLARE_METATYPE(tirsa::db::BlobSize)
