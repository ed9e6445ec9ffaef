#include "Backend.h"

#include "HistoryFunctions.h"

#include "JetDate.h"
#include "JetDdl.h"
#include "JetFunctions.h"
#include "JetSelect.h"
#include "RowStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

// Formats an SQLite error of `db` for the user.
QString engineMessage(sqlite3* db, int rc)
{
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Our CHECK constraints are named with the sentence a user should read.
    static const QString check = u"CHECK constraint failed: "_s;
    static const QString notNull = u"NOT NULL constraint failed: "_s;
    if (msg.startsWith(check)) return msg.mid(check.size());
    if (msg.startsWith(notNull)) return msg.mid(notNull.size()) + u" alanı boş bırakılamaz"_s;
    return msg;
}

// The error of a statement that failed while it ran.
DbError stepError(sqlite3* db, int rc)
{
    return DbError(engineMessage(db, rc), (rc & 0xff) == SQLITE_CONSTRAINT ? DbError::Cause::Constraint : DbError::Cause::Other);
}

// A prepared statement that finalizes itself.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = engineMessage(db, rc);
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(msg);
        }
        if (!m_stmt) throw DbError(u"Boş SQL ifadesi"_s);
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

void bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(st, i, v.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: sqlite3_bind_int64(st, i, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(st, i, v.toDouble()); return;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        const QVariant d = JetDate::toDayNumber(v);
        if (d.isNull())
            sqlite3_bind_null(st, i);
        else
            sqlite3_bind_double(st, i, d.toDouble());
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QString s = v.toString();
        sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    }
}

void bindParams(sqlite3_stmt* st, const Params& params)
{
    const int n = sqlite3_bind_parameter_count(st);
    if (n == 0) return;
    QHash<QString, QVariant> byName;
    for (auto it = params.cbegin(); it != params.cend(); ++it) byName.insert(it.key().toUpper(), it.value());
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        if (!raw) throw DbError(u"Adsız parametreler desteklenmiyor"_s);
        const QString name = QString::fromUtf8(raw + 1);
        const auto it = byName.constFind(name.toUpper());
        if (it == byName.cend()) throw DbError(u"%1 parametresine değer verilmedi"_s.arg(name));
        bindValue(st, i, it.value());
    }
}

QVariant columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(st, i));
        const int bytes = sqlite3_column_bytes16(st, i);
        return QVariant(QString::fromUtf16(p, bytes / 2));
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        const int bytes = sqlite3_column_bytes(st, i);
        return QVariant(QByteArray(static_cast<const char*>(p), bytes));
    }
    default: return {};
    }
}

QVariant streamedValue(sqlite3_stmt* st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_BLOB) return QVariant::fromValue(BlobSize{sqlite3_column_bytes(st, i)});
    return columnValue(st, i);
}

// The row the statement stands on, into the store as it is kept there.
void appendRow(sqlite3_stmt* st, RowStore& rows)
{
    rows.beginRow();
    const int n = rows.columnCount();
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: rows.setInt(i, sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: rows.setReal(i, sqlite3_column_double(st, i)); break;
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (!p || !rows.setUtf8(i, p, sqlite3_column_bytes(st, i))) {
                // Read as a query reads it, through SQLite's UTF-16.
                const auto* w = static_cast<const char16_t*>(sqlite3_column_text16(st, i));
                rows.setValue(i, QVariant(QString::fromUtf16(w, sqlite3_column_bytes16(st, i) / 2)));
            }
            break;
        }
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(st, i);
            const int bytes = sqlite3_column_bytes(st, i);
            rows.setValue(i, QVariant(QByteArray(static_cast<const char*>(p), bytes)));
            break;
        }
        default: rows.setNull(i); break;
        }
    }
}

// Leaves a cached statement ready for its next use, however this use ends.
struct ResetAfterUse {
    sqlite3_stmt* st;
    ~ResetAfterUse()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

constexpr int kCachedStatements = 48;

// Pages a backup copies per step: large enough that the steps cost nothing, small enough for a
// progress bar that moves.
constexpr int kPagesPerStep = 2048;
// How long a backup step waits, in all, for another program that holds the file locked.
constexpr int kBusyWaitMs = 5000;
constexpr int kBusySleepMs = 50;

bool isCreatableFolder(const QString& path)
{
    const QFileInfo dir(QFileInfo(path).absolutePath());
    return dir.exists() && dir.isDir() && dir.isWritable();
}

// A connection of its own to another file (a backup's copy), closed in every case.
class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3** out() { return &m_db; }
    sqlite3* get() const { return m_db; }
    int close()
    {
        const int rc = m_db ? sqlite3_close_v2(m_db) : SQLITE_OK;
        m_db = nullptr;
        return rc;
    }

private:
    sqlite3* m_db = nullptr;
};

