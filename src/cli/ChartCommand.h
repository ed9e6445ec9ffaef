#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// `tirsa chart N [--param T1=DATE --param T2=DATE] --png|--svg|--pdf FILE`: one of the fleet
// charts for a period (without dates: the last 30 days to today, as the window opens), drawn into
// a file without a window. `tirsa chart --list` names the charts. Returns the exit code.
int runChart(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err);

} // namespace tirsa::cli
