#include "PgBackend.h"

#include "JetDate.h"
#include "JetDdl.h"
#include "JetPg.h"
#include "JetPgDdl.h"
#include "JetSelect.h"
#include "LibPq.h"
#include "PgRefusal.h"
#include "RowStore.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

// Type OIDs fixed in every PostgreSQL.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701, kDate = 1082,
              kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

constexpr int kOldestServer = 130000;

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
Result wrap(PGresult* r) { return Result(r, PQclear); }

// libpq's own words, in English, after the program's sentence on a line of their own.
QString serverText(const PGconn* conn)
{
    const QString text = QString::fromUtf8(PQerrorMessage(conn)).simplified();
    return text.isEmpty() ? QString() : u"\n(%1)"_s.arg(text);
}

DbError unsupported(const QString& what) { return DbError(u"PostgreSQL: desteklenmiyor (%1)"_s.arg(what)); }

enum class ValueText { Null, Text, Blob };

// A value as the server reads it from text, for a bound parameter and a row of COPY alike, into
// `out`: a truth value as 1 or 0, numbers with the fewest digits that read back the same, dates
// as day numbers (as the SQLite file keeps them), a text as its UTF-8; a blob as its bytes.
ValueText valueText(const QVariant& v, QByteArray& out)
{
    if (!v.isValid() || v.isNull()) return ValueText::Null;
    switch (v.typeId()) {
    case QMetaType::Bool: out = v.toBool() ? "1" : "0"; return ValueText::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::ULong: out = QByteArray::number(v.toLongLong()); return ValueText::Text;
    case QMetaType::ULongLong: out = QByteArray::number(v.toULongLong()); return ValueText::Text;
    case QMetaType::Double:
    case QMetaType::Float: out = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest); return ValueText::Text;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        const QVariant d = JetDate::toDayNumber(v);
        if (d.isNull()) return ValueText::Null;
        out = QByteArray::number(d.toDouble(), 'g', QLocale::FloatingPointShortest);
        return ValueText::Text;
    }
    case QMetaType::QByteArray: out = v.toByteArray(); return ValueText::Blob;
    default: {
        const QString s = v.toString();
        // libpq reads a text parameter up to its first NUL, and the server keeps none in a text.
        if (s.contains(QChar(0))) throw DbError(u"Metin bir NUL karakteri içeriyor; PostgreSQL böyle bir metni saklamaz."_s);
        out = s.toUtf8();
        return ValueText::Text;
    }
    }
}

// The values of one statement's parameters as libpq takes them: text, except blobs in binary.
class Bound {
public:
    void add(const QVariant& v)
    {
        QByteArray bytes;
        const ValueText kind = valueText(v, bytes);
        m_bytes.push_back(std::move(bytes));
        m_null.push_back(kind == ValueText::Null);
        m_formats.push_back(kind == ValueText::Blob ? 1 : 0);
        m_types.push_back(kind == ValueText::Blob ? kBytea : 0); // else the server infers it from where the parameter stands
    }

    int size() const { return int(m_bytes.size()); }
    const Oid* types() const { return m_types.data(); }
    const int* formats() const { return m_formats.data(); }
    // Makes the pointers into the values; called once all are added, before values() and lengths().
    void finish()
    {
        m_values.clear();
        m_lengths.clear();
        for (size_t i = 0; i < m_bytes.size(); ++i) {
            m_values.push_back(m_null[i] ? nullptr : m_bytes[i].constData());
            m_lengths.push_back(int(m_bytes[i].size()));
        }
    }
    const char* const* values() const { return m_values.data(); }
    const int* lengths() const { return m_lengths.data(); }
    // The text of the value behind $n (from 1); nullopt for a null or a blob.
    std::optional<QString> text(int n) const
    {
        const size_t i = size_t(n - 1);
        if (n < 1 || i >= m_bytes.size() || m_null[i] || m_formats[i] != 0) return std::nullopt;
        return QString::fromUtf8(m_bytes[i]);
    }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<bool> m_null;
    std::vector<int> m_formats;
    std::vector<Oid> m_types;
    std::vector<const char*> m_values;
    std::vector<int> m_lengths;
};

// The values behind $1, $2, … in order; names match without regard to case, as on the file.
Bound boundByName(const JetPg::Statement& st, const Params& params)
{
    Bound values;
    if (st.params.isEmpty()) return values;
    QHash<QString, QVariant> byName;
    for (auto it = params.cbegin(); it != params.cend(); ++it) byName.insert(it.key().toUpper(), it.value());
    for (const QString& name : st.params) {
        const auto it = byName.constFind(name.toUpper());
        if (it == byName.cend()) throw DbError(u"%1 parametresine değer verilmedi"_s.arg(name));
        values.add(it.value());
    }
    return values;
}

int twoDigits(const char* p)
{
    const unsigned a = unsigned(p[0] - '0'), b = unsigned(p[1] - '0');
    return a < 10 && b < 10 ? int(a * 10 + b) : -1;
}

