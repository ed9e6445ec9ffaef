/*
 * Tests FrmNavigator as it is opened from FrmMain's menu action over a test program database
 * filled with demo people. Program builds the data modules, installs them in the global context()
 * that the windows read, and clears that context after closing every window. The tests cover
 * single-instance opening, the query closing with the window, people without linked rows, sorting
 * being reset on reopening, and a failing query. A disabled test saves screenshots of the grid,
 * plain and grouped.
 */
#include "AppTestSupport.h"

#include "app/FrmMain.h"
#include "app/FrmNavigator.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"

#include "data/Demo.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using tirsa::app::test::flushDeletes;

namespace {

// The program's database with its data modules, as the running program has them.
struct Program {
    // Declared first, so the database outlives the data modules and the main window under reverse
    // destruction.
    test::ProgramDatabase store;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;
    std::unique_ptr<FrmMain> main;

    explicit Program(int persons = 0)
    {
        // Demo rows are added only when persons is above 0.
        if (persons > 0) data::fillDemo(*store.db, {persons, 2, 7});
        dm1 = std::make_unique<data::Dm1>(*store.db);
        // Dm2 is built over Dm1, so Dm1 must exist first.
        dm2 = std::make_unique<data::Dm2>(*store.db, *dm1);
        // The context must be set before FrmMain is constructed.
        context() = {store.db.get(), dm1.get(), dm2.get()};
        main = std::make_unique<FrmMain>();
        main->resize(1400, 800);
        main->show();
    }

    ~Program()
    {
        // Windows close and their deletions run while the main window and the data modules still
        // exist. The context is cleared last, so no later test sees pointers into this Program.
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
        flushDeletes();
        main.reset();
        context() = {};
    }

    FrmNavigator* openFromMenu()
    {
        // Opens the window the way a user would, then looks it up by its class name in the
        // registry.
        main->action(u"FrmNavigator"_s)->trigger();
        return WindowRegistry::instance().window<FrmNavigator>(u"FrmNavigator"_s);
    }

    QString firstName(FrmNavigator* nav) const
    {
        listview::ListModel* m = nav->grid()->model();
        // posAtOrdinal(0) gives the model position of the first displayed row, so the result
        // follows the current sort. Column 1 is where another test finds the full name.
        return m->cellText(m->posAtOrdinal(0), 1);
    }
};

} // namespace

