// A statement in the program's Jet dialect with its named parameters: the DDL translation, the
// SELECT rewrites, the PostgreSQL translation, and the read-only run with the parameters bound,
// against the program's schema.
// Input: lines ":name=value" (parameters; an integer, a number, a date yyyy-MM-dd, 0x… bytes or
// text), then the statement.

#include "FuzzSupport.h"

#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetDdl.h"
#include "db/JetPg.h"
#include "db/JetSelect.h"
#include "db/PgRefusal.h"

#include <QDate>

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

db::Database& database()
{
    static db::Database* db = [] {
        auto* d = new db::Database(fuzz::scratch().filePath(u"sql.db"_s));
        data::createBaseSchema(*d);
        return d;
    }();
    return *db;
}

QVariant paramValue(const QString& v)
{
    bool ok = false;
    if (const qlonglong n = v.toLongLong(&ok); ok) return n;
    if (const double d = v.toDouble(&ok); ok) return d;
    if (const QDate d = QDate::fromString(v, u"yyyy-MM-dd"_s); d.isValid()) return d;
    if (v.startsWith("0x"_L1)) return QByteArray::fromHex(v.mid(2).toLatin1());
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    QStringList lines = fuzz::text(data, size).split(u'\n');
    db::Params params;
    while (!lines.isEmpty() && lines.first().startsWith(u':')) {
        const QString p = lines.takeFirst().mid(1);
        const qsizetype eq = p.indexOf(u'=');
        params.insert(p.left(eq), eq < 0 ? QVariant() : paramValue(p.mid(eq + 1)));
    }
    const QString sql = lines.join(u'\n');

    (void)db::translateJetDdl(sql);
    (void)db::JetSelect::prepare(sql);
    // Every parameter the server statement numbers is one the text names.
    const db::JetPg::Statement pg = db::JetPg::translate(sql);
    for (const QString& name : pg.params) fuzz::require(sql.contains(u':' + name, Qt::CaseInsensitive));
    // Telling which column refused a value reads the statement the server was sent.
    (void)db::PgRefusal::writtenValues(pg.text, [](int n) { return std::optional(QString::number(n)); });
    (void)db::PgRefusal::writtenTable(pg.text);
    // A statement that would run for long is stopped, as any other failing statement.
    database().setStatementBudget(200);
    try {
        (void)database().queryReadOnly(sql, params);
    } catch (const db::DbError&) {
        // A statement the engine refuses is an ordinary outcome.
    }
    return 0;
}
