#include "Database.h"

// Apart from the connection, so that code reading a result (the print library) does not bring
// the database engines with it.
namespace tirsa::db {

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

} // namespace tirsa::db
