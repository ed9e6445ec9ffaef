/*
 * Tests for FieldForm, which builds one input per field definition over an open dataset row in
 * edit mode. The form shows the stored values, writes what is typed back into the row, and refuses
 * bad numbers, dates and times with an error box. Each test builds a FormFixture: a temporary
 * database with a city table and a one-row person table holding one column per input kind, a
 * cities dataset handed to the form for the lookup, and the form laid into a plain window. Values
 * reach the table only when a test posts the row. The typed-date and typed-time parsers of the
 * input module are also tested directly against a fixed today.
 */
#include "support/TempDir.h"
#include "support/TypeText.h"

#include "app/FieldDefs.h"
#include "app/FieldForm.h"
#include "app/Messages.h"
#include "input/DateInput.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/JetDate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;

namespace {

// One row of every kind of column, a lookup list, and a form over them.
struct FormFixture {
    // Declared first, so it is destroyed last, after the database and the datasets that use the
    // file inside it.
    TempDir dir;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Dataset> row;
    std::unique_ptr<db::Dataset> cities;
    std::unique_ptr<FieldForm> form;
    // Parent of the built section; tests show it when they need focus, key events or a screenshot.
    QWidget window;

    // One definition per column kind; the Cins list includes an empty entry, and the radio maps
    // Pozitif to 1 and Negatif to 0.
    static QList<FieldDef> defs()
    {
        using namespace defs;
        return {
            text(u"Adı"_s, u"Ad"_s).width(120),
            memo(u"Not"_s, u"Notu"_s),
            date(u"Tarih"_s, u"Tarih"_s),
            time(u"Saat"_s, u"Saat"_s),
            number(u"Sayı"_s, u"Sayi"_s),
            money(u"Tutar"_s, u"Tutar"_s),
            list(u"Gün"_s, u"Gun"_s, {u"1"_s, u"2"_s, u"3"_s}),
            list(u"Cinsiyeti"_s, u"Cins"_s, {u"Erkek"_s, u"Kadın"_s, QString()}),
            lookup(u"Şehir"_s, u"SehirID"_s, u"Sehir"_s, u"Sehir"_s),
            radio(u"Sonuç"_s, u"Sonuc"_s, {u"Pozitif"_s, u"Negatif"_s}, {1, 0}),
            check(u"Çalışıyor"_s, u"Calisiyor"_s),
        };
    }

    FormFixture()
    {
        db = std::make_unique<db::Database>(dir.file(u"form.db"_s));
        // ID is a counter, so the three cities get IDs 1, 2 and 3 in insert order; the tests rely
        // on Çorum being 2 and İzmir being 3.
        db->exec(u"Create Table Sehir (ID COUNTER CONSTRAINT PKEY Primary Key, Sehir Text(30))"_s);
        for (const char* s : {"Adana", "Çorum", "İzmir"})
            db->exec(u"INSERT INTO Sehir (Sehir) VALUES (:s)"_s, {{u"s"_s, QString::fromUtf8(s)}});
        db->exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(10), Notu Memo, Tarih Date, Saat Date, "
                 "Sayi Byte, Tutar Currency, Gun Byte, Cins Text(5), SehirID Integer, Sonuc Byte, Calisiyor Byte)"_s);
        // Saat is left out and so starts null; SehirID 2 is Çorum, Sonuc 0 is Negatif, and the
        // date is a leap day.
        db->exec(u"INSERT INTO Kisi (Ad, Notu, Tarih, Sayi, Tutar, Gun, Cins, SehirID, Sonuc, Calisiyor) "
                 "VALUES ('Ali', 'satır', :t, 2, 7500, 3, 'Kadın', 2, 0, 1)"_s,
                 {{u"t"_s, db::JetDate::fromDate(QDate(2024, 2, 29))}});
        cities = std::make_unique<db::Dataset>(*db, u"Sehir"_s, u"SELECT * FROM Sehir ORDER BY ID"_s);
        cities->open();
        row = std::make_unique<db::Dataset>(*db, u"Kisi"_s, u"SELECT * FROM Kisi"_s);
        row->open();
        // The row is put into edit mode before the form is built, so every successful enter writes
        // straight into it.
        row->edit();
        // The resolver hands out the cities dataset only for the table name Sehir; any other name
        // gets null.
        form = std::make_unique<FieldForm>(*row, [this](const QString& name) { return name == "Sehir"_L1 ? cities.get() : nullptr; });
        form->buildSection({u"  Bilgiler"_s, 2, defs()}, &window);
        // Fills every input from the row's current values.
        form->load();
    }