QString engineText(sqlite3* db, int rc) { return db ? engineMessage(db, rc) : QString::fromUtf8(sqlite3_errstr(rc)); }

// The first line PRAGMA integrity_check answers: "ok" for a sound file.
QString integrityVerdict(sqlite3* db, const char* pragma = "PRAGMA integrity_check")
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
    QString verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        verdict = engineText(db, rc);
    sqlite3_finalize(st);
    return verdict;
}

class SqliteBackend final : public Backend {
public:
    SqliteBackend(const QString& path, Database::Mode mode);
    ~SqliteBackend() override;

    bool createdNow() const override { return m_created; }
    int exec(const QString& sql, const Params& params) override;
    ResultSet query(const QString& sql, const Params& params) override;
    QList<Column> queryInto(const QString& sql, const Params& params, RowStore& rows) override;
    std::unique_ptr<RowCursor> openCursor(const QString& sql, const Params& params, QList<Column>& columns, RowStore& rows) override;
    void checkOneReadOnlyStatement(const QString& sql) override;
    void streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                        const std::function<void(const QVariantList&)>& row) override;
    qint64 insertRow(const QString& sql, const QVariantList& values) override;
    bool statementRuns(const QString& sql) override;
    qint64 lastInsertId() const override { return sqlite3_last_insert_rowid(m_db); }

    QString savepoint() override;
    void release(const QString& name) override;
    bool lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool forWriting) override;
    qint64 outsideChangeCounter() override;
    void rollbackTo(const QString& name) noexcept override;

    QList<ColumnInfo> tableColumns(const QString& table) override;
    bool tableExists(const QString& table) override;
    QStringList tableNames() override;
    QList<IndexInfo> tableIndexes(const QString& table) override;
    QString schemaFingerprint() override;
    bool hasStatistics() override;
    void refreshStatistics() override;

    void setBulkLoadMode(bool on) override;
    void setCheckConstraints(bool on) override;
    void setStatementBudget(int thousandSteps) override;
    QStringList integrityCheck() override;
    QuickCheckResult quickCheck(int budgetMs) override;
    qint32 applicationId() override;
    void setApplicationId(qint32 id) override;
    void startWriting() override;
    bool startWritingAfterReading() override;
    void backupTo(const QString& path, const CopyProgress& progress, bool fullCheck) override;
    void replaceContentsWith(Backend& source) override;

    void setHistoryUser(const QString& user, const QString&) override { m_history.user = user; }
    void pauseHistory(bool on) override { m_history.paused = on; }
    void eraseHistoryValues(bool on) override { m_history.erasing = on; }
    void execNative(const QString& sql) override { execRaw(sql, {}); }

private:
    // Rolls back to its savepoint unless released.
    class Savepoint {
    public:
        explicit Savepoint(SqliteBackend& b)
            : m_backend(b)
            , m_name(b.savepoint())
        {
        }
        ~Savepoint()
        {
            if (!m_done) m_backend.rollbackTo(m_name);
        }
        void release()
        {
            m_backend.release(m_name);
            m_done = true;
        }

    private:
        SqliteBackend& m_backend;
        QString m_name;
        bool m_done = false;
    };

    void rebuildForAlterColumn(const QString& table, const JetColumnDef& col);
    int execRaw(const QString& sql, const Params& params);
    void closeAndTidy();
    sqlite3_stmt* cachedStatement(const QString& sql) const { return m_statements.value(sql, nullptr); }
    sqlite3_stmt* keepStatement(const QString& sql, const QString& prepared);
    void finalizeStatements();
    void pragma(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    QString m_path;
    sqlite3* m_db = nullptr;
    bool m_created = false;
    bool m_readOnlyFile = false;     // opened read-only because the file may not be written
    bool m_hadSidecars = false;      // the -wal or -shm file was there before this open
    bool m_writeWhenStarted = false; // opened for writing, which begins with startWriting()
    bool m_writing = false;
    int m_savepointCounter = 0;
    int m_statementBudget = 0; // thousands of steps a statement may take, 0 for no limit
    int m_stepsTaken = 0;
    QVariant m_cacheSizeBefore;                 // while in bulk-load mode
    QHash<QString, sqlite3_stmt*> m_statements; // by the caller's SQL text
    QStringList m_statementOrder;               // oldest first, for eviction
    HistorySession m_history;                   // read by the history triggers' functions
};

