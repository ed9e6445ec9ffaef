#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// tirsa copy --from DOSYA.db --to postgresql://…
// Moves the program's SQLite file to a PostgreSQL database that holds no data of its own: the
// schema in the file's shape, every row with its key, then the upgrade, all in one transaction,
// so that a failure leaves the server's database as it was. Prints the rows copied per table.
// Exit 0 on success, 1 when the copy failed or was refused, 2 for a mistake on the command line.
// `args` are the command's own words.
int runCopy(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