TEST(Navigator, OpenedTwiceFromTheMenuIsOneWindowAndClosingClosesItsQuery)
{
    Program p(5);
    EXPECT_TRUE(p.main->action(u"FrmNavigator"_s)->isEnabled());
    FrmNavigator* first = p.openFromMenu();
    ASSERT_NE(first, nullptr);
    FrmNavigator* second = p.openFromMenu();
    EXPECT_EQ(first, second);
    EXPECT_EQ(p.main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(p.dm2->Nav.isOpen());
    EXPECT_EQ(first->windowTitle(), u"Navigator"_s);
    // The status counts the 5 demo people made by Program(5).
    EXPECT_EQ(first->grid()->statusText(0), u" Kayıt sayısı : 5"_s);
    EXPECT_EQ(first->toolButton(ListCommand::Close)->text(), u"    &Kapat    "_s);
    EXPECT_EQ(first->grid()->model()->columnCount(), 25);
    EXPECT_TRUE(first->grid()->sideTabs()->isTabVisible(2));

    // Escape closes the window, and the Nav query of Dm2 must close with it.
    QTest::keyClick(first->grid()->view(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(WindowRegistry::instance().isOpen(u"FrmNavigator"_s));
    EXPECT_FALSE(p.dm2->Nav.isOpen());
}

TEST(Navigator, APersonWithoutReferencesIsListedWithEmptyColumns)
{
    Program p(3);
    // A person row with only name fields and no references to other tables.
    p.store.db->exec(u"INSERT INTO Personel (Adi, Soyadi, AdSoyad) VALUES ('Yalnız', 'Kişi', 'Yalnız Kişi')"_s);
    FrmNavigator* nav = p.openFromMenu();
    listview::ListModel* m = nav->grid()->model();
    // 3 demo people plus the lone one make 4 rows, so the query keeps people without linked rows.
    ASSERT_EQ(m->leafCount(), 4);
    // The lone person's position is not known in advance, so the loop searches column 1 for the
    // name.
    int pos = -1;
    for (int i = 0; i < m->leafCount(); ++i)
        if (m->cellText(i, 1) == u"Yalnız Kişi"_s) pos = i;
    ASSERT_GE(pos, 0);
    for (int col : {2, 3, 4, 6, 13}) // Firma, Departman, Görev, Doğum Yeri, Çalışma Durumu
        EXPECT_EQ(m->cellText(pos, col), QString()) << col;
}

TEST(Navigator, SortingIsForgottenWhenTheWindowIsOpenedAgain)
{
    Program p(8);
    FrmNavigator* nav = p.openFromMenu();
    const QString databaseFirst = p.firstName(nav);
    // The first click on header 1 sorts by name. The second click must change the first row again.
    nav->grid()->clickHeader(1);
    const QString sortedFirst = p.firstName(nav);
    ASSERT_NE(sortedFirst, databaseFirst); // the demo's first person is not first by name
    nav->grid()->clickHeader(1);
    EXPECT_NE(p.firstName(nav), sortedFirst);

    QTest::keyClick(nav->grid()->view(), Qt::Key_Escape);
    flushDeletes();
    nav = p.openFromMenu();
    // The reopened window shows the database order again and has no sort text.
    EXPECT_EQ(p.firstName(nav), databaseFirst);
    EXPECT_EQ(nav->grid()->sortText(), QString());
}

TEST(Navigator, AFailingQueryShowsTheEngineMessageAndAnEmptyGrid)
{
    Program p(2);
    // Points the navigator query at a column that does not exist, so opening the window fails.
    p.dm2->Nav.setSql(u"SELECT Yok FROM Personel"_s);
    MessageScript script;
    FrmNavigator* nav = p.openFromMenu();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().kind, BoxKind::Error);
    EXPECT_TRUE(script.shown().first().text.contains(u"Yok"_s));
    // The failed open leaves an empty grid in a visible window, after exactly one Error box.
    EXPECT_EQ(nav->grid()->model()->rowCount(), 0);
    EXPECT_TRUE(nav->isVisible());
    // Puts Dm2's default navigator SQL back.
    p.dm2->Nav.setSql(data::Dm2::navSql());
}

// The navigator over the demo data, plain and grouped by company. Run on request:
//   TIRSA_SHOTS_DIR=/work/shots tirsa_app_tests --gtest_also_run_disabled_tests --gtest_filter='*NavigatorScreens*'
TEST(NavigatorScreens, DISABLED_WriteNavigator)
{
    // Writes to the directory given by TIRSA_SHOTS_DIR, or to the system temp directory when it is
    // unset.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    installTurkishTranslations(*qApp);
    Program p(60);
    FrmNavigator* nav = p.openFromMenu();
    ASSERT_NE(nav, nullptr);
    QCoreApplication::processEvents();
    nav->grid()->clickHeader(1);
    nav->grid()->setCurrentPos(nav->grid()->model()->posAtOrdinal(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(nav->grid()->model()->leafOrdinal(nav->grid()->view()->currentIndex()), 2);
    // The row at ordinal 2 is reported as row number "3", which is numbered from 1.
    EXPECT_EQ(nav->grid()->selectedRowNumbers(), QStringList{"3"});
    ASSERT_TRUE(p.main->grab().save(dir + "/grid_navigator.png"));

    // Groups by company before the Filter button is pressed and the second shot is taken.
    nav->grid()->groupBy(u"FIRMA"_s);
    nav->grid()->button(listview::ListGrid::Button::Filter)->click();
    nav->grid()->view()->scrollToTop();
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.main->grab().save(dir + "/grid_navigator_grouped.png"));
}
