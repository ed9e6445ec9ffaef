/*
 * Handles `tirsa chart`: it checks the chart number, exactly one output file and an optional T1/T2
 * period, then reads the database and draws one fleet chart into a PNG, SVG or PDF file. The words
 * are checked first, through CommandOptions and then parseParams. Only when all of them are
 * accepted does it look for a GUI application object and the database, so a usage mistake ends
 * with exit code 2 before anything is opened. The chart's points come from data::fleetChartPoints
 * for the period and go, with the number and dates, to charts::writeFleetChart. Exit codes: 0 when
 * a chart is drawn or listed, 1 for a failure while running, 2 for a usage mistake.
 */
#include "ChartCommand.h"

#include "CommandOptions.h"
#include "Commands.h"

#include "charts/FleetChart.h"
#include "data/DatabaseFile.h"
#include "data/FleetCharts.h"
#include "db/Database.h"
#include "export/SafeWrite.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

// Printed after every usage mistake, together with the message, and on --help.
const char* const kChartUsage = "Kullanım:\n"
                                "  tirsa chart N [--param T1=GG.AA.YYYY --param T2=GG.AA.YYYY] --png|--svg|--pdf DOSYA\n"
                                "  tirsa chart --list\n"
                                "N: grafiğin numarası (0-7); tarih verilmezse son 30 gün.\n";

// Tries the three formats in turn on the trimmed text and returns the first valid date. For
// example, "2024-06-30" fails both dotted formats and matches only yyyy-MM-dd. An invalid QDate
// means no format matched, and the caller reports the mistake.
QDate dateOf(const QString& text)
{
    for (const QString& format : {u"dd.MM.yyyy"_s, u"d.M.yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid()) return d;
    }
    return {};
}

} // namespace

int runChart(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err)
{
    // The three file options are marked as file names, so a value starting with '-' is refused.
    // Only --param is repeatable. --list takes no value.
    CommandOptions options({
        {u"list"_s},
        {u"png"_s, u"DOSYA"_s, u"--png için bir dosya adı gerekli"_s, true},
        {u"svg"_s, u"DOSYA"_s, u"--svg için bir dosya adı gerekli"_s, true},
        {u"pdf"_s, u"DOSYA"_s, u"--pdf için bir dosya adı gerekli"_s, true},
        {u"param"_s, u"AD=DEĞER"_s, u"--param AD=DEĞER biçiminde olmalı"_s, false, true},
    });
    // On Mistake, parse has already written the message and the usage to err. Help goes to out
    // with exit code 0.
    switch (options.parse(args, err, QString::fromUtf8(kChartUsage))) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << kChartUsage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    // --list is handled before the number is checked, so `chart --list` needs neither a number nor
    // a database.
    if (options.isSet(u"list"_s)) {
        const QStringList entries = charts::fleetChartEntries();
        for (int i = 0; i < entries.size(); ++i) out << i << '\t' << entries[i] << '\n';
        return 0;
    }

    auto mistake = [&](const QString& message) {
        err << message << '\n' << kChartUsage;
        return 2;
    };
    if (options.positional().size() != 1) return mistake(u"Tek bir grafik numarası verilmeli"_s);
    bool ok = false;
    // toInt fails on text such as "3a". The upper bound in the message is derived from
    // data::kFleetChartCount.
    const int number = options.positional().first().toInt(&ok);
    if (!ok || number < 0 || number >= data::kFleetChartCount)
        return mistake(u"Grafik numarası 0 ile %1 arasında olmalı: %2"_s.arg(data::kFleetChartCount - 1).arg(options.positional().first()));

    // Gathers every value of all three file options. A second --png is already refused by
    // CommandOptions, so the check below catches two different kinds, or none at all.
    QList<QPair<charts::ChartFile, QString>> files;
    for (const auto& [name, kind] : {std::pair{u"png"_s, charts::ChartFile::Png}, std::pair{u"svg"_s, charts::ChartFile::Svg},
                                     std::pair{u"pdf"_s, charts::ChartFile::Pdf}})
        for (const QString& v : options.values(name)) files.append({kind, v});
    if (files.size() != 1) return mistake(u"--png, --svg ve --pdf'ten yalnız biri, bir dosya adıyla verilmeli"_s);

    const QDate today = QDate::currentDate();
    // With no T1/T2 the period runs from 30 days before today up to today.
    QDate start = today.addDays(-30), end = today;
    bool haveStart = false, haveEnd = false;
    db::Params params;
    // Only T1 and T2 are accepted. parseParams prints its own message, so only the usage is added
    // here. It already refuses a T1 after T2 when both arrive as QDate values.
    if (!parseParams(options.values(u"param"_s), params, err, QStringList{u"T1"_s, u"T2"_s})) {
        err << kChartUsage;
        return 2;
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Names are upper-cased because parseParams matches them without regard to case, so "t1"
        // sets the start too.
        const QString name = it.key().toUpper();
        // parseParamValue turns only dotted dates into QDate. ISO text such as "2024-06-30"
        // arrives as text and gets a second chance through dateOf. A number such as "20240630"
        // arrives as a whole number, its text fails every format, and it is reported as not a
        // date.
        const QDate d = it.value().typeId() == QMetaType::QDate ? it.value().toDate() : dateOf(it.value().toString());
        if (!d.isValid()) return mistake(u"%1 bir tarih olmalı (GG.AA.YYYY): %2"_s.arg(name, it.value().toString()));
        (name == u"T1" ? start : end) = d;
        (name == u"T1" ? haveStart : haveEnd) = true;
    }
    // A lone T1 or T2 is refused rather than mixed with the 30-day default.
    if (haveStart != haveEnd) return mistake(u"T1 ve T2 birlikte verilmeli"_s);
    // Checked again here because an ISO date read by dateOf was text when parseParams compared T1
    // with T2.
    if (start > end)
        return mistake(u"Başlangıç tarihi T1 (%1) bitiş tarihi T2'den (%2) sonra olamaz"_s.arg(start.toString(u"dd.MM.yyyy"_s),
                                                                                               end.toString(u"dd.MM.yyyy"_s)));

    // Drawing needs a QGuiApplication. run() creates a QApplication for "chart", but a caller of
    // runCommand may have only a QCoreApplication. The exit code is 1 because the words themselves
    // were correct.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "chart: çizim için grafik uygulama nesnesi gerekli\n";
        return 1;
    }
    if (!databaseFound(databasePath, err)) return 1;
    try {
        // The database is opened read-only, and the unique_ptr owns it until the function returns.
        const std::unique_ptr<db::Database> opened = data::openProgramDatabaseForReading(databasePath);
        db::Database& database = *opened;
        charts::ChartContent content;
        content.number = number;
        content.start = start;
        content.end = end;
        content.points = data::fleetChartPoints(database, number, start, end);
        QString reason;
        // Drawn at 1200×800. On failure, `reason` is filled in and folded into the message by
        // writeFailureText.
        if (!charts::writeFleetChart(content, files.first().second, files.first().first, {1200, 800}, &reason)) {
            err << exporting::writeFailureText(u"Grafik"_s, files.first().second, reason) << '\n';
            return 1;
        }
        // The summary repeats the chart's list entry, the period and how many points were drawn.
        out << "Grafik yazıldı: " << files.first().second << " (" << charts::fleetChartDef(number).entry << ", "
            << start.toString(u"dd.MM.yyyy"_s) << " - " << end.toString(u"dd.MM.yyyy"_s) << ", " << content.points.size() << " değer)\n";
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << '\n';
    }
    return 1;
}

} // namespace tirsa::cli