// "HH:MM:SS[.ffffff]" as a fraction of a day.
std::optional<double> dayFraction(QByteArrayView t)
{
    if (t.size() < 8 || t[2] != ':' || t[5] != ':') return std::nullopt;
    const int h = twoDigits(t.data()), m = twoDigits(t.data() + 3), whole = twoDigits(t.data() + 6);
    if (h < 0 || m < 0 || whole < 0) return std::nullopt;
    double s = whole;
    if (t.size() > 8) {
        if (t[8] != '.' || t.size() == 9) return std::nullopt;
        qint64 digits = 0, scale = 1;
        for (qsizetype i = 9; i < t.size(); ++i) {
            const unsigned d = unsigned(t[i] - '0');
            if (d >= 10 || scale > 1'000'000'000'000) return std::nullopt;
            digits = digits * 10 + d;
            scale *= 10;
        }
        s += double(digits) / double(scale);
    }
    return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

// A date or timestamp as text (ISO, as the session asks for) as a day number.
std::optional<double> dayNumber(QByteArrayView v)
{
    if (v.size() < 10 || v[4] != '-' || v[7] != '-' || (v.size() > 10 && v[10] != ' ')) return std::nullopt;
    const int century = twoDigits(v.data()), year = twoDigits(v.data() + 2), month = twoDigits(v.data() + 5), day = twoDigits(v.data() + 8);
    if (century < 0 || year < 0 || month < 0 || day < 0) return std::nullopt; // infinity, BC, a year past 9999
    const QDate d(century * 100 + year, month, day);
    if (!d.isValid()) return std::nullopt;
    static const qint64 epochDay = JetDate::epoch().toJulianDay();
    double n = double(d.toJulianDay() - epochDay);
    if (v.size() > 11) {
        QByteArrayView time = v.sliced(11);
        // A time zone offset ("+03") follows the seconds of a timestamptz; the wall time counts.
        for (qsizetype i = 8; i < time.size(); ++i)
            if (time[i] == '+' || time[i] == '-') {
                time = time.sliced(0, i);
                break;
            }
        const auto f = dayFraction(time);
        if (!f) return std::nullopt;
        n += *f;
    }
    return n;
}

// Whole and real numbers as the server writes them; the slower reading of Qt for anything else.
qint64 wholeNumber(const char* p, int len)
{
    qint64 n = 0;
    const auto [end, error] = std::from_chars(p, p + len, n);
    return error == std::errc() && end == p + len ? n : QByteArrayView(p, len).toLongLong();
}

double realNumber(const char* p, int len)
{
    // Mostly whole (a date's day number): read as such, exactly, and quicker.
    qint64 whole = 0;
    if (const auto [end, error] = std::from_chars(p, p + len, whole);
        error == std::errc() && end == p + len && whole > -(qint64(1) << 53) && whole < (qint64(1) << 53))
        return double(whole);
    double d = 0;
    const auto [end, error] = std::from_chars(p, p + len, d);
    return error == std::errc() && end == p + len ? d : QByteArrayView(p, len).toDouble();
}

QByteArray blobOf(const char* p, int len)
{
    if (len >= 2 && p[0] == '\\' && p[1] == 'x') return QByteArray::fromHex(QByteArray::fromRawData(p + 2, len - 2));
    size_t n = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
    QByteArray b(reinterpret_cast<const char*>(raw), qsizetype(n));
    PQfreemem(raw);
    return b;
}

// A cell as the SQLite backend gives it: whole numbers and truth values as integers; real
// numbers, exact numbers (Currency) and dates (day numbers) as doubles; texts; blobs as bytes.
QVariant cellValue(const PGresult* r, int row, int col, Oid type)
{
    if (PQgetisnull(r, row, col)) return {};
    const char* p = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    const QByteArrayView v(p, len);
    switch (type) {
    case kBool: return QVariant(qlonglong(*p == 't' ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return QVariant(qlonglong(v.toLongLong()));
    case kFloat4:
    case kFloat8:
    case kNumeric: return QVariant(v.toDouble());
    case kBytea: return QVariant(blobOf(p, len));
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        if (const auto n = dayNumber(v)) return QVariant(*n);
        break;
    case kTime:
        if (const auto f = dayFraction(v)) return QVariant(*f);
        break;
    default: break;
    }
    return QVariant(QString::fromUtf8(p, len));
}

std::vector<Oid> resultTypes(const PGresult* r)
{
    std::vector<Oid> types(size_t(PQnfields(r)));
    for (size_t c = 0; c < types.size(); ++c) types[c] = PQftype(r, int(c));
    return types;
}

// Rows [from, to) of a result into the compact store, each cell in the form a file gives it.
void appendRows(const PGresult* r, const std::vector<Oid>& types, RowStore& rows, int from, int to)
{
    const libpq::CellReaders& cell = libpq::cellReaders();
    const int n = int(types.size());
    for (int i = from; i < to; ++i) {
        rows.beginRow();
        for (int c = 0; c < n; ++c) {
            // A null reads as an empty value: only an empty one is asked which it is.
            const int len = cell.length(r, i, c);
            if (len == 0 && cell.isNull(r, i, c)) {
                rows.setNull(c);
                continue;
            }
            const char* p = cell.value(r, i, c);
            switch (types[c]) {
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid: rows.setInt(c, wholeNumber(p, len)); break;
            case kBool: rows.setInt(c, *p == 't' ? 1 : 0); break;
            case kFloat4:
            case kFloat8:
            case kNumeric: rows.setReal(c, realNumber(p, len)); break;
            case kDate:
            case kTimestamp:
            case kTimestampTz:
                // A day number kept as the number it is, as a file keeps it, not as a value aside.
                if (const auto d = dayNumber(QByteArrayView(p, len)))
                    rows.setReal(c, *d);
                else
                    rows.setValue(c, cellValue(r, i, c, types[c]));
                break;
            case kTime:
                if (const auto f = dayFraction(QByteArrayView(p, len)))
                    rows.setReal(c, *f);
                else
                    rows.setValue(c, cellValue(r, i, c, types[c]));
                break;
            case kBytea: rows.setValue(c, cellValue(r, i, c, types[c])); break;
            default:
                // The server checks what it sends in the client encoding, UTF-8.
                if (!rows.setCheckedUtf8(c, p, len)) rows.setValue(c, QVariant(QString::fromUtf8(p, len)));
                break;
            }
        }
    }
}

// Connections of their own for reading lists in parts: the program's connection stays free for
// saves while a list is still being read. One is kept between lists, since making one costs the
// server a process.
class Readers {
public:
    Readers(QByteArray address, QString server)
        : m_address(std::move(address))
        , m_server(std::move(server))
    {
    }
    ~Readers()
    {
        if (m_idle) PQfinish(m_idle);
    }
    Readers(const Readers&) = delete;
    Readers& operator=(const Readers&) = delete;

    const QString& server() const { return m_server; }

    // An idle connection in the session the program's own has, its tables found along
    // `searchPath` as the program's are; null when none can be made.
    PGconn* take(const QByteArray& searchPath)
    {
        PGconn* c = std::exchange(m_idle, nullptr);
        if (c && (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE)) {
            PQfinish(c);
            c = nullptr;
        }
        if (!c) {
            c = connect();
            m_idlePath.clear();
        }
        if (c && m_idlePath != searchPath) {
            const char* path = searchPath.constData();
            if (PQresultStatus(
                    wrap(PQexecParams(c, "SELECT set_config('search_path', $1, false)", 1, nullptr, &path, nullptr, nullptr, 0)).get()) !=
                PGRES_TUPLES_OK) {
                PQfinish(c);
                return nullptr;
            }
            m_idlePath = searchPath;
        }
        return c;
    }

    // Back after its reading ended; a connection in doubt is closed instead.
    void giveBack(PGconn* c)
    {
        if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE || m_idle) {
            PQfinish(c);
            return;
        }
        m_idle = c;
    }

private:
    PGconn* connect()
    {
        const char* keys[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
        const char* values[] = {m_address.constData(), "UTF8", "Tirsa", nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 1);
        if (!c) return nullptr;
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        const char* zoneValue = zone.constData();
        bool ready = PQstatus(c) == CONNECTION_OK;
        if (ready) ready = PQresultStatus(wrap(PQexec(c, "SET DateStyle = ISO, YMD; SET jit = off")).get()) == PGRES_COMMAND_OK;
        if (ready && !zone.isEmpty())
            wrap(PQexecParams(c, "SELECT set_config('TimeZone', $1, false)", 1, nullptr, &zoneValue, nullptr, nullptr, 0));
        if (!ready) {
            PQfinish(c);
            return nullptr;
        }
        return c;
    }

    QByteArray m_address;
    QString m_server;
    PGconn* m_idle = nullptr;
    QByteArray m_idlePath; // the search path set on the idle connection
};

// A list's statement as a cursor in a read-only transaction on a reader connection, fetched in
// parts. The next part is asked for as soon as one arrives, so that the server reads it while the
// program stores the one before.
class PgCursor final : public RowCursor {
public:
    PgCursor(std::shared_ptr<Readers> readers, PGconn* conn, Result first, std::vector<Oid> types, int asked)
        : m_readers(std::move(readers))
        , m_conn(conn)
        , m_held(std::move(first))
        , m_types(std::move(types))
    {
        arrived(asked);
    }
    ~PgCursor() override { stop(); }

    bool fetch(RowStore& rows, int maxRows) override
    {
        int added = 0;
        while (added < maxRows) {
            const int held = PQntuples(m_held.get());
            if (m_at == held) {
                if (!m_conn) return false;
                next();
                continue;
            }
            const int take = std::min(maxRows - added, held - m_at);
            appendRows(m_held.get(), m_types, rows, m_at, m_at + take);
            m_at += take;
            added += take;
        }
        return m_conn || m_at < PQntuples(m_held.get());
    }

private:
    // Waiting for a part holds up the window that reads it: a part the server reads in a few
    // milliseconds, even at a hundred columns.
    static constexpr int kLargestPart = 2048;

    // The part just held came for `asked` rows: fewer mean the last.
    void arrived(int asked)
    {
        m_at = 0;
        if (PQntuples(m_held.get()) < asked) {
            finish("COMMIT");
            return;
        }
        m_asked = std::min(asked * 4, kLargestPart);
        const QByteArray fetch = "FETCH " + QByteArray::number(m_asked) + " FROM tirsa_list";
        if (!PQsendQuery(m_conn, fetch.constData())) fail(nullptr);
        m_inFlight = true;
    }

    void next()
    {
        Result part = wrap(PQgetResult(m_conn));
        m_inFlight = false;
        if (PQresultStatus(part.get()) != PGRES_TUPLES_OK) fail(part.get());
        while (PGresult* extra = PQgetResult(m_conn)) PQclear(extra);
        m_held = std::move(part);
        arrived(m_asked);
    }

    [[noreturn]] void fail(const PGresult* r)
    {
        QString why = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
        if (why.isEmpty()) why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        const bool lost = PQstatus(m_conn) == CONNECTION_BAD;
        stop();
        if (lost)
            throw DbError(u"Listenin tamamı sunucudan okunamadı: PostgreSQL sunucusuyla bağlantı koptu (%1). Sunucunun çalıştığını ve "
                          "ağ bağlantısını denetleyip listeyi yeniden açın. (%2)"_s.arg(m_readers->server(), why));
        throw DbError(u"Listenin tamamı sunucudan okunamadı: %1"_s.arg(why));
    }

    void finish(const char* end)
    {
        PGconn* c = std::exchange(m_conn, nullptr);
        if (!c) return;
        if (m_inFlight)
            while (PGresult* r = PQgetResult(c)) PQclear(r);
        m_inFlight = false;
        PQclear(PQexec(c, end));
        m_readers->giveBack(c);
    }

    // Given up before the end (the list closed): the transaction's end closes the cursor.
    void stop() noexcept
    {
        try {
            finish("ROLLBACK");
        } catch (...) {
        }
    }

    std::shared_ptr<Readers> m_readers;
    PGconn* m_conn; // null once the last part is in
    Result m_held;
    std::vector<Oid> m_types;
    int m_at = 0;
    int m_asked = 0;
    bool m_inFlight = false;
};

// The tables and views the program sees: oid, name, whether a table, the comment on it, the names
// of its columns.
constexpr const char* kRelationsSql = "SELECT c.oid, c.relname, c.relkind IN ('r', 'p'), td.description, "
                                      "(SELECT string_agg(a.attname, chr(31) ORDER BY a.attnum) FROM pg_attribute a "
                                      "WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped) FROM pg_class c "
                                      "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                      "LEFT JOIN pg_description td ON td.objoid = c.oid AND td.classoid = 'pg_class'::regclass "
                                      "AND td.objsubid = 0 WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND pg_table_is_visible(c.oid) "
                                      "AND n.nspname NOT IN ('pg_catalog', 'information_schema') ORDER BY c.relname";

// A base column as the catalog describes it.
struct Attribute {
    int number = 0;
    QString table;      // as the program spells it
    QString name;       // as the program spells it
    QString serverName; // as the server has it (folded)
    QString declType;   // in the original engine's words, so that typeFromDeclared reads it
    bool notNull = false;
    bool primaryKey = false;
    bool numbered = false; // an identity, or a serial's default
};

// A table or view the program sees, as the catalog lists it.
struct Relation {
    Oid oid = InvalidOid;
    QString name; // as the server has it
    QString comment;
    bool table = false;  // not a view
    QStringList columns; // as the server has them
};

// The server folds the names of tables and columns made without quotes to lower case; a comment
// on the table or column that is its name in another case gives the program's spelling back.
QString spelled(const QString& name, const QString& comment)
{
    return !comment.isEmpty() && comment.compare(name, Qt::CaseInsensitive) == 0 ? comment : name;
}

// The original engine's declared type of a column of server type `type` (a domain "jet_x" says x).
QString declaredType(const QString& type, const QString& base, int width)
{
    if (type.startsWith(u"jet_"_s)) {
        const QString jet = type.mid(4);
        return width > 0 ? u"%1(%2)"_s.arg(jet).arg(width) : jet;
    }
    if (base == u"varchar" || base == u"bpchar") return width > 0 ? u"Text(%1)"_s.arg(width) : u"Text"_s;
    if (base == u"text") return u"LongText"_s;
    if (base == u"int2") return u"Short"_s;
    if (base == u"int4" || base == u"int8") return u"Integer"_s;
    if (base == u"float4") return u"Single"_s;
    if (base == u"float8") return u"Double"_s;
    if (base == u"numeric") return u"Currency"_s;
    if (base == u"bytea") return u"OleObject"_s;
    if (base == u"bool") return u"YesNo"_s;
    if (base == u"date" || base == u"timestamp" || base == u"timestamptz" || base == u"time") return u"DateTime"_s;
    return base;
}

class PgBackend final : public Backend {
public:
    PgBackend(const QString& address, Database::Mode mode);
    ~PgBackend() override { PQfinish(m_conn); }

    bool createdNow() const override { return false; }
    int exec(const QString& sql, const Params& params) override;
    ResultSet query(const QString& sql, const Params& params) override;
    QList<Column> queryInto(const QString& sql, const Params& params, RowStore& rows) override;
    std::unique_ptr<RowCursor> openCursor(const QString& sql, const Params& params, QList<Column>& columns, RowStore& rows) override;
    void checkOneReadOnlyStatement(const QString& sql) override;
    ResultSet queryReadOnly(const QString& sql, const Params& params) override;
    void streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                        const std::function<void(const QVariantList&)>& row) override;
    qint64 insertRow(const QString& sql, const QVariantList& values) override;
    bool copiesRows() const override { return true; }
    qint64 copyRows(const QString& table, const QStringList& columns, const std::function<const RowStore*()>& next) override;
    QStringList dropIndexesForLoad() override;
    void restoreIndexes(const QStringList& definitions) override;
    bool statementRuns(const QString& sql) override;
    qint64 lastInsertId() const override { return m_lastId; }

    QString savepoint() override;
    void release(const QString& name) override;
    void rollbackTo(const QString& name) noexcept override;

    QList<ColumnInfo> tableColumns(const QString& table) override;
    bool tableExists(const QString& table) override;
    QStringList tableNames() override;
    QList<IndexInfo> tableIndexes(const QString& table) override;
    QString schemaFingerprint() override;
    bool hasStatistics() override;
    void refreshStatistics() override { raw("ANALYZE"); }

    void setBulkLoadMode(bool on) override { raw(on ? "SET synchronous_commit = off" : "RESET synchronous_commit"); }
    // The server checks every value as it is written; rows checked once pass again.
    void setCheckConstraints(bool) override {}
    void setStatementBudget(int thousandSteps) override;
    QStringList integrityCheck() override { throw unsupported(u"bütünlük denetimi"_s); }
    void backupTo(const QString&, const CopyProgress&, bool) override { throw unsupported(u"yedek dosyası"_s); }
    void replaceContentsWith(Backend&) override { throw unsupported(u"veritabanını kopyayla değiştirme"_s); }

    bool isServer() const override;
    bool lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool forWriting) override;
    void whileLocked(qint64 key, const std::function<void()>& work) override;
    void announceChanges() override;
    int changeSocket() override;
    QStringList takeChangedTables() override;

    void setHistoryUser(const QString& user, const QString& computer) override;
    void eraseHistoryValues(bool on) override
    {
        // For the transaction alone, so that a failed erasure leaves nothing switched on.
        reconnectIfLost();
        raw("SELECT set_config('tirsa.imha', $1, true)", {on ? QByteArray("1") : QByteArray()});
    }
    void execNative(const QString& sql) override
    {
        reconnectIfLost();
        raw(sql.toUtf8().constData());
    }

private:
    void applyHistoryUser();
    // The settings a connection starts with, again after a reconnect.
    void setUpSession();
    // A connection the server dropped is made again before the next statement, unless a
    // transaction was open on it: that one is lost, and saying so is all there is to do.
    void reconnectIfLost();
    // A statement in the program's dialect, translated once.
    const JetPg::Statement& translated(const QString& sql);
    Result run(const QString& text, Bound& values);
    Result runJet(const QString& sql, const Params& params);
    // A catalog statement of our own, untranslated, with text parameters.
    Result raw(const char* sql, const QList<QByteArray>& params = {});
    DbError failure(const PGresult* r, const QString& statement = {}) const;
    QList<Column> describe(const PGresult* r);
    void loadAttributes(const QList<Oid>& tables);
    Oid tableOid(const QString& table, bool tablesOnly);
    // Inside a transaction the catalog's tables and views are read once, in one statement, and
    // the questions about them answered from that; outside one each question goes to the server,
    // which another program may have changed in between.
    bool catalogKept() const { return !m_open.isEmpty(); }
    const std::vector<Relation>& relations();
    void takeRelations(const PGresult* r);
    const Relation* relation(const QString& table, bool tablesOnly);
    // Whether a probe ("SELECT a, b FROM t") would run, told from the catalog; nullopt when the
    // statement says more than which columns of which table.
    std::optional<bool> probeFromCatalog(const QString& text);
    // The identity (or serial) column of `table` as written in a statement, empty if none.
    QString keyColumn(const QString& table);
    // Adds RETURNING for the new row's key to a plain INSERT into a table that has one.
    QString withReturnedKey(const QString& text, bool& returns);
    // After an INSERT that returned its keys: an identity that numbers on from the highest key
    // given explicitly, so the next row without one does not collide with it.
    void afterInsert(const QString& text, const PGresult* r);
    void forgetSchema();
    // After a change of shape: what it can have changed. A new table or index leaves the columns
    // already read as they are; an altered table has its own read again.
    void forgetAfterDdl(const QString& sql);
    // `sql` after the savepoint statements waiting to be sent, which are then gone.
    QByteArray withPendingSavepoints(const QByteArray& sql) { return std::exchange(m_pendingSavepoints, QByteArray()) + sql; }
    void sendPendingSavepoints();
    void forgetRelations() noexcept
    {
        m_relations.clear();
        m_relationsKnown = false;
    }
    // The Jet kinds, the collation and the functions, made where missing, once a connection.
    void installServerObjects();
    // The columns of the table a write goes to, read once, so that a refusal can be told.
    void knowWrittenTable(const QString& text);
    // The sentence for the value of `text` that its column cannot hold, or empty.
    QString refusedValue(const QString& text, const Bound& values) const;
    // Table.Column as the program spells them, from what is already known of the catalog.
    QString spelledLabel(const QString& table, const QString& column) const;

    PGconn* m_conn = nullptr;
    QString m_server; // host:port/database, for messages
    QByteArray m_address;
    std::shared_ptr<Readers> m_readers; // made when a list is first read in parts
    QByteArray m_searchPath;            // the session's, asked again after a SET
    qint64 m_lastId = 0;
    QStringList m_open; // savepoint names, outermost (the transaction) first
    QHash<QString, JetPg::Statement> m_translated;
    QHash<quint64, Attribute> m_attributes; // (table OID, column number)
    QSet<Oid> m_loadedTables;
    QHash<QString, QString> m_keyColumns;
    QHash<QString, QString> m_writtenTables; // statement text → the table it writes to, or empty
    QHash<QString, Oid> m_tableOids;         // written tables by lower-case name
    std::vector<Relation> m_relations;
    bool m_relationsKnown = false;
    // Savepoints opened and released but not yet sent: they go with the next statement that is
    // sent as text, or on their own before one sent with parameters.
    QByteArray m_pendingSavepoints;
    bool m_serverObjectsInstalled = false;
    bool m_readOnly = false;
    bool m_listening = false;
    QByteArray m_historyUser, m_historyComputer; // set again after a reconnect
    // Between dropIndexesForLoad() and restoreIndexes(): the identities to number on from the
    // highest key loaded, done once the keys are indexed again.
    std::optional<QByteArrayList> m_keysToNumber;
};

PgBackend::PgBackend(const QString& address, Database::Mode mode)
{
    const QByteArray url = address.toUtf8();
    m_address = url;
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.constData(), &parseError);
    if (!options) {
        const QString why = parseError ? QString::fromUtf8(parseError).trimmed() : QString();
        PQfreemem(parseError);
        throw DbError(u"PostgreSQL bağlantı adresi okunamadı: %1"_s.arg(why));
    }
    bool hasPassword = false;
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) hasPassword = true;
    PQconninfoFree(options);
    // An address is shown in messages, lists and process tables: the password stays out of it.
    if (hasPassword)
        throw DbError(u"PostgreSQL bağlantı adresine parola yazılmaz. Parolayı PostgreSQL parola dosyasına (PGPASSFILE ya da "
                      "~/.pgpass) koyup adresi parolasız verin."_s);

    const char* keys[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
    const char* values[] = {url.constData(), "UTF8", "Tirsa", nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    if (!m_conn) throw DbError(u"PostgreSQL bağlantısı kurulamadı: bellek yetmedi"_s);
    const QString host = QString::fromUtf8(PQhost(m_conn));
    m_server = u"%1:%2/%3"_s.arg(host, QString::fromUtf8(PQport(m_conn)), QString::fromUtf8(PQdb(m_conn)));
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString why = serverText(m_conn);
        QString head;
        if (PQconnectionNeedsPassword(m_conn))
            head = u"PostgreSQL sunucusu parola istiyor; parolayı PostgreSQL parola dosyasına (PGPASSFILE ya da ~/.pgpass) koyun: %1"_s;
        else if (PQconnectionUsedPassword(m_conn))
            head = u"PostgreSQL sunucusu girişi kabul etmedi (kullanıcı adı ya da parola yanlış): %1"_s;
        else
            head = u"PostgreSQL sunucusuna bağlanılamadı: %1. Sunucunun çalıştığını, adresin doğru olduğunu ve ağ bağlantısını "
                   "denetleyin."_s;
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DbError(head.arg(m_server) + why);
    }
    if (const int version = PQserverVersion(m_conn); version < kOldestServer) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DbError(u"PostgreSQL sunucusu çok eski (sürüm %1.%2); Tirsa en az PostgreSQL 13 ister: %3"_s.arg(version / 10000)
                          .arg(version % 10000 / 100)
                          .arg(m_server));
    }
    // The server's notices (what a DROP … CASCADE took with it) are no messages for the user.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    m_readOnly = mode == Database::Mode::ReadOnly;
    try {
        setUpSession();
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

void PgBackend::setUpSession()
{
    // Dates come back in the one form dayNumber reads.
    raw("SET DateStyle = ISO, YMD");
    // Each printout is a connection of its own: compiling a costly plan (the payroll report's)
    // takes the server longer than running it.
    raw("SET jit = off");
    // Date() and today's date are the clerk's, not the server's; a zone the server does not
    // know leaves its own.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty())
        PQclear(PQexecParams(m_conn, "SELECT set_config('TimeZone', $1, false)", 1, nullptr, std::array{zone.constData()}.data(), nullptr,
                             nullptr, 0));
    if (m_readOnly) raw("SET default_transaction_read_only = on");
    if (m_listening) raw("LISTEN tirsa");
    applyHistoryUser();
}

void PgBackend::setHistoryUser(const QString& user, const QString& computer)
{
    m_historyUser = user.toUtf8();
    m_historyComputer = computer.toUtf8();
    reconnectIfLost();
    applyHistoryUser();
}

void PgBackend::applyHistoryUser()
{
    // Session settings the history's triggers read; any client may set them, so they only name
    // the program's user beside the role the server itself records.
    if (m_historyUser.isEmpty() && m_historyComputer.isEmpty()) return;
    raw("SELECT set_config('tirsa.kullanici', $1, false), set_config('tirsa.bilgisayar', $2, false)", {m_historyUser, m_historyComputer});
}

void PgBackend::reconnectIfLost()
{
    if (PQstatus(m_conn) != CONNECTION_BAD) return;
    // What a lost connection took with it of a transaction is gone; the statements after it
    // must not run outside the transaction they belong to.
    if (!m_open.isEmpty()) throw DbError(u"PostgreSQL sunucusuyla bağlantı koptu; işlem yapılmadı: %1"_s.arg(m_server));
    PQreset(m_conn);
    m_searchPath.clear();
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw DbError(u"PostgreSQL sunucusuna yeniden bağlanılamadı: %1. Sunucunun çalıştığını ve ağ bağlantısını denetleyip yeniden "
                      "deneyin.%2"_s.arg(m_server, serverText(m_conn)));
    m_serverObjectsInstalled = false;
    setUpSession();
}

bool PgBackend::isServer() const { return true; }

bool PgBackend::lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool forWriting)
{
    // Outside a transaction a lock would end with its own statement: only whether the row is there.
    const QString lock = m_open.isEmpty() ? QString() : forWriting ? u"FOR UPDATE"_s : u"FOR SHARE"_s;
    const Result r =
        runJet(u"SELECT 1 FROM %1 WHERE %2 = :tirsa_key %3"_s.arg(quoteIdent(table), quoteIdent(keyColumn), lock), {{u"tirsa_key"_s, key}});
    return PQntuples(r.get()) > 0;
}

