#include "ChartWindows.h"

#include "FrmGrafik.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::charts {

void registerChartWindows()
{
    app::WindowRegistry::instance().registerFactory(u"FrmGrafik"_s, [](QWidget* parent) -> QWidget* {
        const app::AppContext& ctx = app::context();
        return ctx.db ? new FrmGrafik(*ctx.db, parent) : nullptr;
    });
}

} // namespace tirsa::charts
