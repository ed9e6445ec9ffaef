/*
 * Tests the person record window's list tabs: premium, previous jobs, visa, leave quota, leave,
 * earnings, deductions, travel advances and travel expenses. Each test builds a Program, then
 * opens a TabRecord, which empties every line table and seeds its own rows before the window loads
 * them. Sections are driven through newLine, the editor's form().enter and save, or the instalment
 * dialog. Results are read back through SQL counts, dataset and grid row counts, and the lists()
 * text getters. MessageScript records each message box and answers queued questions, and
 * app::test::flushDeletes runs after saves and closes, before totals are read.
 */
#include "PersonnelTestSupport.h"

#include "app/ListTab.h"
#include "personnel/DlgHarcirahRP.h"
#include "personnel/DlgKesTaksit.h"
#include "personnel/PerListTabs.h"

#include "app/FieldForm.h"
#include "app/Messages.h"
#include "db/Dataset.h"
#include "db/JetDate.h"
#include "input/DateInput.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;
using app::ListEditor;
using app::ListSection;
using app::MessageScript;

namespace {

// These are table names for the DELETE statements; sections are looked up by dataset name instead,
// which differs for some, such as "VizitePuan" and "PerHarcirah" below.
const QStringList kLineTables{"VizitePuantaj", "OncekiIS",       "Vize",        "PerIzin",   "PerIzinKota",
                              "PerMaas",       "PerMaasKesinti", "PERHARCIRAH", "PERHARCAMA"};

// The record window on person `id` (0: a new person), the person's lines removed first so each
// test starts from its own.
struct TabRecord : test::Record {
    // The lambda captures `program` and `lines` by reference and is handed to test::Record, so
    // both must outlive the base constructor's call of it. The deletes come before `lines` so
    // seeded rows survive to be loaded.
    TabRecord(Program& program, qint64 id, const std::function<void()>& lines = {})
        : test::Record(program, id, [&] {
            // A DELETE without a WHERE clause, so every person's rows go, not only those of `id`.
            for (const QString& t : kLineTables) program.db().exec(u"DELETE FROM %1"_s.arg(t));
            // Optional: with no seeding the tabs open on empty tables.
            if (lines) lines();
        })
    {
    }
    // Dereferences the section unchecked, so only dataset names the lists know may be passed.
    ListSection& section(const char* ds) const { return *lists().section(QString::fromLatin1(ds)); }
};

// Date columns hold JetDate doubles; tests compare stored values to this with exact equality, so
// the same conversion must be used on both sides.
double day(int y, int m, int d) { return db::JetDate::fromDate(QDate(y, m, d)); }

void exec(Program& p, const QString& sql, const db::Params& params = {}) { p.db().exec(sql, params); }

} // namespace

// Person 0 is unsaved, so every section must refuse a new line with one Information box carrying
// its own text, and must open no editor.
TEST(PerListTabs, NewLineForAPersonNotYetSavedIsRefusedWithItsMessage)
{
    // The window for person 0 is built on a program created with 1.
    Program p(1);
    MessageScript boxes;
    TabRecord r(p, 0);
    struct Case {
        const char* dataset;
        QString message;
    };
    // Three expected texts end in a space; EXPECT_EQ compares exactly, so that trailing space is
    // part of what is checked.
    const Case cases[] = {
        {"VizitePuan", "Personelin ilk kayıt işlemini tamamlamadan prim kaydı yapamazsınız."},
        {"OncekiIS", "Personelin ilk kayıt işlemini tamamlamadan, daha önceki işyeri kaydı yapamazsınız."},
        {"Vize", "Personelin ilk kayıt işlemini tamamlamadan vize kaydı yapamazsınız."},
        {"PerIzinKota", "Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız."},
        {"PerIzin", "Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız."},
        {"PerMaas", "Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız. "},
        {"PerMaasKesinti", "Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız."},
        {"PerHarcirah", "Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız. "},
        {"PerHarcama", "Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız. "},
    };
    for (const Case& c : cases) {
        // Cleared per case so that the single-box assertion counts only this section's message.
        boxes.clear();
        ListSection& s = r.section(c.dataset);
        s.button(u"Yeni Kayıt"_s)->click();
        EXPECT_EQ(s.editor(), nullptr) << c.dataset;
        // Only rules out Insert; any other dataset state passes.
        EXPECT_NE(s.dataset().state(), db::Dataset::State::Insert) << c.dataset;
        ASSERT_EQ(boxes.shown().size(), 1) << c.dataset;
        EXPECT_EQ(boxes.shown()[0].text, c.message) << c.dataset;
        EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Information) << c.dataset;
    }
    boxes.clear();
    // The instalment button of the deduction section is refused the same way and with the same
    // text.
    r.section("PerMaasKesinti").button(u"Taksit. Kesinti"_s)->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız."_s);
}

