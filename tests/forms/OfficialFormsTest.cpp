/*
 * Drives the official forms' list windows and record windows through their menus, commands and
 * inputs, then checks what reached the database, what message boxes were shown and what was
 * printed. A test opens a list with openList, arranges answers with MessageScript and a callback
 * with whenRecordOpens, and only then runs a list command; the callback has run by the time
 * runCommand returns, which each test checks through the flag it got back. Printed collects the
 * reports produced while it exists, and p.scalar reads the stored values straight from the tables.
 */
#include "FormsTestSupport.h"

#include "personnel/DlgPerBul.h"

#include "app/FieldForm.h"
#include "db/Dataset.h"
#include "db/JetDate.h"
#include "listview/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

// Window class names of the Ek4 list and record windows, passed to openList and whenRecordOpens.
const QString kEk4List = u"FrmVizitePer"_s;
const QString kEk4Record = u"FrmVizitePerKayit"_s;

// Largest ID in the given table, which the tests take as the row inserted last.
qint64 maxId(const Program& p, const char* table) { return p.scalar(u"Select Max(ID) From %1"_s.arg(QLatin1String(table))).toLongLong(); }

TEST(OfficialForms, MenuEntriesOpenTheirListWindows)
{
    Program p(3);
    for (const OfficialForm& f : officialForms()) {
        // Every official form must have an enabled main-window action named after its list window
        // class.
        ASSERT_TRUE(p.main->action(f.list.windowClass)) << f.key.toStdString();
        EXPECT_TRUE(p.main->action(f.list.windowClass)->isEnabled()) << f.key.toStdString();
        FrmOfficialList* w = p.openList(f.list.windowClass);
        ASSERT_TRUE(w) << f.key.toStdString();
        EXPECT_EQ(w->windowTitle(), f.list.caption);
        EXPECT_TRUE(w->shared().isOpen());
        // The list must show every row of the form's table, so it is compared with a plain count.
        const int rows = int(p.scalar(u"Select Count(*) From %1"_s.arg(f.sharedDataset)).toLongLong());
        EXPECT_EQ(w->listQuery().recordCount(), rows) << f.key.toStdString();
        // The shared dataset follows the list's row, and the side panel shows it.
        w->grid()->setCurrentPos(rows > 1 ? 1 : 0); // the demo has few leavers
        EXPECT_EQ(w->shared().asInt(u"ID"_s), w->listQuery().asInt(u"ID"_s));
        // The petition shows one value; the demo may have no leavers at all.
        if (rows > 0) EXPECT_FALSE(w->sideText(f.side.size() > 1 ? 1 : 0).isEmpty()) << f.key.toStdString();
        EXPECT_TRUE(w->summaryAction()->isEnabled()); // "Genel Rapor" opens the summary dialog of its kind
    }
}

// Ek4 opens on its newest row, largest ID first, while Ek6 lists the smallest ID at position 0.
TEST(OfficialForms, Ek6ListsOldestFirstTheOthersNewestFirst)
{
    Program p(4);
    FrmOfficialList* ek4 = p.openList(kEk4List);
    EXPECT_EQ(ek4->listQuery().asInt(u"ID"_s), maxId(p, "VizitePer"));
    FrmOfficialList* ek6 = p.openList(u"FrmYakinSaglik"_s);
    ek6->grid()->setCurrentPos(0);
    EXPECT_EQ(ek6->listQuery().asInt(u"ID"_s), p.scalar(u"Select Min(ID) From YakinSaglik"_s).toLongLong());
}

