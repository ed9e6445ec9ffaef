/*
 * Takes pictures of the list grid's three-tab side panel (search, filter and statistics), first on
 * the personnel list and then on the navigator. shootPanels opens the panel with the Filter button
 * and checks that each tab caption fits the bar. For each tab it calls shootTab, which switches
 * tabs by clicking the tab bar, lets a callback use the tab as a person would, and saves the main
 * window into shotsDir. Only the tab count, the statistics tab's visibility, the number of added
 * statistics and the grouping of the rows are asserted; the pictures themselves are never
 * compared.
 */
#include "PersonnelTestSupport.h"

#include "app/FrmNavigator.h"
#include "app/Messages.h"
#include "listview/FilterPanel.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"
#include "listview/SearchPanel.h"
#include "listview/StatsPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;

namespace {

// Shows the side panel's tab `tab`, lets `fill` use it as a person would and writes the main
// window's picture, for a person to look at; nothing is compared.
void shootTab(Program& p, listview::ListGrid* grid, const QString& name, int tab, const std::function<void()>& fill)
{
    // The button is clicked only while the panel is hidden, so a panel left open by the previous
    // tab stays open.
    if (!grid->sidePanel()->isVisible()) QTest::mouseClick(grid->button(listview::ListGrid::Button::Filter), Qt::LeftButton);
    ASSERT_TRUE(grid->sidePanel()->isVisible());
    QTabBar* bar = grid->sideTabs()->tabBar();
    // Clicking the centre of the tab's rectangle switches tabs the way a mouse does, rather than
    // calling setCurrentIndex.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    ASSERT_EQ(grid->sideTabs()->currentIndex(), tab);
    fill();
    // Lets the typed text and the resulting repaint settle before the grab.
    QCoreApplication::processEvents();
    // For example, tab index 1 on the personnel list is written as yan_panel_personel_2.png.
    EXPECT_TRUE(p.main->grab().save(app::test::shotsDir() + u"/yan_panel_%1_%2.png"_s.arg(name).arg(tab + 1)));
}

void shootPanels(Program& p, listview::ListGrid* grid, const QString& name, const QString& textCaption, const QString& groupField)
{
    // Three tabs are required, and the statistics tab (index 2) must not be hidden on these grids.
    ASSERT_EQ(grid->sideTabs()->count(), 3);
    EXPECT_TRUE(grid->sideTabs()->isTabVisible(2));
    QTest::mouseClick(grid->button(listview::ListGrid::Button::Filter), Qt::LeftButton);
    // Every tab's caption is whole in the bar.
    QTabBar* bar = grid->sideTabs()->tabBar();
    // A tab rectangle that reaches past the bar would mean its caption is cut or scrolled away.
    for (int i = 0; i < bar->count(); ++i) EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
    shootTab(p, grid, name, 0, [&] {
        listview::SearchPanel* s = grid->searchPanel();
        QComboBox* columns = s->columnList();
        columns->setFocus();
        QTest::keyClick(columns, Qt::Key_Home);
        // Home followed by as many Down presses as the caption's index reaches the column by
        // keyboard; a caption at index 3 takes three presses. If findText returns -1, no Down is
        // pressed and the first column stays selected.
        for (int i = 0; i < columns->findText(textCaption); ++i) QTest::keyClick(columns, Qt::Key_Down);
        s->searchBox()->setFocus();
        // A single letter is enough to make the search narrow the rows.
        QTest::keyClicks(s->searchBox(), u"a"_s);
    });
    shootTab(p, grid, name, 1, [&] {
        // EditBox1 is the value box of the first filter row.
        auto* box = grid->sidePanel()->findChild<QLineEdit*>(u"EditBox1"_s);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, u"1"_s);
        // The widest operators: "Büyük Eşit" on a text row, "Arasında" with both boxes on a
        // date row.
        auto choose = [](QComboBox* combo, const QString& op) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Home);
            for (int i = 0; i < combo->findText(op); ++i) QTest::keyClick(combo, Qt::Key_Down);
        };
        choose(grid->sidePanel()->findChild<QComboBox*>(u"FCombo2"_s), u"Büyük Eşit"_s);
        // Rows are tried in order from 1; a row whose value box has no placeholder text is
        // skipped, and the first one that has placeholder text is filled as a date range. If no
        // row qualifies, findChild eventually returns null and the assertion stops the test.
        for (int n = 1;; ++n) {
            auto* combo = grid->sidePanel()->findChild<QComboBox*>(u"FCombo%1"_s.arg(n));
            ASSERT_NE(combo, nullptr);
            if (grid->sidePanel()->findChild<QLineEdit*>(u"EditBox%1"_s.arg(n))->placeholderText().isEmpty()) continue;
            choose(combo, u"Arasında"_s);
            grid->sidePanel()->findChild<QLineEdit*>(u"EditBox%1"_s.arg(n))->setFocus();
            // keyClicks goes to whichever widget holds the focus after setFocus.
            QTest::keyClicks(QApplication::focusWidget(), u"01.01.1980"_s);
            grid->sidePanel()->findChild<QLineEdit*>(u"AraEditBox%1"_s.arg(n))->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), u"31.12.1999"_s);
            break;
        }
    });
    shootTab(p, grid, name, 2, [&] {
        listview::StatsPanel* s = grid->statsPanel();
        ASSERT_GT(s->fieldList()->count(), 0);
        s->fieldList()->setFocus();
        QTest::keyClick(s->fieldList(), Qt::Key_Home);
        // Among the panel's radio buttons, only the one captioned Maksimum is clicked.
        for (QRadioButton* r : s->findChildren<QRadioButton*>())
            if (r->text() == u"Maksimum"_s) QTest::mouseClick(r, Qt::LeftButton);
        // Adding takes the current field with the chosen function, so exactly one statistic is
        // expected.
        QTest::mouseClick(grid->sidePanel()->findChild<QPushButton*>(u"EkleButton"_s), Qt::LeftButton);
        EXPECT_EQ(s->statisticsList()->count(), 1);
        // The grouping field differs per grid: DEPARTMANADI on the personnel list, DEPARTMAN on
        // the navigator.
        grid->groupBy(groupField);
        // The picture is only worth looking at if the rows really are grouped.
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_TRUE(grid->model()->isGroup(grid->model()->index(0, 0)));
    });
}

} // namespace

TEST(SidePanelScreens, EachPanelOnTheNavigatorAndThePersonnelList)
{
    app::MessageScript boxes;
    Program p(24);

    FrmPersonel* list = p.openList();
    ASSERT_NE(list, nullptr);
    shootPanels(p, list->grid(), u"personel"_s, u"Adı"_s, u"DEPARTMANADI"_s);
    // The list is closed and its deletion flushed before the navigator is opened.
    list->runCommand(app::ListCommand::Close);
    app::test::flushDeletes();

    // The navigator is opened through its main-window action and then looked up in the registry,
    // the same way openList does it.
    p.main->action(u"FrmNavigator"_s)->trigger();
    auto* nav = app::WindowRegistry::instance().window<app::FrmNavigator>(u"FrmNavigator"_s);
    ASSERT_NE(nav, nullptr);
    shootPanels(p, nav->grid(), u"navigator"_s, u"Adı"_s, u"DEPARTMAN"_s);
}