SqliteBackend::SqliteBackend(const QString& path, Database::Mode mode)
    : m_path(path)
{
    const QFileInfo fi(m_path);
    if (!fi.exists()) {
        if (mode == Database::Mode::ReadOnly) throw DbError(u"Veritabanı dosyası bulunamadı: %1"_s.arg(m_path));
        if (!isCreatableFolder(m_path)) throw DbError(u"Veritabanı dosyası oluşturulamadı, klasöre yazılamıyor: %1"_s.arg(m_path));
        // Created readable by its owner only; SQLite gives its journal files the same mode.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) throw DbError(u"Veritabanı dosyası oluşturulamadı: %1"_s.arg(m_path));
        ::close(fd);
        m_created = true;
    } else if (fi.isDir()) {
        throw DbError(u"Veritabanı yolu bir klasör: %1"_s.arg(m_path));
    }

    m_hadSidecars = QFileInfo::exists(m_path + u"-wal"_s) || QFileInfo::exists(m_path + u"-shm"_s);
    // A reader opens a file it may write with a read-write connection kept from writing (query_only):
    // as the last connection to close, it then removes the WAL files the way a writer does.
    const bool writable = QFileInfo(m_path).isWritable();
    m_readOnlyFile = mode == Database::Mode::ReadOnly && !writable;
    const int flags = (m_readOnlyFile ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(m_db, rc);
        closeAndTidy();
        throw DbError(u"Veritabanı açılamadı: %1\n%2"_s.arg(m_path, msg));
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Before any statement is prepared, or Date() would stay SQLite's own date().
    registerJetFunctions(m_db);
    registerHistoryFunctions(m_db, &m_history);

    auto fail = [this](const QString& text) {
        const int code = sqlite3_errcode(m_db);
        const QString msg = engineMessage(m_db, code);
        closeAndTidy();
        throw DbError(text.arg(m_path) + u'\n' + msg, (code & 0xff) == SQLITE_CORRUPT ? DbError::Cause::Damaged : DbError::Cause::Other);
    };
    // Reading the schema tells a database from any other file without writing to it.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(u"Dosya bir Tirsa veritabanı değil ya da bozuk: %1"_s);
    if (mode == Database::Mode::ReadWrite && sqlite3_db_readonly(m_db, "main") == 1) {
        closeAndTidy();
        throw DbError(u"Veritabanı dosyasına yazılamıyor (salt okunur): %1"_s.arg(m_path));
    }
    sqlite3_busy_timeout(m_db, 5000);
    // Nothing is written until startWriting(): the file may still be refused (another
    // program's, damaged) and must then stay as it was, its journal mode included.
    pragma("PRAGMA query_only=1");
    m_writeWhenStarted = mode == Database::Mode::ReadWrite;
}

void SqliteBackend::startWriting()
{
    if (!m_writeWhenStarted || m_writing) return;
    pragma("PRAGMA query_only=0");
    if (sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString msg = engineMessage(m_db, sqlite3_errcode(m_db));
        pragma("PRAGMA query_only=1");
        throw DbError(u"Veritabanı yazılabilir açılamadı: %1\n%2"_s.arg(m_path, msg));
    }
    pragma("PRAGMA synchronous=NORMAL");
    m_writing = true;
}

bool SqliteBackend::startWritingAfterReading()
{
    if (m_readOnlyFile) return false;
    m_writeWhenStarted = true;
    startWriting();
    return true;
}

SqliteBackend::~SqliteBackend()
{
    if (!m_db) return;
    finalizeStatements();
    if (m_readOnlyFile || (m_writeWhenStarted && !m_writing))
        closeAndTidy();
    else {
        // Keeps the planner's statistics current, as SQLite recommends before each close; it
        // only analyses the tables this connection's queries showed a need for.
        pragma("PRAGMA optimize");
        sqlite3_close_v2(m_db); // as the last connection, SQLite removes the WAL files itself
    }
}

void SqliteBackend::closeAndTidy()
{
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // The reader of a read-only file, or an open that failed, leaves the folder as it found it:
    // WAL files it made itself and that hold nothing are removed. SQLite keeps them in these two
    // cases; nobody can be writing through them.
    if (m_hadSidecars) return;
    const QFileInfo wal(m_path + u"-wal"_s);
    if (wal.exists() && wal.size() > 0) return;
    QFile::remove(wal.filePath());
    QFile::remove(m_path + u"-shm"_s);
}

int SqliteBackend::execRaw(const QString& sql, const Params& params)
{
    Stmt st(m_db, sql);
    bindParams(st.get(), params);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw stepError(m_db, rc);
    return sqlite3_changes(m_db);
}

sqlite3_stmt* SqliteBackend::keepStatement(const QString& sql, const QString& prepared)
{
    const QByteArray utf8 = prepared.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(m_db, rc);
        sqlite3_finalize(st);
        throw DbError(msg);
    }
    if (!st) throw DbError(u"Boş SQL ifadesi"_s);
    if (m_statementOrder.size() >= kCachedStatements) sqlite3_finalize(m_statements.take(m_statementOrder.takeFirst()));
    m_statements.insert(sql, st);
    m_statementOrder.append(sql);
    return st;
}

