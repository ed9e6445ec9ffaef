/*
 * Exports one registered list from the command line. It registers the program's lists, validates
 * the list name, format, output path and criteria, opens the program database for reading, fills
 * the list's dataset with the criteria and writes it out. PDF output goes through the report
 * layout that listReport builds. The other formats go through a ListModel and exportList, with a
 * count summary on the first column ahead of the list's own summaries. After a successful write
 * the row count is printed, and logExport records the export in the change history; a failure
 * there only warns.
 */
#include "ExportCommand.h"

#include "CommandOptions.h"

#include "Commands.h"

#include "app/ProgramWindows.h"
#include "control/ControlLists.h"
#include "data/DatabaseFile.h"
#include "data/History.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "listview/ListExport.h"
#include "listview/ListModel.h"
#include "listview/ListPrintLayout.h"
#include "listview/ListRegistry.h"
#include "report/Render.h"
#include "vehicles/VehicleWindows.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

// Who exported which list is part of the change history, written through the connection that
// read the list where it can take writes; a database that cannot take the entry is told, the
// file written stays.
void logExport(db::Database& db, const QString& databasePath, const listview::ListDefinition& def, qint64 rows, const QString& format,
               QTextStream& err)
{
    try {
        // Only the action and the description are filled in. Example description: "X listesi, 42
        // satır, pdf".
        const data::HistoryEvent event{QString::fromUtf16(data::HistoryAction::Export),
                                       {},
                                       {},
                                       {},
                                       {},
                                       u"%1 listesi, %2 satır, %3"_s.arg(def.caption).arg(rows).arg(format)};
        // When the reading connection can switch to writing, the entry goes through it. Otherwise
        // the entry is written through the database path instead.
        if (db.startWritingAfterReading())
            data::logHistoryEvent(db, event);
        else
            data::logHistoryEvent(databasePath, event);
    } catch (const db::DbError& e) {
        // Only a warning: the caller still returns 0 and the written file stays.
        err << "Uyarı: dışa aktarma değişiklik geçmişine yazılamadı: " << e.message() << '\n';
    }
}

// The list as "Listedekileri Rapora Gönder" prints it with every column ticked and left as it
// starts, in the order of the list's rows.
report::Report listReport(const listview::ListDefinition& def, const db::Dataset& ds, const QString& title)
{
    // Each list column gets one setting and one source column, in the same order, so the row
    // values below line up with them by index.
    std::vector<listview::ColumnSetting> settings;
    listview::ListPrintSource source;
    for (const listview::ListColumn& c : def.columns) {
        // A column the dataset lacks gets the Unknown kind and a null value in every row, instead
        // of causing a failure.
        const db::FieldKind kind = ds.hasField(c.field) ? ds.fieldKind(c.field) : db::FieldKind::Unknown;
        settings.push_back(listview::initialColumnSetting(c.field, c.caption, c.width, kind));
        // Every column is printed, whatever its initial setting says.
        settings.back().ticked = true;
        db::Column col;
        col.name = c.field;
        col.kind = kind;
        source.data.columns << col;
    }
    const int n = ds.recordCount();
    source.data.rows.reserve(n);
    for (int pos = 0; pos < n; ++pos) {
        QVariantList row;
        row.reserve(def.columns.size());
        for (const listview::ListColumn& c : def.columns) row << (ds.hasField(c.field) ? ds.valueAt(pos, c.field) : QVariant());
        source.data.rows << row;
    }
    listview::ListPrintOptions options;
    // An empty --title keeps the default title of ListPrintOptions.
    if (!title.isEmpty()) options.title = title;
    // The logo is looked for next to the executable. Whether the file exists is left to
    // buildListReport.
    const QString logo = QDir(QCoreApplication::applicationDirPath()).filePath(u"Logo.jpg"_s);
    return listview::buildListReport(source, settings, options, logo);
}

} // namespace

