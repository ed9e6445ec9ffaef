/*
 * Fills the list view's shared grid services with the program's message and dialog functions,
 * registers a factory for the navigator window, adds the history windows and registers the
 * navigator list for export.
 */
#include "ProgramWindows.h"

#include "FrmNavigator.h"
#include "HistoryWindows.h"
#include "Messages.h"
#include "Session.h"
#include <QMdiArea>

#include "WindowRegistry.h"

#include "data/Dm2.h"
#include "listview/GridServices.h"
#include "listview/ListRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::app {

void registerProgramWindows()
{
    auto& services = listview::gridServices();
    services.error = [](QWidget* parent, const QString& text) { Messages::error(parent, text); };
    services.engineError = [](QWidget* parent, const QString& text) { Messages::engineError(parent, text); };
    services.information = [](QWidget* parent, const QString& text) { Messages::information(parent, text); };
    services.saveFileName = [](QWidget* parent, const QString& caption, const QString& proposed, const QString& filter) {
        return Dialogs::saveFileName(parent, caption, proposed, filter);
    };
    services.font = [](QWidget* parent, const QFont& initial) { return Dialogs::font(parent, initial); };

    auto& registry = WindowRegistry::instance();
    registry.registerFactory(u"FrmNavigator"_s, [](QWidget* parent) -> QWidget* {
        // The factory returns null until start-up has put the second data module into the context,
        // so no navigator can be made before the database is open.
        data::Dm2* dm2 = context().dm2;
        return dm2 ? new FrmNavigator(dm2->Nav, parent) : nullptr;
    });

    registerHistoryWindows();

    listview::ListRegistry::instance().add(navigatorList());
}

} // namespace tirsa::app
