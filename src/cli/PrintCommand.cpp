/*
 * Implements the print command. After option checks it registers every printout kind. With --list
 * it prints one tab-separated line per printout. Otherwise it finds the named printout, folds --id
 * into its key parameter, opens the database for reading and builds the report. A key that matches
 * no record is refused; otherwise the layout is written as a PDF and the print is logged in the
 * change history. Mistakes on the command line return 2, and runtime failures return 1.
 */
#include "PrintCommand.h"

#include "CommandOptions.h"
#include "Commands.h"

#include "control/ControlLists.h"
#include "data/DatabaseFile.h"
#include "data/History.h"
#include "db/Database.h"
#include "forms/FormPrintouts.h"
#include "forms/SummaryLists.h"
#include "personnel/PersonnelPrintouts.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "vehicles/VehiclePrintouts.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

const char* const kPrintUsage = "Kullanım:\n"
                                "  tirsa print RAPOR [--id N] [--param AD=DEĞER]... --pdf DOSYA\n"
                                "  tirsa print --list\n";

} // namespace

int runPrint(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err)
{
    // --list is a switch with no value.
    CommandOptions options({
        {u"list"_s},
        {u"pdf"_s, u"DOSYA"_s, u"--pdf için bir dosya adı gerekli"_s, true},
        {u"id"_s, u"N"_s, u"--id için bir sayı gerekli"_s},
        {u"param"_s, u"AD=DEĞER"_s, u"--param AD=DEĞER biçiminde olmalı"_s, false, true},
    });
    switch (options.parse(args, err, QString::fromUtf8(kPrintUsage))) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << kPrintUsage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    db::Params params;
    // The parameters are parsed before the free words are checked. No list of allowed names is
    // passed here, unlike in export.
    if (!parseParams(options.values(u"param"_s), params, err)) {
        err << kPrintUsage;
        return 2;
    }
    if (options.positional().size() > 1) {
        err << "Tek bir rapor adı verilmeli\n" << kPrintUsage;
        return 2;
    }
    const bool list = options.isSet(u"list"_s);
    const QString kind = options.positional().value(0), pdf = options.value(u"pdf"_s), id = options.value(u"id"_s);

    // Registration must come before both --list and find, since both read the same registry.
    vehicles::registerVehiclePrintouts(report::Registry::instance());
    forms::registerFormPrintouts(report::Registry::instance());
    forms::registerSummaryLists(report::Registry::instance());
    personnel::registerPersonnelPrintouts(report::Registry::instance());
    control::registerControlPrintouts(report::Registry::instance());
    if (list) {
        for (const report::PrintoutDef* d : report::Registry::instance().all()) {
            // Example: a printout keyed on "ID" with another parameter "X" lists as kind, title
            // and module, then "--id" and "--param X=", all separated by tabs.
            QString line = d->kind + u'\t' + d->title + u'\t' + d->module;
            if (!d->idParam.isEmpty()) line += u"\t--id"_s;
            for (const QString& p : d->params)
                if (p.compare(d->idParam, Qt::CaseInsensitive) != 0) line += u"\t--param %1="_s.arg(p);
            out << line << '\n';
        }
        return 0;
    }
    // Apart from --list, both the printout name and --pdf are required.
    if (kind.isEmpty() || pdf.isEmpty()) {
        err << kPrintUsage;
        return 2;
    }
    const report::PrintoutDef* def = report::Registry::instance().find(kind);
    if (!def) {
        err << "Böyle bir rapor yok: " << kind << " (tirsa print --list raporları sayar)\n";
        return 2;
    }
    // --id is checked to be an integer before anything else. Its converted value becomes the key.
    if (!id.isEmpty()) {
        bool ok = false;
        const qlonglong n = id.toLongLong(&ok);
        if (!ok) {
            err << "--id bir tam sayı olmalı: " << id << '\n';
            return 2;
        }
        // The key given twice, once as --id and once as a parameter, is a mistake whichever was meant.
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            if (it.key().compare(u"ID"_s, Qt::CaseInsensitive) == 0 || it.key().compare(def->idParam, Qt::CaseInsensitive) == 0) {
                err << "--id ile --param " << it.key() << " birlikte verilemez; kaydı yalnızca biriyle verin\n" << kPrintUsage;
                return 2;
            }
        }
        // A list printout has no key; the command still runs, as it would from the list window.
        if (def->idParam.isEmpty())
            err << "Uyarı: \"" << def->title << "\" raporu --id kullanmaz, yok sayıldı.\n";
        else
            params.insert(def->idParam, n);
    }
    // Checked only after every argument test, so command-line mistakes still return 2 even without
    // a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "print: yazı tipleri için grafik uygulama nesnesi gerekli\n";
        return 1;
    }
    try {
        // databaseFound is called inside the try, so its exceptions share the handlers below.
        if (!databaseFound(databasePath, err)) return 1;
        const std::unique_ptr<db::Database> opened = data::openProgramDatabaseForReading(databasePath);
        db::Database& database = *opened;
        const report::Report r = report::openPrintout(database, def->kind, params);
        // A key that finds nothing is a mistake, not an empty form; a record without lines still
        // prints its empty report. The table's name comes from the printout, never from the caller.
        const auto recordMissing = [&] {
            // Any row proves the record exists. A printout without a key table cannot be checked,
            // so an empty result counts as missing.
            if (!r.data.rows.isEmpty()) return false;
            if (def->keyTable.isEmpty()) return true;
            return database.scalar(u"Select Count(*) From %1 Where ID=:ID"_s.arg(def->keyTable), {{u"ID"_s, params.value(def->idParam)}})
                       .toLongLong() == 0;
        };
        // Only asked when --id was given and the printout actually uses a key.
        if (!id.isEmpty() && !def->idParam.isEmpty() && recordMissing()) {
            err << "\"" << def->kind << "\" için " << id << " numaralı kayıt bulunamadı; PDF yazılmadı.\n";
            return 1;
        }
        const report::Document doc = report::layout(r);
        report::writePdf(doc, pdf);
        out << "PDF yazıldı: " << pdf << " (" << doc.pages.size() << " sayfa)\n";
        // Who printed which form of whose data is part of the change history.
        try {
            // The logged key is null for list printouts.
            const QVariant key = def->idParam.isEmpty() ? QVariant() : params.value(def->idParam);
            // Logged by database path, not through the read-only connection `opened`.
            data::logHistoryEvent(databasePath, {QString::fromUtf16(data::HistoryAction::Print),
                                                 def->keyTable,
                                                 key,
                                                 {},
                                                 {},
                                                 u"%1, %2 satır, %3 sayfa, PDF"_s.arg(def->title.isEmpty() ? def->kind : def->title)
                                                     .arg(r.data.rows.size())
                                                     .arg(doc.pages.size())});
        } catch (const db::DbError& e) {
            // A history failure only warns; the PDF is written and the command still returns 0.
            err << "Uyarı: yazdırma değişiklik geçmişine yazılamadı: " << e.message() << '\n';
        }
        return 0;
    } catch (const report::ReportError& e) {
        err << e.message() << '\n';
    } catch (const db::DbError& e) {
        err << e.message() << '\n';
    }
    // Report and database errors both end here with exit 1.
    return 1;
}

} // namespace tirsa::cli
