#pragma once

#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// `tirsa audit [--person ID] [--vehicle ID] [--since dd.MM.yyyy] [--format txt|json]`: the change
// history, oldest first, each event with its changed fields (old → new).
// `tirsa audit verify`: checks a file's history chain; exit 0 when sound, 3 when a row was altered
// or cut (the message names the first such row). `args` are the words after "audit".
int runAudit(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err);

// The exit code of a history found altered or cut.
inline constexpr int kHistoryBroken = 3;

} // namespace tirsa::cli
