#include "Startup.h"

#include "BackgroundThread.h"
#include "DlgAracUyari.h"
#include "FrmMain.h"
#include "FrmUserX.h"
#include "Messages.h"
#include "Pictures.h"
#include "ProgramStyle.h"
#include "Session.h"
#include "SeveralClerks.h"
#include "UpdateCheck.h"
#include "WindowRights.h"

#include "data/DatabaseFile.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/Scratch.h"

#include <QApplication>

#include <future>
#include <memory>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// What follows a successful login, before the user gets the menu: the background check for a
// newer build and the warnings about vehicles falling due are started from here.
void afterLogin(FrmMain& main)
{
    main.applyRights();
    // The warnings wait for the event loop, so the update check never waits for them. They are
    // the due list's, for those who may see it.
    if (mayOpenWindow(u"FrmYaklasanlar"_s)) queueVehicleWarnings(&main);
    startUpdateCheck(&main);
}

} // namespace

int runDesktop(QApplication& app, const QString& databasePath)
{
    // Declared first so they outlive the windows that use them.
    std::unique_ptr<db::Database> database;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;

    // The login's picture is drawn, then the file opened and upgraded, on a thread of their own
    // while the windows are made; nothing else touches the database until it is handed over below.
    BackgroundThread beside;
    const qreal density = app.devicePixelRatio();
    std::future<QImage> banner = beside.add([density] { return fleetImage(FrmUserX::kBannerPictureSize, density); });
    std::future<data::OpenedDatabase> opening = beside.add([databasePath] {
        // What killed imports left beside the file goes first.
        exporting::sweepBesideDatabase(databasePath);
        return data::openProgramDatabase(databasePath);
    });
    beside.start();

    installTurkishTranslations(app);
    // No application display name: the desktop would append it to every window's caption. The
    // task bar finds the program's name and icon in its desktop entry instead.
    QGuiApplication::setDesktopFileName(u"tr.com.solvatrik.tirsa"_s);
    QApplication::setWindowIcon(applicationIcon());
    installProgramStyle();

    auto main = std::make_unique<FrmMain>();
    auto login = std::make_unique<FrmUserX>(main.get(), QPixmap::fromImage(banner.get()));

    try {
        data::OpenedDatabase opened = opening.get();
        database = std::move(opened.db);
        if (!opened.upgrade.error.isEmpty()) Messages::engineError(nullptr, opened.upgrade.error);
        context().db = database.get();

        dm1 = std::make_unique<data::Dm1>(*database);
        context().dm1 = dm1.get();
        dm2 = std::make_unique<data::Dm2>(*database, *dm1);
        context().dm2 = dm2.get();
    } catch (const db::DbError& e) {
        Messages::engineError(nullptr, e);
        context() = {};
        return 1;
    }
    login->setDatabase(database.get());
    // Other clerks on a server database: their saves reach the open lists, and a save that meets
    // one of theirs asks what to do.
    askOnRowConflicts(main.get());
    auto* watcher = new ChangeWatcher(*database, main.get());
    Q_UNUSED(watcher);

    QObject::connect(main.get(), &FrmMain::firstShown, main.get(), [&app, &main, &login] {
        login->exec();
        if (!isLoggedIn()) {
            // Leaving the login without a user ends the program.
            app.exit(0);
            return;
        }
        afterLogin(*main);
    });

    // Closing the main window ends the program, whatever other windows are still about.
    QObject::connect(main.get(), &FrmMain::closeConfirmed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    main->showMaximized();
    const int rc = app.exec();

    login.reset();
    main.reset();
    context() = {};
    return rc;
}

} // namespace tirsa::app