    // Reads a column straight from the table, bypassing the dataset, to see what was actually
    // posted.
    QVariant stored(const char* column) { return db->scalar(u"SELECT %1 FROM Kisi"_s.arg(QString::fromLatin1(column))); }
};

} // namespace

TEST(FieldForm, EveryInputShowsTheStoredValue)
{
    FormFixture f;
    // Tutar 7500 shows as 7.500,00, with a dot between thousands and a comma before decimals;
    // SehirID 2 shows the city name, and Sonuc 0 shows the radio label mapped to 0.
    const QList<QPair<QString, QString>> shown = {
        {"Ad", "Ali"}, {"Notu", "satır"}, {"Tarih", "29.02.2024"}, {"Sayi", "2"},        {"Tutar", "7.500,00"},
        {"Gun", "3"},  {"Cins", "Kadın"}, {"SehirID", "Çorum"},    {"Sonuc", "Negatif"}, {"Calisiyor", "1"},
    };
    for (const auto& [field, text] : shown) EXPECT_EQ(f.form->shownText(field), text) << field.toStdString();
    EXPECT_EQ(f.form->label(u"Ad"_s)->text(), u"Adı"_s);
    EXPECT_EQ(f.form->fields().size(), FormFixture::defs().size());
    // A text box takes no more than its column holds.
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.form->input(u"Ad"_s))->maxLength(), 10);
}

TEST(FieldForm, WhatIsEnteredGoesIntoTheRowAndIsPostedWithIt)
{
    FormFixture f;
    struct Case {
        const char* field;
        QString typed;
        QVariant inRow;
    };
    // Saat 0930 is stored as a fraction of a day: 570 minutes / 1440 = 0.3958...; an empty Tarih
    // or Cins becomes null, and a city name becomes its ID.
    const Case cases[] = {
        {"Ad", "Veli", u"Veli"_s},
        {"Notu", "iki\nsatır", u"iki\nsatır"_s},
        {"Tarih", "01.03.2025", db::JetDate::fromDate(QDate(2025, 3, 1))},
        {"Tarih", "", QVariant()},
        {"Saat", "0930", (9 * 60 + 30) / 1440.0},
        {"Sayi", "12", 12},
        {"Tutar", "1.234,56", 1234.56},
        {"Gun", "2", 2}, // a numeric column takes the number the text spells
        {"Cins", "", QVariant()},
        {"SehirID", "İzmir", 3},
        {"Sonuc", "Pozitif", 1},
        {"Calisiyor", "0", 0},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        ASSERT_TRUE(f.form->enter(field, c.typed)) << c.field;
        const QVariant v = f.row->value(field);
        // Values are compared as strings, so the numeric types of row and case need not match.
        if (c.inRow.isNull())
            EXPECT_TRUE(v.isNull()) << c.field;
        else
            EXPECT_EQ(v.toString(), c.inRow.toString()) << c.field;
    }
    // Tarih ends up null because the second Tarih case emptied it after the first set it.
    f.row->post();
    EXPECT_EQ(f.stored("Ad").toString(), u"Veli"_s);
    EXPECT_EQ(f.stored("SehirID").toInt(), 3);
    EXPECT_EQ(f.stored("Gun").toInt(), 2);
    EXPECT_DOUBLE_EQ(f.stored("Tutar").toDouble(), 1234.56);
    EXPECT_TRUE(f.stored("Tarih").isNull());
}

TEST(FieldForm, LettersInANumberAreRefusedWithAMessage)
{
    FormFixture f;
    MessageScript boxes;
    for (const char* field : {"Sayi", "Tutar"}) {
        const QString name = QString::fromLatin1(field);
        const QString before = f.form->shownText(name);
        // Each refusal leaves the shown text as it was and raises one error box naming the typed
        // text, so two boxes for the two fields.
        EXPECT_FALSE(f.form->enter(name, u"on iki"_s)) << field;
        EXPECT_EQ(f.form->shownText(name), before) << field;
    }
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const ShownBox& b : boxes.shown()) {
        EXPECT_EQ(b.kind, BoxKind::Error);
        EXPECT_TRUE(b.text.contains(u"on iki"_s)) << b.text.toStdString();
        EXPECT_TRUE(b.text.contains(u"geçerli bir sayı değil"_s)) << b.text.toStdString();
    }
    // The refused entry never reached the row, which still holds 2.
    EXPECT_EQ(f.row->asInt(u"Sayi"_s), 2);

    // Typed but not yet written: commit() checks it and says no.
    auto* box = qobject_cast<QLineEdit*>(f.form->input(u"Sayi"_s));
    box->setText(u"5x"_s);
    // setText does not emit textEdited; emitting it by hand makes the form treat the text as typed
    // by a user and pending.
    Q_EMIT box->textEdited(box->text());
    // commit refuses the pending "5x" with a third box and puts the shown 2 back; a pending valid
    // "5" then commits into the row.
    EXPECT_FALSE(f.form->commit());
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(f.form->shownText(u"Sayi"_s), u"2"_s);
    box->setText(u"5"_s);
    Q_EMIT box->textEdited(box->text());
    EXPECT_TRUE(f.form->commit());
    EXPECT_EQ(f.row->asInt(u"Sayi"_s), 5);
}

