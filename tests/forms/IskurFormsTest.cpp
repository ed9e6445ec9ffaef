// The İŞKUR leaving declaration, the unemployment-benefit petition and the service contract: their
// list windows and the rules of their record windows.

#include "FormsTestSupport.h"

#include "app/FieldForm.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

// Tests for three official-form windows, each driven through a Program fixture: a test opens a
// list window, registers a whenRecordOpens callback for the record window, then runs a list
// command. The callback runs while that command is running. It drives the record window with
// simulated clicks, keystrokes and focus events and copies what the fields show into locals, which
// are asserted after the command returns. A MessageScript answers the message boxes in the order
// they appear and records their texts. Saved values are read back from the newest row of a table
// through column.
QVariant column(const Program& p, const QString& table, const QString& name)
{
    return p.scalar(u"Select %1 From %2 Where ID=(Select Max(ID) From %2)"_s.arg(name, table));
}

void click(FrmOfficialRecord* r, const QString& field)
{
    // The cast fails if the field's input is not a check box, and the assertion then ends this
    // helper only.
    auto* box = qobject_cast<QCheckBox*>(r->fields().input(field));
    ASSERT_TRUE(box) << field.toStdString();
    // The click lands six pixels in from the left edge at half height, on the start of the box
    // rather than its centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void choose(FrmOfficialRecord* r, const QString& field, const QString& caption)
{
    // Radio buttons are matched by caption and the first match is clicked. If none matches, the
    // failure is recorded and the test carries on.
    for (QRadioButton* b : r->fields().input(field)->findChildren<QRadioButton*>())
        if (b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            return;
        }
    ADD_FAILURE() << "no choice " << caption.toStdString();
}

// Focus leaves the box, as when the user tabs on.
void leave(FrmOfficialRecord* r, const QString& field)
{
    // The event is sent straight to the box, so real keyboard focus does not move.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(r->fields().input(field), &out);
}

// Types a date into an empty date box and tabs on, which is when the box takes it.
void typeDate(FrmOfficialRecord* r, const QString& field, const QString& digits)
{
    QWidget* box = r->fields().input(field);
    // A focus-in comes first so the box takes the keys as an edit. Digits are typed without
    // separators, so "01022021" is shown as "01.02.2021".
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    QTest::keyClicks(box, digits);
    leave(r, field);
}

qint64 personWithDisability(Program& p, const QString& name, qint64 firm)
{
    // Entry date 15 April 2019, degree 40 and bracket 2 are the values the declaration test
    // expects to appear once the person is chosen and the tick is set.
    p.db().exec(
        u"Insert Into Personel (PersonelKod, AdSoyad, GirisTarih, FirmaID, Sak_Derece, Sak_Dilim) Values ('Z9', :N, :G, :F, 40, 2)"_s,
        {{u"N"_s, name}, {u"G"_s, QDate(2019, 4, 15)}, {u"F"_s, firm}});
    return p.db().lastInsertId();
}

TEST(IskurForms, DeclarationPersonFillsEntryAndCompanyAndTheTickDrivesDisability)
{
    Program p(3);
    const qint64 firm = p.scalar(u"Select Max(ID) From Firma"_s).toLongLong();
    const QString firmName = p.scalar(u"Select Firma From Firma Where ID=:I"_s, {{u"I"_s, firm}}).toString();
    const qint64 person = personWithDisability(p, u"Ümit Şahin"_s, firm);
    // No is the answer to the single question asked after saving, and the test checks that exactly
    // one message was shown.
    app::MessageScript script;
    script.answerNo();
    FrmOfficialList* w = p.openList(u"FrmIAB"_s);
    ASSERT_TRUE(w);
    struct Seen {
        bool degreeEnabled, fundEnabled;
        QString entry, company, degree, bracket;
    };
    // Snapshots of the form before choosing the person, after choosing, after ticking and after
    // clearing the tick.
    Seen fresh{}, chosen{}, ticked{}, cleared{};
    const auto look = [](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        return Seen{f.isInputEnabled(u"Sak_Derece"_s), f.isInputEnabled(u"San_Adi"_s), f.shownText(u"Is_Giris"_s),
                    f.shownText(u"FirmaID"_s),         f.shownText(u"Sak_Derece"_s),   f.shownText(u"Sak_Dilim"_s)};
    };
    // Runs inside runCommand below, so the snapshots are only filled in once that call returns.
    auto seen = whenRecordOpens(u"FrmIABKayit"_s, [&](FrmOfficialRecord* r) {
        EXPECT_EQ(r->windowTitle(), u"İŞKUR İşten Ayrılma Bildirgesi Bilgileri"_s);
        fresh = look(r);
        // The switched-off brackets still show their numbers: dark text on the silver ground.
        const auto brackets = r->fields().input(u"Sak_Dilim"_s)->findChildren<QRadioButton*>();
        EXPECT_EQ(brackets.size(), 3);
        for (QRadioButton* b : brackets) {
            EXPECT_FALSE(b->isEnabled());
            QStyleOptionButton opt;
            opt.initFrom(b);
            // Grabs only the caption area and finds its darkest grey value. Below 110 means the
            // text of the disabled button is still drawn dark.
            const QImage caption = b->grab(b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b)).toImage();
            int darkest = 255;
            for (int y = 0; y < caption.height(); ++y)
                for (int x = 0; x < caption.width(); ++x) darkest = std::min(darkest, qGray(caption.pixel(x, y)));
            EXPECT_LT(darkest, 110) << b->text().toStdString();
        }
        // Choosing the person fills the entry date and company. The degree still shows 0 because
        // the tick is not set.
        EXPECT_TRUE(r->fields().enter(u"PersonelID"_s, u"Ümit Şahin"_s));
        chosen = look(r);
        // Ticking copies the person's 40 and 2 into degree and bracket. Clearing the tick sets the
        // degree back to 0 and empties the bracket.
        click(r, u"Madde193"_s);
        ticked = look(r);
        EXPECT_FALSE(r->fields().background(u"Sak_Derece"_s) == app::FieldForm::disabledColour());
        click(r, u"Madde193"_s);
        cleared = look(r);
        EXPECT_EQ(r->fields().background(u"Sak_Derece"_s), app::FieldForm::disabledColour());
        click(r, u"Madde506"_s);
        EXPECT_TRUE(r->fields().isInputEnabled(u"San_Adi"_s));
        EXPECT_TRUE(r->fields().isInputEnabled(u"San_SicilNo"_s));
        typeInto(r->fields().input(u"San_Adi"_s), u"Banka Sandığı"_s);
        click(r, u"Madde506"_s); // the fund's values stay when the tick is cleared
        r->save();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_FALSE(fresh.degreeEnabled);
    EXPECT_FALSE(fresh.fundEnabled);
    EXPECT_EQ(chosen.entry, u"15.04.2019"_s);
    EXPECT_EQ(chosen.company, firmName);
    EXPECT_EQ(chosen.degree, u"0"_s);
    EXPECT_TRUE(ticked.degreeEnabled);
    EXPECT_EQ(ticked.degree, u"40"_s);
    EXPECT_EQ(ticked.bracket, u"2"_s);
    EXPECT_FALSE(cleared.degreeEnabled);
    EXPECT_EQ(cleared.degree, u"0"_s);
    EXPECT_EQ(cleared.bracket, QString());

    EXPECT_EQ(column(p, u"IAB"_s, u"PersonelID"_s).toLongLong(), person);
    EXPECT_EQ(column(p, u"IAB"_s, u"FirmaID"_s).toLongLong(), firm);
    // Madde193 was clicked twice and Madde506 twice, and both are saved as 1. In the petition,
    // Belge_IAB is clicked once and saved as 2, while the untouched Belge_Nufus is saved as 1.
    EXPECT_EQ(column(p, u"IAB"_s, u"Madde193"_s).toInt(), 1);
    EXPECT_EQ(column(p, u"IAB"_s, u"Madde506"_s).toInt(), 1);
    EXPECT_EQ(column(p, u"IAB"_s, u"Sak_Derece"_s).toInt(), 0);
    EXPECT_EQ(column(p, u"IAB"_s, u"San_Adi"_s).toString(), u"Banka Sandığı"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"İşten ayrılma bildirgesini görüntülemek istermisiniz ?"_s);
    EXPECT_EQ(w->sideText(0), u"Ümit Şahin"_s);
    EXPECT_EQ(w->sideText(1), u"15.04.2019"_s);
    // The third side text is the company name, not its ID.
    EXPECT_EQ(w->sideText(2), firmName); // as the list's own row names the company
}

TEST(IskurForms, EditOnAnEmptyDeclarationListStartsANewRowThePetitionListDoesNothing)
{
    // With this fixture the declaration list holds no rows, as the next assertion confirms.
    Program p(0);
    FrmOfficialList* w = p.openList(u"FrmIAB"_s);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->shared().isEmpty());
    bool inserting = false;
    QString tick;
    auto seen = whenRecordOpens(u"FrmIABKayit"_s, [&](FrmOfficialRecord* r) {
        // Checked inside the callback, while the record window is open on the list's shared IAB
        // dataset.
        inserting = r->form().sharedDataset == u"IAB"_s && w->shared().state() == db::Dataset::State::Insert;
        tick = r->fields().shownText(u"Madde193"_s);
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(inserting);
    EXPECT_EQ(tick, u"0"_s);

    FrmOfficialList* petitions = p.openList(u"FrmIABDil"_s);
    // The callback does nothing; only the flag telling whether the window opened matters.
    auto none = whenRecordOpens(u"FrmIABDilKayit"_s, [](FrmOfficialRecord*) {});
    petitions->runCommand(app::ListCommand::Edit);
    EXPECT_FALSE(*none);
}

TEST(IskurForms, PetitionStartsWithAlmadimAndShowsThePersonsPreviousJobs)
{
    Program p(3);
    const qint64 person = p.addPerson(u"Gül Aydın"_s);
    // A previous job for the person, which the record window's grid should list once the person is
    // chosen.
    p.db().exec(u"Insert Into OncekiIS (PersonelID, FirmaAd, Gorev, Is_Giris, Is_Cikis) Values (:P, 'Eski Yapı', 'Usta', :G, :C)"_s,
                {{u"P"_s, person}, {u"G"_s, QDate(2018, 1, 2)}, {u"C"_s, QDate(2020, 6, 30)}});
    app::MessageScript script;
    script.answerNo();
    FrmOfficialList* w = p.openList(u"FrmIABDil"_s);
    ASSERT_TRUE(w);
    QString startChoice, iabTick, idTick, jobs;
    bool datesOffAtStart = false, datesOnWithAldim = false, datesOffAgain = false;
    QString startAfterAldim, startAfterAlmadim;
    auto seen = whenRecordOpens(u"FrmIABDilKayit"_s, [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        startChoice = f.shownText(u"Odenek_Alma"_s);
        iabTick = f.shownText(u"Belge_IAB"_s);
        idTick = f.shownText(u"Belge_Nufus"_s);
        datesOffAtStart = !f.isInputEnabled(u"Odenek_Bas"_s) && !f.isInputEnabled(u"Odenek_Kurum"_s);
        EXPECT_TRUE(f.enter(u"PersonelID"_s, u"Gül Aydın"_s));
        // If the grid's dataset is not open, the empty string makes the later comparison fail.
        jobs = r->premiumGrid()->dataset()->isOpen() ? r->premiumGrid()->dataset()->text(u"FirmaAd"_s) : QString();
        choose(r, u"Odenek_Alma"_s, u"Aldım"_s);
        datesOnWithAldim = f.isInputEnabled(u"Odenek_Bas"_s) && f.isInputEnabled(u"Odenek_Bit"_s) && f.isInputEnabled(u"Odenek_Kurum"_s);
        typeDate(r, u"Odenek_Bas"_s, u"01022021"_s);
        typeInto(f.input(u"Odenek_Kurum"_s), u"Kadıköy"_s);
        startAfterAldim = f.shownText(u"Odenek_Bas"_s);
        // Switching back to Almadım empties the start date and disables it. The saved row also has
        // a null institution, although one was typed.
        choose(r, u"Odenek_Alma"_s, u"Almadım"_s);
        startAfterAlmadim = f.shownText(u"Odenek_Bas"_s);
        datesOffAgain = !f.isInputEnabled(u"Odenek_Bas"_s);
        click(r, u"Belge_IAB"_s);
        r->save();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(startChoice, u"Almadım"_s);
    EXPECT_EQ(iabTick, u"0"_s);
    EXPECT_EQ(idTick, u"0"_s);
    EXPECT_TRUE(datesOffAtStart);
    EXPECT_EQ(jobs, u"Eski Yapı"_s);
    EXPECT_TRUE(datesOnWithAldim);
    EXPECT_EQ(startAfterAldim, u"01.02.2021"_s);
    EXPECT_TRUE(startAfterAlmadim.isEmpty());
    EXPECT_TRUE(datesOffAgain);
    EXPECT_TRUE(column(p, u"IABDil"_s, u"Odenek_Bas"_s).isNull());
    EXPECT_TRUE(column(p, u"IABDil"_s, u"Odenek_Kurum"_s).isNull());
    // Almadım is saved as 2.
    EXPECT_EQ(column(p, u"IABDil"_s, u"Odenek_Alma"_s).toInt(), 2);
    EXPECT_EQ(column(p, u"IABDil"_s, u"Belge_IAB"_s).toInt(), 2);
    EXPECT_EQ(column(p, u"IABDil"_s, u"Belge_Nufus"_s).toInt(), 1);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"Dilekçeyi görüntülemek istermisiniz ?"_s);
}

TEST(IskurForms, ContractEndDateIsAYearOnLessADayWhenTheStartBoxIsLeft)
{
    Program p(3);
    const struct {
        QString start, end;
    } cases[] = {
        {u"01032023"_s, u"29.02.2024"_s}, // over 29 February: a day earlier than the date a year on
        {u"01032022"_s, u"01.03.2023"_s},
        {u"15012024"_s, u"14.01.2025"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        app::MessageScript script;
        script.answerNo();
        FrmOfficialList* w = p.openList(u"FrmHizmetAkdi"_s);
        QString emptyLeft, afterLeave, handTyped, afterLeaveAgain;
        auto seen = whenRecordOpens(u"FrmHizmetAkdiKayit"_s, [&](FrmOfficialRecord* r) {
            EXPECT_EQ(r->windowTitle(), u"Hizmet Akdi Bilgileri"_s);
            // A new contract record starts with its view button disabled.
            EXPECT_FALSE(r->viewButton()->isEnabled());
            leave(r, u"Akit_Bas"_s); // an empty start date changes nothing
            emptyLeft = r->fields().shownText(u"Akit_Bit"_s);
            typeDate(r, u"Akit_Bas"_s, c.start);
            // A second focus-out after the one typeDate already sent; the end date is read after
            // it.
            leave(r, u"Akit_Bas"_s);
            afterLeave = r->fields().shownText(u"Akit_Bit"_s);
            // The user selects the whole end date, deletes it and types another.
            auto* end = qobject_cast<QLineEdit*>(r->fields().input(u"Akit_Bit"_s));
            ASSERT_TRUE(end);
            end->selectAll();
            QTest::keyClick(end, Qt::Key_Delete);
            typeDate(r, u"Akit_Bit"_s, u"31122030"_s);
            leave(r, u"Akit_Bit"_s);
            handTyped = r->fields().shownText(u"Akit_Bit"_s);
            // Leaving the start box again overwrites the hand-typed 31.12.2030 with the computed
            // date, which the last assertion checks.
            leave(r, u"Akit_Bas"_s);
            afterLeaveAgain = r->fields().shownText(u"Akit_Bit"_s);
            // The record is closed without saving, so each case adds no contract row.
            r->close();
        });
        w->runCommand(app::ListCommand::New);
        ASSERT_TRUE(*seen);
        EXPECT_TRUE(emptyLeft.isEmpty());
        EXPECT_EQ(afterLeave, c.end);
        EXPECT_EQ(handTyped, u"31.12.2030"_s);
        EXPECT_EQ(afterLeaveAgain, c.end);
    }
}

TEST(IskurForms, ContractPersonFillsCompanyLettersInTheWageAreRefusedListShowsThePeriod)
{
    Program p(3);
    const qint64 firm = p.scalar(u"Select Max(ID) From Firma"_s).toLongLong();
    const QString firmName = p.scalar(u"Select Firma From Firma Where ID=:I"_s, {{u"I"_s, firm}}).toString();
    personWithDisability(p, u"Ümit Şahin"_s, firm);
    p.addPerson(u"Firmasız Kişi"_s);
    // Emptying the contract table leaves the list with only the rows this test adds.
    p.db().exec(u"Delete From IsAkit"_s);
    app::MessageScript script;
    // Ok dismisses the message about the refused wage; No answers the question asked after saving.
    script.answer(QMessageBox::Ok).answerNo(); // the refused wage, then the question after saving
    FrmOfficialList* w = p.openList(u"FrmHizmetAkdi"_s);
    QString company, noCompany, wageAfterLetters;
    auto seen = whenRecordOpens(u"FrmHizmetAkdiKayit"_s, [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        EXPECT_TRUE(f.enter(u"PersonelID"_s, u"Firmasız Kişi"_s));
        noCompany = f.shownText(u"FirmaID"_s);
        EXPECT_TRUE(f.enter(u"PersonelID"_s, u"Ümit Şahin"_s));
        company = f.shownText(u"FirmaID"_s);
        auto* wage = qobject_cast<QLineEdit*>(f.input(u"BrutUcret"_s));
        QTest::keyClicks(wage, u"12a"_s);
        // Committing "12a" refuses the value and empties the box, which is also what produces the
        // first recorded message.
        f.commit();
        wageAfterLetters = f.shownText(u"BrutUcret"_s);
        wage->clear();
        QTest::keyClicks(wage, u"15000"_s);
        // Haftalık is saved alongside the wage of 15000 and later appears in the list's period
        // column.
        choose(r, u"BrutTur"_s, u"Haftalık"_s);
        r->save();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(noCompany.isEmpty());
    EXPECT_EQ(company, firmName);
    EXPECT_TRUE(wageAfterLetters.isEmpty());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text, u"Hizmet akdini görüntülemek istermisiniz ?"_s);
    EXPECT_EQ(column(p, u"IsAkit"_s, u"BrutUcret"_s).toDouble(), 15000.0);
    EXPECT_EQ(column(p, u"IsAkit"_s, u"FirmaID"_s).toLongLong(), firm);

    // The period as text, empty for a row without one.
    p.db().exec(u"Insert Into IsAkit (PersonelID, FirmaID, BrutTur) Values (:P, :F, NULL)"_s,
                {{u"P"_s, column(p, u"IsAkit"_s, u"PersonelID"_s)}, {u"F"_s, firm}});
    // After the insert above, the newest row is the one with a null period, and it still carries
    // the same person. A period of 1 is listed as Günlük.
    p.db().exec(u"Insert Into IsAkit (PersonelID, FirmaID, BrutTur) Values (:P, :F, 1)"_s,
                {{u"P"_s, column(p, u"IsAkit"_s, u"PersonelID"_s)}, {u"F"_s, firm}});
    w->requeryList();
    QStringList periods;
    db::Dataset& q = w->listQuery();
    for (q.first(); !q.eof(); q.next()) periods << q.text(u"BrutTur"_s);
    // Sorting puts the empty text of the null-period row first, ahead of Günlük and Haftalık.
    periods.sort();
    EXPECT_EQ(periods, (QStringList{QString(), u"Günlük"_s, u"Haftalık"_s}));
}

} // namespace