void PgBackend::whileLocked(qint64 key, const std::function<void()>& work)
{
    const QByteArray k = QByteArray::number(key);
    raw("SELECT pg_advisory_lock($1::bigint)", {k});
    try {
        work();
    } catch (...) {
        if (PQstatus(m_conn) == CONNECTION_OK)
            PQclear(PQexecParams(m_conn, "SELECT pg_advisory_unlock($1::bigint)", 1, nullptr, std::array{k.constData()}.data(), nullptr,
                                 nullptr, 0));
        throw;
    }
    raw("SELECT pg_advisory_unlock($1::bigint)", {k});
}

void PgBackend::announceChanges()
{
    // The trigger function is one of the server objects; a database whose tables are all there
    // (no DDL this start) gets what a newer program added to them here.
    installServerObjects();
    const Result missing = raw("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid) "
                               "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                               "AND NOT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = c.oid AND t.tgname = 'tirsa_changed')");
    for (int i = 0; i < PQntuples(missing.get()); ++i)
        raw(u"CREATE TRIGGER tirsa_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
            "FOR EACH STATEMENT EXECUTE FUNCTION tirsa_changed()"_s.arg(quoteIdent(QString::fromUtf8(PQgetvalue(missing.get(), i, 0))))
                .toUtf8()
                .constData());
}

