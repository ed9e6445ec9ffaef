#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Bringing an older installation's Access file over into this program's database: every table
// the program knows, column by column, keys kept, values converted exactly; a dry run that only
// reports; the import that writes a complete file or nothing.
namespace tirsa::db {
class Database;
}

namespace tirsa::legacy {

struct ImportOptions {
    QString source;   // the .mdb file
    QString password; // its database password
    QString target;   // the program's database file; created when missing
    bool dryRun = false;
    bool truncateLongTexts = false; // cut texts wider than their column (each cut is listed)
    // Rows handled so far of all rows the old file's tables record; called every few hundred rows.
    std::function<void(qint64 done, qint64 total)> progress;
};

struct TableCount {
    QString table; // the name in this program's schema
    qint64 read = 0;
    qint64 written = 0; // or, in a dry run, would be written
};

struct ImportIssue {
    enum class Kind {
        Refused,       // a value the schema refuses; stops the import
        Cut,           // a text cut to its column's width (--truncate-long-texts)
        Dangling,      // a reference to a row the old file does not have; kept as it is
        UnknownTable,  // skipped
        UnknownColumn, // skipped
    };
    Kind kind;
    QString table;
    QString key; // "ID=5", empty for a table or column
    QString column;
    QString value;
    QString reason;
};

struct ImportReport {
    QString source;
    QString target;
    int jetVersion = 0;
    bool dryRun = false;
    QList<TableCount> tables;
    QList<ImportIssue> issues;
    QStringList upgradeSteps; // the steps the upgrade ran after the rows were written
    QString integrity;        // PRAGMA integrity_check's answer after the import
    QString error;            // why nothing was (or would be) written; empty on success
    bool ok() const { return error.isEmpty(); }
    int count(ImportIssue::Kind kind) const;
};

// Whether `path` is a database that already holds data of its own (anything beyond the lists a
// new installation starts with: provinces, countries, users). Such a file is never imported into.
bool targetHoldsData(const QString& path);
// The same for an open database (a file or a server's).
bool databaseHoldsData(db::Database& db);

// The dry run (options.dryRun) or the import. Never throws: a file that cannot be read, a target
// that holds data, refused values and failures of the target's disk end in `error`, and then the
// target is as it was (a new target is not created).
ImportReport importLegacyFile(const ImportOptions& options);

// Puts the whole content of the database file `from` into the open database `into` (SQLite's
// online backup, in one step), for a program that imports into the file it has open.
// Throws db::DbError with the engine's message.
void replaceContents(db::Database& into, const QString& from);

// The report as the command prints it and the program's window shows it: one line per table
// with rows read and written, then every problem. The window's leaves out the command's options.
enum class ReportFor { CommandLine, Window };
QString formatReport(const ImportReport& report, ReportFor reader = ReportFor::CommandLine);

} // namespace tirsa::legacy
