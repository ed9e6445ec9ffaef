/*
 * Tests the user rights panel on the users page of the settings window, and how saved rights
 * switch main-menu entries and list commands. The Rights fixture's SetUp notes the first user's ID
 * and adds AYŞE with no rights. Each test saves rights and starts a session before open(), since
 * what the panel lets a user change depends on who is logged in. goTo, clickButton and toggle
 * reach the list, buttons and table by mouse and keyboard, and MessageScript records each box
 * shown. TearDown closes the window if it is still open, runs pending deletions and clears the
 * database access guard.
 */
#include "SettingsTestSupport.h"

#include "app/WindowRights.h"
#include "data/AppSettings.h"
#include "data/Dm1.h"
#include "data/Rights.h"
#include "data/Users.h"
#include "settings/UserRightsPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

// An unknown title gives an empty RightSet, so a misspelt preset makes comparisons against it
// expect no rights.
data::RightSet presetNamed(const QString& title)
{
    for (const data::Preset& p : data::presets())
        if (p.title == title) return p.rights;
    return {};
}

struct Rights : ::testing::Test {
    Program p;
    qint64 first = 0;
    qint64 ayse = 0;
    FrmServis* w = nullptr;
    ServisListPage* page = nullptr;
    UserRightsPanel* panel = nullptr;

    void SetUp() override
    {
        // The fixture's database holds just the first user at this point, so the single-value
        // query yields that user's ID.
        first = p.scalar(u"Select ID From Users"_s).toLongLong();
        ayse = data::addUser(p.db(), u"AYŞE"_s, u"Gizli123"_s);
    }
    void open()
    {
        // The user list is queried again so that it includes AYŞE, who was added in SetUp.
        p.dm1->User.requery();
        w = p.openSettings();
        page = w->listPage(u"Kullanıcı tanımlamaları"_s);
        chooseInTree(w, u"Kullanıcı tanımlamaları"_s);
        panel = page->findChild<UserRightsPanel*>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        // The window deletes itself when closed, so w is used only while the registry still lists
        // it as open.
        if (app::WindowRegistry::instance().isOpen(u"FrmServis"_s)) w->closeButton()->click();
        app::test::flushDeletes();
        p.db().setAccessGuard(nullptr);
    }

    // Moves the list to the user as a person does: the arrow keys on the list.
    void goTo(const QString& name)
    {
        QWidget* view = page->grid()->view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        // Ctrl+Home goes to the first row, followed by at most five Down presses; a name not
        // reached by then fails the assertion below.
        for (int i = 0; i < 5 && page->dataset().text(u"UserName"_s) != name; ++i) QTest::keyClick(view, Qt::Key_Down);
        ASSERT_EQ(page->dataset().text(u"UserName"_s), name);
    }
    void clickButton(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Ticks or unticks a cell of the table with the keyboard: the arrows to it, then space.
    void toggle(data::Area area, int rightIndex)
    {
        QTableWidget* t = panel->table();
        t->setFocus();
        // Rows follow the Area enum's values and columns the right's index; the click puts the
        // current cell there and Space flips its tick.
        const QRect cell = t->visualItemRect(t->item(int(area), rightIndex));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(t, Qt::Key_Space);
    }
};

} // namespace

TEST_F(Rights, AReadySetAndATickAreSavedForTheUserUnderTheCursor)
{
    app::startSession(p.db(), first);
    open();
    goTo(u"AYŞE"_s);
    EXPECT_EQ(panel->shown(), data::RightSet{}) << "a new user starts without rights";
    EXPECT_EQ(panel->findChild<QLabel*>(u"lbYetkiBaslik"_s)->text(), u"AYŞE kullanıcısının yetkileri"_s);

    clickButton(panel->presetButton(u"Muhasebe"_s));
    toggle(data::Area::Personnel, 3); // "Silme"
    app::MessageScript script;
    clickButton(panel->saveButton());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"AYŞE kullanıcısının yetkileri kaydedildi."_s);

    // The expected set is the preset with Personnel deletion added, which is the same change the
    // click made.
    data::RightSet expected = presetNamed(u"Muhasebe"_s);
    expected.set(data::Area::Personnel, data::Delete, true);
    EXPECT_EQ(data::loadRights(p.db(), ayse), expected);

    // Back on the first user the table shows the administrator's, and AYŞE's again after.
    goTo(data::firstUserName());
    // The first user is an administrator, so the panel shows every right.
    EXPECT_EQ(panel->shown(), data::everything());
    goTo(u"AYŞE"_s);
    EXPECT_EQ(panel->shown(), expected);
}

TEST_F(Rights, TheLastAdministratorKeepsTheRightAndCannotBeDeleted)
{
    app::startSession(p.db(), first);
    open();
    goTo(data::firstUserName());
    QCheckBox* admin = panel->adminBox();
    // Clicking 8 pixels in from the left edge hits the check mark, which unticks the first user's
    // administrator flag.
    QTest::mouseClick(admin, Qt::LeftButton, {}, QPoint(8, admin->height() / 2));
    ASSERT_FALSE(admin->isChecked());
    {
        app::MessageScript script;
        clickButton(panel->saveButton());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
        EXPECT_TRUE(script.shown()[0].text.startsWith(u"Son yöneticinin yönetici yetkisi kaldırılamaz"_s))
            << script.shown()[0].text.toStdString();
    }
    EXPECT_TRUE(admin->isChecked()) << "the table shows what is stored again";
    EXPECT_TRUE(data::loadRights(p.db(), first).admin);

    // Deleting the last administrator is refused even when the user is not the one logged in.
    app::setLoggedInUserId(ayse);
    {
        app::MessageScript script;
        // Yes is queued so that a confirmation, if one is asked, lets the deletion go on, and the
        // refusal comes from the last-administrator rule.
        script.answerYes();
        page->grid()->view()->setFocus();
        QTest::keyClick(page->grid()->view(), Qt::Key_Delete);
        // Pending deletions and events are run so that messages raised after the key press are
        // recorded before the check.
        app::test::flushDeletes();
        QCoreApplication::processEvents();
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_TRUE(script.shown().last().text.startsWith(u"Son yönetici silinemez"_s)) << script.shown().last().text.toStdString();
    }
    EXPECT_EQ(p.scalar(u"Select Count(*) From Users Where ID=:ID"_s, {{u"ID"_s, first}}).toInt(), 1);
    app::setLoggedInUserId(0);
}

