#include "PrintReport.h"

#include "Messages.h"
#include "ProgramPreview.h"

#include "db/DbError.h"
#include "report/Preview.h"
#include "report/Registry.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

ReportViewer& viewer()
{
    static ReportViewer v;
    return v;
}

} // namespace

ReportViewer setReportViewer(ReportViewer v) { return std::exchange(viewer(), std::move(v)); }

bool printReport(db::Database& db, const QString& kind, const db::Params& params, bool freeModule, QWidget* parent)
{
    const report::PrintoutDef* def = report::Registry::instance().find(kind);
    if (!def) {
        Messages::engineError(parent, u"%1: yazdırma şablonu bulunamadı"_s.arg(kind));
        return false;
    }
    auto& modules = report::ReportModules::instance();
    bool shown = false;
    try {
        report::Report r = modules.acquire(def->module).open(db, *def, params);
        if (viewer())
            viewer()(r, parent);
        else
            report::showPreview(std::move(r), programPreviewServices(), parent);
        shown = true;
    } catch (const db::DbError& e) {
        Messages::engineError(parent, e);
    } catch (const report::ReportError& e) {
        Messages::engineError(parent, e.message());
    }
    if (freeModule) modules.release(def->module);
    return shown;
}

} // namespace tirsa::app
