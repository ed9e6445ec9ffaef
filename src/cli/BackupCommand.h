#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// tirsa backup [--database FILE] [--to FOLDER]
// Writes the day's backup of the database (into the backup/folder setting's folder unless --to
// names another) and prints the path written; a failure is reported with a non-zero exit, so a
// daily cron job notices it. `args` is the whole command line after the program's name.
int runBackup(const QStringList& args, QTextStream& out, QTextStream& err);

// tirsa restore BACKUP --to DB [--passphrase-file F]
// Puts a plain or sealed backup back as the database file DB; `args` as for runBackup.
int runRestore(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
