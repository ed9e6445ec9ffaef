#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// `tirsa print KIND [--id N] [--param NAME=VALUE]... --pdf FILE` and `tirsa print --list`.
// `args` are those after "print". Needs a QGuiApplication (text is laid out with real fonts).
int runPrint(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