TEST(FieldForm, EnabledInputsArePaleYellowDisabledOnesSilver)
{
    FormFixture f;
    // Each input is switched off and on again; while it is off, enter is refused.
    for (const QString& field : f.form->fields()) {
        EXPECT_EQ(f.form->background(field), FieldForm::editableColour()) << field.toStdString();
        f.form->setInputEnabled(field, false);
        EXPECT_EQ(f.form->background(field), QColor(192, 192, 192)) << field.toStdString();
        EXPECT_FALSE(f.form->enter(field, u"1"_s)) << field.toStdString();
        f.form->setInputEnabled(field, true);
        EXPECT_TRUE(f.form->isInputEnabled(field));
    }
    // The editable colour is the palette's tooltip base colour.
    EXPECT_EQ(FieldForm::editableColour(), QApplication::palette().color(QPalette::ToolTipBase));
}

TEST(FieldForm, EditedIsSignalledForUserChangesOnly)
{
    FormFixture f;
    QStringList edited;
    QObject::connect(f.form.get(), &FieldForm::edited, [&](const QString& field) { edited << field; });
    // load and setValue are programmatic, so neither emits edited; only the two enter calls do, in
    // order.
    f.form->load();
    f.form->setValue(u"Cins"_s, u"Erkek"_s);
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(f.form->shownText(u"Cins"_s), u"Erkek"_s);
    f.form->enter(u"Cins"_s, u"Kadın"_s);
    f.form->enter(u"Notu"_s, u"yeni"_s);
    EXPECT_EQ(edited, (QStringList{"Cins", "Notu"}));
}

TEST(FieldForm, AnEmptyDateBoxTakesATypedDay)
{
    FormFixture f;
    // Entering empty text clears the date, so the box starts empty.
    ASSERT_TRUE(f.form->enter(u"Tarih"_s, QString()));
    EXPECT_EQ(f.form->shownText(u"Tarih"_s), QString());
    QWidget* box = f.form->input(u"Tarih"_s);
    f.window.show();
    box->setFocus();
    QTest::keyClicks(box, u"05"_s);
    QTest::keyClick(box, Qt::Key_Return);
    const QDate today = QDate::currentDate();
    // Typing only "05" yields the 5th of the current month and year.
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(today.year(), today.month(), 5));
    // Deleting the whole text empties it again.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(f.row->isNull(u"Tarih"_s));
}

