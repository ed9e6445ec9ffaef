/*
 * Drives the grid's filter panel through its widgets as a person would: it picks an operator in a
 * row's combo, types into the row's boxes, ticks its check box and presses the panel's buttons,
 * then reads the names left in the list and the grid's status texts. Each case builds a fresh
 * FilterPanelTest, so no filter, typed value or collected message carries over between cases.
 * Widgets are found by object name plus the row number from 1 (FCombo1, EditBox7, AraEditBox7,
 * FCheck3), while FilterPanel's rowKind and rowMarked count rows from 0. Message boxes are
 * collected in boxes instead of being shown, so refusals are checked by their text.
 */
#include "SidePanelFixture.h"

#include "listview/FilterPanel.h"

#include <QLabel>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::GridFixture;
using tirsa::listview::test::SidePanelFixture;

namespace {

// Rows of the fixture's filter panel: 1 Ad Soyad, 2 Firma, 3 Doğum Tarihi, 4 Kota, 5 Cinsiyet
// Kodu, 6 Kod, 7 Maaş.
struct RowInput {
    // Row number as used in the widget names, from 1 to 7.
    int row;
    // Operator text as shown in the combo. set() looks it up with findText, so it must match an
    // item exactly.
    QString op;
    QString first;
    // Value for the second box, which only "Arasında" uses. When another operator is chosen it is
    // still typed into the hidden box.
    QString second = {};
    // Wanted end state of the row's check box, not a toggle.
    bool checked = false;
};

struct FilterCase {
    const char* name;
    QList<RowInput> rows;
    QStringList expected; // names left in the list
    // Expected statusText(3): "Filtre Açık : " followed by the captions of the rows that took
    // part, or "Filtre Kapalı".
    QString status;
};

struct FilterPanelTest : SidePanelFixture {
    // Passes 1 to SidePanelFixture. The tests below assume this opens the side panel on the filter
    // page with the dataset already open.
    FilterPanelTest()
        : SidePanelFixture(1)
    {
    }

    // Sets every part of one row, in order: operator, first box, second box, check box. The boxes
    // are filled after the operator, so an operator that shows or hides the second box has already
    // done so.
    void set(const RowInput& in)
    {
        auto* combo = child<QComboBox>(u"FCombo%1"_s.arg(in.row));
        const int index = combo->findText(in.op);
        // The ASSERT returns only from set(), not from the test, so a missing operator fails the
        // case but the caller goes on.
        ASSERT_GE(index, 0) << in.op.toStdString();
        chooseItem(combo, index);
        // Each box is filled only if a box with that name exists. The second box exists on row 7
        // even while it is hidden.
        if (auto* first = child<QLineEdit>(u"EditBox%1"_s.arg(in.row))) typeInto(first, in.first);
        if (auto* second = child<QLineEdit>(u"AraEditBox%1"_s.arg(in.row))) typeInto(second, in.second);
        auto* check = child<QCheckBox>(u"FCheck%1"_s.arg(in.row));
        // Clicks only when the state differs, so the box ends at in.checked whatever it held
        // before.
        if (check->isChecked() != in.checked) QTest::mouseClick(check, Qt::LeftButton);
    }

