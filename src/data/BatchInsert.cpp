/*
 * Buffers one table's rows and writes them as multi-row INSERT statements with positional
 * parameters, or as one COPY stream per flush when the database copies rows. The constructor
 * builds the statement texts once. add() gathers values in a flat pending list, and insert()
 * flushes that list before writing its own row, so rows go in the order they were given.
 */
#include "BatchInsert.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetDdl.h"
#include "db/RowStore.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

constexpr int kValuesPerStatement = 30000;
constexpr int kRowsPerStatement = 500;
// A server takes waiting rows as one COPY stream each, many more to a round trip.
constexpr int kRowsPerCopy = 5000;

} // namespace

BatchInsert::BatchInsert(db::Database& db, const QString& table, const QStringList& columns)
    : m_db(db)
    , m_columns(int(columns.size()))
    , m_perStatement(db.copiesRows() ? kRowsPerCopy : std::clamp(kValuesPerStatement / std::max(1, m_columns), 1, kRowsPerStatement))
    , m_table(table)
    , m_columnNames(columns)
{
    QStringList quoted;
    for (const QString& c : columns) quoted << db::quoteIdent(c);
    m_head = u"INSERT INTO %1 (%2) VALUES "_s.arg(db::quoteIdent(table), quoted.join(u','));
    m_oneRow = u'(' + QStringList(m_columns, u"?"_s).join(u',') + u')';
    m_single = m_head + m_oneRow;
    if (!db.copiesRows()) m_full = m_head + QStringList(m_perStatement, m_oneRow).join(u',');
}

qint64 BatchInsert::insert(const QVariantList& values)
{
    check(values);
    flush();
    return m_db.insertRow(m_single, values);
}

int BatchInsert::add(const QVariantList& values)
{
    check(values);
    m_pending += values;
    return ++m_pendingRows == m_perStatement ? flush() : 0;
}

int BatchInsert::flush()
{
    const int rows = m_pendingRows;
    if (rows == 0) return 0;
    if (m_db.copiesRows()) {
        db::RowStore store;
        store.reset(m_columns);
        // m_pending is flat, with m_columns values per row, so it is cut into rows of that width.
        for (qsizetype at = 0; at < m_pending.size(); at += m_columns) store.append(m_pending.mid(at, m_columns));
        bool handed = false;
        // The stream ends when the callback returns null: the first call hands over the store, and
        // every later call returns nullptr.
        m_db.copyRows(m_table, m_columnNames, [&]() { return std::exchange(handed, true) ? nullptr : &store; });
        m_pending.clear();
        m_pendingRows = 0;
        return rows;
    }
    m_db.insertRow(rows == m_perStatement ? m_full : m_head + QStringList(rows, m_oneRow).join(u','), m_pending);
    m_pending.clear();
    m_pendingRows = 0;
    return rows;
}

void BatchInsert::check(const QVariantList& values) const
{
    if (values.size() != m_columns) throw db::DbError(u"Sütun ve değer sayısı tutmuyor"_s);
}

} // namespace tirsa::data
