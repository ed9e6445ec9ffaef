/*
 * Tests the query functions behind the start-up warnings, the control lists and the due list
 * against a fresh Store that each test fills with companies, vehicles, persons, pay lines and
 * visas. All the dates are set relative to one fixed today, so every boundary day is fixed as
 * well. Each test runs one query and compares one column of the result with an expected list in
 * result order. Those lists therefore pin down which boundary days each query keeps or drops, and
 * the order of its rows.
 */
#include "ControlFixture.h"

#include "data/ControlQueries.h"
#include "data/DueQueries.h"
#include "db/DbError.h"
#include "db/JetDate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using control::test::column;
using control::test::Store;
using data::VehicleDate;

namespace {

// A fixed today keeps the 10-day and 30-day windows and the month-end rules independent of the run
// date. The 10th of March is not a month end, so payDaysOf gives the single day 10.
const QDate kToday(2025, 3, 10);

// Reads the plate column of a result in row order, through the fixture's column().
QStringList plates(const db::ResultSet& rs) { return column(rs, u"PlakaNo"_s); }

} // namespace

// The five start-up checks: expired dates and dates up to ten days ahead are listed, the eleventh
// day and empty dates are not; a vehicle is listed by each check whose date falls due.
TEST(StartupChecks, EachCheckListsTheVehiclesDueWithinTenDays)
{
    Store s;
    const qint64 firm = s.company(u"Tirsa Gıda"_s);
    // Traffic insurance 30 days past and inspection 5 days ahead, so this vehicle is expected
    // under both TrafikSig and Muayene.
    s.vehicle(firm, u"34 A 1"_s, {{u"TrafikSig"_s, kToday.addDays(-30)}, {u"Muayene"_s, kToday.addDays(5)}});
    // Maintenance exactly 10 days ahead is the last day kept. The stamp 200 days ahead falls
    // outside the window, so CevrePulu lists nothing.
    s.vehicle(firm, u"34 B 2"_s, {{u"SONRAKIBAKIMTARIH"_s, kToday.addDays(10)}, {u"CevrePulu"_s, kToday.addDays(200)}});
    // Eleven days ahead is one day past the window, so this vehicle is expected under no check.
    s.vehicle(firm, u"34 C 3"_s, {{u"SONRAKIBAKIMTARIH"_s, kToday.addDays(11)}});
    // No dates at all: a date column that is empty never makes a vehicle due.
    s.vehicle(firm, u"34 D 4"_s);
    // The KaskoSig case still expects this plate, so vehiclesDue does not need the company row
    // (unlike "Tüm Araçlar" of vehicleCheck below). Its date is today, which counts as due.
    s.vehicle(999, u"34 E 5"_s, {{u"KaskoSig"_s, kToday}}); // its company row is gone

    // Each case pairs a date column with the plates it must list, in result order.
    const struct {
        VehicleDate date;
        QStringList listed;
    } cases[] = {
        {VehicleDate::TrafikSig, {u"34 A 1"_s}},    {VehicleDate::KaskoSig, {u"34 E 5"_s}},
        {VehicleDate::Muayene, {u"34 A 1"_s}},      {VehicleDate::CevrePulu, {}},
        {VehicleDate::SonrakiBakim, {u"34 B 2"_s}},
    };
    for (const auto& c : cases) {
        // Names the date column in any failure message, since one loop covers all five checks.
        SCOPED_TRACE(data::vehicleDateColumn(c.date).toStdString());
        const db::ResultSet rs = data::vehiclesDue(*s.db, c.date, kToday);
        EXPECT_EQ(plates(rs), c.listed);
        // Whichever check lists a vehicle shows all five of its dates.
        for (const char* f : {"Marka", "Model", "ModelYili", "TrafikSig", "KaskoSig", "Muayene", "CevrePulu", "SONRAKIBAKIMTARIH"})
            EXPECT_GE(rs.columnIndex(QString::fromLatin1(f)), 0) << f;
    }
    // The Muayene check lists a single vehicle, so row 0 is that vehicle; its TrafikSig still
    // carries the date 30 days past.
    const db::ResultSet dated = data::vehiclesDue(*s.db, VehicleDate::Muayene, kToday);
    // Dates come back as Jet day numbers (doubles), so the expected value goes through
    // JetDate::fromDate as well.
    EXPECT_EQ(dated.value(0, u"TrafikSig"_s).toDouble(), db::JetDate::fromDate(kToday.addDays(-30)));
}

