/*
 * Tests the search box of the list grid's side panel, which moves the grid's current row to a row
 * whose text in the chosen column begins with the typed text. SearchPanelTest fills the fixture
 * with only the given names and opens the panel on tab 0. It also offers helpers that read the
 * current row's name and its position among the shown rows. The tests check that a search starts
 * at the current row, ignores case with Turkish letters, steps forward and back without wrapping,
 * and reads the rows as the grid shows them after sorting, editing, filtering or requerying.
 */
#include "SidePanelFixture.h"

#include "db/FilterExpr.h"
#include "listview/SearchPanel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::SidePanelFixture;

namespace {

struct SearchPanelTest : SidePanelFixture {
    explicit SearchPanelTest(const QStringList& names = {u"Ayşe"_s, u"Ali"_s, u"Ahmet"_s, u"Veli"_s, u"Ali"_s})
        : SidePanelFixture(0, names)
    {
        panel = grid->searchPanel();
        box = panel->searchBox();
    }

    QString current() const { return grid->model()->cellText(grid->currentPos(), 0); }
    // Maps the current position to its model index and then to its ordinal among the leaf rows,
    // the row number the tests count in.
    int currentRow() const { return grid->model()->leafOrdinal(grid->model()->indexOfPos(grid->currentPos())); }
    void type(const QString& text)
    {
        box->setFocus();
        tirsa::support::typeText(box, text);
    }
    void press(const QString& button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    SearchPanel* panel = nullptr;
    QLineEdit* box = nullptr;
};

} // namespace

TEST(SearchPanel, TypingMovesToTheFirstMatchFromTheCurrentRow)
{
    SearchPanelTest f;
    ASSERT_NE(f.panel, nullptr);
    EXPECT_EQ(f.panel->columnList()->currentIndex(), -1);
    // No column chosen: typing does nothing.
    f.type(u"V"_s);
    EXPECT_EQ(f.currentRow(), 0);
    EXPECT_FALSE(f.panel->showsNoMatch());
    f.box->clear();

    SidePanelFixture::chooseItem(f.panel->columnList(), 0);
    f.type(u"A"_s);
    // A search includes the current row: Ayşe is row 0 and already matches A.
    EXPECT_EQ(f.current(), u"Ayşe"_s);
    f.type(u"l"_s);
    EXPECT_EQ(f.current(), u"Ali"_s);
    // Alx matches nothing, so the current row stays and the panel shows its no-match state until
    // Backspace makes the text match again.
    f.type(u"x"_s);
    EXPECT_EQ(f.current(), u"Ali"_s);
    EXPECT_TRUE(f.panel->showsNoMatch());
    QTest::keyClick(f.box, Qt::Key_Backspace);
    EXPECT_FALSE(f.panel->showsNoMatch());

    // Emptying the box restores the colour and leaves the current row.
    f.box->selectAll();
    QTest::keyClick(f.box, Qt::Key_Backspace);
    EXPECT_FALSE(f.panel->showsNoMatch());
    EXPECT_EQ(f.current(), u"Ali"_s);

    // Lower case finds upper case, Turkish letters included.
    f.type(u"ahm"_s);
    EXPECT_EQ(f.current(), u"Ahmet"_s);
    f.box->clear();
    f.type(u"AYŞ"_s);
    EXPECT_EQ(f.current(), u"Ayşe"_s);
}

TEST(SearchPanel, NextAndPreviousDoNotWrapAround)
{
    SearchPanelTest f;
    SidePanelFixture::chooseItem(f.panel->columnList(), 0);
    // The names are Ayşe, Ali, Ahmet, Veli and Ali, so al matches rows 1 and 4 only.
    f.type(u"al"_s);
    EXPECT_EQ(f.currentRow(), 1);
    f.press(u"TekAra"_s);
    EXPECT_EQ(f.currentRow(), 4);
    EXPECT_FALSE(f.panel->showsNoMatch());
    f.press(u"TekAra"_s);
    EXPECT_EQ(f.currentRow(), 4);
    EXPECT_TRUE(f.panel->showsNoMatch());
    f.press(u"OncAra"_s);
    EXPECT_EQ(f.currentRow(), 1);
    EXPECT_FALSE(f.panel->showsNoMatch());
    f.press(u"OncAra"_s);
    EXPECT_EQ(f.currentRow(), 1);
    EXPECT_TRUE(f.panel->showsNoMatch());

    // After a text that matched nothing there is no search to step on.
    f.type(u"z"_s);
    f.press(u"OncAra"_s);
    EXPECT_TRUE(f.panel->showsNoMatch());
    EXPECT_EQ(f.currentRow(), 1);
}

TEST(SearchPanel, ColumnListFollowsTheHeaderClickWithoutSearching)
{
    SearchPanelTest f;
    // The side panel is closed first, to show that the column list still follows header clicks
    // while hidden.
    QTest::mouseClick(f.grid->sidePanel()->findChild<QToolButton*>(u"CloseButton"_s), Qt::LeftButton);
    ASSERT_FALSE(f.grid->sidePanel()->isVisible());
    f.grid->clickHeader(1);
    EXPECT_EQ(f.panel->columnList()->currentText(), u"Firma"_s);
    f.grid->clickHeader(0);
    EXPECT_EQ(f.panel->columnList()->currentText(), u"Ad Soyad"_s);
    // Sorted by name: the search runs over the rows as shown.
    EXPECT_EQ(f.names(), (QStringList{u"Ahmet"_s, u"Ali"_s, u"Ali"_s, u"Ayşe"_s, u"Veli"_s}));
    // Starts on the first shown row, which already matches, so typing stays put and TekAra then
    // steps through the two Ali rows.
    f.grid->setCurrentPos(f.grid->model()->posAtOrdinal(0));
    f.type(u"a"_s);
    EXPECT_EQ(f.currentRow(), 0);
    f.press(u"TekAra"_s);
    EXPECT_EQ(f.currentRow(), 1);
    f.press(u"TekAra"_s);
    EXPECT_EQ(f.currentRow(), 2);
}

// The search reads the rows as they are now: after a save, a filter or a reading again.
TEST(SearchPanel, SearchesTheRowsAsTheyAreAfterAChange)
{
    SearchPanelTest f;
    SidePanelFixture::chooseItem(f.panel->columnList(), 0);
    f.type(u"v"_s);
    ASSERT_EQ(f.current(), u"Veli"_s);
    using F = db::FilterExpr;
    struct Step {
        const char* name;
        std::function<void()> change;
        QString text;
        QString found; // empty: nothing matches
    };
    const Step steps[] = {
        {"a saved row",
         [&] {
             ASSERT_TRUE(f.ds->locate(u"AdSoyad"_s, u"Veli"_s));
             f.ds->edit();
             f.ds->setValue(u"AdSoyad"_s, u"Zehra"_s);
             f.ds->post();
         },
         u"z"_s, u"Zehra"_s},
        {"the old text", [] {}, u"v"_s, {}},
        {"a filter", [&] { f.ds->setFilter(F::leaf(F::Op::NotEqual, u"AdSoyad"_s, u"Ahmet"_s)); }, u"ah"_s, {}},
        {"the filter removed", [&] { f.ds->setFilter(nullptr); }, u"ah"_s, u"Ahmet"_s},
        {"read again",
         [&] {
             // Changes the table behind the dataset; requery makes the new name visible, and the
             // lower-case şu then matches Şule.
             f.db->exec(u"UPDATE Kisi SET AdSoyad = 'Şule' WHERE AdSoyad = 'Ahmet'"_s);
             f.ds->requery();
         },
         u"şu"_s, u"Şule"_s},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        f.box->clear();
        // Each step starts from an empty box and row 0, so its result depends only on the rows
        // after the change.
        f.grid->setCurrentPos(0);
        f.type(s.text);
        EXPECT_EQ(f.panel->showsNoMatch(), s.found.isEmpty());
        if (!s.found.isEmpty()) EXPECT_EQ(f.current(), s.found);
    }
}
