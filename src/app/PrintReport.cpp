/*
 * Opens a registered printout with parameters, records it in the change history and shows it,
 * either through a replaceable viewer or through the standard preview. The viewer is a
 * function-local static, so setReportViewer swaps it for every later call and returns the previous
 * one for restoring.
 */
#include "PrintReport.h"

#include "Messages.h"
#include "ProgramPreview.h"

#include "data/History.h"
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
    // A DbError or ReportError from opening or showing is shown as the engine's message, and a
    // PrintCancelled ends quietly; in each case false is returned.
    try {
        report::Report r = modules.acquire(def->module).open(db, *def, params);
        // Which printout of whose data was opened for printing is part of the change history.
        try {
            QStringList shown;
            // Parameters {id: 5} give the summary "Title (id=5)"; a failure to log is swallowed so
            // printing goes on.
            for (auto it = params.cbegin(); it != params.cend(); ++it) shown << it.key() + u'=' + it.value().toString();
            const QVariant key = def->idParam.isEmpty() ? QVariant() : params.value(def->idParam);
            data::logHistoryEvent(
                db, {QString::fromUtf16(data::HistoryAction::Print),
                     def->keyTable,
                     key,
                     {},
                     {},
                     (def->title.isEmpty() ? kind : def->title) + (shown.isEmpty() ? QString() : u" ("_s + shown.join(u", "_s) + u')')});
        } catch (const db::DbError&) {
        }
        if (viewer())
            viewer()(r, parent);
        else
            report::showPreview(std::move(r), programPreviewServices(), parent);
        shown = true;
    } catch (const db::DbError& e) {
        Messages::engineError(parent, e);
    } catch (const report::ReportError& e) {
        Messages::engineError(parent, e.message());
    } catch (const PrintCancelled&) {
    }
    // The module is released after any outcome, failures included, whenever freeModule asks for
    // it.
    if (freeModule) modules.release(def->module);
    return shown;
}

} // namespace tirsa::app
