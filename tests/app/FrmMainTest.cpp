/*
 * Tests the main window: its caption and background, the menu bar's entries, icons and mnemonic
 * letters, F10 and Alt-letter navigation, which entries are enabled, the exit question and the
 * about box. The fixture builds a fresh FrmMain for each test. Modal dialogs are driven from
 * zero-delay timers that run inside their own event loops. Message boxes are answered and recorded
 * through MessageScript.
 */
#include "AppTestSupport.h"

#include "app/DlgHakkinda.h"
#include "app/FrmMain.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/WindowRegistry.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;

namespace {

// What a user sees in the menu bar, top to bottom; "-" is a separator line. Menu-bar items
// without a submenu have no entries.
struct ExpectedMenu {
    QString title;
    QStringList entries;
};

// Order follows the menu bar left to right and each menu top to bottom. An empty entry list marks
// a bar item that has no submenu.
const QList<ExpectedMenu> kExpectedMenus = {
    {"Personel", {"Personel Tanımlamaları", "-", "Navigator", "-", "Çıkış"}},
    {"Tanımlamalar", {"Araç Tanımlamaları", "-", "Servis", "Şifre Değiştir", "Değişiklik Kayıtları"}},
    {"Matbu Formlar",
     {"Hizmet Akti", "-", "SSK Sigortalı İşe Giriş Bildirgesi EK-2", "-", "SSK Vizite Kağıdı [Personel İçin] EK-4",
      "SSK Vizite Kağıdı [Personel Yakını İçin] EK-5", "SSK Sağlık Belgesi [Personel Yakınları İçin] EK-6",
      "SSK Sigortalı Bildirim Belgesi EK-7", "-", "İŞKUR İşten Ayrılma Bildirgesi", "İŞKUR İşsizlik Ödeneği Talep Dilekçesi"}},
    {"Kontrol Formları",
     {"Maaş/Tahakkuk Kontrol Formu", "-", "Pasaport Kontrol Formu", "Vize Kontrol Formu", "-", "Araç Kontrol Formu", "-",
      "Yaklaşan Tarihler"}},
    {"Grafikler", {}},
    {"Yardım", {"Hakkında"}},
};

class MainWindow : public ::testing::Test {
protected:
    // Keeps QApplication from quitting when the tests close or hide the main window, which would
    // end the event loop for later tests.
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
    FrmMain main;
};

} // namespace

TEST_F(MainWindow, CaptionAndBackground)
{
    EXPECT_EQ(main.windowTitle(), u"Tirsa - Build 2.0.0.204"_s);
    EXPECT_EQ(main.mdiArea()->background().color(), QColor(0, 98, 150));
}

TEST_F(MainWindow, MenuHoldsEveryEntryInOrderEachWithAnIcon)
{
    const QList<QAction*> bar = main.menuBar()->actions();
    // The loop indexes kExpectedMenus by bar position, so a count mismatch must stop the test
    // before an index runs past the list.
    ASSERT_EQ(bar.size(), kExpectedMenus.size());
    for (int m = 0; m < bar.size(); ++m) {
        SCOPED_TRACE(kExpectedMenus[m].title.toStdString());
        EXPECT_EQ(QString(bar[m]->text()).remove(u'&'), kExpectedMenus[m].title);
        QStringList seen;
        if (QMenu* menu = bar[m]->menu()) {
            for (QAction* a : menu->actions()) {
                // Separators are recorded as "-" so their positions are compared along with the
                // texts, and '&' is dropped so "&Personel" matches "Personel".
                seen << (a->isSeparator() ? u"-"_s : QString(a->text()).remove(u'&'));
                if (!a->isSeparator()) EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
            }
        } else {
            // A bar item with no submenu is checked for its own icon instead.
            EXPECT_FALSE(bar[m]->icon().isNull());
        }
        EXPECT_EQ(seen, kExpectedMenus[m].entries);
    }
}

TEST_F(MainWindow, EveryMenuAndEntryHasItsOwnMnemonic)
{
    // The helper takes each non-separator action's Alt-letter through QKeySequence::mnemonic. It
    // fails on an action with no '&' letter and on a letter already used in the same list. It
    // returns the keys so the bar's letters can be compared with the toolbar's.
    const auto mnemonicsOf = [](const QList<QAction*>& actions) {
        QStringList keys;
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << a->text().toStdString();
            EXPECT_FALSE(keys.contains(key.toString())) << a->text().toStdString();
            keys << key.toString();
        }
        return keys;
    };
    const QStringList bar = mnemonicsOf(main.menuBar()->actions());
    for (QAction* barEntry : main.menuBar()->actions())
        if (barEntry->menu()) mnemonicsOf(barEntry->menu()->actions());
    // The lists inside the main window keep their buttons' letters: Alt+K closes a list.
    for (const ToolbarButton& b : standardToolbar())
        EXPECT_FALSE(bar.contains(QKeySequence::mnemonic(b.caption).toString())) << b.caption.toStdString();
}