int PgBackend::changeSocket()
{
    if (PQstatus(m_conn) == CONNECTION_BAD) return -1;
    if (!m_listening) {
        raw("LISTEN tirsa");
        m_listening = true;
    }
    return PQsocket(m_conn);
}

QStringList PgBackend::takeChangedTables()
{
    QStringList tables;
    if (!m_listening) return tables;
    PQconsumeInput(m_conn);
    const int self = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        // What this program wrote itself it already shows.
        const QString table = QString::fromUtf8(n->extra);
        if (n->be_pid != self && !tables.contains(table, Qt::CaseInsensitive)) tables << table;
        PQfreemem(n);
    }
    return tables;
}

// The name at the server's 1-based error position in `statement`, as the statement spells it
// (the server's own message gives it folded to lower case).
QString nameAt(const QString& statement, const QString& position)
{
    bool ok = false;
    qsizetype at = position.toLongLong(&ok) - 1;
    if (!ok || at < 0 || at >= statement.size()) return {};
    qsizetype end = at;
    while (end < statement.size()) {
        const QChar c = statement[end];
        if (c == u'"') {
            const qsizetype close = statement.indexOf(u'"', end + 1);
            if (close < 0) break;
            end = close + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'.') {
            ++end;
        } else {
            break;
        }
    }
    QString name = statement.mid(at, end - at);
    name.remove(u'"');
    return name;
}

DbError PgBackend::failure(const PGresult* r, const QString& statement) const
{
    if (PQstatus(m_conn) == CONNECTION_BAD)
        return DbError(u"PostgreSQL sunucusuyla bağlantı koptu: %1. Sunucunun çalıştığını ve ağ bağlantısını denetleyip yeniden deneyin; "
                       "program bir sonraki işlemde yeniden bağlanır.%2"_s.arg(m_server, serverText(m_conn)));
    const auto field = [r](int code) { return r ? QString::fromUtf8(PQresultErrorField(r, code)) : QString(); };
    const QString state = field(PG_DIAG_SQLSTATE);
    QString message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    // A missing table or column is told as the SQLite file tells it, named as the statement does.
    if (state == u"42P01" || state == u"42703") {
        // A schema the user may not use drops out of the search path, so its tables look missing.
        if (state == u"42P01" && PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            PGresult* schema = PQexec(m_conn, "SELECT current_schema() IS NULL");
            const bool noSchema = PQresultStatus(schema) == PGRES_TUPLES_OK && PQntuples(schema) == 1 && PQgetvalue(schema, 0, 0)[0] == 't';
            PQclear(schema);
            if (noSchema)
                return DbError(u"Sunucudaki veritabanının tablolarını kullanma yetkiniz yok; veritabanı yöneticisinden yetki isteyin: %1 "
                               u"(permission denied for schema)"_s.arg(m_server));
        }
        const QString name = nameAt(statement, field(PG_DIAG_STATEMENT_POSITION));
        if (!name.isEmpty()) return DbError((state == u"42P01" ? u"no such table: "_s : u"no such column: "_s) + name);
    }
    // A value the column's type cannot hold (a text too long, a number out of range) is refused
    // like one a constraint refuses, though the server names no column for it.
    if (state.startsWith(u"22"_s)) return DbError(message, DbError::Cause::Constraint);
    if (!state.startsWith(u"23"_s)) return DbError(message);
    // Integrity constraints: a refused value, told the way the SQLite file tells it.
    const QString constraint = field(PG_DIAG_CONSTRAINT_NAME);
    if (state == u"23514" && !constraint.isEmpty()) {
        const QString sentence = JetPgDdl::checkSentence(constraint);
        return DbError(sentence.isEmpty() ? constraint : sentence, DbError::Cause::Constraint);
    }
    if (state == u"23502")
        return DbError(notNullSentence(spelledLabel(field(PG_DIAG_TABLE_NAME), field(PG_DIAG_COLUMN_NAME))), DbError::Cause::Constraint);
    return DbError(message, DbError::Cause::Constraint);
}

QString PgBackend::spelledLabel(const QString& table, const QString& column) const
{
    // The refusal has spoilt the transaction, so the catalog cannot be asked now.
    for (const Attribute& a : m_attributes)
        if (a.serverName == column && JetPg::foldIdentifier(a.table) == table) return a.table + u'.' + a.name;
    return table + u'.' + column;
}

void PgBackend::installServerObjects()
{
    if (m_serverObjectsInstalled) return;
    // Whether each is there, asked in one statement.
    const QList<JetPgDdl::ServerObject> objects = JetPgDdl::serverObjects();
    QStringList questions;
    for (const JetPgDdl::ServerObject& o : objects) questions << u'(' + o.exists + u')';
    const Result there = raw((u"SELECT "_s + questions.join(u", "_s)).toUtf8().constData());
    for (int i = 0; i < int(objects.size()); ++i)
        if (*PQgetvalue(there.get(), 0, i) != 't') raw(objects[i].create.toUtf8().constData());
    m_serverObjectsInstalled = true;
}

Result PgBackend::run(const QString& text, Bound& values)
{
    reconnectIfLost();
    sendPendingSavepoints();
    // What a write's table holds is known before it runs: after a refusal the catalog cannot be asked.
    knowWrittenTable(text);
    const QByteArray utf8 = text.toUtf8();
    const int n = values.size();
    values.finish();
    Result r = wrap(PQexecParams(m_conn, utf8.constData(), n, n ? values.types() : nullptr, n ? values.values() : nullptr,
                                 n ? values.lengths() : nullptr, n ? values.formats() : nullptr, 0));
    switch (PQresultStatus(r.get())) {
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK: return r;
    case PGRES_EMPTY_QUERY: throw DbError(u"Boş SQL ifadesi"_s);
    default: {
        DbError e = failure(r.get(), text);
        // A value its column's type cannot hold: the column is found from what was written.
        if (QByteArrayView(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)).startsWith("22")) {
            const QString sentence = refusedValue(text, values);
            if (!sentence.isEmpty()) throw DbError(sentence, DbError::Cause::Constraint);
        }
        throw e;
    }
    }
}

void PgBackend::knowWrittenTable(const QString& text)
{
    auto it = m_writtenTables.constFind(text);
    if (it == m_writtenTables.cend()) {
        if (m_writtenTables.size() >= 256) m_writtenTables.clear();
        it = m_writtenTables.insert(text, PgRefusal::writtenTable(text).toLower());
    }
    const QString& table = *it;
    if (table.isEmpty()) return;
    auto oid = m_tableOids.constFind(table);
    if (oid == m_tableOids.cend()) oid = m_tableOids.insert(table, tableOid(table, true));
    if (*oid != InvalidOid && !m_loadedTables.contains(*oid)) loadAttributes({*oid});
}

QString PgBackend::refusedValue(const QString& text, const Bound& values) const
{
    const Oid table = m_tableOids.value(m_writtenTables.value(text), InvalidOid);
    if (table == InvalidOid) return {};
    const auto param = [&values](int n) { return values.text(n); };
    for (const PgRefusal::Written& w : PgRefusal::writtenValues(text, param)) {
        for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it) {
            if ((it.key() >> 16) != table || it->serverName.compare(w.column, Qt::CaseInsensitive) != 0) continue;
            const QString sentence =
                PgRefusal::refusalOf(it->table + u'.' + it->name, typeFromDeclared(it->declType, it->primaryKey), w.value);
            if (!sentence.isEmpty()) return sentence;
        }
    }
    return {};
}