void SqliteBackend::finalizeStatements()
{
    for (sqlite3_stmt* st : std::as_const(m_statements)) sqlite3_finalize(st);
    m_statements.clear();
    m_statementOrder.clear();
}

int SqliteBackend::exec(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = cachedStatement(sql);
    if (!st) {
        const DdlPlan plan = translateJetDdl(sql);
        switch (plan.kind) {
        case DdlPlan::Kind::Passthrough: st = keepStatement(sql, sql); break;
        case DdlPlan::Kind::Statements: {
            Savepoint t(*this);
            for (const QString& s : plan.statements) execRaw(s, params);
            t.release();
            return 0;
        }
        case DdlPlan::Kind::AlterColumn: rebuildForAlterColumn(plan.table, plan.column); return 0;
        }
    }
    const ResetAfterUse reset{st};
    bindParams(st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw stepError(m_db, rc);
    return sqlite3_changes(m_db);
}

qint64 SqliteBackend::insertRow(const QString& sql, const QVariantList& values)
{
    sqlite3_stmt* st = cachedStatement(sql);
    if (!st) st = keepStatement(sql, sql);
    const ResetAfterUse reset{st};
    if (sqlite3_bind_parameter_count(st) != values.size()) throw DbError(u"Sütun ve değer sayısı tutmuyor"_s);
    for (int i = 0; i < values.size(); ++i) bindValue(st, i + 1, values[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw stepError(m_db, rc);
    return sqlite3_last_insert_rowid(m_db);
}

ResultSet SqliteBackend::query(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = cachedStatement(sql);
    if (!st) st = keepStatement(sql, JetSelect::prepare(sql));
    const ResetAfterUse reset{st};
    bindParams(st, params);
    ResultSet rs;
    const int n = sqlite3_column_count(st);
    rs.columns = JetSelect::describeColumns(m_db, st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.append(columnValue(st, i));
        rs.rows.append(std::move(row));
    }
    if (rc != SQLITE_DONE) throw stepError(m_db, rc);
    return rs;
}

QList<Column> SqliteBackend::queryInto(const QString& sql, const Params& params, RowStore& rows)
{
    Stmt st(m_db, JetSelect::prepare(sql));
    bindParams(st.get(), params);
    QList<Column> columns = JetSelect::describeColumns(m_db, st.get());
    rows.reset(int(columns.size()));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) appendRow(st.get(), rows);
    if (rc != SQLITE_DONE) throw stepError(m_db, rc);
    return columns;
}

namespace {

// A statement stepped a part at a time; finalized as soon as its last row is read, so that the
// connection's read of the file ends with it.
class SqliteCursor : public RowCursor {
public:
    SqliteCursor(sqlite3* db, std::unique_ptr<Stmt> st)
        : m_db(db)
        , m_st(std::move(st))
    {
    }
    bool fetch(RowStore& rows, int maxRows) override
    {
        if (!m_st) return false;
        for (int i = 0; i < maxRows; ++i) {
            const int rc = sqlite3_step(m_st->get());
            if (rc == SQLITE_ROW) {
                appendRow(m_st->get(), rows);
                continue;
            }
            m_st.reset();
            if (rc != SQLITE_DONE) throw stepError(m_db, rc);
            return false;
        }
        return true;
    }

private:
    sqlite3* m_db;
    std::unique_ptr<Stmt> m_st;
};

} // namespace

std::unique_ptr<RowCursor> SqliteBackend::openCursor(const QString& sql, const Params& params, QList<Column>& columns, RowStore& rows)
{
    auto st = std::make_unique<Stmt>(m_db, JetSelect::prepare(sql));
    bindParams(st->get(), params);
    columns = JetSelect::describeColumns(m_db, st->get());
    rows.reset(int(columns.size()));
    return std::make_unique<SqliteCursor>(m_db, std::move(st));
}

void SqliteBackend::checkOneReadOnlyStatement(const QString& sql)
{
    const QByteArray utf8 = JetSelect::prepare(sql).toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DbError(engineMessage(m_db, rc));
    }
    if (!st) throw DbError(u"Boş SQL ifadesi"_s);
    const bool readOnly = sqlite3_stmt_readonly(st);
    sqlite3_finalize(st);
    if (!readOnly) throw DbError(u"Yalnızca veri okuyan sorgular çalıştırılabilir"_s);
    // Whatever follows the first statement must be blanks, semicolons or comments.
    while (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, -1, &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) throw DbError(u"Tek seferde yalnızca bir SQL deyimi çalıştırılabilir"_s);
        if (rest == tail) break;
        tail = rest;
    }
}

