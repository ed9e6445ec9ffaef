#include "ExportCommand.h"

#include "app/ProgramWindows.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "listview/ListExport.h"
#include "listview/ListModel.h"
#include "listview/ListRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::cli {

int runExport(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err)
{
    app::registerProgramWindows();
    const auto& registry = listview::ListRegistry::instance();

    QString list, formatName, path;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == u"--format") {
            if (!value(formatName)) {
                err << "--format için bir değer gerekli\n";
                return 2;
            }
        } else if (a.startsWith(u"--format=")) {
            formatName = a.mid(9);
        } else if (a == u"--out") {
            if (!value(path)) {
                err << "--out için bir dosya adı gerekli\n";
                return 2;
            }
        } else if (a.startsWith(u"--out=")) {
            path = a.mid(6);
        } else if (a.startsWith(u"--")) {
            err << "Bilinmeyen seçenek: " << a << "\n";
            return 2;
        } else if (list.isEmpty()) {
            list = a;
        } else {
            err << "Fazla bağımsız değişken: " << a << "\n";
            return 2;
        }
    }
    const QString usage =
        u"Kullanım: tirsa export LİSTE --format xlsx|txt|html|xml --out DOSYA\nListeler: %1\n"_s.arg(registry.names().join(u", "_s));
    if (list.isEmpty() || formatName.isEmpty() || path.isEmpty()) {
        err << usage;
        return 2;
    }
    const listview::ListDefinition* def = registry.find(list);
    if (!def) {
        err << "Bilinmeyen liste: " << list << "\n" << usage;
        return 2;
    }
    listview::ExportFormat format;
    if (!listview::exportFormatFromName(formatName, &format)) {
        err << "Bilinmeyen biçim: " << formatName << "\n" << usage;
        return 2;
    }

    try {
        db::Database db(databasePath, db::Database::Mode::ReadOnly);
        std::unique_ptr<db::Dataset> ds = def->makeDataset(db);
        ds->open();
        listview::ListModel model;
        model.setDataset(ds.get());
        model.setColumns(def->columns);
        QList<listview::GroupSummary> summaries;
        if (!def->columns.isEmpty()) summaries << listview::defaultGroupCount(def->columns.first().field);
        model.setGroupSummaries(summaries + def->summaries);
        model.reload();
        QString error;
        if (!listview::exportList(model, format, path, def->caption, &error)) {
            err << error << "\n";
            return 1;
        }
        out << path << ": " << model.leafCount() << " kayıt\n";
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

} // namespace tirsa::cli
