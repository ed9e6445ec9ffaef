#include "SettingsWindows.h"

#include "FrmServis.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::settings {

void registerSettingsWindows()
{
    app::WindowRegistry::instance().registerFactory(u"FrmServis"_s, [](QWidget* parent) -> QWidget* {
        const app::AppContext& ctx = app::context();
        return ctx.dm1 ? new FrmServis(*ctx.dm1, ctx.dm2, parent) : nullptr;
    });
}

} // namespace tirsa::settings
