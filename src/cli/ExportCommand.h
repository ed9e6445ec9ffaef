#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// tirsa export LIST --format xlsx|txt|html|xml --out FILE
// Writes a list of the program (by its registered name, e.g. "navigator") the way its window
// exports it: every row, in the list's columns. `args` are the words after "export".
int runExport(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
