/*
 * Registers two window factories by name with the WindowRegistry. Each reads the application
 * context only when its window is asked for, and returns null when something it needs is missing.
 */
#include "SettingsWindows.h"

#include "DlgSifreDegistir.h"
#include "FrmServis.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::settings {

void registerSettingsWindows()
{
    app::WindowRegistry::instance().registerFactory(u"FrmServis"_s, [](QWidget* parent) -> QWidget* {
        const app::AppContext& ctx = app::context();
        // Without a Dm1 in the context, no settings window is made.
        return ctx.dm1 ? new FrmServis(*ctx.dm1, ctx.dm2, parent) : nullptr;
    });
    // A user's own password: the users' right is not needed for it.
    app::WindowRegistry::instance().registerFactory(u"DlgSifreDegistir"_s, [](QWidget* parent) -> QWidget* {
        const app::AppContext& ctx = app::context();
        const qint64 user = app::loggedInUserId();
        // The dialog needs a database and a logged-in user whose ID is above zero.
        return ctx.db && user > 0 ? new DlgSifreDegistir(*ctx.db, user, parent) : nullptr;
    });
}

} // namespace tirsa::settings