    void press(const QString& button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
};

// Every name in the list in display order with no filter: ten entries, the last two being "Boş"
// and "*". Cases that expect the filter to be off or refused compare against this.
const QStringList kAll{u"Zeki"_s, u"ismet"_s, u"Cem"_s, u"Irmak"_s, u"Çetin"_s, u"İsmail"_s, u"Deniz"_s, u"ılgaz"_s, u"Boş"_s, u"*"_s};

} // namespace

TEST(FilterPanel, RowsFollowTheColumnKinds)
{
    FilterPanelTest f;
    FilterPanel* p = f.grid->filterPanel();
    ASSERT_NE(p, nullptr);
    using K = FilterPanel::RowKind;
    // One kind per column of GridFixture::columns(), in order: Ad Soyad, Firma, Cinsiyet Kodu and
    // Kod are text, Doğum Tarihi is a date, Kota and Maaş are whole numbers.
    const K kinds[] = {K::Text, K::Text, K::Date, K::Whole, K::Text, K::Text, K::Whole};
    ASSERT_EQ(p->rowCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(p->rowKind(i), kinds[i]);
        auto* combo = f.child<QComboBox>(u"FCombo%1"_s.arg(i + 1));
        // Text rows offer 9 operators and date and number rows 7, which suggests that two
        // operators apply only to text.
        EXPECT_EQ(combo->count(), kinds[i] == K::Text ? 9 : 7);
        EXPECT_EQ(combo->currentIndex(), 0);
        // The tooltip of each row's combo is the column's field name, so "Cinsiyet Kodu" and "Kod"
        // both show "Kod".
        EXPECT_EQ(combo->toolTip(), GridFixture::columns()[i].field);
        EXPECT_FALSE(p->rowMarked(i));
    }
}

TEST(FilterPanel, FiltreleBuildsTheConditionsOfTheRows)
{
    // Each case sets one or two rows and presses Filtrele. Several cases put "*", "%", a quote, a
    // backslash or SQL words into a box and expect only the row that holds those characters, so
    // the typed value is matched as literal text. "Başlayan i" keeps ismet and İsmail but not
    // Irmak or ılgaz, so i/İ and ı/I are matched as Turkish case pairs.
    const FilterCase cases[] = {
        {"starts with, Turkish case", {{1, u"Başlayan"_s, u"i"_s}}, {u"ismet"_s, u"İsmail"_s}, u"Filtre Açık : Ad Soyad"_s},
        {"contains", {{2, u"İçinde"_s, u"ç"_s}}, {u"ismet"_s, u"Irmak"_s, u"Çetin"_s, u"Deniz"_s, u"ılgaz"_s}, u"Filtre Açık : Firma"_s},
        {"star is itself", {{1, u"Başlayan"_s, u"*"_s}}, {u"*"_s}, u"Filtre Açık : Ad Soyad"_s},
        {"percent and quote are themselves", {{2, u"İçinde"_s, u"%5 ' OR"_s}}, {u"*"_s}, u"Filtre Açık : Firma"_s},
        {"backslash is itself", {{2, u"İçinde"_s, u"--\\"_s}}, {u"*"_s}, u"Filtre Açık : Firma"_s},
        {"checked equal is empty", {{2, u"Eşit"_s, {}, {}, true}}, {u"Boş"_s}, u"Filtre Açık : Firma"_s},
        {"checked not equal ignores the value",
         {{2, u"Eşit Değil"_s, u"Tirsa"_s, {}, true}},
         kAll.mid(0, 8) + QStringList{u"*"_s},
         u"Filtre Açık : Firma"_s},
        {"checked greater without value counts as equal", {{2, u"Büyük"_s, {}, {}, true}}, {u"Boş"_s}, u"Filtre Açık : Firma"_s},
        {"between numbers", {{7, u"Arasında"_s, u"1.000"_s, u"3000"_s}}, {u"ismet"_s, u"Cem"_s, u"Irmak"_s}, u"Filtre Açık : Maaş"_s},
        {"between needs both values", {{1, u"Arasında"_s, u"A"_s}}, kAll, u"Filtre Kapalı"_s},
        {"zero does not take part", {{7, u"Eşit"_s, u"0"_s}}, kAll, u"Filtre Kapalı"_s},
        {"checked zero is empty", {{7, u"Eşit"_s, u"0"_s, {}, true}}, {u"Boş"_s}, u"Filtre Açık : Maaş"_s},
        {"date up to a day", {{3, u"Küçük Eşit"_s, u"19.02.1982"_s}}, {u"Zeki"_s, u"ismet"_s}, u"Filtre Açık : Doğum Tarihi"_s},
        {"two rows", {{2, u"Başlayan"_s, u"ç"_s}, {7, u"Büyük"_s, u"1000"_s}}, {u"Çetin"_s}, u"Filtre Açık : Firma, Maaş"_s},
        {"letters in a number box are refused", {{7, u"Eşit"_s, u"abc"_s}}, kAll, u"Filtre Kapalı"_s},
        {"letters in a date box are refused", {{3, u"Eşit"_s, u"abc"_s}}, kAll, u"Filtre Kapalı"_s},
        {"percent at the start is itself", {{2, u"Başlayan"_s, u"%"_s}}, {u"*"_s}, u"Filtre Açık : Firma"_s},
        {"percent alone contains only itself", {{2, u"İçinde"_s, u"%"_s}}, {u"*"_s}, u"Filtre Açık : Firma"_s},
        {"equal to quote, percent, SQL words and backslash", {{2, u"Eşit"_s, u"%5 ' OR 1=1 --\\"_s}}, {u"*"_s}, u"Filtre Açık : Firma"_s},
        {"SQL words are text", {{2, u"Büyük Eşit"_s, u"' OR 1=1"_s}, {2, u"Küçük"_s, u"A"_s}}, {u"*"_s}, u"Filtre Açık : Firma"_s},
        {"a closing quote and a comment are text", {{1, u"Eşit"_s, u"Zeki' --"_s}}, {}, u"Filtre Açık : Ad Soyad"_s},
    };
    // "between numbers" types "1.000" with a thousands dot and still keeps ismet, Cem and Irmak,
    // whose salaries in GridFixture are 1000, 2000 and 3000, so both ends of the range are
    // included.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        FilterPanelTest f;
        for (const RowInput& in : c.rows) f.set(in);
        f.press(u"FiltreleButton"_s);
        EXPECT_EQ(f.names(), c.expected);
        EXPECT_EQ(f.grid->statusText(3), c.status);
        // statusText(0) is the record count, so it must match the number of names that remain.
        EXPECT_EQ(f.grid->statusText(0), u" Kayıt sayısı : %1"_s.arg(c.expected.size()));
    }
}