TEST(OfficialForms, Ek4NewFormPickedPersonSavedAndPrintedIsTheRowJustSaved)
{
    Program p(6);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    ASSERT_TRUE(w);
    // The person with the highest id among those with premium-day lines; their line count is
    // checked in the record window and in the printout.
    const qint64 person = p.scalar(u"Select Max(PersonelID) From VizitePuantaj"_s).toLongLong();
    const QString name = p.scalar(u"Select AdSoyad From Personel Where ID=:P"_s, {{u"P"_s, person}}).toString();
    const int lines = int(p.scalar(u"Select Count(*) From VizitePuantaj Where PersonelID=:P"_s, {{u"P"_s, person}}).toLongLong());
    ASSERT_GT(lines, 0);

    int listReads = 0;
    // Counts every reopening of the list's query; the end of the test expects none, so saving must
    // not reread the whole list.
    auto reads = w->listQuery().subscribe(db::Dataset::Event::AfterOpen, [&](db::Dataset&) { ++listReads; });
    app::MessageScript script;
    // Answers yes to the question shown after saving, which leads to the printout checked below.
    script.answerYes();
    // These start at values the assertions reject, so the checks can only pass if the callback
    // really set them.
    bool viewEnabledAtFirst = true;
    int premiumRows = -1;
    QString shownPerson;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        viewEnabledAtFirst = r->viewButton()->isEnabled();
        EXPECT_EQ(r->windowTitle(), u"Personel İçin Vizite Kağıdı Bilgileri"_s);
        EXPECT_EQ(r->tabs()->currentIndex(), 0);
        // The finder button opens "Personel Bul" with this form's target; typing picks.
        QTimer::singleShot(0, [&] {
            auto* f = app::WindowRegistry::instance().window<personnel::DlgPerBul>(u"DlgPerBul"_s);
            if (!f) return;
            EXPECT_EQ(f->target(), 0);
            f->searchBox()->setText(name);
            f->accept();
        });
        r->findPerson();
        // -1 stands for a premium-day dataset that is not open; otherwise it must hold as many
        // rows as the person has lines.
        premiumRows = r->premiumDays()->isOpen() ? r->premiumDays()->recordCount() : -1;
        shownPerson = r->fields().shownText(u"PersonelID"_s);
        EXPECT_TRUE(r->fields().enter(u"BelgeDuzenTarih"_s, u"02.03.2026"_s));
        EXPECT_TRUE(r->fields().enter(u"Kaza_Yer"_s, u"Yeni Atölye"_s));
        QLineEdit* t = r->timeInput(u"ViziteCikisSaat"_s);
        // Four digits with no separator, committed by Return; the time is stored as a fraction of
        // a day, 9:45 being 585 / 1440 = 0.40625.
        QTest::keyClicks(t, u"0945"_s);
        QTest::keyClick(t, Qt::Key_Return);
        r->save();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    // A new, unsaved form cannot be viewed yet.
    EXPECT_FALSE(viewEnabledAtFirst);
    EXPECT_EQ(premiumRows, lines);
    EXPECT_EQ(shownPerson, name);

    const qint64 id = maxId(p, "VizitePer");
    EXPECT_EQ(p.scalar(u"Select PersonelID From VizitePer Where ID=:I"_s, {{u"I"_s, id}}).toLongLong(), person);
    EXPECT_NEAR(p.scalar(u"Select ViziteCikisSaat From VizitePer Where ID=:I"_s, {{u"I"_s, id}}).toDouble(), (9 * 60 + 45) / 1440.0, 1e-6);
    // Saving showed no message but the view question.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"Vizite kağıdını görüntülemek istermisiniz ?"_s);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(u"Kaza_Yer"_s).toString(), u"Yeni Atölye"_s);
    EXPECT_EQ(printed.lastRowCount(), lines); // one row per premium-day line
    // The list shows the new form as its first row, and the side panel follows.
    EXPECT_EQ(w->listQuery().asInt(u"ID"_s), id);
    EXPECT_EQ(w->sideText(0), name);
    EXPECT_EQ(listReads, 0) << "the new form's row alone is read, not the list";
}

TEST(OfficialForms, Ek4EditingAnOlderFormPrintsThatForm)
{
    Program p(5);
    // Three more forms for the person with the smallest id make sure the oldest form is not also
    // the newest.
    for (int i = 0; i < 3; ++i) p.db().exec(u"Insert Into VizitePer (PersonelID, Kaza_Yer) Select Min(ID), 'Ek' From Personel"_s);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    const qint64 oldest = p.scalar(u"Select Min(ID) From VizitePer"_s).toLongLong();
    ASSERT_LT(oldest, maxId(p, "VizitePer"));
    // The list runs newest first, so its last position holds the oldest form.
    w->grid()->setCurrentPos(w->listQuery().recordCount() - 1);
    ASSERT_EQ(w->shared().asInt(u"ID"_s), oldest);

    app::MessageScript script;
    script.answerYes();
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        EXPECT_TRUE(r->viewButton()->isEnabled());
        r->fields().enter(u"Kaza_Yer"_s, u"Eski Depo"_s);
        r->save();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(u"Kaza_Yer"_s).toString(), u"Eski Depo"_s);
    // The printout is of the edited form, not of the newest one.
    EXPECT_EQ(printed.last(u"VizitePer.ID"_s).toLongLong(), oldest);
    EXPECT_EQ(w->listQuery().asInt(u"ID"_s), oldest); // the list stays on the form worked on
}