TEST_F(MainWindow, F10AndAltLetterOpenTheMenusAndTheArrowsWalkThem)
{
    main.show();
    // Key events reach the menu bar only when the window is active, so the test asserts activation
    // before pressing anything.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QMenuBar* bar = main.menuBar();
    const QList<QAction*> menus = bar->actions();
    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };

    QTest::keyClick(&main, Qt::Key_F10);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu(), menus[0]->menu());
    QTest::keyClick(openMenu(), Qt::Key_Right);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu(), menus[1]->menu());
    while (openMenu()) QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);

    // Alt and a menu's letter opens that menu; the entry's letter then runs it.
    QTest::keyClick(&main, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(openMenu() != nullptr);
    // menus.last() is "Yardım", so Alt+A opened the last menu, and H below runs its "Hakkında"
    // entry.
    EXPECT_EQ(openMenu(), menus.last()->menu());
    bool opened = false;
    // The timer is armed before the key that opens the modal about box, so it runs inside that
    // box's loop and closes it with Escape.
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<DlgHakkinda*>(QApplication::activeModalWidget())) {
            opened = true;
            QTest::keyClick(about, Qt::Key_Escape);
        }
    });
    QTest::keyClick(openMenu(), Qt::Key_H);
    QTRY_VERIFY(opened);
}

TEST_F(MainWindow, OnlyWindowsThatExistCanBeOpened)
{
    // Exit and the about box work now; each other entry opens its window once that window exists.
    EXPECT_TRUE(main.action(u"Çıkış"_s)->isEnabled());
    EXPECT_TRUE(main.action(u"DlgHakkinda"_s)->isEnabled());
    EXPECT_TRUE(main.action(u"FrmNavigator"_s)->isEnabled());
    for (const char* cls : {"FrmPersonel", "FrmAraclar", "FrmServis", "FrmHizmetAkdi", "FrmIseGiris", "FrmVizitePer", "FrmViziteYakin",
                            "FrmYakinSaglik", "FrmSSKEk7", "FrmIAB", "FrmIABDil", "FrmMaasKontrol", "FrmPasKontrol", "FrmVizeKontrol",
                            "FrmAracKontrol", "FrmYaklasanlar", "FrmGrafik", "DlgSifreDegistir"}) {
        // ASSERT_NE stops the test on a missing action before isEnabled would be called on null.
        QAction* a = main.action(QString::fromLatin1(cls));
        ASSERT_NE(a, nullptr) << cls;
        EXPECT_FALSE(a->isEnabled()) << cls;
    }
}

TEST_F(MainWindow, CloseAsksAndNoKeepsTheWindow)
{
    main.show();
    MessageScript script;
    script.answerNo();
    // Exit asks the confirmation; the scripted No must leave the window visible and record exactly
    // one box.
    main.action(u"Çıkış"_s)->trigger();
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, BoxKind::Confirmation);
    EXPECT_EQ(script.shown()[0].text, u"Programdan çıkmak istediğinize eminmisiniz ?"_s);
    EXPECT_EQ(script.shown()[0].buttons, QMessageBox::Yes | QMessageBox::No);

    // Answers are consumed in order, so the second question gets Yes; close() returns true and a
    // second recorded box confirms it was asked again.
    script.answerYes();
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(script.shown().size(), 2);
}

TEST_F(MainWindow, AboutOpensOnceModallyAndIsFreedOnEscape)
{
    main.show();
    QString caption;
    bool frameless = false;
    QString version;
    // The values are copied out while the dialog is open, because after Escape the test expects it
    // gone from the WindowRegistry.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<DlgHakkinda*>(QApplication::activeModalWidget());
        if (!about) return;
        caption = about->windowTitle();
        frameless = about->windowFlags().testFlag(Qt::FramelessWindowHint);
        version = about->versionLine()->text();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    main.action(u"DlgHakkinda"_s)->trigger();

    EXPECT_EQ(caption, u"Solvatrik Tirsa"_s);
    EXPECT_TRUE(frameless);
    EXPECT_EQ(version, u"Build 2.0.0.204"_s);
    EXPECT_FALSE(WindowRegistry::instance().isOpen(u"DlgHakkinda"_s));
}
