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

// The number the program writes into the header of its files (PRAGMA application_id): "TIRS".
constexpr qint32 kProgramFileMark = 0x54495253;

// What a database is to the program.
enum class FileKind {
    Program, // marked as the program's, or holding its base tables together (an older version's)
    Empty,   // no tables at all: new, made the program's at its first open
    Foreign, // another program's: marked by another, or tables without the program's
};
// Decides from the header's mark and the table names only, so it reads nothing else.
FileKind fileKind(db::Database& db);

// The quick check at an open is given this long; a larger file is checked as far as it gets.
constexpr int kOpenCheckMs = 3000;

// Opens the program's file the way every start does: makes its folder when missing, opens it
// (a missing file is created readable by its owner only and gets the base tables), then runs the
// upgrade. A file that cannot be opened (no database, damaged, read-only) throws db::DbError
// naming the file; a failing upgrade step does not throw, it is in `upgrade.error`.
// Before anything is written the file is looked at: another program's database throws
// notOursMessage(), a damaged one damagedMessage(); either stays byte for byte as it was.
OpenedDatabase openProgramDatabase(const QString& path);
// Opens the program's database for a command that only reads it. Another program's database is
// refused as openProgramDatabase() refuses it; an empty one opens (its queries find no tables).
std::unique_ptr<db::Database> openProgramDatabaseForReading(const QString& path);

// Whether a database with these tables is another program's: tables, but not the program's.
bool isAnotherProgramsDatabase(const QStringList& tableNames);
QString notOursMessage(const QString& path);
// The quick check's verdict on an open database: throws db::DbError(damagedMessage()) when it
// found damage. Time running out is no damage.
void refuseWhenDamaged(db::Database& db, const QString& path, int budgetMs = kOpenCheckMs);
// A damaged file, what the engine said (its first line), and how to recover: the newest backup's
// path when there is one.
QString damagedMessage(const QString& path, const QString& engineText);

} // namespace tirsa::data