void SqliteBackend::streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                                   const std::function<void(const QVariantList&)>& row)
{
    checkOneReadOnlyStatement(sql);
    Stmt original(m_db, JetSelect::prepare(sql));
    const int n = sqlite3_column_count(original.get());
    const QList<Column> described = JetSelect::describeColumns(m_db, original.get());

    // Each column is read as its type and, for a blob, its length only, so that no blob is built:
    // SQLite reads neither a stored blob's bytes nor a zeroblob's for typeof() and length().
    QString text = QString::fromUtf8(sqlite3_sql(original.get())).trimmed();
    while (text.endsWith(u';')) text = text.chopped(1).trimmed();
    QStringList names, cells;
    for (int i = 0; i < n; ++i) {
        names << u"c%1"_s.arg(i);
        cells << u"typeof(c%1), CASE WHEN typeof(c%1) = 'blob' THEN length(c%1) ELSE c%1 END"_s.arg(i);
    }
    const QString wrapped = u"WITH q(%1) AS (\n%2\n) SELECT %3 FROM q"_s.arg(names.join(u", "_s), text, cells.join(u", "_s));
    sqlite3_stmt* probe = nullptr;
    const QByteArray wrappedUtf8 = wrapped.toUtf8();
    const bool canWrap = n > 0 && sqlite3_prepare_v2(m_db, wrappedUtf8.constData(), int(wrappedUtf8.size()), &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);

    // A statement that is no query (a PRAGMA) runs as it is.
    Stmt st(m_db, canWrap ? wrapped : JetSelect::prepare(sql));
    bindParams(st.get(), params);
    columns(described);
    // What SQLite would still have to build in memory (a value computed in a query without a
    // table) is refused above this size instead of built.
    constexpr int kLargestBuilt = 16 * 1024 * 1024;
    struct LengthLimit {
        sqlite3* db;
        int before;
        ~LengthLimit() { sqlite3_limit(db, SQLITE_LIMIT_LENGTH, before); }
    } limit{m_db, sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, kLargestBuilt)};
    int rc;
    QVariantList values;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        values.clear();
        for (int i = 0; i < n; ++i) {
            if (!canWrap)
                values.append(streamedValue(st.get(), i));
            else if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2 * i)), "blob") == 0)
                values.append(QVariant::fromValue(BlobSize{sqlite3_column_int64(st.get(), 2 * i + 1)}));
            else
                values.append(columnValue(st.get(), 2 * i + 1));
        }
        row(values);
    }
    if ((rc & 0xff) == SQLITE_TOOBIG) throw DbError(u"Sorgunun ürettiği bir değer 16 MB'tan büyük; okunmadı."_s);
    if (rc != SQLITE_DONE) throw stepError(m_db, rc);
}