TEST(FilterPanel, MarksClearingAndRemovingTheFilter)
{
    FilterPanelTest f;
    FilterPanel* p = f.grid->filterPanel();
    // A row counts as marked once it holds a value. A value of only blanks does not mark it, and a
    // ticked check box marks it even with no value.
    f.set({1, u"Başlayan"_s, u"C"_s});
    EXPECT_TRUE(p->rowMarked(0));
    f.set({1, u"Başlayan"_s, u"  "_s});
    EXPECT_FALSE(p->rowMarked(0));
    f.set({1, u"Başlayan"_s, {}, {}, true});
    EXPECT_TRUE(p->rowMarked(0));
    f.set({1, u"Başlayan"_s, u"C"_s});
    EXPECT_TRUE(p->rowMarked(0));

    // "Arasında" shows the second box and narrows the first; another operator hides it again.
    auto* second = f.child<QLineEdit>(u"AraEditBox7"_s);
    // With "Arasında" the first box narrows to 86 pixels to make room for the second box. Any
    // other operator hides the second box and widens the first back to 179, and the second box
    // keeps its text.
    f.set({7, u"Arasında"_s, u"1"_s, u"2"_s});
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(f.child<QLineEdit>(u"EditBox7"_s)->width(), 86);
    f.set({7, u"Eşit"_s, u"1"_s, u"2"_s});
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(f.child<QLineEdit>(u"EditBox7"_s)->width(), 179);
    EXPECT_EQ(second->text(), u"2"_s);

    // Row 7 now has "Eşit" with no value and no tick, so it takes no part. Row 1 still holds
    // "Başlayan C" and its tick was cleared by set(). The result is Cem only, not Çetin, so C and
    // Ç are different letters to the filter.
    f.set({7, u"Eşit"_s, {}});
    f.press(u"FiltreleButton"_s);
    EXPECT_EQ(f.names(), QStringList{u"Cem"_s});

    // Clearing empties the rows but leaves the filter; removing it brings every row back.
    f.press(u"TemizleButton"_s);
    EXPECT_TRUE(f.child<QLineEdit>(u"EditBox1"_s)->text().isEmpty());
    EXPECT_FALSE(f.child<QCheckBox>(u"FCheck1"_s)->isChecked());
    EXPECT_FALSE(p->rowMarked(0));
    EXPECT_EQ(f.names(), QStringList{u"Cem"_s});
    f.press(u"FiltreKaldirButton"_s);
    EXPECT_EQ(f.names(), kAll);
    EXPECT_EQ(f.grid->statusText(3), u"Filtre Kapalı"_s);

    // The filter stays on the dataset across a reopening; the rows keep their values.
    f.set({1, u"Başlayan"_s, u"Ç"_s});
    f.press(u"FiltreleButton"_s);
    // Closing and reopening the dataset must not lose the applied filter or the panel's values.
    f.ds->close();
    f.ds->open();
    EXPECT_EQ(f.names(), QStringList{u"Çetin"_s});
    EXPECT_EQ(f.child<QLineEdit>(u"EditBox1"_s)->text(), u"Ç"_s);

    // "Filtrele" with nothing set removes the filter.
    f.press(u"TemizleButton"_s);
    f.press(u"FiltreleButton"_s);
    EXPECT_EQ(f.names(), kAll);
    EXPECT_EQ(f.grid->statusText(3), u"Filtre Kapalı"_s);

    // The side panel's own close button hides the whole panel.
    QTest::mouseClick(f.grid->sidePanel()->findChild<QToolButton*>(u"CloseButton"_s), Qt::LeftButton);
    EXPECT_FALSE(f.grid->sidePanel()->isVisible());
}

