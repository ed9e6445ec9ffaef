/*
 * Defines the SQLite functions that a file's history triggers call, and registers them on one
 * connection. registerHistoryFunctions hands every function the same HistorySession pointer as
 * user data, so the user, paused and erasing flags are read at each call rather than at
 * registration. The session is passed with no destructor, so the caller must keep it alive while
 * the connection runs statements. The change functions work as a pipeline: changedPairs writes
 * bare JSON members for one row, joinParts wraps members into one object, namesOnly strips a
 * stored object to its keys, and chainHash digests a row's values. Text results go back as UTF-8
 * that SQLite copies.
 */
#include "HistoryFunctions.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#ifdef TIRSA_SQLITE_EXTENSION
#include <sqlite3ext.h>
// In an extension build, this makes the sqlite3_ calls below go through the extension's routine
// table instead of linked symbols.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes before returning, which is required because callers
// pass temporaries that die right after the call.
void resultText(sqlite3_context* ctx, const QByteArray& utf8)
{
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The program user wins only when it is non-empty; a null session or an empty user falls back to
// operatingSystemUser().
void currentUser(sqlite3_context* ctx, int, sqlite3_value**)
{
    const auto* session = static_cast<const HistorySession*>(sqlite3_user_data(ctx));
    resultText(ctx, (session && !session->user.isEmpty() ? session->user : operatingSystemUser()).toUtf8());
}

// The host name is read once per process, so a rename while the program runs is not seen.
void computerName(sqlite3_context* ctx, int, sqlite3_value**)
{
    static const QByteArray name = QSysInfo::machineHostName().toUtf8();
    resultText(ctx, name);
}

// A null session counts as not paused, so the shell extension always records row by row.
void historyOn(sqlite3_context* ctx, int, sqlite3_value**)
{
    const auto* session = static_cast<const HistorySession*>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, session && session->paused ? 0 : 1);
}

void erasing(sqlite3_context* ctx, int, sqlite3_value**)
{
    const auto* session = static_cast<const HistorySession*>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, session && session->erasing ? 1 : 0);
}

// Decides whether a field really changed. NULL equals only NULL. Integers and floats compare as
// numbers, so 3 and 3.0 count as the same value and record no change. Otherwise types must match,
// so the text 'ab' and a blob holding the same bytes differ.
bool sameValue(sqlite3_value* a, sqlite3_value* b)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return ta == tb;
    if ((ta == SQLITE_INTEGER || ta == SQLITE_FLOAT) && (tb == SQLITE_INTEGER || tb == SQLITE_FLOAT)) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    }
    if (ta != tb) return false;
    const int na = sqlite3_value_bytes(a), nb = sqlite3_value_bytes(b);
    if (na != nb) return false;
    const void* pa = ta == SQLITE_BLOB ? sqlite3_value_blob(a) : static_cast<const void*>(sqlite3_value_text(a));
    const void* pb = tb == SQLITE_BLOB ? sqlite3_value_blob(b) : static_cast<const void*>(sqlite3_value_text(b));
    // Two empty values of one type are equal without touching their pointers, which may be null
    // for zero-length values.
    return na == 0 || std::memcmp(pa, pb, size_t(na)) == 0;
}

void appendJsonString(QByteArray& out, const char* p, int n)
{
    out += '"';
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

// Writes one value as a JSON literal for the [old,new] pairs.
void appendJsonValue(QByteArray& out, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: out += "null"; return;
    case SQLITE_INTEGER: out += QByteArray::number(sqlite3_value_int64(v)); return;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // JSON has no NaN or infinity, so such floats are recorded as null.
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        // Seventeen significant digits let any double be read back exactly.
        out += QByteArray::number(d, 'g', 17);
        return;
    }
    case SQLITE_BLOB: {
        // A picture is told by its size: the history keeps no copy of it.
        const QByteArray text = u"(resim, %1 bayt)"_s.arg(sqlite3_value_bytes(v)).toUtf8();
        appendJsonString(out, text.constData(), int(text.size()));
        return;
    }
    default: appendJsonString(out, reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)); return;
    }
}