// The three leave texts are quota sum, leave sum, and remaining days. For example, quotas 14+14=28
// and leaves 5+3=8 give "28","8","20"; one quota of 14 against a leave of 30 gives "-16".
TEST(PerListTabs, LeaveTotalsRunOverAllYears)
{
    const int year = QDate::currentDate().year();
    struct Case {
        QList<int> quotas, leaves;
        QStringList shown;
    };
    const Case cases[] = {
        {{}, {}, {"0", "0", "0"}},
        {{14, 14}, {5, 3}, {"28", "8", "20"}},
        {{14}, {30}, {"14", "30", "-16"}},
    };
    Program p(1);
    // Each case opens a new TabRecord, whose deletes drop the previous case's rows before this
    // case seeds.
    for (const Case& c : cases) {
        TabRecord r(p, 1, [&] {
            // Quota i is given year - i, so two quotas span two HakYil years and both must be
            // counted.
            for (int i = 0; i < c.quotas.size(); ++i)
                exec(p, "INSERT INTO PerIzinKota (PersonelID, HakYil, IzinTur, GunSayi) VALUES (1, :y, 'Senelik', :g)",
                     {{"y", year - i}, {"g", c.quotas[i]}});
            for (int g : c.leaves)
                exec(p, "INSERT INTO PerIzin (PersonelID, BasTarih, BitTarih, GunSayi) VALUES (1, :b, :e, :g)",
                     {{"b", day(year, 1, 1)}, {"e", day(year, 1, 10)}, {"g", g}});
        });
        // The case with no rows must show zeros, not empty texts.
        EXPECT_EQ(r.lists().leaveTotalsText(), c.shown);
    }
}

TEST(PerListTabs, LeaveEditorsSaveAndTheTotalsFollow)
{
    Program p(1);
    MessageScript boxes;
    TabRecord r(p, 1);
    ListEditor* quota = r.section("PerIzinKota").newLine();
    ASSERT_NE(quota, nullptr);
    EXPECT_EQ(quota->windowTitle(), u"İzin Kota"_s);
    // A new quota defaults to the current year.
    EXPECT_EQ(quota->form().shownText("HakYil"), QString::number(QDate::currentDate().year()));
    ASSERT_TRUE(quota->form().enter("GunSayi", "14"));
    ASSERT_TRUE(quota->form().enter("IzinTur", "Senelik İzin"));
    ASSERT_TRUE(quota->save());

    ListEditor* leave = r.section("PerIzin").newLine();
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->form().shownText("GunSayi"), QString());
    ASSERT_TRUE(leave->form().enter("BasTarih", "01.07.2024"));
    ASSERT_TRUE(leave->form().enter("BitTarih", "10.07.2024"));
    // A day count that does not convert is refused by its input and nothing is posted.
    EXPECT_FALSE(leave->form().enter("GunSayi", "yedi"));
    // This passes if save refuses or if nothing reaches the table, so the refusal of the bad day
    // count may happen in either place.
    EXPECT_FALSE(leave->save() && r.count("SELECT COUNT(*) FROM PerIzin") > 0);
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM PerIzin"), 0);
    ASSERT_TRUE(leave->form().enter("GunSayi", "7"));
    ASSERT_TRUE(leave->save());
    // Lets deferred cleanup run before the totals are read back.
    app::test::flushDeletes();

    // 14 quota days, 7 taken, 14-7=7 remaining.
    EXPECT_EQ(r.lists().leaveTotalsText(), (QStringList{"14", "7", "7"}));
    EXPECT_EQ(r.section("PerIzin").dataset().recordCount(), 1);
    EXPECT_EQ(r.section("PerIzin").grid()->model()->rowCount(), 1);

    // Queues the answer for the delete confirmation that deleteLine asks.
    boxes.answerYes();
    ASSERT_TRUE(r.section("PerIzin").deleteLine());
    // The quota stays while the deleted leave drops out: 14-0=14.
    EXPECT_EQ(r.lists().leaveTotalsText(), (QStringList{"14", "0", "14"}));
}

