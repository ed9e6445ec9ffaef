#pragma once

#include "db/Database.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace tirsa::cli {

// The program's entry: the desktop program, or one of the headless commands.
int run(int argc, char** argv);

// The headless commands, for tests: args without the program name; output and errors written to
// the streams. Returns the exit code.
int runCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// The command of a command line ("sql", "print"...), skipping --database and its value; empty
// for the desktop program.
QString commandWord(const QStringList& args);

// A --param value: a whole number is bound as one, dd.MM.yyyy as a date, anything else as text.
// A value shaped like a date that names no day gives a null variant and the reason in `error`.
QVariant parseParamValue(const QString& text, QString* error = nullptr);

// The values of repeated --param options into `params`, checked alike for every command. Written
// to `err`, giving false: a value without "=", a name given twice (names match without regard to
// case), a name outside `known` (when the command names the ones it takes), a date that names no
// day, a start date T1 after the end date T2.
bool parseParams(const QStringList& values, db::Params& params, QTextStream& err, const std::optional<QStringList>& known = std::nullopt);

} // namespace tirsa::cli