bool SqliteBackend::statementRuns(const QString& sql)
{
    // Reading the first row is enough to meet every error the statement can raise (missing table
    // or column, a lock) without reading a whole table.
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc == SQLITE_OK && st) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

QString SqliteBackend::savepoint()
{
    const QString name = u"sp%1"_s.arg(++m_savepointCounter);
    execRaw(u"SAVEPOINT "_s + name, {});
    return name;
}

void SqliteBackend::release(const QString& name) { execRaw(u"RELEASE "_s + name, {}); }

qint64 SqliteBackend::outsideChangeCounter()
{
    // SQLite counts the commits of other connections for this one; its own writes leave it as is.
    Stmt st(m_db, u"PRAGMA data_version"_s);
    return sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : -1;
}

bool SqliteBackend::lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool)
{
    // A file has one writer: a statement that writes nothing still takes the write lock, waiting
    // for another program's save to end, so the row read next stays as read until this commits.
    if (!sqlite3_get_autocommit(m_db)) execRaw(u"DELETE FROM %1 WHERE 0"_s.arg(quoteIdent(unbracket(table))), {});
    Stmt st(m_db, u"SELECT 1 FROM %1 WHERE %2 = :tirsa_key"_s.arg(quoteIdent(unbracket(table)), quoteIdent(keyColumn)));
    bindParams(st.get(), {{u"tirsa_key"_s, key}});
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw stepError(m_db, rc);
    return rc == SQLITE_ROW;
}

void SqliteBackend::rollbackTo(const QString& name) noexcept
{
    const QByteArray rollback = u"ROLLBACK TO %1; RELEASE %1"_s.arg(name).toUtf8();
    sqlite3_exec(m_db, rollback.constData(), nullptr, nullptr, nullptr);
}

QList<ColumnInfo> SqliteBackend::tableColumns(const QString& table)
{
    QList<ColumnInfo> cols;
    const ResultSet rs = query(u"PRAGMA table_info(%1)"_s.arg(quoteIdent(unbracket(table))), {});
    for (const QVariantList& r : rs.rows) {
        ColumnInfo c;
        c.name = r[1].toString();
        c.declType = r[2].toString();
        c.notNull = r[3].toInt() != 0;
        c.primaryKey = r[5].toInt() != 0;
        c.type = typeFromDeclared(c.declType, c.primaryKey);
        cols << c;
    }
    return cols;
}

