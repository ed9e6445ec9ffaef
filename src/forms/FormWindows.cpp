/*
 * Registers one window factory per official form under its list window class, then registers the
 * form printouts and summary lists in the report registry.
 */
#include "FormWindows.h"

#include "FrmOfficialList.h"
#include "OfficialForm.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "data/Dm2.h"

#include "FormPrintouts.h"
#include "SummaryLists.h"
#include "report/Registry.h"

namespace tirsa::forms {

void registerFormWindows()
{
    auto& registry = app::WindowRegistry::instance();
    for (const OfficialForm& form : officialForms()) {
        // The factory keeps a pointer into officialForms(), which must outlive the registry; it
        // returns null while the context lacks Dm1 or Dm2.
        const OfficialForm* f = &form;
        registry.registerFactory(form.list.windowClass, [f](QWidget* parent) -> QWidget* {
            const app::AppContext& ctx = app::context();
            return ctx.dm1 && ctx.dm2 ? new FrmOfficialList(*f, *ctx.dm1, *ctx.dm2, parent) : nullptr;
        });
    }
    registerFormPrintouts(report::Registry::instance());
    registerSummaryLists(report::Registry::instance());
}

} // namespace tirsa::forms