TEST(FieldForm, TypedDatesAndTimesAreReadTheWayAClerkWritesThem)
{
    // A fixed today of 10 May 2026 keeps the cases independent of the clock.
    const QDate today(2026, 5, 10);
    struct DateCase {
        const char* typed;
        QDate read; // null with ok: empty
        bool ok;
    };
    // Eight digits read as ddmmyyyy, six as ddmmyy, four as ddmm, one or two as the day; by
    // default 46 maps to 2046 and 47 to 1947, as 2026 + 20 = 2046 is the last year allowed ahead.
    const DateCase dates[] = {
        {"15.06.1985", {1985, 6, 15}, true},
        {"15061985", {1985, 6, 15}, true},
        {"150685", {1985, 6, 15}, true},
        {"1.6.1985", {1985, 6, 1}, true},
        {"1.6.85", {1985, 6, 1}, true},
        {"15/6/85", {1985, 6, 15}, true},
        {"15-06-1985", {1985, 6, 15}, true},
        {" 29.02.2024 ", {2024, 2, 29}, true},
        // Two-digit years: 79 years back to 20 ahead of today's year.
        {"1.1.46", {2046, 1, 1}, true},
        {"1.1.47", {1947, 1, 1}, true},
        {"1.1.00", {2000, 1, 1}, true},
        {"1.1.30", {2030, 1, 1}, true},
        // Without the year: this year; without the month: this month.
        {"15.6", {2026, 6, 15}, true},
        {"1506", {2026, 6, 15}, true},
        {"7", {2026, 5, 7}, true},
        {"", {}, true},
        // No such day.
        {"31.02.2020", {}, false},
        {"29.02.2023", {}, false},
        {"00.00.0000", {}, false},
        {"1.13.2020", {}, false},
        {"32.01.2020", {}, false},
        {"15.06.198", {}, false},
        {"15.06.0985", {}, false},
        {"1506198", {}, false},
        {"1.2.3.4", {}, false},
        {"15.0a.1985", {}, false},
        // Separators only.
        {".", {}, false},
        {" -/ ", {}, false},
        {",", {}, false},
    };
    for (const DateCase& c : dates) {
        // ok with a null date means the input was empty; not ok means it was refused.
        const input::TypedDate d = input::parseTypedDate(QString::fromUtf8(c.typed), today);
        EXPECT_EQ(d.ok, c.ok) << c.typed;
        if (c.ok) EXPECT_EQ(d.date, c.read) << c.typed;
    }
    // A date that cannot lie ahead (a birth date): the hundred years up to today.
    const DateCase pastDates[] = {
        {"1.6.46", {1946, 6, 1}, true},   {"1.1.30", {1930, 1, 1}, true},   {"1.1.00", {2000, 1, 1}, true},
        {"10.5.26", {2026, 5, 10}, true}, {"11.5.26", {1926, 5, 11}, true}, {"1.6.26", {1926, 6, 1}, true},
        {"1.6.1985", {1985, 6, 1}, true}, {"150646", {1946, 6, 15}, true},  {"29.2.24", {2024, 2, 29}, true},
        {"31.02.46", {}, false},
    };
    for (const DateCase& c : pastDates) {
        // With Past, a two-digit year takes the latest year not after today: 10.5.26 is today and
        // stays in 2026, while 11.5.26 would be tomorrow and becomes 1926.
        const input::TypedDate d = input::parseTypedDate(QString::fromUtf8(c.typed), today, input::TwoDigitYears::Past);
        EXPECT_EQ(d.ok, c.ok) << "past " << c.typed;
        if (c.ok) EXPECT_EQ(d.date, c.read) << "past " << c.typed;
    }
    struct TimeCase {
        const char* typed;
        QTime read;
        bool ok;
    };
    const TimeCase times[] = {
        {"09:30", {9, 30}, true},  {"0930", {9, 30}, true}, {"930", {9, 30}, true}, {"9.30", {9, 30}, true}, {"9", {9, 0}, true},
        {"23:59", {23, 59}, true}, {"", {}, true},          {"24:00", {}, false},   {"25:99", {}, false},    {"12:60", {}, false},
        {"12345", {}, false},      {"1:2:3", {}, false},    {":", {}, false},       {". ,", {}, false},
    };
    for (const TimeCase& c : times) {
        // Four digits read as hhmm, three as hmm and one or two as the hour; 24:00, minute 60,
        // five digits and two colons are refused.
        const input::TypedTime t = input::parseTypedTime(QString::fromUtf8(c.typed));
        EXPECT_EQ(t.ok, c.ok) << c.typed;
        if (c.ok) EXPECT_EQ(t.time, c.read) << c.typed;
    }
}

