#include "DatabaseCopy.h"

#include "BatchInsert.h"
#include "History.h"
#include "Schema.h"
#include "Upgrade.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetDdl.h"
#include "db/RowStore.h"

#include <QLocale>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <future>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The columns of `table` in `from`, each of which `to` must have.
QList<db::ColumnInfo> sharedColumns(db::Database& from, db::Database& to, const QString& table)
{
    const QList<db::ColumnInfo> target = to.tableColumns(table);
    const QList<db::ColumnInfo> source = from.tableColumns(table);
    for (const db::ColumnInfo& c : source) {
        const bool known = std::any_of(target.begin(), target.end(),
                                       [&](const db::ColumnInfo& t) { return t.name.compare(c.name, Qt::CaseInsensitive) == 0; });
        if (!known) throw db::DbError(u"%1 tablosunun %2 sütunu hedef veritabanında yok"_s.arg(table, c.name));
    }
    return source;
}

// Rows read from a file a chunk at a time, in the order of its row numbers, so that a table of
// photographs never sits whole in memory. The row number comes last, after the columns copied.
// The next chunk is read on a thread of its own while the caller sends the one it was given: the
// server then takes in rows while the file is read, instead of each waiting for the other. The
// file's connection is used by one thread at a time: the reader is waited for before a chunk is
// handed over and before this object goes.
class ChunkedRows {
public:
    // A table of pictures comes at most a thousand rows at a time; one of texts and numbers in
    // fewer, larger chunks, each a statement less to run. The first chunks are smaller, growing,
    // so that the server starts on a table soon after the one before it.
    ChunkedRows(db::Database& from, const QString& table, const QStringList& quotedColumns, bool pictures)
        : m_from(from)
        , m_mostRows(pictures ? 1000 : 10000)
        , m_sql(u"SELECT %1, rowid FROM %2 WHERE rowid > :after ORDER BY rowid LIMIT :rows"_s.arg(quotedColumns.join(u','),
                                                                                                  db::quoteIdent(table)))
        , m_last(int(quotedColumns.size()))
    {
        readAhead(std::numeric_limits<qint64>::min(), m_mostRows / 20);
    }
    ~ChunkedRows()
    {
        if (m_reading.valid()) m_reading.wait();
    }
    ChunkedRows(const ChunkedRows&) = delete;
    ChunkedRows& operator=(const ChunkedRows&) = delete;

    // The next chunk, valid until the next call; null after the last.
    const db::RowStore* next()
    {
        if (!m_reading.valid()) return nullptr;
        m_reading.get(); // a failed read is thrown here
        db::RowStore& chunk = m_chunks[m_filled];
        if (chunk.size() == 0) return nullptr;
        const int asked = m_asked[m_filled];
        if (chunk.size() == asked) readAhead(chunk.value(chunk.size() - 1, m_last), std::min(4 * asked, m_mostRows));
        return &chunk;
    }

private:
    void readAhead(const QVariant& after, int rows)
    {
        m_filled = 1 - m_filled;
        m_asked[m_filled] = rows;
        db::RowStore& into = m_chunks[m_filled];
        m_reading = std::async(std::launch::async, [this, &into, after, rows] {
            m_from.queryInto(m_sql, {{u"after"_s, after}, {u"rows"_s, rows}}, into);
        });
    }

    db::Database& m_from;
    int m_mostRows;
    QString m_sql;
    int m_last;
    db::RowStore m_chunks[2];
    int m_asked[2] = {0, 0};
    int m_filled = 1;
    std::future<void> m_reading;
};

