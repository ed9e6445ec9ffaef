#pragma once

#include "Upgrade.h"

#include "db/Database.h"

#include <memory>

namespace tirsa::data {

struct OpenedDatabase {
    std::unique_ptr<db::Database> db;
    bool created = false; // the base tables were made now
    UpgradeReport upgrade;
};

// Opens the program's file the way every start does: makes its folder when missing, opens it
// (a missing file is created readable by its owner only and gets the base tables), then runs the
// upgrade. A file that cannot be opened (no database, damaged, read-only) throws db::DbError
// naming the file; a failing upgrade step does not throw, it is in `upgrade.error`.
// A database that holds tables but not the program's is another program's: opening it throws
// db::DbError with this message and writes nothing.
OpenedDatabase openProgramDatabase(const QString& path);
// Whether a database with these tables is another program's: tables, but not the program's.
bool isAnotherProgramsDatabase(const QStringList& tableNames);
QString notOursMessage(const QString& path);

} // namespace tirsa::data