void PgBackend::sendPendingSavepoints()
{
    if (m_pendingSavepoints.isEmpty()) return;
    const QByteArray sql = std::exchange(m_pendingSavepoints, QByteArray());
    const Result r = wrap(PQexec(m_conn, sql.constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw failure(r.get());
}

Result PgBackend::raw(const char* sql, const QList<QByteArray>& params)
{
    sendPendingSavepoints();
    std::vector<const char*> values;
    for (const QByteArray& p : params) values.push_back(p.constData());
    Result r = wrap(PQexecParams(m_conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw failure(r.get());
    return r;
}

const JetPg::Statement& PgBackend::translated(const QString& sql)
{
    auto it = m_translated.constFind(sql);
    if (it != m_translated.cend()) return *it;
    if (m_translated.size() >= 256) m_translated.clear();
    return *m_translated.insert(sql, JetPg::translate(sql));
}

Result PgBackend::runJet(const QString& sql, const Params& params)
{
    const JetPg::Statement st = translated(sql);
    Bound values = boundByName(st, params);
    bool returnsKey = false;
    const QString text = withReturnedKey(st.text, returnsKey);
    Result r = run(text, values);
    if (returnsKey) afterInsert(st.text, r.get());
    return r;
}

void PgBackend::forgetSchema()
{
    m_searchPath.clear();
    m_attributes.clear();
    m_loadedTables.clear();
    m_keyColumns.clear();
    m_tableOids.clear();
    m_relations.clear();
    m_relationsKnown = false;
}

void PgBackend::forgetAfterDdl(const QString& sql)
{
    static const QRegularExpression created(uR"(^\s*CREATE\s+(UNIQUE\s+)?(TABLE|INDEX)\s)"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression altered(uR"(^\s*ALTER\s+TABLE\s+(\[[^\]]+\]|"[^"]+"|\S+))"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const auto create = created.match(sql);
    const auto alter = altered.match(sql);
    if (!create.hasMatch() && !alter.hasMatch()) {
        forgetSchema();
        return;
    }
    if (create.hasMatch() && create.captured(2).compare(u"INDEX"_s, Qt::CaseInsensitive) == 0) return; // no table or column changed
    forgetRelations();
    m_keyColumns.clear();
    m_tableOids.clear();
    if (!alter.hasMatch()) return;
    const QString table = JetPg::foldIdentifier(unbracket(alter.captured(1)));
    for (auto a = m_attributes.begin(); a != m_attributes.end();) {
        if (JetPg::foldIdentifier(a->table) != table) {
            ++a;
            continue;
        }
        m_loadedTables.remove(Oid(a.key() >> 16));
        a = m_attributes.erase(a);
    }
}

QString PgBackend::keyColumn(const QString& table)
{
    const auto it = m_keyColumns.constFind(table);
    if (it != m_keyColumns.cend()) return *it;
    if (catalogKept()) {
        if (const Relation* rel = relation(table, true)) {
            if (!m_loadedTables.contains(rel->oid)) loadAttributes({rel->oid});
            const Attribute* key = nullptr;
            for (auto a = m_attributes.cbegin(); a != m_attributes.cend(); ++a)
                if ((a.key() >> 16) == rel->oid && a->numbered && (!key || a->number < key->number)) key = &*a;
            return *m_keyColumns.insert(table, key ? key->serverName : QString());
        }
    }
    const Result r = raw("SELECT a.attname FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                         "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
                         "AND (a.attidentity <> '' OR pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%') ORDER BY a.attnum LIMIT 1",
                         {table.toUtf8()});
    const QString column = PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    m_keyColumns.insert(table, column);
    // A refused row is told with the program's names, which a spoilt transaction cannot look up.
    if (const Oid oid = tableOid(table, true); oid != InvalidOid && !m_loadedTables.contains(oid)) loadAttributes({oid});
    return column;
}

QString PgBackend::withReturnedKey(const QString& text, bool& returns)
{
    returns = false;
    const QString table = JetPg::insertTarget(text);
    if (table.isEmpty()) return text;
    const QString key = keyColumn(table);
    if (key.isEmpty()) return text;
    QString t = text.trimmed();
    while (t.endsWith(u';')) t = t.chopped(1).trimmed();
    returns = true;
    return t + u" RETURNING "_s + quoteIdent(key);
}

void PgBackend::afterInsert(const QString& text, const PGresult* r)
{
    const int rows = PQntuples(r);
    if (rows == 0) return;
    m_lastId = QByteArrayView(PQgetvalue(r, rows - 1, 0)).toLongLong();
    static const QRegularExpression columnList(uR"(^\s*INSERT\s+INTO\s+[^(]+\(([^)]*)\))"_s, QRegularExpression::CaseInsensitiveOption);
    const auto m = columnList.match(text);
    if (!m.hasMatch()) return;
    const QString table = JetPg::insertTarget(text);
    const QString key = keyColumn(table);
    bool named = false;
    for (const QString& c : m.captured(1).split(u','))
        if (JetPg::foldIdentifier(unbracket(c.trimmed())) == key) named = true;
    if (!named) return;
    qint64 highest = m_lastId;
    for (int i = 0; i < rows; ++i) highest = std::max(highest, QByteArrayView(PQgetvalue(r, i, 0)).toLongLong());
    raw("SELECT setval(s, $3::bigint) FROM pg_get_serial_sequence($1, $2) AS s "
        "WHERE $3::bigint > coalesce(pg_sequence_last_value(s::regclass), 0)",
        {quoteIdent(JetPg::foldIdentifier(unbracket(table))).toUtf8(), key.toUtf8(), QByteArray::number(highest)});
}

int PgBackend::exec(const QString& sql, const Params& params)
{
    if (const auto ddl = JetPgDdl::translate(sql)) {
        installServerObjects();
        // Several statements make one change: all of them or none.
        const bool own = m_open.isEmpty();
        if (own) raw("BEGIN");
        try {
            // One round trip for them all: a table's comments alone are a statement per column.
            // Inside the caller's transaction the list of tables as it now stands comes back with it.
            QByteArray script = ddl->join(u";\n"_s).toUtf8();
            if (!own) script = withPendingSavepoints(script + ";\n" + kRelationsSql);
            const Result r = wrap(PQexec(m_conn, script.constData()));
            const ExecStatusType s = PQresultStatus(r.get());
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY) throw failure(r.get());
            if (own) raw("COMMIT");
            forgetAfterDdl(sql);
            if (!own && s == PGRES_TUPLES_OK) takeRelations(r.get());
        } catch (...) {
            if (own) PQclear(PQexec(m_conn, "ROLLBACK"));
            forgetSchema();
            throw;
        }
        return 0;
    }
    // After these the catalog may answer otherwise (SET: another search_path).
    static const QStringList schemaWords{u"CREATE"_s, u"ALTER"_s, u"DROP"_s, u"SET"_s, u"COMMENT"_s};
    QString first;
    for (const QChar c : sql.trimmed()) {
        if (!c.isLetter()) break;
        first += c.toUpper();
    }
    const Result r = runJet(sql, params);
    if (schemaWords.contains(first)) forgetSchema();
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && qstrncmp(PQcmdStatus(r.get()), "SELECT", 6) == 0) return 0;
    return QByteArrayView(PQcmdTuples(r.get())).toInt();
}

void PgBackend::loadAttributes(const QList<Oid>& wanted)
{
    // Inside a transaction those of every table not yet read come along: one statement, not one a table.
    QList<Oid> tables = wanted;
    if (catalogKept())
        for (const Relation& r : relations())
            if (!m_loadedTables.contains(r.oid) && !tables.contains(r.oid)) tables << r.oid;
    QStringList oids;
    for (Oid t : tables) oids << QString::number(t);
    const Result r =
        raw("SELECT a.attrelid, a.attnum, c.relname, a.attname, t.typname, coalesce(b.typname, t.typname), "
            "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END, a.attnotnull, "
            "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary AND a.attnum = ANY (i.indkey)), "
            "cd.description, td.description, a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%' "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_type t ON t.oid = a.atttypid "
            "LEFT JOIN pg_type b ON t.typtype = 'd' AND b.oid = t.typbasetype "
            "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            // The comments joined, not asked for a row at a time: col_description is a query of its own.
            "LEFT JOIN pg_description cd ON cd.objoid = a.attrelid AND cd.classoid = 'pg_class'::regclass AND cd.objsubid = a.attnum "
            "LEFT JOIN pg_description td ON td.objoid = c.oid AND td.classoid = 'pg_class'::regclass AND td.objsubid = 0 "
            "WHERE a.attrelid = ANY ($1::oid[]) AND a.attnum > 0 AND NOT a.attisdropped",
            {(u'{' + oids.join(u',') + u'}').toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const auto text = [&](int c) { return QString::fromUtf8(PQgetvalue(r.get(), i, c)); };
        Attribute a;
        const Oid table = QByteArrayView(PQgetvalue(r.get(), i, 0)).toUInt();
        a.number = text(1).toInt();
        a.table = spelled(text(2), text(10));
        a.name = spelled(text(3), text(9));
        a.serverName = text(3);
        const int typmod = text(6).toInt();
        const QString base = text(5);
        // A character type's modifier is its width plus four.
        const int width = (base == u"varchar" || base == u"bpchar") && typmod > 4 ? typmod - 4 : 0;
        a.declType = declaredType(text(4), base, width);
        a.notNull = *PQgetvalue(r.get(), i, 7) == 't';
        a.primaryKey = *PQgetvalue(r.get(), i, 8) == 't';
        a.numbered = *PQgetvalue(r.get(), i, 11) == 't';
        m_attributes.insert((quint64(table) << 16) | quint64(a.number), a);
    }
    for (Oid t : tables) m_loadedTables.insert(t);
}

QList<Column> PgBackend::describe(const PGresult* r)
{
    const int n = PQnfields(r);
    QList<Oid> missing;
    for (int i = 0; i < n; ++i)
        if (const Oid t = PQftable(r, i); t != InvalidOid && !m_loadedTables.contains(t) && !missing.contains(t)) missing << t;
    if (!missing.isEmpty()) loadAttributes(missing);

    QList<Column> cols;
    QStringList plain, qualified;
    for (int i = 0; i < n; ++i) {
        Column c;
        QString raw = QString::fromUtf8(PQfname(r, i));
        const Oid table = PQftable(r, i);
        if (table != InvalidOid) {
            const auto it = m_attributes.constFind((quint64(table) << 16) | quint64(PQftablecol(r, i)));
            if (it != m_attributes.cend()) {
                if (raw == it->serverName) raw = it->name; // a column of "*", not renamed
                c.table = it->table;
                c.origin = it->name;
                c.declType = it->declType;
                c.primaryKey = it->primaryKey;
            }
        }
        const TypeInfo t = typeFromDeclared(c.declType, c.primaryKey);
        c.kind = t.kind;
        c.width = t.width;
        QString p = raw, q;
        const int dot = int(raw.indexOf(u'.'));
        if (dot > 0 && !c.origin.isEmpty() && raw.mid(dot + 1).compare(c.origin, Qt::CaseInsensitive) == 0) {
            p = raw.mid(dot + 1);
            q = raw;
        } else {
            q = c.table.isEmpty() ? p : c.table + u'.' + (c.origin.isEmpty() ? p : c.origin);
        }
        plain << p;
        qualified << q;
        cols << c;
    }
    QHash<QString, int> counts;
    for (const QString& p : std::as_const(plain)) ++counts[p.toUpper()];
    for (int i = 0; i < n; ++i) cols[i].name = counts.value(plain[i].toUpper()) > 1 ? qualified[i] : plain[i];
    return cols;
}

ResultSet PgBackend::query(const QString& sql, const Params& params)
{
    const Result r = runJet(sql, params);
    ResultSet rs;
    rs.columns = describe(r.get());
    const int n = PQnfields(r.get()), rows = PQntuples(r.get());
    std::vector<Oid> types(n);
    for (int c = 0; c < n; ++c) types[c] = PQftype(r.get(), c);
    rs.rows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) row.append(cellValue(r.get(), i, c, types[c]));
        rs.rows.append(std::move(row));
    }
    return rs;
}

QList<Column> PgBackend::queryInto(const QString& sql, const Params& params, RowStore& rows)
{
    const Result r = runJet(sql, params);
    QList<Column> columns = describe(r.get());
    rows.reset(PQnfields(r.get()));
    appendRows(r.get(), resultTypes(r.get()), rows, 0, PQntuples(r.get()));
    return columns;
}

std::unique_ptr<RowCursor> PgBackend::openCursor(const QString& sql, const Params& params, QList<Column>& columns, RowStore& rows)
{
    // Inside a transaction another connection would not see what it wrote so far: read whole.
    if (!m_open.isEmpty() || !m_pendingSavepoints.isEmpty()) return nullptr;
    reconnectIfLost();
    // Only a query makes a cursor; anything else is refused by the server and run as it is.
    const JetPg::Statement& st = translated(sql);
    if (!m_readers) m_readers = std::make_shared<Readers>(m_address, m_server);
    // The program's connection may look for tables along a path of its own (SET search_path).
    if (m_searchPath.isEmpty()) m_searchPath = QByteArray(PQgetvalue(raw("SELECT current_setting('search_path')").get(), 0, 0));
    PGconn* conn = m_readers->take(m_searchPath);
    if (!conn) return nullptr; // the statement is read whole on the program's connection instead
    Bound values = boundByName(st, params);
    const int n = values.size();
    values.finish();
    QByteArray text = st.text.trimmed().toUtf8();
    while (text.endsWith(';')) text.chop(1);
    constexpr int kFirstPart = 1024;
    Result first = wrap(PQexec(conn, "BEGIN READ ONLY"));
    if (PQresultStatus(first.get()) == PGRES_COMMAND_OK)
        first = wrap(PQexecParams(conn, ("DECLARE tirsa_list NO SCROLL CURSOR FOR " + text).constData(), n, n ? values.types() : nullptr,
                                  n ? values.values() : nullptr, n ? values.lengths() : nullptr, n ? values.formats() : nullptr, 0));
    if (PQresultStatus(first.get()) == PGRES_COMMAND_OK)
        first = wrap(PQexec(conn, ("FETCH " + QByteArray::number(kFirstPart) + " FROM tirsa_list").constData()));
    if (PQresultStatus(first.get()) != PGRES_TUPLES_OK) {
        // A statement the server refuses is run where its refusal is told as every other one.
        PQclear(PQexec(conn, "ROLLBACK"));
        m_readers->giveBack(conn);
        return nullptr;
    }
    try {
        columns = describe(first.get());
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        m_readers->giveBack(conn);
        throw;
    }
    rows.reset(int(columns.size()));
    std::vector<Oid> types = resultTypes(first.get());
    return std::make_unique<PgCursor>(m_readers, conn, std::move(first), std::move(types), kFirstPart);
}

void PgBackend::checkOneReadOnlyStatement(const QString& sql)
{
    const QString text = translated(sql).text;
    if (text.trimmed().isEmpty()) throw DbError(u"Boş SQL ifadesi"_s);
    // The server takes one statement only through the protocol every query here uses.
    bool ended = false;
    for (const JetSelect::Token& t : JetSelect::topLevelTokens(text)) {
        if (t.kind == JetSelect::Token::Kind::Semicolon)
            ended = true;
        else if (ended)
            throw DbError(u"Tek seferde yalnızca bir SQL deyimi çalıştırılabilir"_s);
    }
    if (!JetPg::readsOnly(text)) throw DbError(u"Yalnızca veri okuyan sorgular çalıştırılabilir"_s);
}

ResultSet PgBackend::queryReadOnly(const QString& sql, const Params& params)
{
    checkOneReadOnlyStatement(sql);
    if (!m_open.isEmpty()) return query(sql, params);
    // Outside a transaction the server itself keeps the statement from writing (a function
    // called in a SELECT included).
    raw("BEGIN READ ONLY");
    try {
        ResultSet rs = query(sql, params);
        raw("COMMIT");
        return rs;
    } catch (...) {
        wrap(PQexec(m_conn, "ROLLBACK"));
        throw;
    }
}

void PgBackend::streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                               const std::function<void(const QVariantList&)>& row)
{
    reconnectIfLost();
    sendPendingSavepoints();
    checkOneReadOnlyStatement(sql);
    const JetPg::Statement st = translated(sql);
    Bound values = boundByName(st, params);
    const bool ownTransaction = m_open.isEmpty();
    if (ownTransaction) raw("BEGIN READ ONLY");
    const QByteArray utf8 = st.text.toUtf8();
    const int n = values.size();
    values.finish();
    // The columns are described before the rows come: describing may ask the server about a
    // table, and a question sent while rows are streaming would throw the rest of them away.
    std::vector<Oid> types;
    try {
        const Result prepared = wrap(PQprepare(m_conn, "", utf8.constData(), n, n ? values.types() : nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) throw failure(prepared.get(), st.text);
        const Result described = wrap(PQdescribePrepared(m_conn, ""));
        if (PQresultStatus(described.get()) != PGRES_COMMAND_OK) throw failure(described.get(), st.text);
        columns(describe(described.get()));
        for (int c = 0; c < PQnfields(described.get()); ++c) types.push_back(PQftype(described.get(), c));
    } catch (...) {
        if (ownTransaction) wrap(PQexec(m_conn, "ROLLBACK"));
        throw;
    }
    if (!PQsendQueryParams(m_conn, utf8.constData(), n, n ? values.types() : nullptr, n ? values.values() : nullptr,
                           n ? values.lengths() : nullptr, n ? values.formats() : nullptr, 0)) {
        const DbError e = failure(nullptr);
        if (ownTransaction) wrap(PQexec(m_conn, "ROLLBACK"));
        throw e;
    }
    PQsetSingleRowMode(m_conn);
    // However the rows end (an error, a callback that throws), the connection is read to its end
    // and the read-only transaction closed before anything else is sent.
    struct Finish {
        PGconn* conn;
        bool ownTransaction;
        ~Finish()
        {
            // Given up early: the server stops sending the rest instead of sending it for nothing.
            if (std::uncaught_exceptions() > 0) {
                if (PGcancel* cancel = PQgetCancel(conn)) {
                    char why[256];
                    PQcancel(cancel, why, sizeof why);
                    PQfreeCancel(cancel);
                }
            }
            while (PGresult* r = PQgetResult(conn)) PQclear(r);
            if (ownTransaction) PQclear(PQexec(conn, "ROLLBACK"));
        }
    } finish{m_conn, ownTransaction};

    QVariantList cells;
    while (PGresult* next = PQgetResult(m_conn)) {
        const Result r = wrap(next);
        const ExecStatusType s = PQresultStatus(r.get());
        if (s != PGRES_SINGLE_TUPLE && s != PGRES_TUPLES_OK) {
            if (s == PGRES_COMMAND_OK || s == PGRES_EMPTY_QUERY) continue;
            throw failure(r.get(), st.text);
        }
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            cells.clear();
            for (int c = 0; c < int(types.size()); ++c) {
                if (types[c] == kBytea && !PQgetisnull(r.get(), i, c))
                    cells.append(QVariant::fromValue(BlobSize{qint64(PQgetlength(r.get(), i, c) - 2) / 2}));
                else
                    cells.append(cellValue(r.get(), i, c, types[c]));
            }
            row(cells);
        }
    }
}

qint64 PgBackend::insertRow(const QString& sql, const QVariantList& values)
{
    Bound bound;
    for (const QVariant& v : values) bound.add(v);
    int placeholders = 0;
    const QString text = JetPg::foldNames(JetPg::numberPositional(sql, &placeholders));
    if (placeholders != values.size()) throw DbError(u"Sütun ve değer sayısı tutmuyor"_s);
    bool returnsKey = false;
    const Result r = run(withReturnedKey(text, returnsKey), bound);
    if (returnsKey) afterInsert(text, r.get());
    return returnsKey ? m_lastId : 0;
}

namespace {

// The stream's bytes gathered for libpq: plain memory grown by doubling, so that the many small
// pieces of a row cost a copy each and nothing more.
class CopyOut {
public:
    explicit CopyOut(qsizetype reserve) { m_bytes.resize(reserve); }
    void append(const char* p, qsizetype n)
    {
        if (m_used + n > m_bytes.size()) m_bytes.resize(std::max(2 * m_bytes.size(), m_used + n));
        std::memcpy(m_bytes.data() + m_used, p, size_t(n));
        m_used += n;
    }
    CopyOut& operator+=(char c)
    {
        append(&c, 1);
        return *this;
    }
    CopyOut& operator+=(const char* s)
    {
        append(s, qsizetype(std::strlen(s)));
        return *this;
    }
    CopyOut& operator+=(const QByteArray& b)
    {
        append(b.constData(), b.size());
        return *this;
    }
    const char* data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_used; }
    void clear() { m_used = 0; }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// A text's UTF-8 with COPY's escapes, a run of plain bytes at a time.
void appendCopyText(CopyOut& out, const char* p, qsizetype n)
{
    // The bytes COPY's text format must write otherwise, a look-up a byte.
    static constexpr std::array<bool, 256> special = [] {
        std::array<bool, 256> set{};
        for (const unsigned char c : {'\\', '\t', '\n', '\r', '\0'}) set[c] = true;
        return set;
    }();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (!special[static_cast<unsigned char>(c)]) continue;
        out.append(p + from, i - from);
        from = i + 1;
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: throw DbError(u"Metin bir NUL karakteri içeriyor; PostgreSQL böyle bir metni saklamaz."_s);
        }
    }
    out.append(p + from, n - from);
}