// Typed key by key, as a clerk fills the first two tabs: every date and time reaches the database.
TEST(OfficialForms, Ek4TypedDatesAndTimesAreSaved)
{
    Program p(3);
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    // Declining the view question leaves the test with no printout to wait for.
    script.answerNo();
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        r->activateWindow();
        // Focus checks and key clicks need the record window to be the active one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        app::FieldForm& f = r->fields();
        auto typeAndTab = [&](const char* field, const char* typed) {
            QWidget* in = f.input(QString::fromLatin1(field));
            // Focus must already be on the field, so the Tab after the previous field has to have
            // led here; this checks the tab order as well as the value.
            ASSERT_TRUE(in->hasFocus()) << field;
            // Ctrl+A selects whatever the field shows, so the typed text replaces it.
            QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(in, QString::fromUtf8(typed));
            QTest::keyClick(in, Qt::Key_Tab);
        };
        f.input(u"BelgeDuzenTarih"_s)->setFocus();
        typeAndTab("BelgeDuzenTarih", "15.06.2025");
        typeAndTab("ViziteCikisTarih", "14.06.2025");
        typeAndTab("ViziteCikisSaat", "0930");
        typeAndTab("SonIzinGunSayi", "12");
        // The second tab's first field does not follow by Tab from the first tab, so focus is set
        // on it by hand.
        r->tabs()->setCurrentIndex(1);
        f.input(u"Kaza_Tarih"_s)->setFocus();
        // Shorter forms are accepted too: "1.6.25" is 1 June 2025, "8.15" is 8:15 and "08:00" is
        // 8:00.
        typeAndTab("Kaza_Tarih", "1.6.25");
        typeAndTab("Kaza_Saat", "8.15");
        typeAndTab("Kaza_IsbasiSaat", "08:00");
        // Clicking the button checks the same path a clerk takes, unlike calling save().
        r->saveButton()->click();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    // The only box is the question after saving, so none of the typed values was refused.
    ASSERT_TRUE(script.shown().size() == 1) << "only the question after saving";
    const qint64 id = maxId(p, "VizitePer");
    auto stored = [&](const char* column) {
        return p.scalar(u"Select %1 From VizitePer Where ID=:I"_s.arg(QLatin1String(column)), {{u"I"_s, id}});
    };
    struct Case {
        const char* column;
        double value;
    };
    // Dates are compared as the stored day serials JetDate makes, times as fractions of a day:
    // 9:30 is 570 / 1440, about 0.3958.
    const Case cases[] = {
        {"BelgeDuzenTarih", db::JetDate::fromDate(QDate(2025, 6, 15))},
        {"ViziteCikisTarih", db::JetDate::fromDate(QDate(2025, 6, 14))},
        {"ViziteCikisSaat", (9 * 60 + 30) / 1440.0},
        {"SonIzinGunSayi", 12},
        {"Kaza_Tarih", db::JetDate::fromDate(QDate(2025, 6, 1))},
        {"Kaza_Saat", (8 * 60 + 15) / 1440.0},
        {"Kaza_IsbasiSaat", 8 * 60 / 1440.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(stored(c.column).toDouble(), c.value, 1e-9) << c.column;
}

TEST(OfficialForms, Ek4TimeThatTheDayDoesNotHaveIsRefused)
{
    Program p(3);
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    // Starts non-null so that a null afterwards shows the refused time cleared the field.
    QVariant stored = 1.0;
    QString shown;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        QLineEdit* t = r->timeInput(u"Kaza_Saat"_s);
        ASSERT_TRUE(t);
        t->setFocus();
        // 2599 would be hour 25, minute 99, which no day has.
        QTest::keyClicks(t, u"2599"_s);
        // All four digits are taken into the input before Return checks them.
        EXPECT_EQ(t->text(), u"2599"_s);
        QTest::keyClick(t, Qt::Key_Return);
        stored = r->shared().value(u"Kaza_Saat"_s);
        shown = t->selectedText();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(stored.isNull());
    EXPECT_EQ(shown, u"2599"_s) << "the refused time stays selected to be typed over";
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
    // The record window closes after the callback, and that cancels the new row instead of saving
    // it.
    EXPECT_EQ(p.dm1->VizitePer.state(), db::Dataset::State::Browse); // closing cancelled the new row
}

TEST(OfficialForms, Ek4NotEndedClearsAndDisablesTheEndDate)
{
    Program p(3);
    const qint64 id = maxId(p, "VizitePer");
    // The newest form is set to ended with a date so that the end date input starts enabled and
    // filled.
    p.db().exec(u"Update VizitePer Set Kaza_PrimDurum='Sona Erdi', Kaza_PrimTarih=46000 Where ID=:I"_s, {{u"I"_s, id}});
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    script.answerNo();
    // Each flag starts at the value its assertion rejects.
    bool enabledAtShow = false, enabledAfter = true, enabledAgain = false;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        enabledAtShow = f.isInputEnabled(u"Kaza_PrimTarih"_s);
        // Not ended disables the end date and clears it both in the dataset and on screen; ended
        // enables it again, and saving while not ended stores a null date.
        f.enter(u"Kaza_PrimDurum"_s, u"Sona Ermedi"_s);
        enabledAfter = f.isInputEnabled(u"Kaza_PrimTarih"_s);
        EXPECT_TRUE(r->shared().isNull(u"Kaza_PrimTarih"_s));
        EXPECT_TRUE(f.shownText(u"Kaza_PrimTarih"_s).isEmpty());
        f.enter(u"Kaza_PrimDurum"_s, u"Sona Erdi"_s);
        enabledAgain = f.isInputEnabled(u"Kaza_PrimTarih"_s);
        f.enter(u"Kaza_PrimDurum"_s, u"Sona Ermedi"_s);
        r->save();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(enabledAtShow);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(enabledAgain);
    EXPECT_TRUE(p.scalar(u"Select Kaza_PrimTarih From VizitePer Where ID=:I"_s, {{u"I"_s, id}}).isNull());
    EXPECT_EQ(p.scalar(u"Select Kaza_PrimDurum From VizitePer Where ID=:I"_s, {{u"I"_s, id}}).toString(), u"Sona Ermedi"_s);
}

TEST(OfficialForms, EmptyListEditsAndDeletesNothingAndPrintsOnlyTheFixedTexts)
{
    Program p(2);
    p.db().exec(u"Delete From VizitePer"_s);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    auto seen = whenRecordOpens(kEk4Record, [](FrmOfficialRecord*) {});
    // Edit on an empty list opens no record window; flushDeletes handles pending window deletions
    // before the flag is read.
    w->runCommand(app::ListCommand::Edit);
    app::test::flushDeletes();
    EXPECT_FALSE(*seen);
    // Delete on an empty list asks nothing.
    w->runCommand(app::ListCommand::Delete);
    EXPECT_TRUE(script.shown().isEmpty());
    w->printAction()->trigger();
    ASSERT_EQ(printed.reports.size(), 1u);
    // Printing an empty list still gives a report, one with no rows.
    EXPECT_EQ(printed.lastRowCount(), 0);
    // The drop-down lets the report module go; the context menu keeps it.
    EXPECT_FALSE(report::ReportModules::instance().exists(u"Report1"_s));
    w->contextPrintAction()->trigger();
    EXPECT_TRUE(report::ReportModules::instance().exists(u"Report1"_s));
    // Released so the module does not stay registered after this test.
    report::ReportModules::instance().release(u"Report1"_s);
}

TEST(OfficialForms, FormWhosePersonIsGonePrintsNoRows)
{
    Program p(2);
    // A form whose PersonelID matches no person in the demo.
    p.db().exec(u"Insert Into VizitePer (PersonelID, Kaza_Yer) Values (987654, 'Sahipsiz')"_s);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    ASSERT_EQ(w->shared().text(u"Kaza_Yer"_s), u"Sahipsiz"_s);
    EXPECT_TRUE(w->listQuery().text(u"AdSoyad"_s).isEmpty()); // listed with an empty name
    w->printCurrent(true);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.lastRowCount(), 0);
}

TEST(OfficialForms, DeleteGoesThroughTheDeleteRoutineAndRefreshesTheList)
{
    Program p(3);
    FrmOfficialList* w = p.openList(kEk4List);
    const int before = w->listQuery().recordCount();
    const qint64 id = w->shared().asInt(u"ID"_s);
    app::MessageScript script;
    script.answerYes();
    // One confirmation is shown; the yes answer deletes the row, and the list is read again one
    // row shorter.
    w->runCommand(app::ListCommand::Delete);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(w->listQuery().recordCount(), before - 1);
    EXPECT_EQ(p.scalar(u"Select Count(*) From VizitePer Where ID=:I"_s, {{u"I"_s, id}}).toLongLong(), 0);
}

TEST(OfficialForms, Ek5NationalityRuleAndPremiumStatusAndPrintOfTheSavedRow)
{
    Program p(4);
    Printed printed;
    FrmOfficialList* w = p.openList(u"FrmViziteYakin"_s);
    app::MessageScript script;
    script.answerYes();
    // Flags start at the values their assertions reject.
    bool countryAtFirst = true, countryForeign = false, countryTc = true;
    QVariant countryAfterTc = 1;
    auto seen = whenRecordOpens(u"FrmViziteYakinKayit"_s, [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        countryAtFirst = f.isInputEnabled(u"Yakin_UyrukUlke"_s);
        // The person is picked by the name of Personel's current row, and the country below by
        // Vizite_Ulke's current row.
        f.enter(u"PersonelID"_s, p.dm2->Personel.text(u"AdSoyad"_s));
        // Foreign nationality enables the country field; TC disables it again and clears the
        // country already chosen.
        f.enter(u"Yakin_Uyruk"_s, u"Yabancı"_s);
        countryForeign = f.isInputEnabled(u"Yakin_UyrukUlke"_s);
        EXPECT_TRUE(f.enter(u"Yakin_UyrukUlke"_s, p.dm2->Vizite_Ulke.text(u"Ulke"_s)));
        EXPECT_FALSE(r->shared().isNull(u"Yakin_UyrukUlke"_s));
        f.enter(u"Yakin_Uyruk"_s, u"TC"_s);
        countryTc = f.isInputEnabled(u"Yakin_UyrukUlke"_s);
        countryAfterTc = r->shared().value(u"Yakin_UyrukUlke"_s);
        f.enter(u"Yakin_AdSoyad"_s, u"Ayşe Yakın"_s);
        f.enter(u"Yakin_PrimTarih"_s, u"05.01.2026"_s);
        // Not ended disables the premium date, and the date entered just before is stored as null.
        f.enter(u"Yakin_PrimDurum"_s, u"Sona Ermedi"_s);
        EXPECT_FALSE(f.isInputEnabled(u"Yakin_PrimTarih"_s));
        r->save();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_FALSE(countryAtFirst);
    EXPECT_TRUE(countryForeign);
    EXPECT_FALSE(countryTc);
    EXPECT_TRUE(countryAfterTc.isNull());
    const qint64 id = maxId(p, "ViziteYakin");
    EXPECT_TRUE(p.scalar(u"Select Yakin_PrimTarih From ViziteYakin Where ID=:I"_s, {{u"I"_s, id}}).isNull());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"Vizite kağıdını görüntülemek istermisiniz ?"_s);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(u"Yakin_AdSoyad"_s).toString(), u"Ayşe Yakın"_s);
}

TEST(OfficialForms, Ek5EditOnAnEmptyListStartsANewRowEk6DoesNothing)
{
    Program p(2);
    p.db().exec(u"Delete From ViziteYakin"_s);
    p.db().exec(u"Delete From YakinSaglik"_s);
    FrmOfficialList* ek5 = p.openList(u"FrmViziteYakin"_s);
    db::Dataset::State state = db::Dataset::State::Browse;
    auto seen = whenRecordOpens(u"FrmViziteYakinKayit"_s, [&](FrmOfficialRecord* r) { state = r->shared().state(); });
    // On Ek5, Edit with no rows opens the record window with a new row being inserted.
    ek5->runCommand(app::ListCommand::Edit);
    EXPECT_TRUE(*seen);
    EXPECT_EQ(state, db::Dataset::State::Insert);

    FrmOfficialList* ek6 = p.openList(u"FrmYakinSaglik"_s);
    auto seen6 = whenRecordOpens(u"FrmYakinSaglikKayit"_s, [](FrmOfficialRecord*) {});
    // On Ek6 the same command opens no window.
    ek6->runCommand(app::ListCommand::Edit);
    app::test::flushDeletes();
    EXPECT_FALSE(*seen6);
}

TEST(OfficialForms, Ek6SavedCertificateIsPrintedAlthoughItIsTheLastRow)
{
    Program p(4);
    Printed printed;
    FrmOfficialList* w = p.openList(u"FrmYakinSaglik"_s);
    app::MessageScript script;
    script.answerYes();
    auto seen = whenRecordOpens(u"FrmYakinSaglikKayit"_s, [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        f.enter(u"PersonelID"_s, p.dm2->Personel.text(u"AdSoyad"_s));
        f.enter(u"Yakin_Derece"_s, u"Baba"_s);
        f.enter(u"Yakin_AdSoyad"_s, u"Hüseyin Baba"_s);
        f.enter(u"BelgeSonTarih"_s, u"31.12.2026"_s);
        r->save();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"Sağlık belgesini görüntülemek istermisiniz ?"_s);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(u"Yakin_AdSoyad"_s).toString(), u"Hüseyin Baba"_s);
    // The relation is stored as a number, 4 for the chosen "Baba", not as its text.
    EXPECT_EQ(p.scalar(u"Select Yakin_Derece From YakinSaglik Where ID=:I"_s, {{u"I"_s, maxId(p, "YakinSaglik")}}).toLongLong(), 4);
    // The list (oldest first) stays on the certificate just saved, its last row.
    EXPECT_EQ(w->listQuery().asInt(u"ID"_s), maxId(p, "YakinSaglik"));
}

} // namespace