TEST_F(Rights, OnlyAnAdministratorChangesRights)
{
    data::saveRights(p.db(), ayse, presetNamed(u"İnsan Kaynakları"_s));
    app::startSession(p.db(), ayse);
    open();
    goTo(u"AYŞE"_s);
    EXPECT_EQ(panel->shown(), presetNamed(u"İnsan Kaynakları"_s)) << "the user may look";
    // AYŞE holds a preset but is not an administrator, so the table, the save button and the
    // presets are disabled and the tooltip gives the reason.
    EXPECT_FALSE(panel->table()->isEnabled());
    EXPECT_FALSE(panel->saveButton()->isEnabled());
    EXPECT_FALSE(panel->presetButton(u"Yönetici"_s)->isEnabled());
    EXPECT_EQ(panel->saveButton()->toolTip(), u"Yetkileri yalnızca yönetici değiştirebilir."_s);
}

// A window the user may not see: its menu entry is disabled and says why; clicking it opens
// nothing. The others open as before.
TEST_F(Rights, TheMenuOpensOnlyTheWindowsTheUserMaySee)
{
    data::RightSet vehiclesOnly;
    vehiclesOnly.areas[size_t(data::Area::Vehicles)] = data::See;
    // Personnel is left without See, so FrmPersonel must be disabled while the settings entry
    // stays enabled.
    vehiclesOnly.areas[size_t(data::Area::Settings)] = data::See;
    data::saveRights(p.db(), ayse, vehiclesOnly);
    app::startSession(p.db(), ayse);
    p.main->applyRights();

    QAction* persons = p.main->action(u"FrmPersonel"_s);
    ASSERT_NE(persons, nullptr);
    EXPECT_FALSE(persons->isEnabled());
    EXPECT_EQ(persons->toolTip(), u"Bu pencere için \"Personel kayıtları\" alanında \"Görme\" yetkiniz yok."_s);
    EXPECT_TRUE(p.main->action(u"FrmServis"_s)->isEnabled());

    QMenuBar* bar = p.main->menuBar();
    QAction* personMenu = nullptr;
    // The top menu whose list holds the persons action is the one opened by clicking its place on
    // the bar.
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->actions().contains(persons)) personMenu = a;
    ASSERT_NE(personMenu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(personMenu).center());
    QMenu* menu = personMenu->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(persons).center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmPersonel"_s));
    // Escape closes the menu if the click on the disabled entry left it open.
    if (menu->isVisible()) QTest::keyClick(menu, Qt::Key_Escape);

    // An administrator's login gives the entries back.
    app::startSession(p.db(), first);
    p.main->applyRights();
    EXPECT_TRUE(persons->isEnabled());
    // Without a tooltip of its own, QAction reports its text with the & mnemonic marks removed, so
    // either form counts as no reason given.
    EXPECT_TRUE(persons->toolTip().isEmpty() || persons->toolTip() == persons->text().remove(u'&'));
}

// A clerk who may add cities but not delete them: "Yeni Kayıt" adds one, the Delete key is
// refused with the reason and the city stays.
TEST_F(Rights, AClerkWhoMayAddButNotDeleteAddsACityButDeletesNone)
{
    data::RightSet clerk;
    // Settings has See, Add and Change but not Delete, so New must succeed and Delete must be
    // refused.
    clerk.areas[size_t(data::Area::Settings)] = data::See | data::Add | data::Change;
    data::saveRights(p.db(), ayse, clerk);
    app::startSession(p.db(), ayse);
    open();
    chooseInTree(w, u"Şehirler"_s);
    ServisListPage* cities = w->listPage(u"Şehirler"_s);
    ASSERT_NE(cities, nullptr);
    const int before = p.scalar(u"Select Count(*) From Sehir"_s).toInt();

    QWidget* view = cities->grid()->view();
    view->setFocus();
    const auto added = whenOpen(u"DlgServis_ST"_s, [&](QDialog* d) {
        typeInto(d, u"Sehir"_s, u"Yeni Şehir"_s);
        auto* dlg = qobject_cast<DlgServis*>(d);
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
    });
    QTest::mouseClick(cities->button(Command::New), Qt::LeftButton);
    ASSERT_TRUE(*added);
    app::test::flushDeletes();
    EXPECT_EQ(p.scalar(u"Select Count(*) From Sehir"_s).toInt(), before + 1);

    app::MessageScript script;
    script.answerYes();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    // The boxes come through the event loop, so the count is awaited: the scripted Yes answers the
    // first box, and the second is the refusal.
    QTRY_COMPARE(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].kind, app::BoxKind::Error);
    EXPECT_TRUE(script.shown()[1].text.contains(u"Bu listeden kayıt silme yetkiniz yok (Ayarlar); kayıt silinmedi."_s))
        << script.shown()[1].text.toStdString();
    EXPECT_EQ(p.scalar(u"Select Count(*) From Sehir"_s).toInt(), before + 1);
}