TEST(StartupChecks, NoVehiclesListNothingAndAMissingTableIsAnError)
{
    Store s;
    // With an empty vehicle table each of the dates in kVehicleDates gives an empty result, not an
    // error.
    for (VehicleDate d : data::kVehicleDates) EXPECT_TRUE(data::vehiclesDue(*s.db, d, kToday).rows.isEmpty());
    s.db->exec(u"Drop Table Araclar"_s);
    // Once the table is gone the query fails, and the failure reaches the caller as a thrown
    // DbError rather than an empty result.
    EXPECT_THROW(data::vehiclesDue(*s.db, VehicleDate::TrafikSig, kToday), db::DbError);
}

// On a month's last day the persons paid on the later days of longer months are paid too.
TEST(SalaryControl, TodaysPayDaysFollowTheMonthEnd)
{
    // Each case gives today and the pay days it covers. On the last day of a month the range runs
    // to 31: 30 April gives 30..31, and 28 Feb 2025 gives 28..31. In the leap year 28 Feb 2024 is
    // not the last day, so it stays 28..28, while 29 Feb 2024 gives 29..31.
    const struct {
        QDate today;
        int from, to;
    } cases[] = {
        {{2025, 1, 15}, 15, 15}, {{2025, 1, 30}, 30, 30}, {{2025, 1, 31}, 31, 31}, {{2025, 4, 30}, 30, 31},
        {{2025, 2, 28}, 28, 31}, {{2024, 2, 28}, 28, 28}, {{2024, 2, 29}, 29, 31}, {{2025, 3, 1}, 1, 1},
    };
    Store s;
    // One person per pay day. The day is zero-padded in the name, so name order and day order
    // agree.
    for (int day : {1, 14, 15, 27, 28, 29, 30, 31}) s.person(u"Maaş %1"_s.arg(day, 2, 10, QChar(u'0')), {{u"MaasGun"_s, day}});
    // No MaasGun, so no day range ever includes this person.
    s.person(u"Günsüz Kişi"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(u"dd.MM.yyyy"_s).toStdString());
        const data::DayRange r = data::payDaysOf(c.today);
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
        QStringList expected;
        // The expected names are the persons whose day lies in from..to, built in day order.
        for (int day : {1, 14, 15, 27, 28, 29, 30, 31})
            if (day >= c.from && day <= c.to) expected << u"Maaş %1"_s.arg(day, 2, 10, QChar(u'0'));
        // Only today is set; the default selection lists today's pay days.
        data::PayCriteria today;
        today.today = c.today;
        EXPECT_EQ(column(data::payCheck(*s.db, today), u"AdSoyad"_s), expected);
    }
}

TEST(SalaryControl, SumsAndAccrualOfThePeriod)
{
    Store s;
    const qint64 firm = s.company(u"Ege Tekstil"_s);
    // Pay day 10 matches today's day. The person also has a salary and a company.
    const qint64 ali = s.person(u"Ali Kaya"_s, {{u"MaasGun"_s, 10}, {u"Maas"_s, 5000}, {u"FirmaID"_s, firm}});
    s.person(u"Veli Can"_s, {{u"MaasGun"_s, 10}});
    s.person(u"Zeki Günsüz"_s);
    // The March 2025 lines give earned 4000 + 1000 = 5000 and deducted 1500, so the accrual is
    // 5000 - 1500 = 3500.
    s.earning(ali, 3, 2025, 4000);
    s.earning(ali, 3, 2025, 1000);
    s.deduction(ali, 3, 2025, 1500);
    s.earning(ali, 3, 2024, 9999); // the same month of another year
    // Used only by the February 2025 period check below: no earning, so the accrual is 0 - 700 =
    // -700.
    s.deduction(ali, 2, 2025, 700);

    // The sums are kept as QVariant so that an empty sum (null) can be told apart from 0.
    struct Row {
        QString name, company;
        QVariant earned, deducted;
        double accrual;
    };
    // Turns each row of payCheck into a Row, in result order.
    auto rows = [&](const data::PayCriteria& c) {
        const db::ResultSet rs = data::payCheck(*s.db, c);
        QList<Row> out;
        for (int i = 0; i < rs.rows.size(); ++i)
            out.append({rs.value(i, u"AdSoyad"_s).toString(), rs.value(i, u"Firma"_s).toString(), rs.value(i, u"MaasToplam"_s),
                        rs.value(i, u"KesToplam"_s), rs.value(i, u"Tahakkuk"_s).toDouble()});
        return out;
    };

    data::PayCriteria today;
    today.today = kToday;
    // In today mode the sums come from today's month and year: the earning of March 2024 (9999) is
    // not counted in the 5000.
    const QList<Row> due = rows(today);
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due[0].name, u"Ali Kaya"_s);
    EXPECT_EQ(due[0].company, u"Ege Tekstil"_s);
    EXPECT_EQ(due[0].earned.toDouble(), 5000);
    EXPECT_EQ(due[0].deducted.toDouble(), 1500);
    EXPECT_EQ(due[0].accrual, 3500);
    // Without lines the sums stay empty and the accrual is 0; without company the company is empty.
    EXPECT_EQ(due[1].name, u"Veli Can"_s);
    EXPECT_TRUE(due[1].earned.isNull());
    EXPECT_TRUE(due[1].deducted.isNull());
    EXPECT_EQ(due[1].accrual, 0);
    EXPECT_TRUE(due[1].company.isEmpty());

    // Day mode matches pay days against day, not today: day 11 matches nobody and day 10 matches
    // both persons.
    data::PayCriteria day = today;
    day.selection = data::PaySelection::Day;
    day.day = 11;
    EXPECT_TRUE(rows(day).isEmpty());
    day.day = 10;
    EXPECT_EQ(rows(day).size(), 2);

    // The period lists every person, those without a pay day too, with that period's lines.
    data::PayCriteria period = today;
    // Period mode lists all three persons, including the one with no pay day. Its sums come only
    // from lines of that month and year, so the first person shows 9999 earned, nothing deducted,
    // and an accrual of 9999.
    period.selection = data::PaySelection::Period;
    period.month = 3;
    period.year = 2024;
    const QList<Row> all = rows(period);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].earned.toDouble(), 9999);
    EXPECT_EQ(all[0].accrual, 9999);
    EXPECT_EQ(all[2].name, u"Zeki Günsüz"_s);
    period.month = 2;
    period.year = 2025;
    EXPECT_EQ(rows(period)[0].accrual, -700);
}