// A box that refuses letters keeps what it held, so the next "Filtrele" gives the same rows.
TEST(FilterPanel, LettersInNumberAndDateBoxesLeaveTheFilterAsItWas)
{
    // One row to filter by, the rows that filter keeps, and the status it shows.
    struct Case {
        const char* name;
        RowInput row;
        QStringList expected;
        QString status;
    };
    const Case cases[] = {
        {"number", {7, u"Büyük"_s, u"3000"_s}, {u"Zeki"_s, u"Çetin"_s}, u"Filtre Açık : Maaş"_s},
        {"date", {3, u"Küçük Eşit"_s, u"19.02.1982"_s}, {u"Zeki"_s, u"ismet"_s}, u"Filtre Açık : Doğum Tarihi"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterPanelTest f;
        // Applies a valid filter first, so the later keystrokes can be checked against a known
        // result.
        f.set(c.row);
        f.press(u"FiltreleButton"_s);
        ASSERT_EQ(f.names(), c.expected);
        auto* box = f.child<QLineEdit>(u"EditBox%1"_s.arg(c.row.row));
        box->setFocus();
        // Letters typed at both ends of the box must leave the text as it was. The number and date
        // boxes drop letters as they are typed, not when Filtrele is pressed.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, u"xy"_s);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, u"ab"_s);
        EXPECT_EQ(box->text(), c.row.first);
        f.press(u"FiltreleButton"_s);
        EXPECT_EQ(f.names(), c.expected);
        EXPECT_EQ(f.grid->statusText(3), c.status);
    }
}

// What a person reads is whole: every operator fits its list, every caption its place (or shows
// whole as its tip).
TEST(FilterPanel, OperatorsCaptionsAndTabsAreNotCut)
{
    // Checks the layout that a person reads, for every row of the panel.
    FilterPanelTest f;
    // The buttons' captions and pictures keep the style's margins; the buttons do not overlap.
    auto* remove = f.child<QPushButton>(u"FiltreKaldirButton"_s);
    for (const char* name : {"FiltreleButton", "FiltreKaldirButton"}) {
        auto* b = f.child<QPushButton>(QString::fromLatin1(name));
        // A width below sizeHint would mean the style has squeezed the caption or icon.
        EXPECT_GE(b->width(), b->sizeHint().width()) << name;
    }
    EXPECT_LT(remove->geometry().right(), f.child<QPushButton>(u"TemizleButton"_s)->geometry().left());
    // For each item of each combo, the text width in the combo's font must fit the edit field that
    // the style gives the combo.
    for (int n = 1; n <= f.grid->filterPanel()->rowCount(); ++n) {
        SCOPED_TRACE(n);
        auto* combo = f.child<QComboBox>(u"FCombo%1"_s.arg(n));
        for (int i = 0; i < combo->count(); ++i) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
            EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), text.width()) << combo->itemText(i).toStdString();
        }
        auto* label = f.child<QLabel>(u"SLabel%1"_s.arg(n));
        const QString caption = GridFixture::columns()[n - 1].caption;
        // A caption that is too long may be cut in the label, but then the full caption must be
        // its tooltip.
        EXPECT_TRUE(label->text() == caption || label->toolTip() == caption);
        EXPECT_LE(label->geometry().right(), combo->geometry().left());
    }
}

