#include "CommandOptions.h"

#include "db/ServerAddress.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

QString dashed(const QString& name) { return (name.size() == 1 ? u"-"_s : u"--"_s) + name; }

// The option an argument names ("--out", "--out=x", "-o"), or an empty text.
QString optionName(const QString& arg)
{
    if (!arg.startsWith(u'-')) return {};
    QString name = arg.mid(arg.startsWith(u"--") ? 2 : 1);
    return name.left(name.indexOf(u'='));
}

} // namespace

CommandOptions::CommandOptions(QList<OptionDef> options)
    : m_defs(std::move(options))
{
    m_parser.addHelpOption();
    for (const OptionDef& d : m_defs) m_parser.addOption(QCommandLineOption(d.name, QString(), d.valueName));
}

CommandOptions::Outcome CommandOptions::parse(const QStringList& args, QTextStream& err, const QString& afterMistake)
{
    auto mistake = [&](const QString& message) {
        err << message << '\n' << afterMistake;
        return Outcome::Mistake;
    };
    // The parser's first word is the program's name.
    if (!m_parser.parse(QStringList{u"tirsa"_s} + args)) {
        if (!m_parser.unknownOptionNames().isEmpty())
            return mistake(u"Bilinmeyen seçenek: "_s + dashed(m_parser.unknownOptionNames().first()));
        // The only other mistake it finds: the last word is an option that wants a value.
        const QString last = args.isEmpty() ? QString() : optionName(args.last());
        for (const OptionDef& d : m_defs)
            if (d.name == last) return mistake(d.missingValue);
        return mistake(m_parser.errorText());
    }
    if (m_parser.isSet(u"help"_s)) return Outcome::Help;
    // An option given twice would otherwise have its last value win silently.
    const QStringList given = m_parser.optionNames();
    for (const OptionDef& d : m_defs)
        if (!d.repeatable && given.count(d.name) > 1) return mistake(u"%1 birden fazla verildi"_s.arg(dashed(d.name)));
    for (const OptionDef& d : m_defs) {
        if (d.valueName.isEmpty()) continue;
        for (const QString& v : m_parser.values(d.name))
            if (v.startsWith(d.fileName ? u"-"_s : u"--"_s)) return mistake(d.missingValue);
    }
    return Outcome::Run;
}

bool databaseFound(const QString& path, QTextStream& err)
{
    if (db::isServerAddress(path) || QFileInfo::exists(path)) return true;
    err << "Veritabanı bulunamadı: " << path << '\n';
    return false;
}

} // namespace tirsa::cli
