#include "Database.h"

#include "JetDate.h"
#include "JetDdl.h"
#include "JetFunctions.h"
#include "JetSelect.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tirsa::db {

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

namespace {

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
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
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

bool isCreatableFolder(const QString& path)
{
    const QFileInfo dir(QFileInfo(path).absolutePath());
    return dir.exists() && dir.isDir() && dir.isWritable();
}

} // namespace

int ResultSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ResultSet::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    return rows[row][c];
}

Database::Database(const QString& path, Mode mode)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo fi(m_path);
    if (!fi.exists()) {
        if (mode == Mode::ReadOnly) throw DbError(u"Veritabanı dosyası bulunamadı: %1"_s.arg(m_path));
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
    m_readOnlyFile = mode == Mode::ReadOnly && !writable;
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

    auto fail = [this](const QString& text) {
        const QString msg = engineMessage(m_db, sqlite3_errcode(m_db));
        closeAndTidy();
        throw DbError(text.arg(m_path) + u'\n' + msg);
    };
    // Reading the schema tells a database from any other file without writing to it.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(u"Dosya bir Tirsa veritabanı değil ya da bozuk: %1"_s);
    if (mode == Mode::ReadWrite && sqlite3_db_readonly(m_db, "main") == 1) {
        closeAndTidy();
        throw DbError(u"Veritabanı dosyasına yazılamıyor (salt okunur): %1"_s.arg(m_path));
    }
    sqlite3_busy_timeout(m_db, 5000);
    if (mode == Mode::ReadWrite) {
        if (sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(u"Veritabanı yazılabilir açılamadı: %1"_s);
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(m_db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    }
}

Database::~Database()
{
    if (!m_db) return;
    finalizeStatements();
    if (m_readOnlyFile)
        closeAndTidy();
    else {
        // Keeps the planner's statistics current, as SQLite recommends before each close; it
        // only analyses the tables this connection's queries showed a need for.
        sqlite3_exec(m_db, "PRAGMA optimize", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db); // as the last connection, SQLite removes the WAL files itself
    }
}

void Database::closeAndTidy()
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

int Database::execRaw(const QString& sql, const Params& params)
{
    Stmt st(m_db, sql);
    bindParams(st.get(), params);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw DbError(engineMessage(m_db, rc));
    return sqlite3_changes(m_db);
}

sqlite3_stmt* Database::cachedStatement(const QString& sql) const { return m_statements.value(sql, nullptr); }

sqlite3_stmt* Database::keepStatement(const QString& sql, const QString& prepared)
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

void Database::finalizeStatements()
{
    for (sqlite3_stmt* st : std::as_const(m_statements)) sqlite3_finalize(st);
    m_statements.clear();
    m_statementOrder.clear();
}

int Database::exec(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = cachedStatement(sql);
    if (!st) {
        const DdlPlan plan = translateJetDdl(sql);
        switch (plan.kind) {
        case DdlPlan::Kind::Passthrough: st = keepStatement(sql, sql); break;
        case DdlPlan::Kind::Statements: {
            Transaction t(*this);
            for (const QString& s : plan.statements) execRaw(s, params);
            t.commit();
            return 0;
        }
        case DdlPlan::Kind::AlterColumn: rebuildForAlterColumn(plan.table, plan.column); return 0;
        }
    }
    const ResetAfterUse reset{st};
    bindParams(st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw DbError(engineMessage(m_db, rc));
    return sqlite3_changes(m_db);
}

ResultSet Database::query(const QString& sql, const Params& params)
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
    if (rc != SQLITE_DONE) throw DbError(engineMessage(m_db, rc));
    return rs;
}

void Database::queryRows(const QString& sql, const Params& params, const std::function<void(QList<Column>)>& columns,
                         const std::function<void(sqlite3_stmt*)>& row)
{
    Stmt st(m_db, JetSelect::prepare(sql));
    bindParams(st.get(), params);
    columns(JetSelect::describeColumns(m_db, st.get()));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) row(st.get());
    if (rc != SQLITE_DONE) throw DbError(engineMessage(m_db, rc));
}

void Database::checkOneReadOnlyStatement(const QString& sql)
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

ResultSet Database::queryReadOnly(const QString& sql, const Params& params)
{
    checkOneReadOnlyStatement(sql);
    return query(sql, params);
}

void Database::streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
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
    if (rc != SQLITE_DONE) throw DbError(engineMessage(m_db, rc));
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    const ResultSet rs = query(sql, params);
    if (rs.rows.isEmpty() || rs.columns.isEmpty()) return {};
    return rs.rows.first().first();
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

QList<ColumnInfo> Database::tableColumns(const QString& table)
{
    QList<ColumnInfo> cols;
    const ResultSet rs = query(u"PRAGMA table_info(%1)"_s.arg(quoteIdent(unbracket(table))));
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

bool Database::tableExists(const QString& table)
{
    return scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"_s, {{u"t"_s, unbracket(table)}})
               .toInt() > 0;
}

void Database::rebuildForAlterColumn(const QString& tableIn, const JetColumnDef& newCol)
{
    const QList<ColumnInfo> cols = tableColumns(tableIn);
    if (cols.isEmpty()) throw DbError(u"Tablo bulunamadı: %1"_s.arg(tableIn));
    const QString table = QString(
        scalar(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"_s, {{u"t"_s, tableIn}}).toString());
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
    const ResultSet idx =
        query(u"SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = :t AND sql IS NOT NULL"_s, {{u"t"_s, table}});
    for (const QVariantList& r : idx.rows) indexes << r[0].toString();

    const QString tmp = table + u"__yeni"_s;
    Transaction t(*this);
    execRaw(u"CREATE TABLE %1 (%2)"_s.arg(quoteIdent(tmp), defs.join(u", "_s)), {});
    execRaw(u"INSERT INTO %1 (%2) SELECT %2 FROM %3"_s.arg(quoteIdent(tmp), names.join(u','), quoteIdent(table)), {});
    execRaw(u"DROP TABLE %1"_s.arg(quoteIdent(table)), {});
    execRaw(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoteIdent(tmp), quoteIdent(table)), {});
    for (const QString& s : indexes) execRaw(s, {});
    t.commit();
}

Database::Transaction::Transaction(Database& db)
    : m_db(db)
    , m_name(u"sp%1"_s.arg(++db.m_savepointCounter))
{
    m_db.execRaw(u"SAVEPOINT "_s + m_name, {});
}

Database::Transaction::~Transaction()
{
    if (m_done) return;
    const QByteArray rollback = u"ROLLBACK TO %1; RELEASE %1"_s.arg(m_name).toUtf8();
    sqlite3_exec(m_db.m_db, rollback.constData(), nullptr, nullptr, nullptr);
}

void Database::Transaction::commit()
{
    if (m_done) return;
    m_db.execRaw(u"RELEASE "_s + m_name, {});
    m_done = true;
}

} // namespace tirsa::db