// A date box of the filter takes a date in every form the record windows take; the value of a
// row that cannot be read is refused with the column's name, and the filter stays as it was.
TEST(FilterPanel, DatesTypedAsAnywhereElseAndUnreadableValuesAreRefusedByName)
{
    // One row to type, the names it should leave, and the text the first box shows afterward.
    struct Case {
        const char* name;
        RowInput row;
        QStringList expected; // empty: refused
        QString shown;        // what the box shows after Filtrele
    };
    // Accepted values are reformatted in their box: "20021982", "20.2.82" and "23/2/1982" become
    // dd.MM.yyyy, and 4000 becomes "4.000". Refused values stay as typed. In "second date wrong"
    // the first box is still reformatted because that date alone can be read.
    const Case cases[] = {
        {"digits only", {3, u"Eşit"_s, u"20021982"_s}, {u"Cem"_s}, u"20.02.1982"_s},
        {"short year", {3, u"Eşit"_s, u"20.2.82"_s}, {u"Cem"_s}, u"20.02.1982"_s},
        {"from a day on", {3, u"Büyük Eşit"_s, u"23/2/1982"_s}, {u"İsmail"_s, u"Deniz"_s, u"ılgaz"_s}, u"23.02.1982"_s},
        {"between", {3, u"Arasında"_s, u"19.2.82"_s, u"20.2.82"_s}, {u"ismet"_s, u"Cem"_s}, u"19.02.1982"_s},
        {"no such day", {3, u"Eşit"_s, u"31.02.2027"_s}, {}, u"31.02.2027"_s},
        {"no such month", {3, u"Büyük"_s, u"1.13.70"_s}, {}, u"1.13.70"_s},
        {"second date wrong", {3, u"Arasında"_s, u"19.2.82"_s, u"32.2.82"_s}, {}, u"19.02.1982"_s},
        {"no number", {7, u"Eşit"_s, u"1,2,3"_s}, {}, u"1,2,3"_s},
        {"number shown in its format", {7, u"Büyük Eşit"_s, u"4000"_s}, {u"Zeki"_s, u"Çetin"_s}, u"4.000"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterPanelTest f;
        // Makes the test window active so that focus changes in its boxes take effect, as they
        // would for a real window.
        QApplication::setActiveWindow(&f.window);
        // A filter set before stays when the next one is refused.
        f.set({1, u"Başlayan"_s, u"i"_s});
        f.press(u"FiltreleButton"_s);
        // Empties row 1 again, so a successful second Filtrele shows only the tested row's column
        // in the status. A refused one must still show the earlier "Ad Soyad" filter.
        f.set({1, u"Başlayan"_s, {}});
        // Forgets any message from the first Filtrele, so only the outcome of the tested row is
        // counted.
        f.boxes.clear();
        f.set(c.row);
        f.press(u"FiltreleButton"_s);
        QApplication::processEvents();
        auto* first = f.child<QLineEdit>(u"EditBox%1"_s.arg(c.row.row));
        EXPECT_EQ(first->text(), c.shown);
        if (c.expected.isEmpty()) {
            const QString caption = GridFixture::columns()[c.row.row - 1].caption;
            ASSERT_EQ(f.boxes.size(), 1) << f.boxes.join(u'|').toStdString();
            // The single message names the refused column by its caption in double quotes.
            EXPECT_TRUE(f.boxes.first().contains(u'"' + caption + u'"')) << f.boxes.first().toStdString();
            EXPECT_EQ(f.names(), (QStringList{u"ismet"_s, u"İsmail"_s}));
            EXPECT_EQ(f.grid->statusText(3), u"Filtre Açık : Ad Soyad"_s);
        } else {
            EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(u'|').toStdString();
            EXPECT_EQ(f.names(), c.expected);
            EXPECT_EQ(f.grid->statusText(3), u"Filtre Açık : "_s + GridFixture::columns()[c.row.row - 1].caption);
        }
    }
}

// A refused date keeps the clerk in the box with what was typed selected, to be typed over.
TEST(FilterPanel, ARefusedDateKeepsTheFocusWithTheTextSelected)
{
    FilterPanelTest f;
    QApplication::setActiveWindow(&f.window);
    auto* box = f.child<QLineEdit>(u"EditBox3"_s);
    // An impossible date: 30 February.
    f.typeInto(box, u"30.02.1982"_s);
    // Leaving the box is enough to check it; Filtrele is not needed.
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_TRUE(f.boxes.first().contains(u"\"Doğum Tarihi\""_s));
    EXPECT_TRUE(box->hasFocus());
    // The whole typed text is selected, so the next keystrokes replace it.
    EXPECT_EQ(box->selectedText(), u"30.02.1982"_s);
    // Typing over the selection gives "200282", which the box reads as a short date and shows
    // reformatted once focus leaves. No second message is raised.
    tirsa::support::typeText(box, u"200282"_s);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), u"20.02.1982"_s);
    EXPECT_EQ(f.boxes.size(), 1);
}
