/*
 * Registers one window factory per control list under its window class: the salary list gets
 * FrmMaasKontrol, the due list FrmYaklasanlar, and every other list FrmKontrol. It then registers
 * the printouts and the exportable lists.
 */
#include "ControlWindows.h"

#include "ControlLists.h"
#include "FrmMaasKontrol.h"
#include "FrmYaklasanlar.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "report/Registry.h"

using namespace Qt::StringLiterals;

namespace tirsa::control {

void registerControlWindows()
{
    auto& registry = app::WindowRegistry::instance();
    for (const ControlListDef& list : controlLists()) {
        const ControlListDef* l = &list;
        registry.registerFactory(list.window.windowClass, [l](QWidget* parent) -> QWidget* {
            db::Database* db = app::context().db;
            // With no database open, the factory makes no window.
            if (!db) return nullptr;
            if (l->key == QLatin1StringView(kMaasKontrol)) return new FrmMaasKontrol(*l, *db, parent);
            if (l->key == QLatin1StringView(kYaklasanlar)) return new FrmYaklasanlar(*l, *db, parent);
            return new FrmKontrol(*l, *db, parent);
        });
    }
    registerControlPrintouts(report::Registry::instance());
    registerControlExports();
}

} // namespace tirsa::control