bool SqliteBackend::tableExists(const QString& table)
{
    return query(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"_s, {{u"t"_s, unbracket(table)}})
               .rows.first()
               .first()
               .toInt() > 0;
}

QStringList SqliteBackend::tableNames()
{
    QStringList names;
    for (const QVariantList& r : query(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s, {}).rows)
        names << r[0].toString();
    return names;
}

QList<IndexInfo> SqliteBackend::tableIndexes(const QString& table)
{
    // Those SQLite makes for a key or a UNIQUE column have no statement; they go with the table.
    QList<IndexInfo> indexes;
    for (const QVariantList& r :
         query(u"SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = :t AND sql IS NOT NULL"_s, {{u"t"_s, table}}).rows)
        indexes.append({r[0].toString(), r[1].toString(), r[1].toString().startsWith(u"CREATE UNIQUE"_s, Qt::CaseInsensitive)});
    return indexes;
}

QString SqliteBackend::schemaFingerprint()
{
    const ResultSet rs = query(u"SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master ORDER BY name)"_s, {});
    return rs.rows.isEmpty() ? QString() : rs.rows.first().first().toString();
}

bool SqliteBackend::hasStatistics()
{
    return query(u"SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s, {}).rows.first().first().toInt() > 0;
}

void SqliteBackend::refreshStatistics()
{
    // Sampled, so that a large file is analysed in moments.
    exec(u"PRAGMA analysis_limit=1000"_s, {});
    exec(u"ANALYZE"_s, {});
}

void SqliteBackend::setBulkLoadMode(bool on)
{
    if (on) {
        if (m_cacheSizeBefore.isNull()) {
            Stmt st(m_db, u"PRAGMA cache_size"_s);
            if (sqlite3_step(st.get()) == SQLITE_ROW) m_cacheSizeBefore = columnValue(st.get(), 0);
        }
        // Pages a long transaction changed stay in memory instead of going out to the log and back.
        pragma("PRAGMA cache_size = -65536");
        // For a file nobody sees before it is complete and that a failure throws away: no log on
        // disk (large values would be written twice), one sync at the end by the caller.
        pragma("PRAGMA journal_mode = MEMORY");
        pragma("PRAGMA synchronous = OFF");
    } else {
        // As every file of the program.
        pragma("PRAGMA journal_mode = WAL");
        pragma("PRAGMA synchronous = NORMAL");
        if (!m_cacheSizeBefore.isNull()) {
            const QByteArray restore = "PRAGMA cache_size = " + QByteArray::number(m_cacheSizeBefore.toLongLong());
            pragma(restore.constData());
            m_cacheSizeBefore = {};
        }
    }
}

void SqliteBackend::setCheckConstraints(bool on)
{
    pragma(on ? "PRAGMA ignore_check_constraints = 0" : "PRAGMA ignore_check_constraints = 1");
}

void SqliteBackend::setStatementBudget(int thousandSteps)
{
    m_statementBudget = thousandSteps;
    m_stepsTaken = 0;
    if (thousandSteps <= 0) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db, 1000,
        [](void* self) {
            auto* b = static_cast<SqliteBackend*>(self);
            return ++b->m_stepsTaken > b->m_statementBudget ? 1 : 0;
        },
        this);
}

QStringList SqliteBackend::integrityCheck()
{
    QStringList lines;
    for (const QVariantList& r : query(u"PRAGMA integrity_check"_s, {}).rows) lines << r[0].toString();
    return lines;
}

QuickCheckResult SqliteBackend::quickCheck(int budgetMs)
{
    // The rules of the columns held when each row was written; what a damaged file breaks are
    // its pages and b-trees, and evaluating every rule again would take most of the time.
    pragma("PRAGMA ignore_check_constraints=1");
    struct Deadline {
        QElapsedTimer clock;
        qint64 budget;
    } deadline{{}, budgetMs};
    deadline.clock.start();
    sqlite3_progress_handler(
        m_db, 1000, [](void* d) { return static_cast<Deadline*>(d)->clock.elapsed() > static_cast<Deadline*>(d)->budget ? 1 : 0; },
        &deadline);

    QuickCheckResult result;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (line == "ok"_L1) continue;
            // The heading of the main file's section says nothing of what is wrong.
            const qsizetype before = result.problems.size();
            for (const QString& problem : line.split(u'\n', Qt::SkipEmptyParts))
                if (!problem.startsWith(u"*** in database"_s)) result.problems << problem;
            if (result.problems.size() == before) result.problems << line;
        }
    }
    const QString engine = engineMessage(m_db, rc);
    sqlite3_finalize(st);
    pragma("PRAGMA ignore_check_constraints=0");
    setStatementBudget(m_statementBudget); // the handler the caller had, if any

    const int primary = rc & 0xff;
    if (primary == SQLITE_INTERRUPT || primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        result.complete = false; // out of time, or another program holds the file: not known to be damaged
    else if (rc != SQLITE_DONE && rc != SQLITE_OK)
        result.problems << engine;
    return result;
}

qint32 SqliteBackend::applicationId()
{
    sqlite3_stmt* st = nullptr;
    qint32 id = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        id = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return id;
}

void SqliteBackend::setApplicationId(qint32 id)
{
    const QByteArray sql = "PRAGMA application_id = " + QByteArray::number(id);
    execRaw(QString::fromLatin1(sql), {});
}