// One value in COPY's text format: \N for null, a backslash before what would end the field or
// the row, a blob as bytea's hex.
void appendCopyValue(CopyOut& out, const QVariant& v)
{
    QByteArray text;
    switch (valueText(v, text)) {
    case ValueText::Null: out += "\\N"; return;
    case ValueText::Blob:
        out += "\\\\x";
        out += text.toHex();
        return;
    case ValueText::Text: appendCopyText(out, text.constData(), text.size()); return;
    }
}

// One cell of a store: a text straight from its UTF-8, a number without a QVariant's text.
void appendCopyCell(CopyOut& out, const RowStore& rows, int row, int column)
{
    char digits[40];
    switch (rows.type(row, column)) {
    case RowStore::Null: out.append("\\N", 2); return;
    case RowStore::Text: {
        const std::string_view s = rows.utf8(row, column);
        appendCopyText(out, s.data(), qsizetype(s.size()));
        return;
    }
    case RowStore::Int:
    case RowStore::Wide: {
        const auto end = std::to_chars(digits, digits + sizeof digits, rows.value(row, column).toLongLong()).ptr;
        out.append(digits, end - digits);
        return;
    }
    case RowStore::WholeReal:
    case RowStore::Real: {
        // The shortest text that reads back as the same double, as a bound parameter has it.
        const double d = rows.value(row, column).toDouble();
        if (!std::isfinite(d)) break;
        const auto end = std::to_chars(digits, digits + sizeof digits, d).ptr;
        out.append(digits, end - digits);
        return;
    }
    default: break;
    }
    appendCopyValue(out, rows.value(row, column));
}

