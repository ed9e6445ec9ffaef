#include "ChartWindows.h"

#include "ChartDrawing.h"
#include "FrmGrafik.h"

#include "app/Messages.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "modules/Modules.h"

using namespace Qt::StringLiterals;

namespace tirsa::charts {

void registerChartWindows()
{
    app::WindowRegistry::instance().registerFactory(u"FrmGrafik"_s, [](QWidget* parent) -> QWidget* {
        const app::AppContext& ctx = app::context();
        if (!ctx.db) return nullptr;
        // Qt Charts comes with the chart library, loaded here the first time.
        if (!chartDrawing()) {
            app::Messages::error(parent, modules::missingModuleText(kChartLibrary));
            return nullptr;
        }
        return new FrmGrafik(*ctx.db, parent);
    });
}

} // namespace tirsa::charts