// The four period texts are carried balance, period earnings, period deductions, and new balance.
TEST(PerListTabs, PeriodTotalsOfTheWorkedExample)
{
    Program p(1);
    MessageScript boxes;
    // Earlier periods: earnings of 10.000, deductions of 2.500.
    TabRecord r(p, 1, [&] {
        // Seeds periods 1 and 2 of 2024: 6000+4000-2500=7500, carried into period 3.
        exec(p,
             "INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, MaasTur, Maas, AUTOTarih) VALUES (1, 1, 2024, 'Maaş', 6000, :a)",
             {{"a", day(2024, 1, 1)}});
        exec(p,
             "INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, MaasTur, Maas, AUTOTarih) VALUES (1, 2, 2024, 'Maaş', 4000, :a)",
             {{"a", day(2024, 2, 1)}});
        exec(p,
             "INSERT INTO PerMaasKesinti (PersonelID, KesDonemAy, KesDonemYil, KesTur, Kesinti, AUTOTarih) VALUES (1, 2, 2024, 'Avans', "
             "2500, :a)",
             {{"a", day(2024, 2, 1)}});
    });
    // Arguments are month then year.
    r.lists().setPeriod(3, 2024);
    EXPECT_EQ(r.lists().periodTotalsText(), (QStringList{"7.500,00", "0,00", "0,00", "7.500,00"}));

    // The period's own lines go through the editors, which set the period's first day.
    ListEditor* earning = r.section("PerMaas").newLine();
    // The earning editor fills the tab's period, and its Tarih with today's date.
    ASSERT_NE(earning, nullptr);
    EXPECT_EQ(earning->form().shownText("MaasDonemAy"), u"3"_s);
    EXPECT_EQ(earning->form().shownText("MaasDonemYil"), u"2024"_s);
    EXPECT_EQ(earning->form().shownText("Tarih"), QDate::currentDate().toString("dd.MM.yyyy"));
    // An amount that does not convert is refused: nothing posted.
    EXPECT_FALSE(earning->form().enter("Maas", "beşbin"));
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM PerMaas"), 2);
    ASSERT_TRUE(earning->form().enter("MaasTur", "Maaş"));
    ASSERT_TRUE(earning->form().enter("Maas", "5000"));
    ASSERT_TRUE(earning->save());

    ListEditor* deduction = r.section("PerMaasKesinti").newLine();
    ASSERT_NE(deduction, nullptr);
    // Unlike the earning editor, the deduction editor leaves Tarih empty.
    EXPECT_EQ(deduction->form().shownText("Tarih"), QString());
    ASSERT_TRUE(deduction->form().enter("KesTur", "Avans"));
    ASSERT_TRUE(deduction->form().enter("Kesinti", "1000"));
    ASSERT_TRUE(deduction->save());
    app::test::flushDeletes();

    // 7500 carried, plus 5000 earned, minus 1000 deducted, gives 11500.
    EXPECT_EQ(r.lists().periodTotalsText(), (QStringList{"7.500,00", "5.000,00", "1.000,00", "11.500,00"}));
    // AUTOTarih holds the period's first day, 1 March 2024, for lines saved through the editors.
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM PerMaas WHERE AUTOTarih=" + QString::number(day(2024, 3, 1))), 1);
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM PerMaasKesinti WHERE AUTOTarih=" + QString::number(day(2024, 3, 1))), 1);

    // A period without lines, before all of them: zeros.
    r.lists().setPeriod(12, 2023);
    // December 2023 precedes every line, so nothing is carried and the list is empty.
    EXPECT_EQ(r.lists().periodTotalsText(), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(r.section("PerMaas").dataset().recordCount(), 0);
    // The refused amount was reported by its input.
    ASSERT_EQ(boxes.shown().size(), 1);
    // The only box is the Error from the refused "beşbin"; the two saves showed none.
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
}

TEST(PerListTabs, InstalmentsSplitIntoConsecutivePeriods)
{
    Program p(1);
    MessageScript boxes;
    TabRecord r(p, 1);
    r.lists().setPeriod(11, 2024);
    // The dialog starts on the tab's period, with a count of 1.
    DlgKesTaksit* d = r.lists().openInstalments();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->monthBox()->currentText(), u"11"_s);
    EXPECT_EQ(d->yearBox()->value(), 2024);
    EXPECT_EQ(d->countBox()->value(), 1);
    d->kindBox()->setCurrentText(u"Avans"_s);
    d->countBox()->setValue(4);
    // The total box drops letters, the comma and the minus, leaving "1200"; 1200 split 4 ways
    // gives 300 per instalment.
    QTest::keyClicks(d->totalBox(), u"12ab00,-"_s);
    EXPECT_EQ(d->totalBox()->text(), u"1200"_s);
    EXPECT_EQ(d->amountBox()->text(), u"300"_s);
    // The transaction date typed the short way and not yet left: "Kaydet" takes it.
    QTest::keyClicks(d->dateBox(), u"5.11.24"_s);

    // The first box is the confirmation question, answered Yes; the second reports completion.
    boxes.answerYes();
    ASSERT_TRUE(d->save());
    app::test::flushDeletes();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, u"İşlem tamamlandı."_s);

    const db::ResultSet rs = p.db().query(
        "SELECT KesDonemAy, KesDonemYil, KesTur, Kesinti, AUTOTarih, Tarih FROM PerMaasKesinti ORDER BY KesDonemYil, KesDonemAy");
    struct Line {
        int month, year;
        QString kind;
    };
    // Periods run on from November 2024 across the year end; KesTur is the kind plus " / n.
    // Taksit".
    const Line expected[] = {
        {11, 2024, "Avans / 1. Taksit"}, {12, 2024, "Avans / 2. Taksit"}, {1, 2025, "Avans / 3. Taksit"}, {2, 2025, "Avans / 4. Taksit"}};
    ASSERT_EQ(rs.rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rs.value(i, "KesDonemAy").toInt(), expected[i].month);
        EXPECT_EQ(rs.value(i, "KesDonemYil").toInt(), expected[i].year);
        EXPECT_EQ(rs.value(i, "KesTur").toString(), expected[i].kind);
        EXPECT_EQ(rs.value(i, "Kesinti").toDouble(), 300.0);
        // Each AUTOTarih is the first day of that instalment's period, while Tarih is the typed
        // day "5.11.24" for all four.
        EXPECT_EQ(rs.value(i, "AUTOTarih").toDouble(), day(expected[i].year, expected[i].month, 1));
        EXPECT_EQ(rs.value(i, "Tarih").toDouble(), day(2024, 11, 5));
    }
    // The list shows the tab's period only; the totals count the period's instalment.
    EXPECT_EQ(r.section("PerMaasKesinti").dataset().recordCount(), 1);
    EXPECT_EQ(r.lists().periodTotalsText(), (QStringList{"0,00", "0,00", "300,00", "-300,00"}));
    r.lists().setPeriod(3, 2025);
    // In March 2025 all four instalments are earlier: -4×300=-1200 carried, and nothing in the
    // period.
    EXPECT_EQ(r.lists().periodTotalsText(), (QStringList{"-1.200,00", "0,00", "0,00", "-1.200,00"}));
}