constexpr qsizetype kCopyChunk = 256 * 1024;

} // namespace

qint64 PgBackend::copyRows(const QString& table, const QStringList& columns, const std::function<const RowStore*()>& next)
{
    reconnectIfLost();
    sendPendingSavepoints();
    const Oid oid = tableOid(table, true);
    if (oid == InvalidOid) throw DbError(u"%1 tablosu yok"_s.arg(table));
    if (!m_loadedTables.contains(oid)) loadAttributes({oid}); // a refused row is told with the program's names
    const Relation* rel = relation(table, true);
    const QByteArray name = rel ? quoteIdent(rel->name).toUtf8()
                                : QByteArray(PQgetvalue(raw("SELECT $1::oid::regclass::text", {QByteArray::number(oid)}).get(), 0, 0));
    QStringList folded;
    for (const QString& c : columns) folded << JetPg::foldIdentifier(unbracket(c));
    QStringList quoted;
    for (const QString& c : folded) quoted << quoteIdent(c);
    const QByteArray statement = "COPY " + name + " (" + quoted.join(u',').toUtf8() + ") FROM STDIN";
    {
        const Result start = wrap(PQexec(m_conn, statement.constData()));
        if (PQresultStatus(start.get()) != PGRES_COPY_IN) throw failure(start.get(), QString::fromUtf8(statement));
    }
    const auto send = [this](const CopyOut& bytes) {
        if (bytes.size() > 0 && PQputCopyData(m_conn, bytes.data(), int(bytes.size())) != 1) throw failure(nullptr);
    };
    // Whatever ends the stream, the connection is left ready for the next statement.
    const auto drain = [this] {
        while (PGresult* r = PQgetResult(m_conn)) PQclear(r);
    };
    qint64 rows = 0;
    CopyOut buffer(kCopyChunk + 64 * 1024);
    const int width = int(columns.size());
    try {
        while (const RowStore* chunk = next()) {
            if (chunk->columnCount() < width) throw DbError(u"Sütun ve değer sayısı tutmuyor"_s);
            for (int r = 0; r < chunk->size(); ++r) {
                for (int c = 0; c < width; ++c) {
                    if (c > 0) buffer += '\t';
                    appendCopyCell(buffer, *chunk, r, c);
                }
                buffer += '\n';
                if (buffer.size() >= kCopyChunk) {
                    send(buffer);
                    buffer.clear();
                }
            }
            rows += chunk->size();
        }
        send(buffer);
    } catch (...) {
        if (PQputCopyEnd(m_conn, "yükleme durduruldu") == 1) drain();
        throw;
    }
    if (PQputCopyEnd(m_conn, nullptr) != 1) throw failure(nullptr);
    {
        const Result end = wrap(PQgetResult(m_conn));
        if (PQresultStatus(end.get()) != PGRES_COMMAND_OK) {
            DbError e = failure(end.get(), QString::fromUtf8(statement));
            // A value its column cannot hold (too long a text, a number of another kind) that a
            // foreign file holds: the server says which row and column, in its own words.
            const auto field = [&end](int code) { return QString::fromUtf8(PQresultErrorField(end.get(), code)); };
            if (field(PG_DIAG_SQLSTATE).startsWith(u"22"_s))
                e = DbError(
                    u"%1 tablosuna yüklenen bir değer sütununa sığmıyor ya da sütunun türüne uymuyor; satırlar yüklenemedi (%2; %3)"_s.arg(
                        table, field(PG_DIAG_MESSAGE_PRIMARY), field(PG_DIAG_CONTEXT)),
                    DbError::Cause::Constraint);
            drain();
            throw e;
        }
    }
    drain();
    // An identity given its keys numbers on after the highest of them.
    const QString key = keyColumn(table);
    if (!key.isEmpty() && folded.contains(key) && rows > 0) {
        const QByteArray k = quoteIdent(key).toUtf8();
        const QByteArray numberOn = "SELECT setval(s, m) FROM pg_get_serial_sequence($1, $2) AS s, (SELECT max(" + k + ") AS m FROM " +
                                    name + ") AS x WHERE m IS NOT NULL AND m > coalesce(pg_sequence_last_value(s::regclass), 0)";
        if (m_keysToNumber) {
            const auto literal = [](QByteArray text) { return "'" + text.replace('\'', "''") + "'"; };
            m_keysToNumber->append(QByteArray(numberOn).replace("$1", literal(name)).replace("$2", literal(key.toUtf8())));
        } else {
            raw(numberOn.constData(), {name, key.toUtf8()});
        }
    }
    return rows;
}

QStringList PgBackend::dropIndexesForLoad()
{
    reconnectIfLost();
    // Those of UNIQUE constraints stay: such a constraint is checked as the rows come.
    const Result r = raw("SELECT format('%I.%I', n.nspname, i.relname), pg_get_indexdef(i.oid) FROM pg_index x "
                         "JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                         "JOIN pg_namespace n ON n.oid = t.relnamespace "
                         "WHERE t.relkind IN ('r', 'p') AND pg_table_is_visible(t.oid) "
                         "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                         "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid) ORDER BY i.relname");
    QStringList definitions;
    QByteArrayList names;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        names << QByteArray(PQgetvalue(r.get(), i, 0));
        definitions << QString::fromUtf8(PQgetvalue(r.get(), i, 1));
    }
    QByteArray script;
    if (!names.isEmpty()) script = "DROP INDEX " + names.join(QByteArray(", ")) + ";\n";
    // A primary key too is built once from the sorted rows rather than a row at a time, where no
    // foreign key leans on it; a duplicate key then fails the load when the key is made again.
    const Result keys = raw("SELECT format('ALTER TABLE %s DROP CONSTRAINT %I', k.conrelid::regclass, k.conname), "
                            "format('ALTER TABLE %s ADD CONSTRAINT %I %s', k.conrelid::regclass, k.conname, pg_get_constraintdef(k.oid)) "
                            "FROM pg_constraint k JOIN pg_class t ON t.oid = k.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                            "WHERE k.contype = 'p' AND t.relkind IN ('r', 'p') AND pg_table_is_visible(t.oid) "
                            "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                            "AND NOT EXISTS (SELECT 1 FROM pg_constraint f WHERE f.contype = 'f' AND f.confrelid = k.conrelid) "
                            "ORDER BY k.conname");
    for (int i = 0; i < PQntuples(keys.get()); ++i) {
        script += QByteArray(PQgetvalue(keys.get(), i, 0)) + ";\n";
        definitions.prepend(QString::fromUtf8(PQgetvalue(keys.get(), i, 1)));
    }
    if (!script.isEmpty()) {
        const Result dropped = wrap(PQexec(m_conn, withPendingSavepoints(script).constData()));
        if (PQresultStatus(dropped.get()) != PGRES_COMMAND_OK) throw failure(dropped.get());
    }
    // Without its key a table's highest key is a whole scan: the identities wait for the keys.
    m_keysToNumber.emplace();
    return definitions;
}