// tirsa_degisim(name, old, new, ...): the pairs that differ; an insert passes NULL as old, a delete
// NULL as new, so only the fields that hold something are named.
void changedPairs(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* session = static_cast<const HistorySession*>(sqlite3_user_data(ctx));
    const bool namesOnly = session && session->erasing;
    QByteArray out;
    // Arguments are read in triples, and one or two leftover arguments are ignored. With argc 7,
    // triples start at 0 and 3, and argv[6] is skipped.
    for (int i = 0; i + 2 < argc; i += 3) {
        sqlite3_value* before = argv[i + 1];
        sqlite3_value* after = argv[i + 2];
        if (sameValue(before, after)) continue;
        if (!out.isEmpty()) out += ',';
        // The output holds members without braces, e.g. "Ad":["x","y"],"Soyad":[null,"z"];
        // tirsa_birlestir adds the braces.
        appendJsonString(out, reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
        if (namesOnly) {
            out += ":[]";
            continue;
        }
        out += ":[";
        appendJsonValue(out, before);
        out += ',';
        appendJsonValue(out, after);
        out += ']';
    }
    // NULL means no pair differed or there were no triples.
    if (out.isEmpty())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, out);
}

// Each part is taken as already-formed JSON members and copied unescaped. NULL and empty parts are
// skipped, so the parts '"A":[1,2]', NULL and '"B":[]' give {"A":[1,2],"B":[]}.
void joinParts(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL || sqlite3_value_bytes(argv[i]) == 0) continue;
        out += out.isEmpty() ? '{' : ',';
        out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
    if (out.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    out += '}';
    resultText(ctx, out);
}

// The form a change keeps once its values are erased: the same names, no values. Sorted, so that
// the form of the form is itself.
void namesOnly(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    QJsonObject names;
    // Text that is not a JSON object parses to an empty object, so it yields "{}" and not NULL.
    for (const QString& key : QJsonDocument::fromJson(text).object().keys()) names.insert(key, QJsonArray());
    resultText(ctx, QJsonDocument(names).toJson(QJsonDocument::Compact));
}

// Each value goes in with its type and length, so that no two different rows hash alike by
// running one field into the next.
void chainHash(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int i = 0; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        const int type = sqlite3_value_type(v);
        QByteArray part;
        switch (type) {
        case SQLITE_NULL: part = "n"; break;
        case SQLITE_INTEGER: part = "i" + QByteArray::number(sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: part = "f" + QByteArray::number(sqlite3_value_double(v), 'g', 17); break;
        case SQLITE_BLOB: part = "b" + QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)); break;
        default: part = "t" + QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)); break;
        }
        // The length prefix covers the type letter too. The text "ab" goes in as "3:tab", while
        // the texts "a" then "b" go in as "2:ta2:tb", so the two never collide.
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    }
    // The result is 64 lowercase hex digits.
    resultText(ctx, hash.result().toHex());
}

} // namespace

QString operatingSystemUser()
{
    // Looked up once: each history row of a command names it, and the look-up reads the
    // system's user database.
    static const QString name = [] {
        // Uses the effective user's account name, then the USER variable, then "?" when both are
        // missing.
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
        const QString user = qEnvironmentVariable("USER");
        return user.isEmpty() ? u"?"_s : user;
    }();
    return name;
}

// Stops at the first failing registration and returns its code. Functions registered before that
// failure stay on the connection.
int registerHistoryFunctions(sqlite3* db, HistorySession* session)
{
    struct Function {
        const char* name;
        int args;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    const Function functions[] = {
        {"tirsa_kullanici", 0, currentUser, false},
        {"tirsa_bilgisayar", 0, computerName, false},
        {"tirsa_gecmis_acik", 0, historyOn, false},
        {"tirsa_gecmis_imha", 0, erasing, false},
        // Not deterministic: what it writes depends on whether the connection is erasing.
        {"tirsa_degisim", -1, changedPairs, false},
        {"tirsa_birlestir", -1, joinParts, true},
        {"tirsa_ozet", -1, chainHash, true},
        {"tirsa_adlar", 1, namesOnly, true},
    };
    for (const Function& f : functions) {
        // SQLITE_DETERMINISTIC is set only for functions whose result depends on their arguments
        // alone. This lets SQLite fold repeated calls and use them in indexes and CHECKs. An
        // argument count of -1 accepts any number of arguments.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, session, f.call, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

} // namespace tirsa::db