// The per-instalment box rounds to whole units: 1000/3 shows "333", 5/2=2.5 shows "3", and 1/3
// rounds to 0, which shows empty.
TEST(PerListTabs, PerInstalmentAmountIsRoundedAndZeroIsRefused)
{
    Program p(1);
    MessageScript boxes;
    TabRecord r(p, 1);
    struct Case {
        const char* total;
        int count;
        QString shown;
    };
    const Case cases[] = {{"1000", 3, "333"}, {"1200", 4, "300"}, {"1", 3, ""}, {"5", 2, "3"}};
    for (const Case& c : cases) {
        DlgKesTaksit* d = r.lists().openInstalments();
        ASSERT_NE(d, nullptr);
        d->countBox()->setValue(c.count);
        d->totalBox()->setText(QString::fromLatin1(c.total));
        EXPECT_EQ(d->amountBox()->text(), c.shown) << c.total;
        // Closes each dialog before the next case opens one.
        d->reject();
        app::test::flushDeletes();
    }
    DlgKesTaksit* d = r.lists().openInstalments();
    d->countBox()->setValue(3);
    d->totalBox()->setText(u"1"_s);
    boxes.clear();
    // The question is answered before the refusal shows, so the zero-amount check comes after it,
    // as the second box.
    boxes.answerYes();
    EXPECT_FALSE(d->save());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, u"Taksit tutarı 0 dan büyük olmalıdır."_s);
    // A refused save keeps the dialog open for correction.
    EXPECT_TRUE(d->isVisible());
    // "No" to the question writes nothing and keeps the dialog.
    d->totalBox()->setText(u"900"_s);
    // A valid total of 900/3, but "No" to the question still writes no row.
    boxes.answerNo();
    EXPECT_FALSE(d->save());
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM PerMaasKesinti"), 0);
    EXPECT_TRUE(d->isVisible());
}

