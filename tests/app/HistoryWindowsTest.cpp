/*
 * Opens the change-log window from the menu and checks its list. The test sets a history user,
 * changes one salary, logs an export event and counts the Gecmis rows. It then reaches the window
 * with Alt+T and D. It checks that the list holds that many rows with the export first and the
 * user's update next. Escape must close the window and remove it from the WindowRegistry.
 */
#include "AppTestSupport.h"

#include "app/FrmMain.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"

#include "data/Dm1.h"
#include "data/Dm2.h"
#include "data/History.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using tirsa::app::test::flushDeletes;

// "Tanımlamalar → Değişiklik Kayıtları", reached by its letters, lists the whole history newest
// first in the list toolkit.
TEST(ChangeLogWindow, OpensFromTheMenuWithEveryEntryNewestFirst)
{
    test::ProgramFixture p({3, 1, 7}, {}, QSize(1400, 860));
    setLoggedIn(true);
    // The history user is set before the UPDATE so the change is recorded under JAWQ, which column
    // 2 of ordinal 1 checks.
    p.db().setHistoryUser(u"JAWQ"_s, u"ofis"_s);
    p.db().exec(u"UPDATE Personel SET Maas = 4321 WHERE ID = 1"_s);
    data::logHistoryEvent(p.db(), {QString::fromUtf16(data::HistoryAction::Export), {}, {}, {}, {}, u"Navigator listesi, 3 satır, xlsx"_s});
    // Counted after both writes, so the expected total includes whatever rows the update produced.
    const int entries = p.scalar(u"SELECT count(*) FROM Gecmis"_s).toInt();

    QApplication::setActiveWindow(p.main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.main.get()));
    QTest::keyClick(p.main.get(), Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
    auto* w = WindowRegistry::instance().window<ListWindow>(u"FrmDegisiklikKayitlari"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Değişiklik Kayıtları"_s);
    listview::ListModel* m = w->grid()->model();
    ASSERT_EQ(m->leafCount(), entries);
    // Ordinal 0 is the export event logged last, and ordinal 1 is the salary update before it.
    EXPECT_EQ(m->cellText(m->posAtOrdinal(0), 4), u"Dışa aktarma"_s) << "the newest first";
    EXPECT_EQ(m->cellText(m->posAtOrdinal(0), 9), u"Navigator listesi, 3 satır, xlsx"_s);
    EXPECT_EQ(m->cellText(m->posAtOrdinal(1), 2), u"JAWQ"_s);
    EXPECT_TRUE(m->cellText(m->posAtOrdinal(1), 10).contains(u"4321"_s)) << m->cellText(m->posAtOrdinal(1), 10).toStdString();

    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    // Runs the deferred deletions so the registry no longer lists the window closed by Escape.
    flushDeletes();
    EXPECT_FALSE(WindowRegistry::instance().isOpen(u"FrmDegisiklikKayitlari"_s));
    setLoggedIn(false);
}
