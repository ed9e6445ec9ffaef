/*
 * Checks data::checkOdometer against a small fleet. checkOdometer compares one odometer entry with
 * the same vehicle's stored readings from movements, fuel and maintenance, and reports each
 * reading that is out of order. Fleet stores dated readings for vehicle 1 and one reading for
 * vehicle 2. Each case gives an entry and the problems expected in order, with their kind, whether
 * the returned reading is at fault, both kilometre values and the other reading's day.
 */
#include "support/TestDatabase.h"

#include "data/VehicleOdometer.h"
#include "db/JetDate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using data::OdometerEntry;
using data::OdometerProblem;
using data::OdometerSource;

namespace {

// Gives the stored JetDate number for the given day of March 2026, the form the date columns are
// filled with.
double day(int d) { return db::JetDate::fromDate(QDate(2026, 3, d)); }

// Vehicle 1: movement 1 on 10.03 from 5.000 to 5.400, fuel 1 on 12.03 at 5.500, maintenance 1 on
// 20.03 at 6.000, and a fuel purchase without a reading on 25.03. Vehicle 2 reads 90.000 on 15.03.
struct Fleet {
    support::TestDatabase store;
    // This is a reference into store, so store has to be declared before it.
    db::Database& db = *store.db;
    Fleet()
    {
        db.exec(u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm) VALUES (1, 1, :a, :a, 5000, 5400)"_s,
                {{u"a"_s, day(10)}});
        db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitAlKM) VALUES (1, 1, :a, 5500)"_s, {{u"a"_s, day(12)}});
        // This fuel row has no reading, and none of the cases report against it.
        db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitAlKM) VALUES (1, 1, :a, NULL)"_s, {{u"a"_s, day(25)}});
        db.exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, BakimKM) VALUES (1, :a, 'Usta', 6000)"_s, {{u"a"_s, day(20)}});
        db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitAlKM) VALUES (2, 1, :a, 90000)"_s, {{u"a"_s, day(15)}});
    }
};

struct Expected {
    OdometerProblem::Kind kind;
    bool returned;
    qint64 km, otherKm;
    // A value of 0 means the problem has no other reading's date, as in ReturnBelowTaken, which
    // compares the entry with itself.
    int otherDay; // 0: none
};

} // namespace

TEST(VehicleOdometer, ComparesWithTheVehiclesReadingsOnOtherDaysOnly)
{
    using K = OdometerProblem::Kind;
    struct Case {
        const char* name;
        OdometerEntry entry;
        QList<Expected> expected;
    };
    const QDate mar(2026, 3, 1);
    // on(d) turns day d of March 2026 into a QDate.
    auto on = [&](int d) { return mar.addDays(d - 1); };
    // Going by the cases, the second field is the id of the stored row being edited, 0 for a new
    // one, and the third is the vehicle. For example, fuel of 5300 on 11.03 lies below movement
    // 1's 5400 returned on 10.03, which gives BelowEarlier with 5300, 5400 and day 10. A movement
    // taken at 5600 and returned at 5450 first gives ReturnBelowTaken, then BelowEarlier against
    // the 5500 fuel reading of 12.03.
    const Case cases[] = {
        {"fuel between its neighbours", {OdometerSource::Fuel, 0, 1, {on(15), 5700}, {}}, {}},
        {"fuel below an earlier movement's return",
         {OdometerSource::Fuel, 0, 1, {on(11), 5300}, {}},
         {{K::BelowEarlier, false, 5300, 5400, 10}}},
        {"maintenance above the later maintenance",
         {OdometerSource::Maintenance, 0, 1, {on(18), 6100}, {}},
         {{K::AboveLater, false, 6100, 6000, 20}}},
        {"the same day is not compared", {OdometerSource::Fuel, 0, 1, {on(12), 5450}, {}}, {}},
        {"another vehicle's readings do not count", {OdometerSource::Fuel, 0, 1, {on(16), 5800}, {}}, {}},
        {"an empty reading is not compared", {OdometerSource::Fuel, 0, 1, {on(11), 0}, {}}, {}},
        {"a reading without a day is not compared", {OdometerSource::Fuel, 0, 1, {QDate(), 100}, {}}, {}},
        {"a movement returned below its take-over and below the earlier",
         {OdometerSource::Movement, 0, 1, {on(13), 5600}, {on(14), 5450}},
         {{K::ReturnBelowTaken, true, 5450, 5600, 0}, {K::BelowEarlier, true, 5450, 5500, 12}}},
        // Its stored self reads 5.000 and 5.400 on 10.03; edited to 5.100 it is not compared with that.
        {"an edited movement is not compared with its stored self", {OdometerSource::Movement, 1, 1, {on(9), 5100}, {on(9), 5150}}, {}},
        {"a new movement on that day before it is",
         {OdometerSource::Movement, 0, 1, {on(9), 5100}, {on(9), 5150}},
         {{K::AboveLater, false, 5100, 5000, 10}, {K::AboveLater, true, 5150, 5000, 10}}},
    };
    // All the cases share one Fleet.
    Fleet f;
    for (const Case& c : cases) {
        const QList<OdometerProblem> got = data::checkOdometer(f.db, c.entry);
        // The counts must match before the problems are compared field by field, so a missing or
        // extra problem fails here.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (int i = 0; i < got.size(); ++i) {
            const Expected& e = c.expected[i];
            EXPECT_EQ(got[i].kind, e.kind) << c.name;
            EXPECT_EQ(got[i].returnedReading, e.returned) << c.name;
            EXPECT_EQ(got[i].km, e.km) << c.name;
            EXPECT_EQ(got[i].otherKm, e.otherKm) << c.name;
            EXPECT_EQ(got[i].otherDate, e.otherDay ? on(e.otherDay) : QDate()) << c.name;
        }
    }
}