TEST(PerListTabs, AnErrorDuringTheSplitLeavesNoInstalment)
{
    Program p(1);
    MessageScript boxes;
    TabRecord r(p, 1);
    // The third instalment (January) is refused by the database.
    exec(p, "CREATE TRIGGER RefuseJanuary BEFORE INSERT ON PerMaasKesinti WHEN NEW.KesDonemAy=1 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Starting in November, the third of four instalments falls in January and is aborted by the
    // trigger.
    r.lists().setPeriod(11, 2024);
    DlgKesTaksit* d = r.lists().openInstalments();
    d->countBox()->setValue(4);
    d->totalBox()->setText(u"1200"_s);
    boxes.answerYes();
    EXPECT_FALSE(d->save());
    // None of the four rows remain, including the two before January, so the split is
    // all-or-nothing.
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM PerMaasKesinti"), 0);
    EXPECT_EQ(r.section("PerMaasKesinti").dataset().recordCount(), 0);
    EXPECT_EQ(r.lists().periodTotalsText(), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
}

// The four travel texts are carried balance, the day's advances, the day's expenses, and balance.
TEST(PerListTabs, TravelBalancesOfTheWorkedExample)
{
    Program p(1);
    MessageScript boxes;
    TabRecord r(p, 1);
    // The travel day filters both lists and is the default Tarih of new lines.
    r.lists().setTravelDay(QDate(2024, 5, 1));

    ListEditor* advance = r.section("PerHarcirah").newLine();
    ASSERT_NE(advance, nullptr);
    EXPECT_EQ(advance->form().shownText("Tarih"), u"01.05.2024"_s);
    ASSERT_TRUE(advance->form().enter("Gorev", "Ankara fuarı"));
    ASSERT_TRUE(advance->form().enter("Avans_Tutar", "1000"));
    // This and the next save feed the totals: on 1 May 2024, 1000 advanced minus 400 spent gives
    // 600.
    ASSERT_TRUE(advance->save());
    app::test::flushDeletes();

    // A new expense takes the duty of the advance chosen above.
    ListEditor* expense = r.section("PerHarcama").newLine();
    // Gorev is taken from the current advance line; with no advance listed on 3 May, it stays
    // empty.
    ASSERT_NE(expense, nullptr);
    EXPECT_EQ(expense->form().shownText("Gorev"), u"Ankara fuarı"_s);
    ASSERT_TRUE(expense->form().enter("Harcama_Tutar", "400"));
    ASSERT_TRUE(expense->save());
    app::test::flushDeletes();
    EXPECT_EQ(r.lists().travelTotalsText(), (QStringList{"0,00", "1.000,00", "400,00", "600,00"}));

    r.lists().setTravelDay(QDate(2024, 5, 3));
    EXPECT_EQ(r.section("PerHarcirah").dataset().recordCount(), 0);
    expense = r.section("PerHarcama").newLine();
    ASSERT_NE(expense, nullptr);
    EXPECT_EQ(expense->form().shownText("Gorev"), QString());
    ASSERT_TRUE(expense->form().enter("Harcama_Tutar", "250"));
    ASSERT_TRUE(expense->save());
    app::test::flushDeletes();
    // 600 carried from 1 May, minus 250 spent, gives 350.
    EXPECT_EQ(r.lists().travelTotalsText(), (QStringList{"600,00", "0,00", "250,00", "350,00"}));

    // A day without lines after them: the carried balance only.
    r.lists().setTravelDay(QDate(2024, 5, 9));
    // Nothing falls on 9 May, so the 350 carries over unchanged.
    EXPECT_EQ(r.lists().travelTotalsText(), (QStringList{"350,00", "0,00", "0,00", "350,00"}));
    EXPECT_EQ(r.section("PerHarcama").dataset().recordCount(), 0);
}

TEST(PerListTabs, AdvancesWithoutAnyExpenseCarryOver)
{
    Program p(1);
    TabRecord r(p, 1, [&] {
        // An advance on 1 June with no expense at all.
        exec(p, "INSERT INTO PERHARCIRAH (PersonelID, Tarih, Gorev, Avans_Tutar) VALUES (1, :t, 'İzmir', 800)", {{"t", day(2024, 6, 1)}});
    });
    r.lists().setTravelDay(QDate(2024, 6, 2));
    // The unspent 800 is carried whole into 2 June.
    EXPECT_EQ(r.lists().travelTotalsText(), (QStringList{"800,00", "0,00", "0,00", "800,00"}));
}

TEST(PerListTabs, PremiumLineStartsInThisMonthByName)
{
    Program p(1);
    TabRecord r(p, 1);
    ListEditor* e = r.section("VizitePuan").newLine();
    ASSERT_NE(e, nullptr);
    static const char* names[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                  "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    // Ay shows the current month by its Turkish name, indexed month-1 into the list above.
    EXPECT_EQ(e->form().shownText("Ay"), QString::fromUtf8(names[QDate::currentDate().month() - 1]));
    EXPECT_EQ(e->form().shownText("Yil"), QString::number(QDate::currentDate().year()));
    ASSERT_TRUE(e->form().enter("PrimGunSayi", "30"));
    ASSERT_TRUE(e->form().enter("UcretRakam", "17002,12"));
    ASSERT_TRUE(e->save());
    app::test::flushDeletes();
    const QStringList details = r.lists().detailsText("VizitePuan");
    // The details pane has 8 texts: index 2 is the day count, and index 3 is the wage with a dot
    // for thousands and a comma for decimals.
    ASSERT_EQ(details.size(), 8);
    EXPECT_EQ(details[2], u"30"_s);
    EXPECT_EQ(details[3], u"17.002,12"_s);
}

TEST(PerListTabs, PreviousJobDetailsFollowTheCurrentLine)
{
    Program p(1);
    TabRecord r(p, 1, [&] {
        exec(p, "INSERT INTO OncekiIS (PersonelID, FirmaAd, Gorev) VALUES (1, 'Eski Firma', 'Şoför')");
        exec(p, "INSERT INTO OncekiIS (PersonelID, FirmaAd, Gorev) VALUES (1, 'Yeni Firma', 'Usta')");
    });
    ListSection& s = r.section("OncekiIS");
    s.grid()->setCurrentPos(0);
    // The details are compared to the dataset's current row, not to a fixed order of the two
    // firms.
    EXPECT_EQ(r.lists().detailsText("OncekiIS").value(0), s.dataset().text("FirmaAd"));
    s.grid()->setCurrentPos(1);
    EXPECT_EQ(r.lists().detailsText("OncekiIS").value(0), s.dataset().text("FirmaAd"));
    EXPECT_EQ(r.lists().detailsText("OncekiIS").value(2), s.dataset().text("Gorev"));
    MessageScript boxes;
    // One Yes is queued per deleteLine below.
    boxes.answerYes().answerYes();
    s.deleteLine();
    s.deleteLine();
    // With no line left, the pane shows five empty texts.
    EXPECT_EQ(r.lists().detailsText("OncekiIS"), (QStringList{"", "", "", "", ""}));
}

TEST(PerListTabs, VisaEditorOffersTheThreeCurrencies)
{
    Program p(1);
    TabRecord r(p, 1);
    ListEditor* e = r.section("Vize").newLine();
    ASSERT_NE(e, nullptr);
    auto* pay = qobject_cast<QComboBox*>(e->form().input("OdemeTur"));
    ASSERT_NE(pay, nullptr);
    QStringList items;
    for (int i = 0; i < pay->count(); ++i) items << pay->itemText(i);
    // Three currencies, in this order.
    EXPECT_EQ(items, (QStringList{"TRL", "USD", "EUR"}));
    EXPECT_EQ(e->form().shownText("VizeUcret"), QString());
    // Enter in the editor thus triggers the save.
    EXPECT_TRUE(e->saveButton()->isDefault());
    ASSERT_TRUE(e->form().enter("OdemeTur", "USD"));
    ASSERT_TRUE(e->form().enter("VizeUcret", "60"));
    ASSERT_TRUE(e->save());
    EXPECT_EQ(r.count("SELECT COUNT(*) FROM Vize WHERE PersonelID=1 AND OdemeTur='USD'"), 1);
}

// Pictures of the list tabs, for looking at. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_personnel_tests --gtest_also_run_disabled_tests --gtest_filter='*PerListTabs*Shots*'
TEST(PerListTabs, DISABLED_ShotsOfEachTab)
{
    // Pictures go to TIRSA_SHOTS_DIR, or to the temp folder when the variable is unset.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    app::installTurkishTranslations(*qApp);
    MessageScript boxes;
    Program p(1);
    const QDate today = QDate::currentDate();
    // Monthly lines use the first day of the month as AUTOTarih, as the editors do.
    const QDate first(today.year(), today.month(), 1);
    TabRecord r(p, 1, [&] {
        exec(p, "INSERT INTO VizitePuantaj (PersonelID, Yil, Ay, PrimGunSayi, UcretRakam, UcretYazi, EkOdeme) VALUES (1, 2024, 'Kasım', "
                "30, 17002, 'OnYediBinİki', 500)");
        exec(p,
             "INSERT INTO OncekiIS (PersonelID, FirmaAd, FirmaAdres, Gorev, Is_Giris, Is_Cikis) VALUES (1, 'Anadolu Lojistik A.Ş.', "
             "'Organize Sanayi Bölgesi 3. Cadde No:12 Kayseri', 'Depo Sorumlusu', :g, :c)",
             {{"g", day(2019, 3, 1)}, {"c", day(2023, 8, 31)}});
        exec(p,
             "INSERT INTO Vize (PersonelID, UlkeID, VizeBasTarih, VizeBitTarih, VizeUcret, OdemeTur) VALUES (1, (SELECT MIN(ID) FROM "
             "Ulke), :b, :e, 60, 'EUR')",
             {{"b", day(2024, 4, 1)}, {"e", day(2025, 3, 31)}});
        exec(p, "INSERT INTO PerIzinKota (PersonelID, HakYil, IzinTur, GunSayi) VALUES (1, :y, 'Senelik İzin', 14)", {{"y", today.year()}});
        exec(p, "INSERT INTO PerIzinKota (PersonelID, HakYil, IzinTur, GunSayi) VALUES (1, :y, 'Senelik İzin', 14)",
             {{"y", today.year() - 1}});
        exec(p, "INSERT INTO PerIzin (PersonelID, IzinNeden, BasTarih, BitTarih, GunSayi) VALUES (1, 'Senelik İzin', :b, :e, 5)",
             {{"b", day(today.year(), 1, 8)}, {"e", day(today.year(), 1, 12)}});
        exec(p, "INSERT INTO PerIzin (PersonelID, IzinNeden, BasTarih, BitTarih, GunSayi) VALUES (1, 'Mazeret', :b, :e, 3)",
             {{"b", day(today.year(), 2, 5)}, {"e", day(today.year(), 2, 7)}});
        // The previous month, whose lines become the carried balance shown on the earnings tab.
        const QDate earlier = first.addMonths(-1);
        exec(p,
             "INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, MaasTur, Maas, AUTOTarih) VALUES (1, :m, :y, 'Maaş', 10000, :a)",
             {{"m", earlier.month()}, {"y", earlier.year()}, {"a", db::JetDate::fromDate(earlier)}});
        exec(p,
             "INSERT INTO PerMaasKesinti (PersonelID, KesDonemAy, KesDonemYil, KesTur, Kesinti, AUTOTarih) VALUES (1, :m, :y, 'Avans', "
             "2500, :a)",
             {{"m", earlier.month()}, {"y", earlier.year()}, {"a", db::JetDate::fromDate(earlier)}});
        exec(p,
             "INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, MaasTur, Maas, Tarih, AUTOTarih) VALUES (1, :m, :y, 'Maaş', "
             "5000, :t, :a)",
             {{"m", first.month()}, {"y", first.year()}, {"t", db::JetDate::fromDate(today)}, {"a", db::JetDate::fromDate(first)}});
        exec(p,
             "INSERT INTO PerMaasKesinti (PersonelID, KesDonemAy, KesDonemYil, KesTur, Kesinti, Tarih, AUTOTarih) VALUES (1, :m, :y, "
             "'Avans', 1000, :t, :a)",
             {{"m", first.month()}, {"y", first.year()}, {"t", db::JetDate::fromDate(today)}, {"a", db::JetDate::fromDate(first)}});
        exec(p,
             "INSERT INTO PERHARCIRAH (PersonelID, Tarih, Gorev, Aciklama, Avans_Tutar) VALUES (1, :t, 'Ankara fuarı', 'Yol ve konaklama', "
             "1000)",
             {{"t", db::JetDate::fromDate(today.addDays(-2))}});
        exec(p, "INSERT INTO PERHARCAMA (PersonelID, Tarih, Gorev, Aciklama, Harcama_Tutar) VALUES (1, :t, 'Ankara fuarı', 'Otel', 400)",
             {{"t", db::JetDate::fromDate(today.addDays(-2))}});
        exec(p, "INSERT INTO PERHARCAMA (PersonelID, Tarih, Gorev, Aciklama, Harcama_Tutar) VALUES (1, :t, 'Ankara fuarı', 'Yemek', 250)",
             {{"t", db::JetDate::fromDate(today)}});
    });
    // Gives the window time to show before it is grabbed.
    QTest::qWait(50);
    const struct {
        int tab;
        const char* file;
    } tabs[] = {{3, "perlist_prim"}, {4, "perlist_onceki_is"}, {5, "perlist_vize"},
                {6, "perlist_izin"}, {7, "perlist_maas"},      {8, "perlist_harcirah"}};
    for (const auto& t : tabs) {
        r.w->tabs()->setCurrentIndex(t.tab);
        QTest::qWait(30);
        EXPECT_TRUE(r.w->grab().save(dir + "/" + t.file + ".png"));
    }
    // The earnings tab, shown behind the instalment dialog.
    r.w->tabs()->setCurrentIndex(7);
    DlgKesTaksit* d = r.lists().openInstalments();
    d->kindBox()->setCurrentText(u"Avans"_s);
    d->countBox()->setValue(4);
    d->totalBox()->setText(u"1200"_s);
    QTest::qWait(30);
    EXPECT_TRUE(d->grab().save(dir + "/perlist_taksit.png"));
    d->reject();
    // Built directly on the database for person 1, not opened from a tab.
    auto* travel = new DlgHarcirahRP(p.db(), 1);
    travel->show();
    QTest::qWait(30);
    EXPECT_TRUE(travel->grab().save(dir + "/perlist_harcirah_rapor.png"));
    travel->reject();
    // Opens the editor on the earnings list's current line.
    ListEditor* e = r.section("PerMaas").editLine();
    ASSERT_NE(e, nullptr);
    QTest::qWait(30);
    EXPECT_TRUE(e->grab().save(dir + "/perlist_maas_editor.png"));
    e->reject();
    r.w->tabs()->setCurrentIndex(3);
    e = r.section("VizitePuan").editLine();
    ASSERT_NE(e, nullptr);
    QTest::qWait(30);
    EXPECT_TRUE(e->grab().save(dir + "/perlist_prim_editor.png"));
    e->reject();
}

// How the editors open and close is the list tab's (tests/app); here, what a closed editor
// leaves on the leave tab and the travel editors' day.
TEST(PerListTabs, AClosedEditorLeavesTheTotalsAndTheTravelDayIsReadOnly)
{
    // Checks that an editor closed with "Kapat" keeps nothing, and that the travel day field is
    // read-only.
    Program p(1);
    TabRecord r(p, 1, [&] { exec(p, "INSERT INTO PerIzinKota (PersonelID, HakYil, IzinTur, GunSayi) VALUES (1, 2024, 'Senelik', 14)"); });
    ListSection& s = r.section("PerIzinKota");
    // Enter in the list edits the current line; a changed value is dropped by "Kapat".
    s.grid()->setCurrentPos(0);
    // Return on the grid opens the current line in Edit state.
    QTest::keyClick(s.grid()->view(), Qt::Key_Return);
    ASSERT_NE(s.editor(), nullptr);
    EXPECT_EQ(s.dataset().state(), db::Dataset::State::Edit);
    ASSERT_TRUE(s.editor()->form().enter("GunSayi", "20"));
    s.editor()->closeButton()->click();
    app::test::flushDeletes();
    // r.count returns the query's single value, here the stored day count, which is still 14 after
    // "Kapat".
    EXPECT_EQ(r.count("SELECT GunSayi FROM PerIzinKota"), 14);
    EXPECT_EQ(r.lists().leaveTotalsText().value(0), u"14"_s);

    // The travel editors show their day read-only.
    r.lists().setTravelDay(QDate(2024, 5, 1));
    // The advance editor shows the travel day as its Tarih.
    ListEditor* adv = r.section("PerHarcirah").newLine();
    ASSERT_NE(adv, nullptr);
    auto* dayBox = qobject_cast<QLineEdit*>(adv->form().input("Tarih"));
    ASSERT_NE(dayBox, nullptr);
    // Read-only, so the day can only be changed through the tab's travel day.
    EXPECT_TRUE(dayBox->isReadOnly());
    EXPECT_EQ(dayBox->text(), u"01.05.2024"_s);
    adv->reject();
}
