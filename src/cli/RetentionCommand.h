#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// tirsa retention [--dry-run] [--yes] [--record FILE.pdf] [--database FILE]
// Lists the persons whose keeping periods are over and what of theirs would be erased; without
// --dry-run erases it in one transaction (after two confirmations on the terminal, or --yes) and
// writes the destruction record. `args` is the whole command line after the program's name.
int runRetention(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
