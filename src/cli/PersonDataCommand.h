#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// tirsa person-data --id N (--pdf FILE | --json FILE) [--database FILE]
// Writes all the program holds about person N. `args` is the whole command line after the
// program's name.
int runPersonData(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
