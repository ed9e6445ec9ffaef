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

namespace tirsa::db {

class AccessGuard;
class Backend;
class RowStore;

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

// An index made by a statement of its own (not one the engine keeps for a key).
struct IndexInfo {
    QString name;
    QString definition; // the statement that makes it again
    bool unique = false;
};

// Called as a copy goes, with what was copied so far and what there is in all.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// What a quick look over a database's pages found.
struct QuickCheckResult {
    bool complete = true; // false: the time given ran out first, what was looked at was sound
    QStringList problems; // empty for a sound database, else the engine's lines
    bool sound() const { return problems.isEmpty(); }
};

// The rows of one statement read a part at a time, the connection free for other statements in
// between (a list shown while the rest of it is still being read).
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // Appends at most `maxRows` rows to the store the cursor was opened with; false once the
    // last row is in (later calls add nothing).
    virtual bool fetch(RowStore& rows, int maxRows) = 0;
};

class Database;
// Looks at a database just opened, before anything is written to it; throws to refuse it.
using OpenCheck = std::function<void(Database&)>;

// The program's one connection to its database, speaking the Jet dialect. The engine underneath
// (today the SQLite file) is a Backend that nothing outside src/db sees.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens (and with ReadWrite creates, readable by its owner only) the file. Throws DbError with
    // a message naming the file when it is no database, damaged, or cannot be written.
    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    // The same, with `check` run on the database before it is made ready for writing (a file
    // is switched to its journal mode only afterwards): a refused file stays as it was.
    Database(const QString& path, Mode mode, const OpenCheck& check);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    // A connection opened for reading takes writes from here on (a command that records what it
    // read, without opening the database a second time). False where it cannot (a file that may
    // not be written, a server's connection): the caller then writes through one of its own.
    bool startWritingAfterReading();
    bool createdNow() const; // the file did not exist before this open

    // Runs one statement; CREATE/ALTER TABLE in the Jet dialect are translated. Returns the number
    // of rows changed. Statements run again and again (an update per row) are prepared once: the
    // connection keeps the last few dozen by their text.
    int exec(const QString& sql, const Params& params = {});
    // Runs a statement that returns rows; all rows are read.
    ResultSet query(const QString& sql, const Params& params = {});
    // The same, the cells going straight into `rows` (reset to the result's width) in their
    // compact form; returns the columns.
    QList<Column> queryInto(const QString& sql, const Params& params, RowStore& rows);
    // The same, the rows read a part at a time by the cursor returned (`rows` reset to the
    // result's width, `columns` set); null, with nothing read, where the engine reads a result
    // only whole (a server inside a transaction, whose writes another connection would not see).
    std::unique_ptr<RowCursor> openCursor(const QString& sql, const Params& params, QList<Column>& columns, RowStore& rows);
    // First column of the first row, or a null variant.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Refuses anything but one read-only statement. With an access guard installed, what the user
    // may not see comes back as null (the two below are what printouts and `tirsa sql` read by).
    ResultSet queryReadOnly(const QString& sql, const Params& params = {});
    // The same, handing the columns and then each row to the callbacks as they are read, without
    // keeping them; a blob comes as a BlobSize.
    void streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                        const std::function<void(const QVariantList&)>& row);

    // Inserts one row by a statement with positional parameters ("?"), one value each in order;
    // returns the new row's key. The statement is prepared once and kept with the others, so
    // that loading many rows costs a step each. Throws DbError, whose cause() tells a refused
    // value (Constraint) from a failure of the file.
    qint64 insertRow(const QString& sql, const QVariantList& values);
    // Whether copyRows loads rows in one stream (a server's COPY) rather than by INSERTs.
    bool copiesRows() const;
    // Loads into `table` (its `columns`, in order) the rows of the stores `next` hands out in turn
    // (each row's first cells; null ends), as one stream and one statement; a key column given
    // explicitly numbers on from the highest key. Only where copiesRows(). Returns the rows
    // written; throws DbError.
    qint64 copyRows(const QString& table, const QStringList& columns, const std::function<const RowStore*()>& next);
    // Before a load: drops the indexes and primary keys (not UNIQUE constraints, nor a key a foreign
    // key leans on) and returns what makes them again, for restoreIndexes() after the rows, which
    // also gives the planner figures for the indexed columns. A file keeps its indexes (empty).
    QStringList dropIndexesForLoad();
    void restoreIndexes(const QStringList& definitions);
    // Whether the statement runs without error, reading at most its first row; nothing is
    // translated. A missing table or column makes it false.
    bool statementRuns(const QString& sql);

    qint64 lastInsertId() const;

    QList<ColumnInfo> tableColumns(const QString& table);
    bool tableExists(const QString& table);
    QStringList tableNames(); // the program's tables, not the engine's own
    QList<IndexInfo> tableIndexes(const QString& table);
    // The whole schema as text: tells whether a statement changed anything.
    QString schemaFingerprint();
    // The planner's statistics: whether there are any, and gathering them afresh (sampled).
    bool hasStatistics();
    void refreshStatistics();
    // "ok" alone for a sound database, else what is wrong, a line each.
    QStringList integrityCheck();
    // The engine's quick check of the pages and b-trees, given at most `budgetMs` milliseconds;
    // a server database is always sound here.
    QuickCheckResult quickCheck(int budgetMs);
    // The number a file keeps in its header to say which program it belongs to (0: none); a
    // server database has none.
    qint32 applicationId();
    void setApplicationId(qint32 id);

    // For loading a database that nobody uses before the load is complete and that a failure
    // throws away: faster, without the safety against a crash. Off again restores the usual.
    void setBulkLoadMode(bool on);
    // Off: values are not checked against their columns' rules while it lasts (for rows already
    // checked once, when a column is added).
    void setCheckConstraints(bool on);
    // Stops with an error whatever runs after this call once it took more than `thousandSteps`
    // thousand steps of the engine; calling it again starts the count afresh, 0 lifts it. For
    // statements from outside that might run without end.
    void setStatementBudget(int thousandSteps);

    // Copies the whole database, consistent even while it is being written, into the file at
    // `path` (new and empty, or missing), checks the copy and closes it. Throws DbError with
    // the reason when the copy or its check fails; the caller removes the file then. The check is
    // the engine's quick one, followed by the full integrity check when that finds something or
    // when `fullCheck` asks for it.
    void backupTo(const QString& path, const CopyProgress& progress = {}, bool fullCheck = false);
    // Makes this database a copy of `source`, in one step.
    void replaceContentsWith(Database& source);

    // --- several programs on one database
    // Whether this is a server database that other programs may use at the same time.
    bool isServer() const;
    // Locks the row of `table` whose `keyColumn` is `key` until the transaction ends: for
    // writing (a person whose records are being deleted) or for sharing (a person a record is
    // being added to). Another program's conflicting lock waits; on a file the transaction takes
    // the file's one write lock instead. False when the row is not there (deleted meanwhile).
    bool lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool forWriting);
    // Runs `work` while no other program holds the lock `key` (they wait for it), e.g. an upgrade.
    void whileLocked(qint64 key, const std::function<void()>& work);
    // Has every table tell the programs listening that it changed (installed by the upgrade).
    void announceChanges();
    // The socket that becomes readable when another program changed a table, or -1 (a file, or
    // nothing to listen to); starts listening on first call.
    int changeSocket();
    // The tables changed by other programs since the last call, each once.
    QStringList takeChangedTables();
    // A number that changes when another connection commits to the file (-1 on a server, which
    // names the tables instead); cheap enough to ask several times a second.
    qint64 outsideChangeCounter();

    // --- who is working
    // The rights of the user the program works for; none (everything allowed) until installed.
    void setAccessGuard(std::shared_ptr<const AccessGuard> guard);
    const AccessGuard* accessGuard() const { return m_guard.get(); }

    // --- the change history
    // Who works through this connection, as the history records it (the program's user after the
    // login; without one, the operating-system user on a file and the database role on a server),
    // and from which computer.
    void setHistoryUser(const QString& user, const QString& computer = {});
    // On: rows written are not recorded one by one (a bulk load records one entry per table
    // itself). A file only: a server records every change of every client.
    void pauseHistory(bool on);
    // On: the retention's erasure is under way. Its changes are recorded by field name only (on a
    // server only the emptying of values of persons already erased), and a file's history rows may
    // have their values emptied.
    void eraseHistoryValues(bool on);
    // Runs one statement in the engine's own language, untranslated: the history's triggers.
    void execNative(const QString& sql);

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
    QString m_path;
    std::unique_ptr<Backend> m_backend;
    std::shared_ptr<const AccessGuard> m_guard;
};

} // namespace tirsa::db

Q_DECLARE_METATYPE(tirsa::db::BlobSize)
