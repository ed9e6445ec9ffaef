/*
 * Adds the Jet dialect to a SQLite connection: a Turkish text collation, Date() and Now() as day
 * numbers counted from the Jet epoch, and CINT with Jet's rounding and range. registerJetFunctions
 * installs them one by one and stops at the first error. The collation is the one sqliteColumnDef
 * names on text columns, so sorting and comparing those columns goes through TurkishText::compare.
 */
#include "JetFunctions.h"

#include "JetDate.h"
#include "TurkishText.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstring>

#ifdef TIRSA_SQLITE_EXTENSION
#include <sqlite3ext.h>
// In an extension build, the sqlite3_ calls below go through the extension's routine table.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace tirsa::db {

namespace {

QString textArg(sqlite3_value* v)
{
    // The byte count is halved to get UTF-16 code units. SQL NULL gives a null pointer and so a
    // null QString.
    const auto* p = reinterpret_cast<const char16_t*>(sqlite3_value_text16(v));
    const int bytes = sqlite3_value_bytes16(v);
    return p ? QString::fromUtf16(p, bytes / 2) : QString();
}

int turkishCollate(void*, int lenA, const void* a, int lenB, const void* b)
{
    // A sort compares equal texts often (a column of a few distinct values): the same bytes are
    // the same text, without reading either into a string.
    if (lenA == lenB && (lenA == 0 || std::memcmp(a, b, size_t(lenA)) == 0)) return 0;
    // The collation is registered as SQLITE_UTF8, so both sides arrive as UTF-8 bytes.
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lenB);
    return TurkishText::compare(sa, sb);
}

void jetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The local date, as a whole day number.
    sqlite3_result_int64(ctx, qint64(JetDate::today()));
}

// The fraction is the local time of day, so noon gives a day number ending in .5.
void jetNow(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, JetDate::fromDateTime(QDateTime::currentDateTime())); }

// "1.5" parses in the C locale first; "1,5" fails there and parses as 1.5 under the Turkish
// locale. Blank text is not a number.
bool parseNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    out = t.toDouble(&ok);
    if (ok) return true;
    out = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok);
    return ok;
}

void jetCInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    double d = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: d = double(sqlite3_value_int64(v)); break;
    case SQLITE_FLOAT: d = sqlite3_value_double(v); break;
    case SQLITE_TEXT:
        if (!parseNumber(textArg(v), d)) {
            sqlite3_result_error(ctx, "CINT: tür uyuşmazlığı (değer bir sayı değil)", -1);
            return;
        }
        break;
    // Blobs cannot be converted.
    default: sqlite3_result_error(ctx, "CINT: tür uyuşmazlığı", -1); return;
    }
    if (!std::isfinite(d)) {
        sqlite3_result_error(ctx, "CINT: taşma", -1);
        return;
    }
    // Half to even, as the original engine rounds.
    const double r = d - std::floor(d) == 0.5 || d - std::floor(d) == -0.5 ? 2.0 * std::round(d / 2.0) : std::round(d);
    // The range is checked after rounding, so 32767.4 gives 32767, while 32767.5 rounds to 32768
    // and overflows.
    if (r < -32768.0 || r > 32767.0) {
        sqlite3_result_error(ctx, "CINT: taşma (değer -32768 ile 32767 arasında olmalı)", -1);
        return;
    }
    sqlite3_result_int(ctx, int(r));
}

} // namespace

// Date and Now are not marked deterministic because they read the clock; CINT is.
int registerJetFunctions(sqlite3* db)
{
    int rc = sqlite3_create_collation_v2(db, TurkishText::collationName, SQLITE_UTF8, nullptr, turkishCollate, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Date() with no argument is the original's today; SQLite's date(...) with arguments stays.
    rc = sqlite3_create_function_v2(db, "Date", 0, SQLITE_UTF8, nullptr, jetDate, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_create_function_v2(db, "Now", 0, SQLITE_UTF8, nullptr, jetNow, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_create_function_v2(db, "CINT", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, jetCInt, nullptr, nullptr, nullptr);
}

} // namespace tirsa::db