// The tables of `tables` that hold rows in `db`, asked in one statement.
QSet<QString> tablesWithRows(db::Database& db, const QStringList& tables)
{
    QStringList questions;
    for (int i = 0; i < tables.size(); ++i)
        questions << u"SELECT %1 AS n WHERE EXISTS (SELECT 1 FROM %2)"_s.arg(i).arg(db::quoteIdent(tables[i]));
    QSet<QString> found;
    if (questions.isEmpty()) return found;
    for (const QVariantList& row : db.query(questions.join(u" UNION ALL "_s)).rows) found << tables.value(row.value(0).toInt());
    return found;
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
    // What `to` holds goes first; a new database's empty tables need no statement each.
    const QSet<QString> filled = tablesWithRows(to, tables);
    qint64 done = 0;
    if (progress) progress(0, total);
    for (const QString& table : tables) {
        // The history is added to, never replaced: a target that has one of its own keeps it.
        if (table.compare(QString::fromUtf16(kHistoryTable), Qt::CaseInsensitive) == 0 &&
            to.scalar(u"SELECT count(*) FROM Gecmis"_s).toLongLong() > 0)
            continue;
        if (filled.contains(table)) to.exec(u"DELETE FROM %1"_s.arg(db::quoteIdent(table)));
        const QList<db::ColumnInfo> columns = sharedColumns(from, to, table);
        QStringList names;
        bool pictures = false;
        for (const db::ColumnInfo& c : columns) {
            names << c.name;
            pictures = pictures || c.type.kind == db::FieldKind::Blob || c.type.kind == db::FieldKind::Memo;
        }
        qint64 n = 0;
        if (!names.isEmpty()) {
            QStringList quoted;
            for (const QString& c : names) quoted << db::quoteIdent(c);
            const auto wrote = [&](int count) {
                if (count == 0) return;
                n += count;
                done += count;
                if (progress) progress(done, total);
            };
            if (to.copiesRows() && !from.isServer()) {
                // One stream a table; progress is told a chunk at a time.
                ChunkedRows rows(from, table, quoted, pictures);
                int sent = 0;
                to.copyRows(table, names, [&]() -> const db::RowStore* {
                    wrote(std::exchange(sent, 0));
                    const db::RowStore* chunk = rows.next();
                    if (chunk) sent = chunk->size();
                    return chunk;
                });
            } else {
                const db::ResultSet rows = from.query(u"SELECT %1 FROM %2"_s.arg(quoted.join(u','), db::quoteIdent(table)));
                BatchInsert insert(to, table, names);
                for (const QVariantList& row : rows.rows) wrote(insert.add(row));
                wrote(insert.flush());
            }
        }
        if (tableDone) tableDone(table, n);
    }
    if (progress) progress(total, total);
    return total;
}

qint64 copyProgramDatabase(db::Database& from, db::Database& to, const TableCopied& tableDone, const RowCopyProgress& progress, bool logged)
{
    db::Database::Transaction transaction(to);
    // The source's shape first, so that its rows fit as they are; the full upgrade afterwards
    // adds (and back-fills) what an older source lacked.
    // Every row comes from `from`: the lists a new database is seeded with would only be deleted.
    if (to.tableNames().isEmpty()) createBaseSchema(to, Seed::None);
    const UpgradeReport shape = runUpgradeSteps(to, [&](const QString& probe) { return from.statementRuns(probe); });
    if (!shape.ok()) throw db::DbError(u"Şema oluşturulamadı: %1"_s.arg(shape.error));
    // The source's history comes along; the triggers follow with the upgrade, after the rows.
    if (from.tableExists(QString::fromUtf16(kHistoryTable))) createHistoryTable(to);
    // A server builds each index once over all the rows, not row by row, and then takes the
    // planner's figures for them.
    const QStringList indexes = to.dropIndexesForLoad();
    QList<QPair<QString, qint64>> copied;
    const qint64 total = copyAllRows(
        from, to,
        [&](const QString& table, qint64 rows) {
            copied.append({table, rows});
            if (tableDone) tableDone(table, rows);
        },
        progress);
    to.restoreIndexes(indexes);
    const UpgradeReport upgrade = runUpgrade(to);
    if (!upgrade.ok()) throw db::DbError(u"Güncelleme tamamlanamadı: %1"_s.arg(upgrade.error));
    // One entry a table, not one a row.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (const auto& [table, rows] : std::as_const(copied))
        if (logged && rows > 0 && table.compare(QString::fromUtf16(kHistoryTable), Qt::CaseInsensitive) != 0)
            logHistoryEvent(to, {QString::fromUtf16(HistoryAction::Import),
                                 table,
                                 {},
                                 {},
                                 {},
                                 u"%1 satır aktarıldı (%2)"_s.arg(turkish.toString(rows), from.path())});
    transaction.commit();
    return total;
}

} // namespace tirsa::data
