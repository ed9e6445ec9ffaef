#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// tirsa import ESKİ.mdb [--database DOSYA] [--dry-run] [--truncate-long-texts] [--password PAROLA]
// Brings an older installation's Access file into the database (which must be new or hold no
// data of its own) and prints, per table, the rows read and written and every problem. With
// --dry-run it only reads, converts and reports. Exit 0 when the import (or the dry run) found
// nothing that stops it, 1 otherwise, 2 for a mistake on the command line. `args` is the whole
// command line after the program's name.
int runImport(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