namespace {

TEST(OfficialForms, ViewButtonPostsThePendingChangeAndPrintsKeepingTheModule)
{
    Program p(4);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    const qint64 id = w->shared().asInt(u"ID"_s);
    // Released first, so the module existing at the end shows that the view button loaded it and
    // kept it.
    report::ReportModules::instance().release(u"Report1"_s);
    bool stillOpen = false;
    db::Dataset::State state = db::Dataset::State::Browse;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        r->fields().enter(u"Kaza_Yer"_s, u"Görüntülenen Yer"_s);
        r->viewButton()->click();
        // After viewing, the window stays open and the row stays in Edit, while the change is
        // already in the table.
        stillOpen = r->isVisible();
        state = r->shared().state();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(state, db::Dataset::State::Edit);
    EXPECT_EQ(p.scalar(u"Select Kaza_Yer From VizitePer Where ID=:I"_s, {{u"I"_s, id}}).toString(), u"Görüntülenen Yer"_s);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(u"Kaza_Yer"_s).toString(), u"Görüntülenen Yer"_s);
    EXPECT_TRUE(report::ReportModules::instance().exists(u"Report1"_s));
    report::ReportModules::instance().release(u"Report1"_s);
}

} // namespace

// Each record window gets the room its contents need on every tab, fits a 1366×768 screen, and
// keeps its header off the window's edge.
TEST(OfficialForms, RecordWindowsLayOutFromTheirContents)
{
    Program p(4);
    app::MessageScript script;
    // Each form's record window opens through New on its own list, is checked, and is closed
    // again.
    for (const OfficialForm& f : officialForms()) {
        FrmOfficialList* w = p.openList(f.list.windowClass);
        ASSERT_TRUE(w);
        auto seen = whenRecordOpens(f.recordClass, [&](FrmOfficialRecord* r) {
            EXPECT_TRUE(app::test::fitsSmallScreen(r)) << f.key.toStdString();
            for (int i = 0; i < r->tabs()->count(); ++i) {
                r->tabs()->setCurrentIndex(i);
                // Lets the newly shown tab lay out before its widgets are measured.
                QCoreApplication::processEvents();
                // The names of any widgets given less room than they need are joined; an empty
                // string means every widget fits.
                EXPECT_EQ(app::test::squeezedWidgets(r).join(u"; "_s).toStdString(), "") << f.key.toStdString() << " tab " << i;
            }
            auto* header = r->findChild<QLabel*>(u"Header"_s);
            ASSERT_TRUE(header);
            EXPECT_GE(header->contentsRect().left(), 8) << f.key.toStdString();
        });
        w->runCommand(app::ListCommand::New);
        EXPECT_TRUE(*seen);
        // Closing the list and handling pending deletions leaves no windows behind for the next
        // form.
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}
