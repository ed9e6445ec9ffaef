#include "DatabaseCopy.h"

#include "BatchInsert.h"
#include "Schema.h"
#include "Upgrade.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetDdl.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The columns of `table` in `from`, each of which `to` must have.
QStringList sharedColumns(db::Database& from, db::Database& to, const QString& table)
{
    const QList<db::ColumnInfo> target = to.tableColumns(table);
    QStringList names;
    for (const db::ColumnInfo& c : from.tableColumns(table)) {
        const bool known = std::any_of(target.begin(), target.end(),
                                       [&](const db::ColumnInfo& t) { return t.name.compare(c.name, Qt::CaseInsensitive) == 0; });
        if (!known) throw db::DbError(u"%1 tablosunun %2 sütunu hedef veritabanında yok"_s.arg(table, c.name));
        names << c.name;
    }
    return names;
}

} // namespace

qint64 copyAllRows(db::Database& from, db::Database& to, const TableCopied& tableDone, const RowCopyProgress& progress)
{
    const QStringList tables = from.tableNames();
    qint64 total = 0;
    for (const QString& table : tables) {
        if (!to.tableExists(table)) throw db::DbError(u"%1 tablosu hedef veritabanında yok"_s.arg(table));
        total += from.scalar(u"SELECT count(*) FROM %1"_s.arg(db::quoteIdent(table))).toLongLong();
    }
    qint64 done = 0;
    if (progress) progress(0, total);
    for (const QString& table : tables) {
        to.exec(u"DELETE FROM %1"_s.arg(db::quoteIdent(table)));
        const QStringList names = sharedColumns(from, to, table);
        qint64 n = 0;
        if (!names.isEmpty()) {
            QStringList quoted;
            for (const QString& c : names) quoted << db::quoteIdent(c);
            const db::ResultSet rows = from.query(u"SELECT %1 FROM %2"_s.arg(quoted.join(u','), db::quoteIdent(table)));
            BatchInsert insert(to, table, names);
            const auto wrote = [&](int count) {
                if (count == 0) return;
                n += count;
                done += count;
                if (progress) progress(done, total);
            };
            for (const QVariantList& row : rows.rows) wrote(insert.add(row));
            wrote(insert.flush());
        }
        if (tableDone) tableDone(table, n);
    }
    if (progress) progress(total, total);
    return total;
}

qint64 copyProgramDatabase(db::Database& from, db::Database& to, const TableCopied& tableDone, const RowCopyProgress& progress)
{
    db::Database::Transaction transaction(to);
    // The source's shape first, so that its rows fit as they are; the full upgrade afterwards
    // adds (and back-fills) what an older source lacked.
    if (to.tableNames().isEmpty()) createBaseSchema(to);
    const UpgradeReport shape = runUpgradeSteps(to, [&](const QString& probe) { return from.statementRuns(probe); });
    if (!shape.ok()) throw db::DbError(u"Şema oluşturulamadı: %1"_s.arg(shape.error));
    const qint64 total = copyAllRows(from, to, tableDone, progress);
    const UpgradeReport upgrade = runUpgrade(to);
    if (!upgrade.ok()) throw db::DbError(u"Güncelleme tamamlanamadı: %1"_s.arg(upgrade.error));
    transaction.commit();
    return total;
}

} // namespace tirsa::data
