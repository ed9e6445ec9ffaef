/*
 * Drives ColumnSettingsDialog with real mouse clicks and key presses, then checks what it wrote
 * back into the ColumnSetting it was given. The helpers build sample text, date and number
 * columns, find buttons by caption, retype line edits and pick a condition operator from the
 * keyboard. ServiceScript replaces the grid and input service hooks, so error messages are
 * recorded and the font picker returns a scripted answer instead of opening a window. Most tests
 * then read the setting's fields, or call conditionHolds to see which sample values the built
 * condition matches.
 */
#include "GridFixture.h"

#include "db/JetDate.h"
#include "listview/ColumnSettingsDialog.h"
#include "listview/GridServices.h"
#include "listview/ListPrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::GridFixture;

namespace {

ColumnSetting textColumn() { return initialColumnSetting(u"ADSOYAD"_s, u"Ad Soyad"_s, 150, db::FieldKind::Text); }

ColumnSetting dateColumn() { return initialColumnSetting(u"DogumTarih"_s, u"Doğum Tarihi"_s, 100, db::FieldKind::Date); }

ColumnSetting numberColumn() { return initialColumnSetting(u"Kota"_s, u"Kota"_s, 100, db::FieldKind::Long); }

// Clicks 5 pixels in from the left edge at half the widget's height, which is a point inside any
// widget at least that wide.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2)); }

// Searches every descendant, not only direct children, and returns the first push button whose
// text matches exactly, or nullptr.
QPushButton* button(QWidget* d, const QString& text)
{
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Clears the edit through key events rather than setText, so any validator on the edit sees the
// same input a user would give; the typed text can therefore end up different from the argument.
void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Picks an operator of "Şart" with the arrow keys, as on a closed list.
void chooseOperator(ColumnSettingsDialog& d, const QString& name)
{
    QComboBox* box = d.operatorBox();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    // Home goes to the first item, then Down is pressed at most count() times; if no caption
    // matches, the box stays on the last item.
    for (int i = 0; i < box->count() && box->currentText() != name; ++i) QTest::keyClick(box, Qt::Key_Down);
}

// While alive, errors from both the grid services and the input error box are appended to errors,
// and the font hook returns fontAnswer, where an empty optional acts as a cancelled picker. The
// destructor replaces the input error box with one that does nothing.
struct ServiceScript {
    QStringList errors;
    std::optional<QFont> fontAnswer;
    ServiceScript()
    {
        gridServices().error = [this](QWidget*, const QString& t) { errors << t; };
        gridServices().font = [this](QWidget*, const QFont&) { return fontAnswer; };
        input::setErrorBox([this](QWidget*, const QString& t) { errors << t; });
    }
    ~ServiceScript()
    {
        input::setErrorBox([](QWidget*, const QString&) {});
    }
};

} // namespace

TEST(ColumnSettingsDialog, ShowsTheSettingAndTamamWritesWhatWasTyped)
{
    ColumnSetting s = numberColumn();
    ColumnSettingsDialog d(s);
    d.show();
    EXPECT_EQ(d.windowTitle(), u"Kolon ayarları"_s);
    EXPECT_EQ(d.captionEdit()->text(), u"Kota"_s);
    EXPECT_EQ(d.sizeEdit()->text(), u"100"_s);
    EXPECT_EQ(d.presetBox()->currentText(), u"#,###"_s);
    EXPECT_EQ(d.alignmentBox()->currentText(), u"Sağa dayalı"_s);
    EXPECT_EQ(d.operatorBox()->count(), 7);
    EXPECT_FALSE(d.operatorBox()->isEnabled()); // until "Şartı uygula" is ticked

    retype(d.captionEdit(), u"Kota (Gun)"_s);
    retype(d.sizeEdit(), u"80"_s);
    retype(d.formatEdit(), u"###"_s);
    d.alignmentBox()->setFocus();
    QTest::keyClick(d.alignmentBox(), Qt::Key_Down); // "Sola dayalı"
    click(button(&d, u"Tamam"_s));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.vDisplaydName, u"Kota (Gun)"_s);
    EXPECT_EQ(s.vSize, 80);
    EXPECT_EQ(s.vDisplayFormat, u"###"_s);
    // Alignment 0 is what the "Sola dayalı" choice writes.
    EXPECT_EQ(s.vAlignment, 0);
    EXPECT_FALSE(s.vCondition);
}

TEST(ColumnSettingsDialog, TheWidthTakesOnlyWholeNumbersAboveZero)
{
    ServiceScript script;
    ColumnSetting s = numberColumn();
    ColumnSettingsDialog d(s);
    d.show();
    retype(d.sizeEdit(), u"0a1x2"_s);
    // The letters are refused, and so is the leading zero, so only "12" is left.
    EXPECT_EQ(d.sizeEdit()->text(), u"12"_s);
    retype(d.sizeEdit(), u"0"_s);
    EXPECT_EQ(d.sizeEdit()->text(), QString());
    // An emptied width is not taken either: the dialog says so and stays.
    click(button(&d, u"Tamam"_s));
    // Tamam with an empty width raises exactly one error, and the stored width remains 100.
    EXPECT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(s.vSize, 100);
}