void PgBackend::restoreIndexes(const QStringList& definitions)
{
    // The server's own texts from pg_get_indexdef and pg_get_constraintdef, all in one round trip.
    if (!definitions.isEmpty()) {
        const QByteArray script = withPendingSavepoints((definitions.join(u";\n"_s) + u';').toUtf8());
        const Result r = wrap(PQexec(m_conn, script.constData()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            const auto field = [&r](int code) { return QString::fromUtf8(PQresultErrorField(r.get(), code)); };
            if (field(PG_DIAG_SQLSTATE) == u"23505")
                throw DbError(u"%1 tablosunda aynı anahtar birden çok satırda var; satırlar yüklenemedi (%2: %3)"_s.arg(
                                  field(PG_DIAG_TABLE_NAME), field(PG_DIAG_MESSAGE_PRIMARY), field(PG_DIAG_MESSAGE_DETAIL)),
                              DbError::Cause::Constraint);
            throw failure(r.get());
        }
        forgetSchema(); // columns read while the keys were away were read as no key's
    }
    // The planner's figures for every table's size and for the columns its indexes and keys
    // cover, which the joins and look-ups go by. A full ANALYZE would cost more than the load
    // itself (every text column compared in the Turkish collation); one naming columns leaves the
    // tables' change counts standing, so the server's autovacuum analyzes them whole soon after.
    const Result columns =
        raw("SELECT format('ANALYZE %s (%s)', x.indrelid::regclass, string_agg(DISTINCT quote_ident(a.attname), ', ')) "
            "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = ANY (x.indkey) "
            "WHERE t.relkind IN ('r', 'p') AND pg_table_is_visible(t.oid) AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
            "GROUP BY x.indrelid");
    QByteArray script;
    for (int i = 0; i < PQntuples(columns.get()); ++i) script += QByteArray(PQgetvalue(columns.get(), i, 0)) + ";\n";
    if (m_keysToNumber) script += m_keysToNumber->join(";\n") + (m_keysToNumber->isEmpty() ? "" : ";\n");
    m_keysToNumber.reset();
    if (script.isEmpty()) return;
    // A first, smaller sample: the analysis autovacuum makes of the whole tables follows soon.
    script = "SET default_statistics_target = 10;\n" + script + "RESET default_statistics_target;";
    const Result r = wrap(PQexec(m_conn, script.constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw failure(r.get());
}

bool PgBackend::statementRuns(const QString& sql)
{
    // Inside a transaction a failed statement would spoil everything after it: it runs under a
    // savepoint of its own there.
    const bool nested = !m_open.isEmpty();
    QString text = translated(sql).text.trimmed();
    while (text.endsWith(u';')) text = text.chopped(1).trimmed();
    if (catalogKept())
        if (const std::optional<bool> known = probeFromCatalog(text)) return *known;
    if (nested && PQresultStatus(wrap(PQexec(m_conn, withPendingSavepoints("SAVEPOINT probe").constData())).get()) != PGRES_COMMAND_OK)
        return false;
    // A query runs through a cursor that reads its first row only: a probe of a table of many
    // rows would otherwise send them all. The savepoint's rollback closes the cursor.
    const bool cursor = nested && JetPg::readsOnly(text) && !text.contains(u';');
    const QByteArray utf8 =
        cursor ? ("DECLARE tirsa_probe NO SCROLL CURSOR FOR " + text + "; FETCH 1 FROM tirsa_probe").toUtf8() : text.toUtf8();
    const Result r =
        wrap(cursor ? PQexec(m_conn, utf8.constData()) : PQexecParams(m_conn, utf8.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    const ExecStatusType s = PQresultStatus(r.get());
    if (nested) wrap(PQexec(m_conn, "ROLLBACK TO SAVEPOINT probe; RELEASE SAVEPOINT probe"));
    return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
}

QString PgBackend::savepoint()
{
    reconnectIfLost();
    const QString name = u"sp%1"_s.arg(m_open.size() + 1);
    // The outermost is the transaction itself: the server takes no savepoint outside one.
    if (m_open.isEmpty()) {
        forgetRelations();
        raw("BEGIN");
    } else {
        m_pendingSavepoints += "SAVEPOINT " + name.toUtf8() + ";\n";
    }
    m_open << name;
    return name;
}

void PgBackend::release(const QString& name)
{
    const qsizetype at = m_open.indexOf(name);
    if (at < 0) return;
    m_open.resize(at);
    if (at == 0) {
        forgetRelations();
        m_keysToNumber.reset();
        m_pendingSavepoints.clear(); // the commit releases them all
        raw("COMMIT");               // a COMMIT that fails has rolled back: the transaction is over either way
        return;
    }
    // A savepoint nothing was sent in needs neither opening nor releasing.
    const QByteArray opened = "SAVEPOINT " + name.toUtf8() + ";\n";
    if (m_pendingSavepoints.endsWith(opened))
        m_pendingSavepoints.chop(opened.size());
    else
        m_pendingSavepoints += "RELEASE SAVEPOINT " + name.toUtf8() + ";\n";
}

void PgBackend::rollbackTo(const QString& name) noexcept
{
    const qsizetype at = m_open.indexOf(name);
    if (at < 0) return;
    m_open.resize(at);
    // What was made in the part rolled back may be gone again.
    m_serverObjectsInstalled = false;
    m_keysToNumber.reset();
    forgetRelations();
    // A savepoint never sent is rolled back by forgetting it and what waits after it; once sent,
    // all that waits belongs to the part rolled back.
    if (at > 0) {
        const QByteArray opened = "SAVEPOINT " + name.toUtf8() + ";\n";
        const qsizetype unsent = m_pendingSavepoints.startsWith(opened) ? 0 : m_pendingSavepoints.indexOf("\n" + opened);
        if (unsent >= 0) {
            m_pendingSavepoints.truncate(unsent == 0 ? 0 : unsent + 1);
            return;
        }
    }
    m_pendingSavepoints.clear();
    const QByteArray sql = at == 0 ? QByteArray("ROLLBACK") : u"ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1"_s.arg(name).toUtf8();
    PQclear(PQexec(m_conn, sql.constData()));
}

const std::vector<Relation>& PgBackend::relations()
{
    if (!m_relationsKnown) takeRelations(raw(kRelationsSql).get());
    return m_relations;
}

void PgBackend::takeRelations(const PGresult* r)
{
    m_relations.clear();
    for (int i = 0; i < PQntuples(r); ++i)
        m_relations.push_back({QByteArrayView(PQgetvalue(r, i, 0)).toUInt(), QString::fromUtf8(PQgetvalue(r, i, 1)),
                               QString::fromUtf8(PQgetvalue(r, i, 3)), *PQgetvalue(r, i, 2) == 't',
                               QString::fromUtf8(PQgetvalue(r, i, 4)).split(QChar(31), Qt::SkipEmptyParts)});
    m_relationsKnown = true;
}

const Relation* PgBackend::relation(const QString& table, bool tablesOnly)
{
    // As the server's lower() compares; the name in its own case first.
    const QString name = unbracket(table), lower = name.toLower();
    const Relation* found = nullptr;
    for (const Relation& r : relations()) {
        if (tablesOnly && !r.table) continue;
        if (r.name == name) return &r;
        if (!found && r.name.toLower() == lower) found = &r;
    }
    return found;
}

std::optional<bool> PgBackend::probeFromCatalog(const QString& text)
{
    static const QRegularExpression statement(uR"(^SELECT\s+(.+?)\s+FROM\s+([A-Za-z_][A-Za-z0-9_]*)$)"_s,
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression item(uR"(^([A-Za-z_][A-Za-z0-9_]*)(\s+AS\s+"[^"]*")?$)"_s, QRegularExpression::CaseInsensitiveOption);
    const auto m = statement.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QStringList columns;
    const QString list = m.captured(1).trimmed();
    if (list != u"*") {
        for (const QString& part : list.split(u',')) {
            const auto c = item.match(part.trimmed());
            if (!c.hasMatch()) return std::nullopt;
            columns << c.captured(1).toLower(); // unquoted names fold to lower case
        }
    }
    const Relation* rel = relation(m.captured(2).toLower(), false);
    if (!rel) return false;
    if (columns.isEmpty()) return true;
    for (const QString& column : std::as_const(columns))
        if (!rel->columns.contains(column)) return false;
    return true;
}

Oid PgBackend::tableOid(const QString& table, bool tablesOnly)
{
    if (catalogKept()) {
        const Relation* r = relation(table, tablesOnly);
        return r ? r->oid : InvalidOid;
    }
    // Names are found as the original engine found them, without regard to case.
    const Result r = raw(tablesOnly ? "SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                      "WHERE c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid) "
                                      "AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND lower(c.relname) = lower($1) "
                                      "ORDER BY c.relname = $1 DESC LIMIT 1"
                                    : "SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                      "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND pg_table_is_visible(c.oid) "
                                      "AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND lower(c.relname) = lower($1) "
                                      "ORDER BY c.relname = $1 DESC LIMIT 1",
                         {unbracket(table).toUtf8()});
    return PQntuples(r.get()) > 0 ? QByteArrayView(PQgetvalue(r.get(), 0, 0)).toUInt() : InvalidOid;
}

QList<ColumnInfo> PgBackend::tableColumns(const QString& table)
{
    const Oid oid = tableOid(table, false);
    if (oid == InvalidOid) return {};
    if (!m_loadedTables.contains(oid)) loadAttributes({oid});
    QList<Attribute> attrs;
    for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
        if ((it.key() >> 16) == oid) attrs << *it;
    std::sort(attrs.begin(), attrs.end(), [](const Attribute& a, const Attribute& b) { return a.number < b.number; });
    QList<ColumnInfo> cols;
    for (const Attribute& a : std::as_const(attrs)) {
        ColumnInfo c;
        c.name = a.name;
        c.declType = a.declType;
        c.notNull = a.notNull;
        c.primaryKey = a.primaryKey;
        c.type = typeFromDeclared(c.declType, c.primaryKey);
        cols << c;
    }
    return cols;
}

bool PgBackend::tableExists(const QString& table) { return tableOid(table, true) != InvalidOid; }

QStringList PgBackend::tableNames()
{
    if (catalogKept()) {
        QStringList names;
        for (const Relation& r : relations())
            if (r.table) names << spelled(r.name, r.comment);
        return names;
    }
    const Result r =
        raw("SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid) "
            "AND n.nspname NOT IN ('pg_catalog', 'information_schema') ORDER BY c.relname");
    QStringList names;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        names << spelled(QString::fromUtf8(PQgetvalue(r.get(), i, 0)), QString::fromUtf8(PQgetvalue(r.get(), i, 1)));
    return names;
}

QList<IndexInfo> PgBackend::tableIndexes(const QString& table)
{
    // Those the server makes for a key or a UNIQUE constraint go with the table.
    const Oid oid = tableOid(table, true);
    if (oid == InvalidOid) return {};
    const Result r = raw("SELECT i.relname, pg_get_indexdef(i.oid), x.indisunique FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                         "WHERE x.indrelid = $1::oid AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid) "
                         "ORDER BY i.relname",
                         {QByteArray::number(oid)});
    QList<IndexInfo> indexes;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        indexes.append({QString::fromUtf8(PQgetvalue(r.get(), i, 0)), QString::fromUtf8(PQgetvalue(r.get(), i, 1)),
                        *PQgetvalue(r.get(), i, 2) == 't'});
    return indexes;
}

QString PgBackend::schemaFingerprint()
{
    const Result r = raw(
        "WITH t AS (SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "  WHERE c.relkind IN ('r', 'p', 'v') AND pg_table_is_visible(c.oid) AND n.nspname NOT IN ('pg_catalog', 'information_schema')) "
        "SELECT string_agg(line, E'\\n' ORDER BY line) FROM ("
        "  SELECT t.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) "
        "    || CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END || coalesce(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), '') AS "
        "line "
        "  FROM t JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "  UNION ALL SELECT pg_get_indexdef(x.indexrelid) FROM pg_index x JOIN t ON t.oid = x.indrelid "
        "  UNION ALL SELECT t.relname || ' ' || k.conname || ' ' || pg_get_constraintdef(k.oid) FROM pg_constraint k JOIN t ON t.oid = "
        "k.conrelid"
        ") s");
    return PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
}

bool PgBackend::hasStatistics()
{
    const Result r = raw("SELECT EXISTS (SELECT 1 FROM pg_stats WHERE schemaname = current_schema())");
    return *PQgetvalue(r.get(), 0, 0) == 't';
}

void PgBackend::setStatementBudget(int thousandSteps)
{
    // The server counts time, not steps; a step count has no honest translation.
    if (thousandSteps > 0) throw unsupported(u"deyim adım sınırı"_s);
    raw("SET statement_timeout = 0");
}

} // namespace

bool isServerAddress(const QString& path)
{
    return path.startsWith(u"postgresql://"_s, Qt::CaseInsensitive) || path.startsWith(u"postgres://"_s, Qt::CaseInsensitive);
}

std::unique_ptr<Backend> openPgBackend(const QString& address, Database::Mode mode) { return std::make_unique<PgBackend>(address, mode); }

} // namespace tirsa::db
