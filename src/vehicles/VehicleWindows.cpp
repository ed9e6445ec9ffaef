/*
 * Registers the vehicle record window's factory, the vehicle printouts and the vehicle export
 * list.
 */
#include "VehicleWindows.h"

#include "FrmAraclar.h"
#include "VehicleFields.h"
#include "VehiclePrintouts.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "listview/ListRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

void registerVehicleWindows()
{
    app::WindowRegistry::instance().registerFactory(u"FrmAraclar"_s, [](QWidget* parent) -> QWidget* {
        const app::AppContext& ctx = app::context();
        // Gives no window until the session context holds both data modules.
        return ctx.dm1 && ctx.dm2 ? new FrmAraclar(*ctx.dm1, *ctx.dm2, parent) : nullptr;
    });
    registerVehiclePrintouts(report::Registry::instance());
    registerVehicleLists();
}

void registerVehicleLists() { listview::ListRegistry::instance().add(araclarList()); }

} // namespace tirsa::vehicles