TEST(ColumnSettingsDialog, ConditionsBuiltFromTheTypedValues)
{
    struct Case {
        bool text;
        const char* op;
        const char* v1;
        const char* v2;
        QList<QVariant> highlighted, plain;
    };
    // Each case gives the column kind, the operator caption, the typed values, the values the
    // condition must match and the values it must not. Başlayan ignores case; "%" in İçinde is
    // literal; Arasında excludes both 10 and 20; "1.000,5" reads as 1000.5, which Büyük does not
    // match itself.
    const Case cases[] = {
        {true, "Başlayan", "ab", "", {u"AB"_s, u"Ab"_s, u"ab"_s}, {u"xab"_s, QVariant()}},
        {true, "İçinde", "%", "", {u"%5"_s}, {u"Ali"_s}},
        {false, "Arasında", "10", "20", {11, 19.5}, {10, 20, 25}},
        {false, "Büyük", "1.000,5", "", {1000.75, 2000}, {1000.5, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.v1);
        ColumnSetting s = c.text ? textColumn() : numberColumn();
        ColumnSettingsDialog d(s);
        d.show();
        click(d.applyBox());
        chooseOperator(d, QString::fromUtf8(c.op));
        // The second value field is checked to be visible only for Arasında.
        const bool between = d.operatorBox()->currentText() == u"Arasında";
        EXPECT_EQ(d.valueField(1)->isVisible(), between);
        QTest::keyClicks(d.valueEdit(0), QString::fromUtf8(c.v1));
        if (between) QTest::keyClicks(d.valueEdit(1), QString::fromUtf8(c.v2));
        // Ticking style box 1 is what makes the stored condition font style 1.
        click(d.styleBox(1));
        click(button(&d, u"Tamam"_s));
        ASSERT_TRUE(s.vCondition);
        EXPECT_TRUE(s.vConState);
        EXPECT_EQ(s.vConFontStyle, 1);
        for (const QVariant& v : c.highlighted) EXPECT_TRUE(conditionHolds(s, v)) << v.toString().toStdString();
        for (const QVariant& v : c.plain) EXPECT_FALSE(conditionHolds(s, v)) << v.toString().toStdString();
    }
}

TEST(ColumnSettingsDialog, AValueThatIsNoNumberLeavesTheConditionAsItWas)
{
    ServiceScript script;
    ColumnSetting s = numberColumn();
    {
        ColumnSettingsDialog d(s);
        d.show();
        click(d.applyBox());
        chooseOperator(d, u"Büyük"_s);
        QTest::keyClicks(d.valueEdit(0), u"5"_s);
        click(button(&d, u"Tamam"_s));
    }
    ASSERT_TRUE(s.vCondition);
    // Kept so the test can later check that the same condition object, not merely an equal one, is
    // still in place.
    const db::FilterExpr::Ptr before = s.vCondition;

    ColumnSettingsDialog d(s);
    d.show();
    retype(d.valueEdit(0), u"bes"_s);
    retype(d.captionEdit(), u"Yeni"_s);
    // A bad value refuses the whole write, so the caption typed in the same session is not stored
    // either.
    click(button(&d, u"Tamam"_s));
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains(u"bes"_s));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(s.vCondition, before);
    EXPECT_EQ(s.vConEdit1, u"5"_s);
    EXPECT_EQ(s.vDisplaydName, u"Kota"_s);
}

TEST(ColumnSettingsDialog, UntickingTheConditionKeepsItsLastValuesForNextTime)
{
    ColumnSetting s = numberColumn();
    {
        ColumnSettingsDialog d(s);
        d.show();
        click(d.applyBox());
        chooseOperator(d, u"Arasında"_s);
        QTest::keyClicks(d.valueEdit(0), u"10"_s);
        QTest::keyClicks(d.valueEdit(1), u"20"_s);
        click(button(&d, u"Tamam"_s));
    }
    {
        ColumnSettingsDialog d(s);
        d.show();
        // The reopened dialog starts with the box ticked, so this click unticks it.
        click(d.applyBox());
        click(button(&d, u"Tamam"_s));
    }
    EXPECT_FALSE(s.vCondition);
    EXPECT_FALSE(conditionHolds(s, 15));

    ColumnSettingsDialog d(s);
    d.show();
    EXPECT_FALSE(d.applyBox()->isChecked());
    EXPECT_FALSE(d.valueEdit(0)->isEnabled());
    EXPECT_EQ(d.operatorBox()->currentText(), u"Arasında"_s);
    EXPECT_EQ(d.valueEdit(0)->text(), u"10"_s);
    EXPECT_EQ(d.valueEdit(1)->text(), u"20"_s);
    EXPECT_TRUE(d.valueField(1)->isVisible());
}