TEST(FieldForm, WhatIsTypedIsTakenWhenTheBoxIsLeftAndTabWalksOn)
{
    FormFixture f;
    MessageScript boxes;
    f.window.show();
    f.window.activateWindow();
    // Focus and Tab need an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    QWidget* date = f.form->input(u"Tarih"_s);
    QWidget* time = f.form->input(u"Saat"_s);
    QWidget* number = f.form->input(u"Sayi"_s);

    // Over the whole stored date, as one types over a selection.
    date->setFocus();
    // Ctrl+A selects the stored text so that typing replaces it.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, u"15.06.1985"_s);
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(2024, 2, 29)) << "nothing is taken while typing";
    // Leaving with Tab commits the typed date and moves focus to the next input, Saat.
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(1985, 6, 15));
    EXPECT_EQ(f.form->shownText(u"Tarih"_s), u"15.06.1985"_s);
    ASSERT_TRUE(time->hasFocus());
    QTest::keyClicks(time, u"0930"_s);
    QTest::keyClick(time, Qt::Key_Tab);
    // 09:30 is 570/1440 of a day, compared within 1e-9.
    EXPECT_NEAR(f.row->asDouble(u"Saat"_s), (9 * 60 + 30) / 1440.0, 1e-9);
    EXPECT_EQ(f.form->shownText(u"Saat"_s), u"09:30"_s);
    ASSERT_TRUE(number->hasFocus());
    QTest::keyClicks(number, u"12"_s);
    // Shift+Tab also commits the typed 12 and walks back to Saat.
    QTest::keyClick(number, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(f.row->asInt(u"Sayi"_s), 12);
    EXPECT_TRUE(time->hasFocus());
    QTest::keyClick(time, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(date->hasFocus());

    // An empty date box lets Tab through too.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Delete);
    // An emptied date box commits null and still lets Tab move on.
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(f.row->isNull(u"Tarih"_s));
    EXPECT_TRUE(time->hasFocus());
    QTest::keyClick(time, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(date->hasFocus());
    // Tab from an empty, unchanged box moves on without a message.
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(time->hasFocus());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A day the calendar does not have is refused; the row keeps its date, and the clerk stays
    // in the box with what was typed selected, to type it again.
    date->setFocus();
    QTest::keyClicks(date, u"31.02.2020"_s);
    // The date 31.02.2020 is refused: one error box appears, the row keeps the null set above,
    // focus stays, and the typed text is selected so the next keys replace it.
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, u"\"Tarih\" için girilen \"31.02.2020\" geçerli bir tarih değil.\n"
                                     "Tarihi gün.ay.yıl olarak yazın, örneğin 15.06.1985."_s);
    EXPECT_TRUE(f.row->isNull(u"Tarih"_s));
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(qobject_cast<QLineEdit*>(date)->selectedText(), u"31.02.2020"_s);
    // 290220 reads as 29.02.2020, which is valid because 2020 is a leap year.
    QTest::keyClicks(date, u"290220"_s);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(2020, 2, 29));
    EXPECT_TRUE(time->hasFocus());
    EXPECT_EQ(boxes.shown().size(), 1);
    // So is a time the day does not have, on Enter as well; Escape brings back the time taken.
    QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(time, u"2599"_s);
    // Return runs the same check as Tab.
    QTest::keyClick(time, Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains(u"geçerli bir saat değil"_s)) << boxes.shown()[1].text.toStdString();
    EXPECT_NEAR(f.row->asDouble(u"Saat"_s), (9 * 60 + 30) / 1440.0, 1e-9);
    EXPECT_TRUE(time->hasFocus());
    EXPECT_EQ(qobject_cast<QLineEdit*>(time)->selectedText(), u"2599"_s);
    // Escape restores the shown text from the row's 09:30, not from the refused 2599.
    QTest::keyClick(time, Qt::Key_Escape);
    EXPECT_EQ(f.form->shownText(u"Saat"_s), u"09:30"_s);
    EXPECT_TRUE(time->hasFocus());
    // Letters never get into either box.
    QTest::keyClick(time, Qt::Key_End);
    // Letters are filtered out as they are typed, so the shown time stays 09:30.
    QTest::keyClicks(time, u"on"_s);
    EXPECT_EQ(f.form->shownText(u"Saat"_s), u"09:30"_s);
}

TEST(FieldForm, TheCalendarPicksADay)
{
    FormFixture f;
    f.window.show();
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    auto* date = qobject_cast<input::DateInput*>(f.form->input(u"Tarih"_s));
    ASSERT_NE(date, nullptr);
    // The button at the box's end opens it on the stored day; a day clicked there is taken.
    QToolButton* button = nullptr;
    // The last visible tool button among the box's children is taken as the calendar button.
    for (QToolButton* b : date->findChildren<QToolButton*>())
        if (b->isVisible()) button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(date->calendar(), nullptr);
    ASSERT_TRUE(date->calendar()->isVisible());
    // The calendar opens on the stored day, 29.02.2024.
    EXPECT_EQ(date->calendar()->selectedDate(), QDate(2024, 2, 29));
    QTest::keyClick(date->calendar(), Qt::Key_Escape);
    EXPECT_FALSE(date->calendar()->isVisible());
    // Escape closes the calendar without changing the row.
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(2024, 2, 29));

    // From the keyboard: F4 opens it, the arrows move, Enter takes the day.
    date->setFocus();
    QTest::keyClick(date, Qt::Key_F4);
    ASSERT_TRUE(date->calendar()->isVisible());
    // Keys go to the calendar's focus widget if it has one, otherwise to the calendar; Right moves
    // from 29 Feb 2024 to 1 Mar 2024.
    QTest::keyClick(date->calendar()->focusWidget() ? date->calendar()->focusWidget() : date->calendar(), Qt::Key_Right);
    QTest::keyClick(date->calendar()->focusWidget() ? date->calendar()->focusWidget() : date->calendar(), Qt::Key_Return);
    EXPECT_FALSE(date->calendar()->isVisible());
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(2024, 3, 1));
    EXPECT_EQ(f.form->shownText(u"Tarih"_s), u"01.03.2024"_s);
}