// The passport criteria split every filled-in date without gap or overlap.
TEST(PassportControl, CriteriaSplitTheDates)
{
    Store s;
    const qint64 firm = s.company(u"Anadolu Makine"_s);
    // Every passport holder gets a series number and the company. The last person below is made
    // without either.
    auto passport = [&](const QString& name, const QVariant& until) {
        s.person(name, {{u"PasaportTemditTarih"_s, until}, {u"PasaportSeriNo"_s, u"U1"_s}, {u"FirmaID"_s, firm}});
    };
    // The dates are one day past, today, 30 and 31 days ahead, none, and 5 days past without a
    // company.
    passport(u"Dün Biten"_s, kToday.addDays(-1));
    passport(u"Bugün Biten"_s, kToday);
    passport(u"Tam Otuz"_s, kToday.addDays(30));
    passport(u"Uzak Tarih"_s, kToday.addDays(31));
    passport(u"Pasaportsuz Kişi"_s, QVariant());
    s.person(u"Firmasız Kişi"_s, {{u"PasaportTemditTarih"_s, kToday.addDays(-5)}});

    // Criterion 0 is before today (-1, -5). Criterion 1 takes today through today + 30, both ends
    // included. Criterion 2 is beyond 30 (+31). Criterion 3 is every filled-in date; the person
    // with no date is never listed. Each list is in name order.
    const QStringList expected[] = {
        {u"Dün Biten"_s, u"Firmasız Kişi"_s},
        {u"Bugün Biten"_s, u"Tam Otuz"_s},
        {u"Uzak Tarih"_s},
        {u"Bugün Biten"_s, u"Dün Biten"_s, u"Firmasız Kişi"_s, u"Tam Otuz"_s, u"Uzak Tarih"_s},
    };
    // The loop assumes kPassportCriteria matches the four expected lists.
    for (int k = 0; k < data::kPassportCriteria; ++k) {
        SCOPED_TRACE(k);
        const db::ResultSet rs = data::passportCheck(*s.db, k, kToday);
        EXPECT_EQ(column(rs, u"AdSoyad"_s), expected[k]);
    }
    const db::ResultSet expired = data::passportCheck(*s.db, 0, kToday);
    // The person without FirmaID is still listed, with an empty company.
    EXPECT_EQ(column(expired, u"Firma"_s), (QStringList{u"Anadolu Makine"_s, QString()}));
}