TEST(ColumnSettingsDialog, VazgecKeepsTheSettingButNotAChosenFont)
{
    ServiceScript script;
    ColumnSetting s = textColumn();
    ColumnSettingsDialog d(s);
    d.show();
    retype(d.captionEdit(), u"Adi"_s);
    QFont chosen(u"DejaVu Serif"_s, 11);
    chosen.setItalic(true);
    // Set before the button is pressed, so the font hook returns this italic font; italic is
    // stored as style 2.
    script.fontAnswer = chosen;
    click(button(&d, u"Font Ayarları"_s));
    // The font was written as soon as it was chosen, so cancelling does not undo it.
    click(button(&d, u"Vazgeç"_s));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(s.vDisplaydName, u"Ad Soyad"_s);
    EXPECT_EQ(s.vFontName, u"DejaVu Serif"_s);
    EXPECT_EQ(s.vFontSize, 11);
    EXPECT_EQ(s.vFontStyle, 2);

    // A cancelled font dialog changes nothing.
    script.fontAnswer.reset();
    ColumnSettingsDialog again(s);
    again.show();
    click(button(&again, u"Font Ayarları"_s));
    EXPECT_EQ(s.vFontName, u"DejaVu Serif"_s);
}

TEST(ColumnSettingsDialog, OpensFromTheColumnRowOfThePrintDialog)
{
    GridFixture f;
    f.ds->open();
    ListPrintDialog print(f.grid);
    print.show();
    bool seen = false;
    // A zero timer fires inside the nested modal loop that the tool-button click starts, so it can
    // drive the dialog while that loop blocks; if the active modal widget is not a
    // ColumnSettingsDialog, seen stays false.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ColumnSettingsDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        seen = true;
        retype(d->captionEdit(), u"Adi Soyadi"_s);
        click(button(d, u"Tamam"_s));
    });
    // The first tool button beside the first column's box is the one that opens the settings
    // dialog.
    QToolButton* more = print.columnBox(0)->parentWidget()->findChildren<QToolButton*>().value(0);
    ASSERT_TRUE(more);
    click(more);
    EXPECT_TRUE(seen);
    EXPECT_EQ(print.columnBox(0)->text(), u"Adi Soyadi"_s);
    EXPECT_EQ(print.settings()[0].vDisplaydName, u"Adi Soyadi"_s);
}

// The condition's dates open empty and take a date the way every date box does; an impossible
// one is refused in place, and nothing is written.
TEST(ColumnSettingsDialog, ConditionDatesOpenEmptyAndAreTypedAsEverywhere)
{
    ServiceScript script;
    ColumnSetting s = dateColumn();
    ColumnSettingsDialog d(s);
    d.show();
    // Makes the dialog the active window, so focus changes and Tab presses trigger the edits'
    // focus-out handling.
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.valueEdit(0)->text(), QString());
    EXPECT_EQ(d.valueEdit(1)->text(), QString());
    click(d.applyBox());
    chooseOperator(d, u"Arasında"_s);
    d.valueEdit(0)->setFocus();
    QTest::keyClicks(d.valueEdit(0), u"1.6.85"_s);
    QTest::keyClick(d.valueEdit(0), Qt::Key_Tab);
    // The short form "1.6.85" is expanded to a full date when focus leaves the edit.
    EXPECT_EQ(d.valueEdit(0)->text(), u"01.06.1985"_s);
    d.valueEdit(1)->setFocus();
    // There is no 31 February, so this date is refused: focus stays in the edit and the text is
    // selected for correction.
    QTest::keyClicks(d.valueEdit(1), u"31021990"_s);
    QTest::keyClick(d.valueEdit(1), Qt::Key_Tab);
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains(u"31021990"_s));
    EXPECT_TRUE(d.valueEdit(1)->hasFocus());
    EXPECT_EQ(d.valueEdit(1)->selectedText(), u"31021990"_s);
    click(button(&d, u"Tamam"_s));
    // Runs any queued events before checking that the dialog is still open.
    QApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(s.vCondition);

    d.valueEdit(1)->setFocus();
    // Selecting everything first lets the new date replace the refused one.
    d.valueEdit(1)->selectAll();
    QTest::keyClicks(d.valueEdit(1), u"15061990"_s);
    click(button(&d, u"Tamam"_s));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.vConEdit1, u"01.06.1985"_s);
    EXPECT_EQ(s.vConEdit2, u"15.06.1990"_s);
    ASSERT_TRUE(s.vCondition);
    // 1 March 1988 lies between the two typed dates; 1 January 1991 lies after the second.
    EXPECT_TRUE(conditionHolds(s, db::JetDate::fromDate(QDate(1988, 3, 1))));
    EXPECT_FALSE(conditionHolds(s, db::JetDate::fromDate(QDate(1991, 1, 1))));
}
