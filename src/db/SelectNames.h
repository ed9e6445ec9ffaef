#pragma once

#include "Database.h"

struct sqlite3;
struct sqlite3_stmt;

// Field names of a result as the original engine gave them: the plain column name where it is
// unique, Table.Column (or Alias.Column) where it repeats. SQLite renames repeated columns of
// nested joins ("ID:3"), so the qualified select items get an explicit alias first.
namespace tirsa::db::SelectNames {

// Adds AS "Q.C" to every unaliased select item of the form Q.C in the outer select list.
QString qualifySelectItems(const QString& sql);

// The original accepted an ORDER BY inside the first part of a UNION; SQLite only takes one after
// the last part, which sorts the whole union anyway. Drops the inner ones.
QString dropOrderByInsideUnion(const QString& sql);

QList<Column> describeColumns(sqlite3* db, sqlite3_stmt* stmt);

} // namespace tirsa::db::SelectNames