int runExport(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err)
{
    // The registries must be filled before the usage text is built, because the usage names every
    // registered list.
    app::registerProgramWindows();
    vehicles::registerVehicleLists();
    control::registerControlExports();
    const auto& registry = listview::ListRegistry::instance();

    const QString usage =
        u"Kullanım: tirsa export LİSTE --format xlsx|txt|html|xml|pdf --out DOSYA [--title BAŞLIK] [--param AD=DEĞER]...\nListeler: %1\n"_s
            .arg(registry.names().join(u", "_s));
    CommandOptions options({
        {u"format"_s, u"BİÇİM"_s, u"--format için bir değer gerekli"_s},
        {u"out"_s, u"DOSYA"_s, u"--out için bir dosya adı gerekli"_s, true},
        {u"param"_s, u"AD=DEĞER"_s, u"--param AD=DEĞER biçiminde olmalı"_s, false, true},
        {u"title"_s, u"BAŞLIK"_s, u"--title için bir başlık gerekli"_s},
    });
    // No usage text is passed here, so parse gets an empty one. Help prints this command's own
    // usage below.
    switch (options.parse(args, err, QString())) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    const QStringList positional = options.positional();
    // Only the list name may be a free word.
    if (positional.size() > 1) {
        err << "Fazla bağımsız değişken: " << positional[1] << "\n";
        return 2;
    }
    const QString list = positional.value(0), formatName = options.value(u"format"_s), path = options.value(u"out"_s);
    // The list, --format and --out are all required. If any one is missing, the usage goes to
    // `err` with exit 2.
    if (list.isEmpty() || formatName.isEmpty() || path.isEmpty()) {
        err << usage;
        return 2;
    }
    const listview::ListDefinition* def = registry.find(list);
    if (!def) {
        err << "Bilinmeyen liste: " << list << "\n" << usage;
        return 2;
    }
    // PDF is handled apart from the ExportFormat names. In that branch `format` stays unset and is
    // never read.
    const bool pdf = formatName.compare(u"pdf"_s, Qt::CaseInsensitive) == 0;
    listview::ExportFormat format;
    if (!pdf && !listview::exportFormatFromName(formatName, &format)) {
        err << "Bilinmeyen biçim: " << formatName << "\n" << usage;
        return 2;
    }

    // The list's criteria, e.g. "--param Kriter=1" for the second criterion of a control list.
    db::Params params;
    if (!parseParams(options.values(u"param"_s), params, err, def->params)) return 2;

    try {
        // The list may adjust its criteria before the database is opened.
        if (def->prepareParams) def->prepareParams(params);
        const std::unique_ptr<db::Database> db = data::openProgramDatabaseForReading(databasePath);
        std::unique_ptr<db::Dataset> ds = def->makeDataset(*db);
        // Every criterion is set before the dataset is opened.
        for (auto it = params.cbegin(); it != params.cend(); ++it) ds->setParam(it.key(), it.value());
        ds->open();
        // A refused list returns 1 without writing any file.
        if (const QString refusal = listview::listPrintRefusal(ds.get()); !refusal.isEmpty()) {
            err << refusal << "\n";
            return 1;
        }
        if (pdf) {
            report::writePdf(listReport(*def, *ds, options.value(u"title"_s)), path);
            out << path << ": " << ds->recordCount() << " kayıt\n";
            logExport(*db, databasePath, *def, ds->recordCount(), u"pdf"_s, err);
            return 0;
        }
        listview::ListModel model;
        model.setDataset(ds.get());
        model.setColumns(def->columns);
        QList<listview::GroupSummary> summaries;
        // A count summary grouped on the first column comes before the list's own summaries.
        if (!def->columns.isEmpty()) summaries << listview::defaultGroupCount(def->columns.first().field);
        model.setGroupSummaries(summaries + def->summaries);
        // The model is filled before export. The count printed below is leafCount, taken after
        // reload.
        model.reload();
        QString error;
        if (!listview::exportList(model, format, path, def->caption, &error)) {
            err << error << "\n";
            return 1;
        }
        out << path << ": " << model.leafCount() << " kayıt\n";
        // The format name logged is the export extension minus its first character, so an
        // extension such as ".xlsx" is logged as "xlsx".
        logExport(*db, databasePath, *def, model.leafCount(), listview::exportExtension(format).mid(1), err);
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    } catch (const report::ReportError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

} // namespace tirsa::cli
