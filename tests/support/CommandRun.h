#pragma once

#include "cli/Commands.h"

#include <QStringList>
#include <QTextStream>

namespace tirsa::support {

// What a headless command did: its exit code, its output and its errors.
struct CommandResult {
    int rc = 0;
    QString out, err;
};

// Runs a headless command as the program runs it (for test programs that link the command line).
inline CommandResult runCommand(const QStringList& args)
{
    CommandResult r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = cli::runCommand(args, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace tirsa::support