// Unlike passports, a visa ending today or in exactly 30 days is only under "Tüm vizeler".
TEST(VisaControl, CriteriaLeaveOutBothEndsAndListEveryVisa)
{
    Store s;
    const qint64 firm = s.company(u"Tirsa Gıda"_s);
    const qint64 iki = s.person(u"Ayşe İkivizeli"_s, {{u"FirmaID"_s, firm}});
    const qint64 bugun = s.person(u"Bülent Bugün"_s);
    const qint64 otuz = s.person(u"Cem Otuz"_s);
    const qint64 dun = s.person(u"Deniz Dün"_s);
    // Visa ends are +5 and +60 for one person, then today, +30 (no country) and -1. The Rusya visa
    // at -1 is the only one that has run out.
    s.visa(iki, u"Almanya"_s, kToday.addDays(-100), kToday.addDays(5));
    s.visa(iki, u"Fransa"_s, kToday.addDays(-10), kToday.addDays(60));
    s.visa(bugun, u"İtalya"_s, kToday.addDays(-90), kToday);
    s.visa(otuz, QString(), kToday.addDays(-60), kToday.addDays(30));
    s.visa(dun, u"Rusya Federasyonu"_s, kToday.addDays(-90), kToday.addDays(-1));

    // Criterion 1 keeps only +5, because today and +30 are excluded. Criterion 2 keeps +60.
    // Criterion 3 has one row per visa, so the person with two visas appears twice.
    const QStringList expected[] = {
        {u"Deniz Dün"_s},
        {u"Ayşe İkivizeli"_s},
        {u"Ayşe İkivizeli"_s},
        {u"Ayşe İkivizeli"_s, u"Ayşe İkivizeli"_s, u"Bülent Bugün"_s, u"Cem Otuz"_s, u"Deniz Dün"_s},
    };
    for (int k = 0; k < data::kVisaCriteria; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(column(data::visaCheck(*s.db, k, kToday), u"AdSoyad"_s), expected[k]);
    }
    const db::ResultSet all = data::visaCheck(*s.db, 3, kToday);
    // The visa stored without a country gives a null Ulke, which reads as an empty string.
    EXPECT_EQ(column(all, u"Ulke"_s), (QStringList{u"Almanya"_s, u"Fransa"_s, u"İtalya"_s, QString(), u"Rusya Federasyonu"_s}));
    // Both visas of the person with a company carry that company; the persons without one get
    // empty strings.
    EXPECT_EQ(column(all, u"Firma"_s), (QStringList{u"Tirsa Gıda"_s, u"Tirsa Gıda"_s, QString(), QString(), QString()}));
}

// Each date has a pair of lists: run out (before today) and within 30 days (after today, before
// today + 30). A date of today, or of today + 30, is in neither.
TEST(VehicleControl, EachDateHasItsPairOfLists)
{
    Store s;
    const qint64 firm = s.company(u"Karadeniz Fındık"_s);
    // Each column's four vehicles take a plate that starts with its first letter (T, K, M, C), so
    // every list can be checked by plate.
    const char* dates[] = {"TrafikSig", "KaskoSig", "Muayene", "CevrePulu"};
    for (const char* d : dates) {
        const QString c = QString::fromLatin1(d), plate = c.left(1);
        // The dates are -1 (run out), +10 (within 30), today and +30. The last two are expected in
        // neither list.
        s.vehicle(firm, plate + u" dolan"_s, {{c, kToday.addDays(-1)}});
        s.vehicle(firm, plate + u" yakın"_s, {{c, kToday.addDays(10)}});
        s.vehicle(firm, plate + u" bugün"_s, {{c, kToday}});
        s.vehicle(firm, plate + u" otuz"_s, {{c, kToday.addDays(30)}});
    }
    // The company id has no row. The expected lists never show this vehicle, even though its
    // traffic date has run out and its kasko falls due in 3 days.
    s.vehicle(999, u"firmasız"_s, {{u"TrafikSig"_s, kToday.addDays(-1)}, {u"KaskoSig"_s, kToday.addDays(3)}});
    // Criterion k checks column k / 2. Even k lists the run-out dates and odd k the dates within
    // 30 days; for example k = 5 gives Muayene and "M yakın".
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const QString plate = QString::fromLatin1(dates[k / 2]).left(1);
        EXPECT_EQ(plates(data::vehicleCheck(*s.db, k, kToday)), QStringList{plate + (k % 2 ? u" yakın"_s : u" dolan"_s)});
    }
    // "Tüm Araçlar": every vehicle of an existing company.
    EXPECT_EQ(data::vehicleCheck(*s.db, 8, kToday).rows.size(), 16);
}

