#include "FormPrint.h"

#include "app/Messages.h"
#include "app/ProgramPreview.h"
#include "db/DbError.h"
#include "report/Preview.h"
#include "report/Registry.h"

#include <utility>

namespace tirsa::forms {

namespace {

FormViewer& viewer()
{
    static FormViewer v;
    return v;
}

} // namespace

FormViewer setFormViewer(FormViewer v) { return std::exchange(viewer(), std::move(v)); }

bool printOfficialForm(db::Database& db, const QString& kind, const QString& param, qint64 id, bool freeModule,
                       QWidget* parent)
{
    const report::PrintoutDef* def = report::Registry::instance().find(kind);
    if (!def) {
        app::Messages::engineError(parent, QStringLiteral("%1: yazdırma şablonu bulunamadı").arg(kind));
        return false;
    }
    auto& modules = report::ReportModules::instance();
    bool shown = false;
    try {
        report::Report r = modules.acquire(def->module).open(db, *def, {{param, id}});
        if (viewer())
            viewer()(r, parent);
        else
            report::showPreview(std::move(r), app::programPreviewServices(), parent);
        shown = true;
    } catch (const db::DbError& e) {
        app::Messages::engineError(parent, e);
    } catch (const report::ReportError& e) {
        app::Messages::engineError(parent, e.message());
    }
    if (freeModule) modules.release(def->module);
    return shown;
}

} // namespace tirsa::forms