void SqliteBackend::backupTo(const QString& path, const CopyProgress& progress, bool fullCheck)
{
    Connection dest;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), dest.out(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) throw DbError(engineText(dest.get(), rc));
    sqlite3_extended_result_codes(dest.get(), 1);
    // The integrity check compares text by the program's collation.
    registerJetFunctions(dest.get());
    // A copy that fails is thrown away, so its writes need no journal; one flush at the end.
    sqlite3_exec(dest.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", m_db, "main");
    if (!backup) throw DbError(engineText(dest.get(), sqlite3_errcode(dest.get())));
    int waited = 0;
    while (true) {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            waited = 0;
            if (progress) progress(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup), sqlite3_backup_pagecount(backup));
            if (rc == SQLITE_DONE) break;
            continue;
        }
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < kBusyWaitMs) {
            sqlite3_sleep(kBusySleepMs);
            waited += kBusySleepMs;
            continue;
        }
        break;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = rc != SQLITE_DONE ? rc : finished;
        // The destination's own error says more ("database or disk is full") than the step's code.
        const int destCode = sqlite3_errcode(dest.get());
        throw DbError(engineText(dest.get(), destCode != SQLITE_OK ? destCode : code));
    }

    // The check looks at what a copy can break: pages, b-trees, indexes, NOT NULL. The CHECK
    // constraints (widths and ranges) held for every row when it was written and a page copy
    // cannot change a value; evaluating them again would treble the time the check takes.
    sqlite3_exec(dest.get(), "PRAGMA ignore_check_constraints=1", nullptr, nullptr, nullptr);
    // The quick check reads every page and b-tree but skips matching each index against its
    // table, which takes most of the full check's time; the full check runs where the quick one
    // finds something, so the message says all that is wrong.
    QString verdict = fullCheck ? QString() : integrityVerdict(dest.get(), "PRAGMA quick_check");
    if (verdict != "ok"_L1) verdict = integrityVerdict(dest.get());
    if (verdict != "ok"_L1) throw DbError(u"Alınan kopya denetimden geçmedi: %1"_s.arg(verdict));
    if ((rc = dest.close()) != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

void SqliteBackend::replaceContentsWith(Backend& sourceBackend)
{
    auto* source = dynamic_cast<SqliteBackend*>(&sourceBackend);
    if (!source) throw DbError(u"Veritabanı yalnızca aynı türden bir veritabanından kopyalanabilir"_s);
    sqlite3_backup* b = sqlite3_backup_init(m_db, "main", source->m_db, "main");
    if (!b) throw DbError(engineMessage(m_db, sqlite3_errcode(m_db)));
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw DbError(engineMessage(m_db, rc));
}

void SqliteBackend::rebuildForAlterColumn(const QString& tableIn, const JetColumnDef& newCol)
{
    const QList<ColumnInfo> cols = tableColumns(tableIn);
    if (cols.isEmpty()) throw DbError(u"Tablo bulunamadı: %1"_s.arg(tableIn));
    const QString table = query(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"_s, {{u"t"_s, tableIn}})
                              .value(0, u"name"_s)
                              .toString();
    QStringList defs, names;
    bool found = false;
    for (const ColumnInfo& c : cols) {
        names << quoteIdent(c.name);
        if (c.name.compare(newCol.name, Qt::CaseInsensitive) == 0) {
            found = true;
            JetColumnDef target = newCol;
            target.name = c.name;
            target.notNull = newCol.notNull;
            const TypeInfo want = typeFromDeclared(newCol.width > 0 ? u"%1(%2)"_s.arg(newCol.jetType).arg(newCol.width) : newCol.jetType);
            // Already of that kind: nothing to rebuild.
            if (want.kind == c.type.kind && want.width == c.type.width && c.notNull == newCol.notNull) return;
            defs << sqliteColumnDef(table, target);
        } else {
            defs << sqliteColumnDef(table, jetColumnFromDeclared(c.name, c.declType, c.notNull, c.primaryKey));
        }
    }
    if (!found) throw DbError(u"%1 tablosunda %2 sütunu yok"_s.arg(table, newCol.name));

    QStringList indexes;
    for (const IndexInfo& i : tableIndexes(table)) indexes << i.definition;

    const QString tmp = table + u"__yeni"_s;
    Savepoint t(*this);
    execRaw(u"CREATE TABLE %1 (%2)"_s.arg(quoteIdent(tmp), defs.join(u", "_s)), {});
    execRaw(u"INSERT INTO %1 (%2) SELECT %2 FROM %3"_s.arg(quoteIdent(tmp), names.join(u','), quoteIdent(table)), {});
    execRaw(u"DROP TABLE %1"_s.arg(quoteIdent(table)), {});
    execRaw(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoteIdent(tmp), quoteIdent(table)), {});
    for (const QString& s : indexes) execRaw(s, {});
    t.release();
}

} // namespace

std::unique_ptr<Backend> openSqliteBackend(const QString& path, Database::Mode mode) { return std::make_unique<SqliteBackend>(path, mode); }

} // namespace tirsa::db
