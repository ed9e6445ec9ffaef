#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// One option of a headless command. An option with a `valueName` takes a value; `missingValue`
// is what the user is told when it has none. A value shaped like an option ("--out --format")
// counts as missing, so an option is never taken as a file name or a setting.
struct OptionDef {
    QString name; // without the dashes
    QString valueName;
    QString missingValue;
    bool fileName = false;   // a value starting with '-' is refused too
    bool repeatable = false; // may be given more than once (--param); any other option is refused the second time
};

// The options of `tirsa print` and `tirsa export` on QCommandLineParser, with the program's own
// Turkish messages and exit codes.
class CommandOptions {
public:
    enum class Outcome { Run, Help, Mistake };

    explicit CommandOptions(QList<OptionDef> options);

    // `args` are the words after the command. On a mistake the message is written to `err`,
    // followed by `afterMistake` (a usage text, or nothing).
    Outcome parse(const QStringList& args, QTextStream& err, const QString& afterMistake);

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    QStringList values(const QString& name) const { return m_parser.values(name); }
    QStringList positional() const { return m_parser.positionalArguments(); }

private:
    QList<OptionDef> m_defs;
    QCommandLineParser m_parser;
};

// Whether the database a reading command opens is there: a file must exist (opening it read-only
// would otherwise fail less clearly); a server address is checked by connecting. When it is not,
// says so on `err`.
bool databaseFound(const QString& path, QTextStream& err);

} // namespace tirsa::cli
