/*
 * Tests the period and travel totals for one person. Salary and deduction lines are dated with Jet
 * day numbers through day(). A period total carries the earnings minus the deductions of every
 * earlier period, and then adds the period's own earnings and deductions into a balance. Travel
 * totals do the same with advances and expenses by day, and a side with no lines counts as zero.
 */
#include "DmFixture.h"

#include "data/PersonTotals.h"
#include "db/JetDate.h"

using namespace dmtest;

namespace {

// Converts a date to the Jet day number that AUTOTarih and Tarih hold.
double day(int y, int m, int d) { return db::JetDate::fromDate(QDate(y, m, d)); }

// Inheriting Modules puts db and insertRow in scope directly.
struct PersonTotalsTest : ::testing::Test, Modules {
    // Person 1's lines, and one of person 2 that no total of person 1 counts.
    void salaryLines()
    {
        // Earnings for 2024 are 6000 in January, 4000 in February and 5000 in March.
        for (const auto& [month, amount] : {std::pair{1, 6000}, std::pair{2, 4000}, std::pair{3, 5000}})
            insertRow(db, u"PerMaas"_s,
                      {{u"PersonelID"_s, 1},
                       {u"MaasDonemAy"_s, month},
                       {u"MaasDonemYil"_s, 2024},
                       {u"Maas"_s, amount},
                       {u"AUTOTarih"_s, day(2024, month, 1)}});
        // Deductions are 2500 in February and 1000 in March.
        for (const auto& [month, amount] : {std::pair{2, 2500}, std::pair{3, 1000}})
            insertRow(db, u"PerMaasKesinti"_s,
                      {{u"PersonelID"_s, 1},
                       {u"KesDonemAy"_s, month},
                       {u"KesDonemYil"_s, 2024},
                       {u"Kesinti"_s, amount},
                       {u"AUTOTarih"_s, day(2024, month, 1)}});
        // This 999 line in January would change person 1's January figures if the person filter
        // failed.
        insertRow(
            db, u"PerMaas"_s,
            {{u"PersonelID"_s, 2}, {u"MaasDonemAy"_s, 1}, {u"MaasDonemYil"_s, 2024}, {u"Maas"_s, 999}, {u"AUTOTarih"_s, day(2024, 1, 1)}});
    }
};

} // namespace

TEST_F(PersonTotalsTest, PeriodTotalsCarryTheEarlierPeriods)
{
    salaryLines();
    struct Case {
        QDate period;
        double carried, earned, deducted, balance;
    };
    // For March, carried is 6000 + 4000 - 2500 = 7500, earned is 5000, deducted is 1000, and the
    // balance is 7500 + 5000 - 1000 = 11500. April carries 15000 - 3500 = 11500, and December 2023
    // has nothing before it.
    const Case cases[] = {
        {{2023, 12, 1}, 0, 0, 0, 0},
        {{2024, 1, 1}, 0, 6000, 0, 6000},
        {{2024, 3, 1}, 7500, 5000, 1000, 11500},
        {{2024, 4, 1}, 11500, 0, 0, 11500},
    };
    for (const Case& c : cases) {
        const data::PeriodTotals t = data::periodTotals(db, 1, c.period);
        const QString at = c.period.toString(u"MM.yyyy"_s);
        EXPECT_EQ(t.carried, c.carried) << at.toStdString();
        EXPECT_EQ(t.earned, c.earned) << at.toStdString();
        EXPECT_EQ(t.deducted, c.deducted) << at.toStdString();
        EXPECT_EQ(t.balance(), c.balance) << at.toStdString();
    }
}

TEST_F(PersonTotalsTest, TravelTotalsCountAMissingSideAsZero)
{
    struct Line {
        const char* table;
        const char* amountField;
        int dayOfMay;
        double amount;
    };
    struct Case {
        const char* name;
        QList<Line> lines;
        int dayOfMay;
        double carried, advances, expenses;
    };
    // Lines dated on the asked day count as that day's own; earlier ones are carried. For example,
    // 1000 in advances and 400 in expenses on May 1, asked on May 3, carry 600. An expense of 250
    // alone on May 1 carries -250.
    const Case cases[] = {
        {"nothing", {}, 1, 0, 0, 0},
        {"the day's own lines", {{"PERHARCIRAH", "Avans_Tutar", 1, 1000}, {"PERHARCAMA", "Harcama_Tutar", 1, 400}}, 1, 0, 1000, 400},
        {"both sides earlier", {{"PERHARCIRAH", "Avans_Tutar", 1, 1000}, {"PERHARCAMA", "Harcama_Tutar", 1, 400}}, 3, 600, 0, 0},
        {"advances only earlier", {{"PERHARCIRAH", "Avans_Tutar", 1, 800}}, 2, 800, 0, 0},
        {"expenses only earlier", {{"PERHARCAMA", "Harcama_Tutar", 1, 250}, {"PERHARCAMA", "Harcama_Tutar", 2, 50}}, 2, -250, 0, 50},
    };
    for (const Case& c : cases) {
        // Both tables are emptied for each case, so no case sees another's lines.
        db.exec(u"DELETE FROM PERHARCIRAH"_s);
        db.exec(u"DELETE FROM PERHARCAMA"_s);
        for (const Line& l : c.lines)
            insertRow(db, QString::fromLatin1(l.table),
                      {{u"PersonelID"_s, 1}, {QString::fromLatin1(l.amountField), l.amount}, {u"Tarih"_s, day(2024, 5, l.dayOfMay)}});
        const data::TravelTotals t = data::travelTotals(db, 1, QDate(2024, 5, c.dayOfMay));
        EXPECT_EQ(t.carried, c.carried) << c.name;
        EXPECT_EQ(t.advances, c.advances) << c.name;
        EXPECT_EQ(t.expenses, c.expenses) << c.name;
        EXPECT_EQ(t.balance(), c.carried + c.advances - c.expenses) << c.name;
    }
}