TEST(VehicleControl, ListedByCompanyMakeModelAndNumber)
{
    Store s;
    const qint64 beta = s.company(u"Beta Lojistik"_s);
    const qint64 alfa = s.company(u"Alfa İnşaat"_s);
    s.vehicle(beta, u"1"_s, {{u"Marka"_s, u"Ford"_s}, {u"Model"_s, u"Transit"_s}, {u"AracNo"_s, 1}});
    s.vehicle(alfa, u"2"_s, {{u"Marka"_s, u"Renault"_s}, {u"Model"_s, u"Clio"_s}, {u"AracNo"_s, 9}});
    s.vehicle(alfa, u"3"_s, {{u"Marka"_s, u"Fiat"_s}, {u"Model"_s, u"Doblo"_s}, {u"AracNo"_s, 7}});
    s.vehicle(alfa, u"4"_s, {{u"Marka"_s, u"Fiat"_s}, {u"Model"_s, u"Doblo"_s}, {u"AracNo"_s, 2}});
    s.vehicle(alfa, u"5"_s, {{u"Marka"_s, u"Fiat"_s}, {u"Model"_s, u"Albea"_s}, {u"AracNo"_s, 8}});
    // Expected order: company name (the second company sorts first), then make (Fiat before
    // Renault), then model (Albea before Doblo), then AracNo (2 before 7).
    EXPECT_EQ(plates(data::vehicleCheck(*s.db, 8, kToday)), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
}

// One list by date of everything that has run out or runs out within the days asked for.
TEST(DueList, EverythingDueInOneListByDate)
{
    Store s;
    const qint64 firm = s.company(u"Şehir Hastanesi"_s);
    // Traffic at +10 is inside a 10-day request; kasko at +11 is not.
    s.vehicle(firm, u"06 TR 10"_s, {{u"TrafikSig"_s, kToday.addDays(10)}, {u"KaskoSig"_s, kToday.addDays(11)}});
    // No company row, yet it is listed, with an empty company.
    s.vehicle(999, u"06 TR 20"_s, {{u"SONRAKIBAKIMTARIH"_s, kToday.addDays(-2)}});
    s.vehicle(firm, u"06 TR 30"_s); // no dates
    // A date 400 days past stays in the list whatever number of days is asked for.
    s.person(u"Eski Pasaport"_s, {{u"PasaportTemditTarih"_s, kToday.addDays(-400)}, {u"FirmaID"_s, firm}});
    // Pay day 11 is not today's day, and there is no passport date, so this person gives no item.
    s.person(u"Pasaportsuz"_s, {{u"MaasGun"_s, 11}});
    const qint64 gezgin = s.person(u"Gezgin Kişi"_s);
    // The visa ending at +3 is listed with its country in the kind text. The second visa has no
    // end date and is not listed.
    s.visa(gezgin, u"Almanya"_s, kToday.addDays(-30), kToday.addDays(3));
    s.visa(gezgin, QString(), kToday.addDays(-30), QVariant());
    // A pay day equal to today's day gives a salary item dated today with 0 days left.
    s.person(u"Bugün Maaşlı"_s, {{u"MaasGun"_s, kToday.day()}, {u"FirmaID"_s, firm}});

    const QList<data::DueItem> items = data::dueList(*s.db, kToday, 10);
    QStringList seen;
    // Flattens each item to code|kind|date|daysLeft|name|company so the whole list compares in one
    // step.
    for (const data::DueItem& it : items)
        seen << u"%1|%2|%3|%4|%5|%6"_s.arg(it.code, it.kindText, it.date.toString(u"dd.MM.yyyy"_s))
                    .arg(it.daysLeft)
                    .arg(it.name, it.company);
    auto day = [](int n) { return kToday.addDays(n).toString(u"dd.MM.yyyy"_s); };
    // The expected items run in date order: -400, -2, 0, 3, 10.
    EXPECT_EQ(seen, (QStringList{
                        u"pasaport|Pasaport|%1|-400|Eski Pasaport|Şehir Hastanesi"_s.arg(day(-400)),
                        u"bakim|Periyodik bakım|%1|-2|06 TR 20|"_s.arg(day(-2)),
                        u"maas|Maaş günü|%1|0|Bugün Maaşlı|Şehir Hastanesi"_s.arg(day(0)),
                        u"vize|Vize (Almanya)|%1|3|Gezgin Kişi|"_s.arg(day(3)),
                        u"trafik|Trafik sigortası|%1|10|06 TR 10|Şehir Hastanesi"_s.arg(day(10)),
                    }));
    // Nothing ahead with 0 days; the past stays.
    EXPECT_EQ(data::dueList(*s.db, kToday, 0).size(), 3);
    // With 11 days the kasko at +11 joins the five items, giving 6.
    EXPECT_EQ(data::dueList(*s.db, kToday, 11).size(), 6);
}

TEST(DueList, AnEmptyDatabaseHasNothingDue)
{
    Store s;
    // Called with the default day count.
    EXPECT_TRUE(data::dueList(*s.db, kToday).isEmpty());
}