// What a person sees: a drop-down's field is as pale yellow as a text box, and silver when off.
TEST(FieldForm, DropDownsLookLikeTheOtherInputs)
{
    FormFixture f;
    f.window.show();
    // Colours within 6 per channel count as the same.
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
    };
    for (const char* field : {"Gun", "SehirID"}) {
        QWidget* box = f.form->input(QString::fromLatin1(field));
        for (bool enabled : {true, false}) {
            f.form->setInputEnabled(QString::fromLatin1(field), enabled);
            const QImage shot = box->grab().toImage();
            // Right of the text, left of the arrow.
            const QColor seen = shot.pixelColor(box->width() - 30, box->height() / 2);
            const QColor wanted = enabled ? FieldForm::editableColour() : FieldForm::disabledColour();
            EXPECT_TRUE(near(seen, wanted)) << field << (enabled ? " enabled " : " disabled ") << seen.name().toStdString()
                                            << " instead of " << wanted.name().toStdString();
        }
    }
}

// Typing into a drop-down finds its entry the way the lists search: the Turkish way without
// regard to case, and the whole prefix typed, blanks included; in the open list as well.
TEST(FieldForm, TypingIntoADropDownFindsTheEntryTheTurkishWay)
{
    struct Case {
        const char* typed;
        const char* found;
        bool open; // typed into the open list, then Enter
    };
    // Each case gets a fresh fixture with five more cities. "iz" and "İZ" both find İzmir; "ıs"
    // finds Isparta and "is" finds İstanbul; the blank in "kıbrıs g" counts, so Kıbrıs Girne is
    // chosen; in "izx" the x matches nothing and İzmir stays selected.
    const Case cases[] = {
        {"iz", "İzmir", false},   {"İZ", "İzmir", false},    {"ist", "İstanbul", false},          {"is", "İstanbul", false},
        {"ıs", "Isparta", false}, {"IĞ", "Iğdır", false},    {"kıbrıs g", "Kıbrıs Girne", false}, {"KIBRIS L", "Kıbrıs Lefkoşa", false},
        {"izx", "İzmir", false},  {"ist", "İstanbul", true}, {"kıbrıs g", "Kıbrıs Girne", true},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(std::string(c.typed) + (c.open ? " open" : ""));
        FormFixture f;
        for (const char* s : {"Iğdır", "Isparta", "İstanbul", "Kıbrıs Lefkoşa", "Kıbrıs Girne"})
            f.db->exec(u"INSERT INTO Sehir (Sehir) VALUES (:s)"_s, {{u"s"_s, QString::fromUtf8(s)}});
        // Reopening the cities dataset makes it see the new rows, and load then refills the
        // drop-down.
        f.cities->close();
        f.cities->open();
        f.form->load();
        f.window.show();
        // Key events reach the box only in an active window.
        QApplication::setActiveWindow(&f.window);
        QWidget* box = f.form->input(u"SehirID"_s);
        box->setFocus();
        if (c.open) {
            // F4 opens the list; the text is then typed into the list view, and Return chooses the
            // entry.
            QTest::keyClick(box, Qt::Key_F4);
            auto* combo = qobject_cast<QComboBox*>(box);
            ASSERT_TRUE(combo->view()->isVisible());
            support::typeText(combo->view(), typed);
            QTest::keyClick(combo->view(), Qt::Key_Return);
        } else {
            support::typeText(box, typed);
        }
        EXPECT_EQ(f.form->shownText(u"SehirID"_s), QString::fromUtf8(c.found));
        // The row must hold the ID that the table has for the name that was found.
        EXPECT_EQ(f.row->asInt(u"SehirID"_s),
                  f.db->scalar(u"SELECT ID FROM Sehir WHERE Sehir=:s"_s, {{u"s"_s, QString::fromUtf8(c.found)}}).toInt());
    }
}
