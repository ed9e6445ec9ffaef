#pragma once

#include <QString>

#include <functional>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// Called as rows go, with the rows copied so far and the rows there are in all.
using RowCopyProgress = std::function<void(qint64 done, qint64 total)>;
// Called when a table's rows are all in, with how many.
using TableCopied = std::function<void(const QString& table, qint64 rows)>;

// Makes the rows of every table of `from` the rows of the same table of `to`, keys included:
// what `to` held in them (the lists a new database starts with) goes first. Both databases
// have the program's shape, on the same engine or not. The caller holds the transaction on
// `to`. Returns the rows copied; throws db::DbError naming the table or column `to` lacks.
qint64 copyAllRows(db::Database& from, db::Database& to, const TableCopied& tableDone = {},
                   const RowCopyProgress& progress = {});

// Makes `to`, a new or empty database of the program on either engine, a copy of the program
// database `from`, in one transaction: the shape `from` has (the base tables, then the upgrade
// steps it has had), its rows, then the rest of the upgrade. Returns the rows copied; throws
// db::DbError, and `to` is then as it was. The history of `from` comes along; the copy adds one
// entry a table to it unless `logged` is false (a copy that only carries an import over, whose
// entries are already there).
qint64 copyProgramDatabase(db::Database& from, db::Database& to, const TableCopied& tableDone = {},
                           const RowCopyProgress& progress = {}, bool logged = true);

} // namespace tirsa::data
