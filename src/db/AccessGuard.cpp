/*
 * Blanks, in rows already read, the cells of each result column the guard hides; the database's
 * read-only queries use it before rows reach callers.
 */
#include "AccessGuard.h"

namespace tirsa::db {

bool AccessGuard::hides(const QString& sql, const Column& column) const
{
    // An expression column has no source column to ask about, so it is hidden whenever the
    // statement names anything hidden.
    if (column.origin.isEmpty() || column.table.isEmpty()) return namesHidden(sql);
    return !may(column.table, column.origin, See);
}

QList<int> maskHidden(const AccessGuard& guard, const QString& sql, const QList<Column>& columns, QList<QVariantList>& rows)
{
    QList<int> hidden;
    for (int c = 0; c < columns.size(); ++c)
        if (guard.hides(sql, columns[c])) hidden << c;
    if (hidden.isEmpty()) return hidden;
    for (QVariantList& row : rows)
        for (int c : std::as_const(hidden))
            if (c < row.size()) row[c] = QVariant();
    return hidden;
}

} // namespace tirsa::db
