/*
 * Writes pictures of the shell windows: the login and about windows, a sheet of every program
 * icon, and the main window with each menu bar menu opened in turn. Each picture is saved as a PNG
 * in the chosen folder.
 */
#include "AppTestSupport.h"

#include "app/DlgHakkinda.h"
#include "app/FrmMain.h"
#include "app/FrmUserX.h"
#include "app/Messages.h"
#include "app/Pictures.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace tirsa::app;

// Pictures of what a person sees, for looking at, not for comparing. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_app_tests --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST(Screens, DISABLED_WriteShellWindows)
{
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    installTurkishTranslations(*qApp);
    tirsa::app::test::ProgramDatabase store;

    FrmUserX login;
    login.setDatabase(store.db.get());
    login.show();
    ASSERT_TRUE(login.grab().save(dir + "/login.png"));

    DlgHakkinda about;
    about.show();
    ASSERT_TRUE(about.grab().save(dir + "/about.png"));
    about.close();

    // Every program icon at menu size and at twice that.
    QPixmap sheet(15 * 40, 72);
    sheet.fill(Qt::white);
    {
        // The painter lives in its own block so it has finished with the pixmap before the sheet
        // is saved.
        QPainter p(&sheet);
        // Each icon gets a 40-pixel column. The 16-pixel icon starts 12 pixels in and the 32-pixel
        // icon starts 4 pixels in, so both are centred. For example, kind 2 starts at x = 80.
        for (int i = 0; i <= int(IconKind::About); ++i) {
            const QIcon icon = programIcon(IconKind(i));
            p.drawPixmap(i * 40 + 12, 4, icon.pixmap(16, 16));
            p.drawPixmap(i * 40 + 4, 28, icon.pixmap(32, 32));
        }
    }
    ASSERT_TRUE(sheet.save(dir + "/icons.png"));

    FrmMain main;
    main.resize(1100, 700);
    main.show();
    QTest::qWait(50);
    for (QAction* barEntry : main.menuBar()->actions()) {
        QMenu* menu = barEntry->menu();
        if (!menu) continue;
        const QRect entry = main.menuBar()->actionGeometry(barEntry);
        menu->popup(main.menuBar()->mapToGlobal(entry.bottomLeft()));
        QTest::qWait(50);
        QPixmap shot = main.grab();
        QPainter p(&shot);
        // A popup menu is its own top-level window, so main.grab() leaves it out. Its own grab is
        // painted over the shot at its position mapped into the main window.
        p.drawPixmap(main.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        p.end();
        // The entry text is lowercased with spaces turned into underscores, so "Ana Menü" gives
        // main_ana_menü.png.
        const QString name = barEntry->text().toLower().replace(' ', '_');
        ASSERT_TRUE(shot.save(dir + "/main_" + name + ".png"));
        // Hidden before the next entry's menu is opened.
        menu->hide();
    }
}
