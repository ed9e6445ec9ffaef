#pragma once

#include "Database.h"

#include <QString>

namespace tirsa::db {

class RowStore;

// What the logged-in user may do with the program's tables, consulted where rows are read and
// written (a Dataset, a printout's query). The database keeps none until the program installs
// one; commands on a file run without.
class AccessGuard {
public:
    enum Action { See = 1, Add = 2, Change = 4, Delete = 8 };
    virtual ~AccessGuard() = default;

    // The actions allowed on `column` of `table`; an empty column asks for the rows as a whole.
    // Names compare without regard to case.
    virtual int allowed(const QString& table, const QString& column) const = 0;
    // The area of the program `table`.`column` belongs to, for messages ("Maaş ve ödemeler").
    virtual QString areaTitle(const QString& table, const QString& column) const = 0;
    // Whether a statement names something the user may not see: its computed columns (a sum, a
    // text made of several fields) are hidden then, since where they come from is not known.
    virtual bool namesHidden(const QString& sql) const = 0;
    // Why the rows a statement (or a table's name) reads may not be printed or exported by the
    // user, in Turkish; empty when they may.
    virtual QString printRefusal(const QString& sql) const = 0;

    bool may(const QString& table, const QString& column, Action action) const { return allowed(table, column) & action; }
    // Whether a column of a result is to be hidden from the user.
    bool hides(const QString& sql, const Column& column) const;
};

// Sets the cells of every hidden column to null, so nothing downstream (sorting, filters,
// statistics, exports, printouts) can show or infer them; gives the hidden columns' indexes.
QList<int> maskHidden(const AccessGuard& guard, const QString& sql, const QList<Column>& columns, QList<QVariantList>& rows);

} // namespace tirsa::db
