#include "DmFixture.h"

#include "data/RuleTargets.h"
#include "db/DbError.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

using namespace dmtest;
using tirsa::data::Dm1;
using tirsa::data::RuleTargets;
using tirsa::data::TargetSlot;
using tirsa::db::Dataset;
namespace data = tirsa::data;

namespace {

// Reads the literal as UTF-8, so Turkish letters in names and expected error texts compare as the
// database returns them.
QString u(const char* s) { return QString::fromUtf8(s); }

// Stand-ins for the windows: they record what the rules asked of them.
struct PersonnelList : data::PersonnelListHook {
    // The counters tell how often each hook was called; last holds the image of the latest
    // showPhoto and becomes null on clearPhoto, so isNull shows which of the two happened last.
    int shown = 0, cleared = 0, requeried = 0;
    QImage last;
    void showPhoto(const QImage& image) override { ++shown, last = image; }
    void clearPhoto() override { ++cleared, last = QImage(); }
    void requeryList() override { ++requeried; }
};

struct VehicleList : data::PhotoWindowHook {
    QImage last;
    int cleared = 0;
    void showPhoto(const QImage& image) override { last = image; }
    void clearPhoto() override { ++cleared, last = QImage(); }
};

struct PersonnelRecord : data::PersonnelRecordHook {
    // The -99 start values let a test tell totals the rule never wrote from real zeros.
    int quota = -99, used = -99, left = -99, leaveCalls = 0;
    // These are the selections the rule reads back from the window; the salary test expects its
    // period runs to carry period and its travel runs to carry travelDay.
    QDate period{2024, 3, 1}, travelDay{2024, 5, 2};
    QList<std::pair<qint64, QDate>> periodRuns, travelRuns;
    void setLeaveTotals(int q, int u, int l) override { quota = q, used = u, left = l, ++leaveCalls; }
    QDate selectedPeriod() const override { return period; }
    void runPeriodTotals(qint64 id, const QDate& start) override { periodRuns.append({id, start}); }
    QDate selectedTravelDay() const override { return travelDay; }
    void runTravelTotals(qint64 id, const QDate& day) override { travelRuns.append({id, day}); }
};

struct PremiumWindow : data::PremiumDaysHook {
    // The query takes the person through :PerID and stays closed until the rule sets that
    // parameter and opens it, so isOpen, recordCount and param show what the rule did: 2 rows for
    // p1 and 1 for p2.
    explicit PremiumWindow(tirsa::db::Database& db)
        : query(db, "Puantaj", "Select * from VizitePuantaj Where PersonelID=:PerID")
    {
    }
    Dataset query;
    Dataset* premiumDays() override { return &query; }
};

struct LeavingWindow : data::LeavingDeclarationHook {
    explicit LeavingWindow(tirsa::db::Database& db)
        : query(db, "Puantaj", "Select * from VizitePuantaj Where PersonelID=:PerID")
    {
    }
    Dataset query;
    // Starts ticked; the leaving-declaration test clears it to reach the branch that zeroes the
    // disability grade.
    bool ticked = true;
    Dataset* premiumDays() override { return &query; }
    bool madde193Ticked() const override { return ticked; }
};

struct PetitionWindow : data::PreviousJobsHook {
    explicit PetitionWindow(tirsa::db::Database& db)
        : query(db, "OncekiIS", "Select * from OncekiIS Where PersonelID=:PerID")
    {
    }
    Dataset query;
    Dataset* previousJobs() override { return &query; }
};

struct SicilWindow : data::SicilNoHook {
    QString text;
    void setSskSicilNo(const QString& t) override { text = t; }
};

struct ListWindow : data::ListWindowHook {
    int requeried = 0;
    // Lets a test run a window's own reopen-and-sync logic at the moment the rule asks for a
    // requery.
    std::function<void()> onRequery;
    void requeryList() override
    {
        ++requeried;
        if (onRequery) onRequery();
    }
};

struct VehicleRecord : data::VehicleRecordHook {
    int uses = 0, fuel = 0;
    void requeryUses() override { ++uses; }
    void requeryFuel() override { ++fuel; }
};

struct RulesTest : ::testing::Test, Modules {
    qint64 firma = 0, firma2 = 0, p1 = 0, p2 = 0;
    // Used for every required date column, so rows differ only in their person or vehicle.
    const QDate day{2024, 5, 2};

    void SetUp() override
    {
        firma = insertRow(db, "Firma", {{"Firma", "Tirsa"}});
        firma2 = insertRow(db, "Firma", {{"Firma", "Ravaveda"}});
        p1 = insertRow(db, "Personel",
                       {{"AdSoyad", u("Ayşe Yılmaz")},
                        {"FirmaID", firma},
                        {"GirisTarih", QDate(2020, 1, 15)},
                        {"Sak_Derece", 2},
                        {"Sak_Dilim", 3},
                        {"SSKSicilNo", "111"}});
        p2 = insertRow(db, "Personel",
                       {{"AdSoyad", u("Mehmet Öz")},
                        {"FirmaID", firma2},
                        {"GirisTarih", QDate(2021, 6, 1)},
                        {"Sak_Derece", 1},
                        {"Sak_Dilim", 1},
                        {"SSKSicilNo", "222"}});
        // p1 appears twice and p2 once, which gives the 2 and 1 premium-day rows the person-rule
        // tests expect.
        for (qint64 p : {p1, p1, p2}) insertRow(db, "VizitePuantaj", {{"PersonelID", p}, {"Yil", 2024}, {"Ay", "Ocak"}});
    }
};

} // namespace

// --------------------------------------------------------------------------- delete cascades

TEST_F(RulesTest, DeletingAPersonRemovesTheDependentRowsAndKeepsTheRest)
{
    // Needed because the vehicle tables among the person's dependents also require a vehicle.
    const qint64 arac = insertRow(db, "Araclar", {{"FirmaID", firma}});
    // Each entry gives a table, its person column, the other values that table needs for an
    // insert, and whether deleting the person must remove its rows (true) or leave them (false).
    struct Dependent {
        const char* table;
        const char* personColumn;
        QVariantMap required;
        bool removed;
    };
    const QList<Dependent> dependents = {
        {"VizitePuantaj", "PersonelID", {}, true},
        {"VizitePer", "PersonelID", {}, true},
        {"ViziteYakin", "PersonelID", {}, true},
        {"Vize", "PersonelID", {}, true},
        {"IsAkit", "PersonelID", {{"FirmaID", firma}}, true},
        {"IseGiris", "PersonelID", {{"FirmaID", firma}}, true},
        {"YakinSaglik", "PersonelID", {}, true},
        {"IAB", "PersonelID", {{"FirmaID", firma}}, true},
        {"IABDil", "PersonelID", {}, true},
        {"PerIzin", "PersonelID", {{"BasTarih", day}, {"BitTarih", day}, {"GunSayi", 1}}, true},
        {"PerIzinKota", "PersonelID", {{"HakYil", 2024}}, true},
        {"PerMaas", "PersonelID", {{"MaasDonemAy", 1}, {"MaasDonemYil", 2024}}, true},
        {"PerMaasKesinti", "PersonelID", {{"KesDonemAy", 1}, {"KesDonemYil", 2024}}, true},
        {"PERHARCIRAH", "PersonelID", {{"Tarih", day}}, true},
        {"PERHARCAMA", "PersonelID", {{"Tarih", day}}, true},
        {"OncekiIS", "PersonelID", {}, false},
        {"SSKEK7", "PersonelID", {{"FirmaID", firma}}, false},
        {"AracHareket", "PersonelID", {{"AracID", arac}}, false},
        {"AracYakit", "PersonelID", {{"AracID", arac}, {"AlTarih", day}}, false},
        {"OGSHAREKET", "PERSONELID", {{"ARACID", arac}}, false},
    };
    for (const Dependent& d : dependents) {
        // SetUp already made these rows, two for p1 and one for p2, so inserting again would break
        // the counts.
        if (QString::fromUtf8(d.table) == "VizitePuantaj"_L1) continue; // made by SetUp
        // Every table gets a row for both persons, so the check after the delete also proves p2's
        // rows were left alone.
        for (qint64 p : {p1, p2}) {
            QVariantMap row = d.required;
            row.insert(d.personColumn, p);
            insertRow(db, d.table, row);
        }
    }
    PersonnelList list;
    TargetSlot<data::PersonnelListHook> slot(dm1.targets().personnelList, &list);

    dm1.Personel.open();
    ASSERT_TRUE(dm1.Personel.locate("ID", p1));
    dm1.Personel.remove();

    EXPECT_EQ(countRows(db, "Personel", "ID", p1), 0);
    EXPECT_EQ(countRows(db, "Personel", "ID", p2), 1);
    for (const Dependent& d : dependents) {
        SCOPED_TRACE(d.table);
        // Kept tables still have the one p1 row inserted above; removed tables must have none.
        EXPECT_EQ(countRows(db, d.table, d.personColumn, p1), d.removed ? 0 : 1);
        EXPECT_GE(countRows(db, d.table, d.personColumn, p2), 1);
    }
    EXPECT_EQ(list.requeried, 1);
}

TEST_F(RulesTest, APersonIsNotDeletedWhenTheCascadeFails)
{
    insertRow(db, "PerIzin", {{"PersonelID", p1}, {"BasTarih", day}, {"BitTarih", day}, {"GunSayi", 1}});
    // A trigger that refuses every PerIzin delete makes the cascade fail partway: plpgsql on a
    // server, SQLite's RAISE(ABORT) on a file.
    if (support::suiteOnServer()) {
        db.exec("CREATE FUNCTION keep_leave() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''izin silinemez''; END'");
        db.exec("CREATE TRIGGER keep_leave BEFORE DELETE ON PerIzin FOR EACH ROW EXECUTE FUNCTION keep_leave()");
    } else {
        db.exec("CREATE TRIGGER keep_leave BEFORE DELETE ON PerIzin BEGIN SELECT RAISE(ABORT, 'izin silinemez'); END");
    }
    PersonnelList list;
    TargetSlot<data::PersonnelListHook> slot(dm1.targets().personnelList, &list);
    dm1.Personel.open();
    ASSERT_TRUE(dm1.Personel.locate("ID", p1));

    // The trigger's refusal comes out as a DbError from remove.
    EXPECT_THROW(dm1.Personel.remove(), tirsa::db::DbError);

    EXPECT_EQ(countRows(db, "Personel", "ID", p1), 1);
    EXPECT_EQ(countRows(db, "VizitePuantaj", "PersonelID", p1), 2); // deleted before the failure, rolled back
    EXPECT_EQ(countRows(db, "PerIzin", "PersonelID", p1), 1);
    // The dataset still holds both persons and still stands on p1, and the list was not requeried,
    // so the failed delete left the form as it was.
    EXPECT_EQ(dm1.Personel.recordCount(), 2);
    EXPECT_EQ(dm1.Personel.asInt("ID"), p1);
    EXPECT_EQ(list.requeried, 0);

    // The next delete of another person works and keeps nothing of the failed one.
    db.exec(support::suiteOnServer() ? "DROP TRIGGER keep_leave ON PerIzin" : "DROP TRIGGER keep_leave");
    ASSERT_TRUE(dm1.Personel.locate("ID", p2));
    dm1.Personel.remove();
    // p1's rows, already rolled back once, stay intact through the second cascade, which removes
    // only p2's.
    EXPECT_EQ(countRows(db, "VizitePuantaj", "PersonelID", p1), 2);
    EXPECT_EQ(countRows(db, "VizitePuantaj", "PersonelID", p2), 0);
}

TEST_F(RulesTest, DeletingAVehicleRemovesItsUsesFuelMaintenanceAndTopUps)
{
    // Two vehicles, so the second one's lines show that the cascade touches only the deleted
    // vehicle.
    const qint64 a1 = insertRow(db, "Araclar", {{"FirmaID", firma}, {"PlakaNo", "35 A 1"}});
    const qint64 a2 = insertRow(db, "Araclar", {{"FirmaID", firma}, {"PlakaNo", "35 A 2"}});
    struct Dependent {
        const char* table;
        const char* vehicleColumn;
        QVariantMap required;
    };
    const QList<Dependent> dependents = {
        {"AracHareket", "AracID", {{"PersonelID", p1}}},
        {"AracYakit", "AracID", {{"PersonelID", p1}, {"AlTarih", day}}},
        {"AracBakim", "AracID", {{"BakimTarih", day}, {"BakimFirma", "Servis"}}},
        {"OGSHAREKET", "ARACID", {{"PERSONELID", p1}}},
    };
    // Every dependent table gets one row per vehicle, using that table's own vehicle column name.
    for (const Dependent& d : dependents)
        for (qint64 a : {a1, a2}) {
            QVariantMap row = d.required;
            row.insert(d.vehicleColumn, a);
            insertRow(db, d.table, row);
        }
    dm1.Araclar.open();
    ASSERT_TRUE(dm1.Araclar.locate("ID", a1));
    dm1.Araclar.remove();
    EXPECT_EQ(countRows(db, "Araclar", "ID", a1), 0);
    for (const Dependent& d : dependents) {
        SCOPED_TRACE(d.table);
        EXPECT_EQ(countRows(db, d.table, d.vehicleColumn, a1), 0);
        EXPECT_EQ(countRows(db, d.table, d.vehicleColumn, a2), 1);
    }
}

// Two clerks: one adds a line to a person (or a vehicle) while the other deletes its owner.
// Whichever gets there first, no line is left behind without its owner: a line saved first is
// deleted with the owner, a line saved after the delete is refused and stays typed.
TEST_F(RulesTest, ALineAndTheDeleteOfItsOwnerRaceWithoutLeavingAnOrphan)
{
    const qint64 arac = insertRow(db, "Araclar", {{"FirmaID", firma}, {"PlakaNo", "35 A 1"}});
    // Pointers to members choose the owner and line datasets of a Dm1, so the same steps run for a
    // person and for a vehicle; param is the name of the line query's owner parameter, PerID or
    // ID.
    struct Owner {
        const char* what;
        Dataset Dm1::*owners;
        Dataset Dm1::*lines;
        const char* table;
        const char* ownerColumn;
        const char* param;
        QVariantMap values;
    };
    const Owner owners[] = {
        {"leave line of a person",
         &Dm1::Personel,
         &Dm1::PerIzin,
         "PerIzin",
         "PersonelID",
         "PerID",
         {{"BasTarih", day}, {"BitTarih", day.addDays(4)}, {"GunSayi", 5}}},
        {"fuel line of a vehicle", &Dm1::Araclar, &Dm1::AracYakit, "AracYakit", "AracID", "ID", {{"AlTarih", day}}},
    };
    for (const Owner& o : owners) {
        for (const bool deleteFirst : {true, false}) {
            SCOPED_TRACE(std::string(o.what) + (deleteFirst ? ", delete first" : ", line first"));
            // A new owner is made on each pass because the pass before deleted its owner.
            const qint64 owner = o.owners == &Dm1::Personel ? insertRow(db, "Personel", {{"AdSoyad", u("Geçici Kişi")}})
                                                            : insertRow(db, "Araclar", {{"FirmaID", firma}});
            // Clerk A deletes with this test's modules; clerk B adds the line through a connection of its own.
            tirsa::db::Database connectionB(store.path);
            // Clerk B gets its own Dm1 on a second connection, so its post competes with A's
            // transaction instead of sharing it.
            Dm1 clerkB{connectionB};
            Dataset& deleting = dm1.*o.owners;
            // Closing and reopening makes the owner dataset see the owner just inserted, so locate
            // can find it.
            deleting.close();
            deleting.open();
            ASSERT_TRUE(deleting.locate("ID", owner));
            Dataset& line = clerkB.*o.lines;
            line.setParam(o.param, owner);
            line.open();
            line.append();
            line.setValue(o.ownerColumn, owner);
            for (auto it = o.values.cbegin(); it != o.values.cend(); ++it) line.setValue(it.key(), it.value());
            // AracYakit also needs a person, so p1 is set as it is in the other fuel tests.
            if (o.lines == &Dm1::AracYakit) line.setValue("PersonelID", p1);

            QString refused;
            if (deleteFirst) {
                // A's delete is under way (its transaction open) when B saves: B waits for it.
                tirsa::db::Database::Transaction deleteTx(db);
                deleting.remove();
                std::thread save([&] {
                    try {
                        line.post();
                    } catch (const tirsa::db::DbError& e) {
                        refused = e.message();
                    }
                });
                // The pause gives the save thread time to reach post and wait on A's open
                // transaction before the commit lets it go on.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                deleteTx.commit();
                save.join();
                // This is the refusal for a line whose owner was deleted meanwhile.
                EXPECT_EQ(refused, u("Kayıt bulunamadı; başka bir yerden silinmiş olabilir"));
                EXPECT_EQ(line.state(), Dataset::State::Insert) << "what was typed stays";
            } else {
                // B's save is under way when A deletes: A waits, then deletes the line with its owner.
                tirsa::db::Database::Transaction saveTx(connectionB);
                // B's line is written but not committed, so A's delete in the other thread waits
                // for B's transaction.
                line.post();
                std::thread remove([&] {
                    try {
                        deleting.remove();
                    } catch (const tirsa::db::DbError& e) {
                        refused = e.message();
                    }
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                saveTx.commit();
                remove.join();
                // An empty message means the delete ran without error and took the committed line
                // with it.
                EXPECT_EQ(refused, QString());
            }
            // In both orders neither the line nor its owner remains; updateTable names the owner's
            // own table.
            EXPECT_EQ(countRows(db, o.table, o.ownerColumn, owner), 0);
            EXPECT_EQ(countRows(db, deleting.updateTable(), "ID", owner), 0);
        }
    }
    // The vehicle made before the loop is untouched, so each delete reached only its own owner.
    EXPECT_EQ(countRows(db, "Araclar", "ID", arac), 1);
}

// A line that an older file left pointing at a person it never had can still be changed; only a
// line newly tied to a missing owner is refused.
TEST_F(RulesTest, AnOldDanglingReferenceDoesNotBlockOtherChanges)
{
    // Person 9999 does not exist; the row is written directly, bypassing the dataset's checks.
    const qint64 line = insertRow(db, "PerIzin", {{"PersonelID", 9999}, {"BasTarih", day}, {"BitTarih", day}, {"GunSayi", 1}});
    dm1.PerIzin.setParam("PerID", 9999);
    dm1.PerIzin.open();
    ASSERT_TRUE(dm1.PerIzin.locate("ID", line));
    dm1.PerIzin.edit();
    dm1.PerIzin.setValue("GunSayi", 2);
    // Editing a line whose owner was already missing is allowed.
    EXPECT_NO_THROW(dm1.PerIzin.post());
    dm1.PerIzin.append();
    dm1.PerIzin.setValue("PersonelID", 9999);
    dm1.PerIzin.setValue("BasTarih", day);
    dm1.PerIzin.setValue("BitTarih", day);
    // A new line tied to the missing person is refused, and the count below shows nothing was
    // written.
    EXPECT_THROW(dm1.PerIzin.post(), tirsa::db::DbError);
    EXPECT_EQ(countRows(db, "PerIzin", "PersonelID", 9999), 1);
}

// --------------------------------------------------------------------------- person rules

TEST_F(RulesTest, ChoosingAPersonFillsThePremiumDaysOfTheOpenRecordWindow)
{
    // Pairs a form's dataset with the RuleTargets slot of the record window that shows its premium
    // days.
    struct Case {
        Dataset Dm1::*dataset;
        data::PremiumDaysHook* RuleTargets::*slot;
    };
    const Case cases[] = {{&Dm1::VizitePer, &RuleTargets::viziteRecord},
                          {&Dm1::ViziteYakin, &RuleTargets::viziteYakinRecord},
                          {&Dm1::YakinSaglik, &RuleTargets::yakinSaglikRecord}};
    for (const Case& c : cases) {
        Dataset& ds = dm1.*c.dataset;
        SCOPED_TRACE(ds.name().toStdString());
        PremiumWindow window(db);
        ds.open();
        ds.append();
        {
            // No window: nothing happens.
            ds.setValue("PersonelID", p1);
            EXPECT_FALSE(window.query.isOpen());
        }
        // From here the rule finds the window and sets its query's person on each change of
        // PersonelID.
        TargetSlot<data::PremiumDaysHook> slot(dm1.targets().*c.slot, &window);
        ds.setValue("PersonelID", p1);
        ASSERT_TRUE(window.query.isOpen());
        // p1 has two VizitePuantaj rows from SetUp and p2 has one.
        EXPECT_EQ(window.query.recordCount(), 2);
        ds.setValue("PersonelID", p2);
        EXPECT_EQ(window.query.recordCount(), 1);
        // No person chosen: the list stays as it was.
        ds.setValue("PersonelID", 0);
        EXPECT_EQ(window.query.recordCount(), 1);
        // The parameter still names p2, which shows the zero person was ignored, not looked up.
        EXPECT_EQ(window.query.param("PerID").toLongLong(), p2);
        ds.cancel();
        // The window runs the rule itself when shown.
        window.query.close();
        // Puts a saved row for p1 in the form's table; after the cancel it is the only row, so the
        // reopened dataset stands on it when the rule runs.
        insertRow(db, c.dataset == &Dm1::VizitePer ? "VizitePer" : (c.dataset == &Dm1::ViziteYakin ? "ViziteYakin" : "YakinSaglik"),
                  {{"PersonelID", p1}});
        ds.close();
        ds.open();
        dm1.runPersonRule(ds);
        EXPECT_EQ(window.query.recordCount(), 2);
    }
    EXPECT_EQ(dm1.targets().viziteRecord, nullptr); // each slot emptied when its window went
}

TEST_F(RulesTest, LeavingDeclarationCopiesEntryCompanyAndDisabilityOfTheChosenPerson)
{
    LeavingWindow window(db);
    dm2.IAB_Per.open();
    ASSERT_TRUE(dm2.IAB_Per.locate("ID", p1)); // the chooser stands on the chosen person
    dm1.IAB.open();
    dm1.IAB.append();
    dm1.IAB.setValue("PersonelID", p1);
    EXPECT_TRUE(dm1.IAB.isNull("Is_Giris")); // no window, no copy

    TargetSlot<data::LeavingDeclarationHook> slot(dm1.targets().iabRecord, &window);
    dm1.IAB.setValue("PersonelID", p1);
    // These match p1's entry date, firm and disability grade from SetUp.
    EXPECT_EQ(dm1.IAB.asDate("Is_Giris"), QDate(2020, 1, 15));
    EXPECT_EQ(dm1.IAB.asInt("FirmaID"), firma);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Derece"), 2);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Dilim"), 3);
    EXPECT_EQ(window.query.recordCount(), 2);

    // The box cleared, then ticked again while editing.
    window.ticked = false;
    // Any change of Madde193 runs the rule; with the box clear it sets the grade and step to 0,
    // not to null.
    dm1.IAB.setValue("Madde193", 1);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Derece"), 0);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Dilim"), 0);
    EXPECT_FALSE(dm1.IAB.isNull("Sak_Derece"));
    window.ticked = true;
    // With the box ticked again the grade comes back from the person, 2 for p1.
    dm1.IAB.setValue("Madde193", 2);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Derece"), 2);

    // A person set without moving the chooser still gives that person's values.
    dm1.IAB.setValue("PersonelID", p2);
    EXPECT_EQ(dm1.IAB.asInt("FirmaID"), firma2);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Dilim"), 1);
    // The window's premium-day list follows the new person: one row for p2.
    EXPECT_EQ(window.query.recordCount(), 1);
    dm1.IAB.post();

    // Not being edited: the rule leaves the declaration alone.
    window.ticked = false;
    // The declaration is posted and no longer being edited, so both rules leave the saved values,
    // 1 and 1, as they are.
    dm1.runDisabilityRule();
    dm1.runPersonRule(dm1.IAB);
    EXPECT_EQ(dm1.IAB.asInt("Sak_Derece"), 1);
    EXPECT_EQ(db.scalar("SELECT Sak_Dilim FROM IAB").toInt(), 1);
}

TEST_F(RulesTest, PersonRulesOfPetitionContractAndEntryForms)
{
    // Only p2 has a previous job, so the petition list shows 1 row for p2 and 0 for p1.
    insertRow(db, "OncekiIS", {{"PersonelID", p2}, {"FirmaAd", "Eski"}});
    dm2.Personel.open();
    dm2.IsAkitPer.open();

    PetitionWindow petition(db);
    TargetSlot<data::PreviousJobsHook> s1(dm1.targets().iabDilRecord, &petition);
    dm1.IABDil.open();
    dm1.IABDil.append();
    dm1.IABDil.setValue("PersonelID", p2);
    EXPECT_EQ(petition.query.recordCount(), 1);
    dm1.IABDil.setValue("PersonelID", p1);
    EXPECT_EQ(petition.query.recordCount(), 0);

    dm1.IsAkit.open();
    dm1.IsAkit.append();
    dm1.IsAkit.setValue("PersonelID", p2);
    EXPECT_TRUE(dm1.IsAkit.isNull("FirmaID")); // contract window not there
    // A bare WindowHook is enough: the contract rule only checks that the window is present before
    // it copies the firm.
    data::WindowHook contract;
    TargetSlot<data::WindowHook> s2(dm1.targets().isAkitRecord, &contract);
    dm1.IsAkit.setValue("PersonelID", p2);
    EXPECT_EQ(dm1.IsAkit.asInt("FirmaID"), firma2);

    struct Case {
        Dataset Dm1::*dataset;
        data::SicilNoHook* RuleTargets::*slot;
    };
    for (const Case& c : {Case{&Dm1::IseGiris, &RuleTargets::iseGirisRecord}, Case{&Dm1::SSKEk7, &RuleTargets::ek7Record}}) {
        Dataset& ds = dm1.*c.dataset;
        SCOPED_TRACE(ds.name().toStdString());
        SicilWindow window;
        TargetSlot<data::SicilNoHook> slot(dm1.targets().*c.slot, &window);
        ds.open();
        ds.append();
        ds.setValue("PersonelID", p2);
        EXPECT_EQ(window.text, u("222"));
        // Clearing the person leaves the sicil number of the last chosen person in the window.
        ds.setValue("PersonelID", QVariant());
        EXPECT_EQ(window.text, u("222"));
        ds.cancel();
    }
}

// --------------------------------------------------------------------------- list refresh

TEST_F(RulesTest, PostAndDeleteReopenTheListOfTheFormsWindow)
{
    struct Case {
        Dataset Dm1::*dataset;
        data::ListWindowHook* RuleTargets::*slot;
    };
    const Case cases[] = {
        {&Dm1::VizitePer, &RuleTargets::viziteList},
        {&Dm1::ViziteYakin, &RuleTargets::viziteYakinList},
        {&Dm1::YakinSaglik, &RuleTargets::yakinSaglikList},
        {&Dm1::IseGiris, &RuleTargets::iseGirisList},
        {&Dm1::SSKEk7, &RuleTargets::ek7List},
        {&Dm1::IAB, &RuleTargets::iabList},
        {&Dm1::IABDil, &RuleTargets::iabDilList},
        {&Dm1::IsAkit, &RuleTargets::isAkitList},
    };
    for (const Case& c : cases) {
        Dataset& ds = dm1.*c.dataset;
        SCOPED_TRACE(ds.name().toStdString());
        ListWindow window;
        ds.open();
        auto addRow = [&] {
            ds.append();
            ds.setValue("PersonelID", p1);
            // Only some forms have a firm column.
            if (ds.hasField("FirmaID")) ds.setValue("FirmaID", firma);
            ds.post();
        };
        addRow(); // no window: nothing to refresh
        {
            TargetSlot<data::ListWindowHook> slot(dm1.targets().*c.slot, &window);
            addRow();
            // Each post of a new row, post of an edit and delete requeries the window once, which
            // makes the counts 1, 2 and 3.
            EXPECT_EQ(window.requeried, 1);
            ds.edit();
            ds.setValue("PersonelID", p2);
            ds.post();
            EXPECT_EQ(window.requeried, 2);
            ds.remove();
            EXPECT_EQ(window.requeried, 3);
        }
        // The slot is empty again once its scope ends, so this post reaches no window.
        addRow();
        EXPECT_EQ(window.requeried, 3);
    }
}

TEST_F(RulesTest, AfterSavingAnEntryDeclarationTheListAndTheSharedRowShowTheNewest)
{
    // Together with the row added below this gives a list of two; the list query orders by ID
    // descending, so the newest row comes first.
    insertRow(db, "IseGiris", {{"PersonelID", p2}, {"FirmaID", firma}});
    // The list window's own query, and its row synchronisation with the shared dataset.
    Dataset listQuery(db, "IseGirisList",
                      "Select IseGiris.ID, Personel.AdSoyad From Personel RIGHT JOIN IseGiris ON Personel.ID = IseGiris.PersonelID Order "
                      "by IseGiris.ID Desc");
    ListWindow window;
    // Like the real window, it reopens its own query and moves the shared dataset to the list's
    // current row.
    window.onRequery = [&] {
        listQuery.close();
        listQuery.open();
        dm1.IseGiris.locate("ID", listQuery.value("ID"));
    };
    TargetSlot<data::ListWindowHook> slot(dm1.targets().iseGirisList, &window);
    listQuery.open();
    dm1.IseGiris.open();
    dm1.IseGiris.append();
    dm1.IseGiris.setValue("PersonelID", p1);
    dm1.IseGiris.setValue("FirmaID", firma);
    dm1.IseGiris.post();
    const qint64 newest = db.scalar("SELECT max(ID) FROM IseGiris").toLongLong();
    EXPECT_EQ(listQuery.recordCount(), 2);
    EXPECT_EQ(listQuery.asInt("ID"), newest);
    EXPECT_EQ(listQuery.text("AdSoyad"), u("Ayşe Yılmaz"));
    // The shared dataset stands on the new row because the requery's locate moved it there.
    EXPECT_EQ(dm1.IseGiris.asInt("ID"), newest);
}

TEST_F(RulesTest, VehicleUseAndFuelEntriesReopenTheVehicleRecordLists)
{
    const qint64 arac = insertRow(db, "Araclar", {{"FirmaID", firma}});
    VehicleRecord window;
    TargetSlot<data::VehicleRecordHook> slot(dm1.targets().vehicleRecord, &window);
    for (Dataset* ds : {&dm1.AracHareket, &dm1.AracYakit}) {
        // The use and fuel queries take the vehicle through :ID.
        ds->setParam("ID", arac);
        ds->open();
        ds->append();
        ds->setValue("AracID", arac);
        ds->setValue("PersonelID", p1);
        if (ds == &dm1.AracYakit) ds->setValue("AlTarih", day);
        ds->post();
    }
    // Saving a use calls requeryUses and saving a fuel line calls requeryFuel; deleting the fuel
    // line calls only requeryFuel again.
    EXPECT_EQ(window.uses, 1);
    EXPECT_EQ(window.fuel, 1);
    dm1.AracYakit.remove();
    EXPECT_EQ(window.fuel, 2);
    EXPECT_EQ(window.uses, 1);
}

// --------------------------------------------------------------------------- totals

TEST_F(RulesTest, LeaveTotalsFollowEntitlementAndLeaveLines)
{
    PersonnelRecord window;
    TargetSlot<data::PersonnelRecordHook> slot(dm1.targets().personnelRecord, &window);
    dm1.Personel.open();
    ASSERT_TRUE(dm1.Personel.locate("ID", p1));
    // Both leave queries are limited to p1, the person the record stands on.
    for (Dataset* ds : {&dm1.PerIzin, &dm1.PerIzinKota}) ds->setParam("PerID", p1);
    dm1.PerIzin.open();
    // Opening the leave lines runs the totals once; with no entitlement or lines yet all three are
    // 0.
    EXPECT_EQ(window.leaveCalls, 1);
    EXPECT_EQ(std::tuple(window.quota, window.used, window.left), std::tuple(0, 0, 0));

    dm1.PerIzinKota.open();
    dm1.PerIzinKota.append();
    dm1.PerIzinKota.setValue("PersonelID", p1);
    dm1.PerIzinKota.setValue("HakYil", 2024);
    dm1.PerIzinKota.setValue("GunSayi", 14);
    dm1.PerIzinKota.post();
    EXPECT_EQ(std::tuple(window.quota, window.used, window.left), std::tuple(14, 0, 14));

    dm1.PerIzin.append();
    dm1.PerIzin.setValue("PersonelID", p1);
    dm1.PerIzin.setValue("BasTarih", day);
    dm1.PerIzin.setValue("BitTarih", day.addDays(9));
    dm1.PerIzin.setValue("GunSayi", 7);
    dm1.PerIzin.post();
    // Used is taken from GunSayi, 7, not from the ten-day span of the dates, so left is 14 - 7 =
    // 7.
    EXPECT_EQ(std::tuple(window.quota, window.used, window.left), std::tuple(14, 7, 7));

    dm1.PerIzinKota.remove();
    // With the entitlement deleted, quota is 0 and left becomes 0 - 7 = -7; the total is allowed
    // to go negative.
    EXPECT_EQ(std::tuple(window.quota, window.used, window.left), std::tuple(0, 7, -7));

    // Another person's lines do not count.
    insertRow(db, "PerIzinKota", {{"PersonelID", p2}, {"HakYil", 2024}, {"GunSayi", 30}});
    dm1.PerIzin.close();
    dm1.PerIzin.open();
    // p2's 30 days are not counted toward p1's quota.
    EXPECT_EQ(window.quota, 0);

    // A person not yet saved has no totals.
    const int calls = window.leaveCalls;
    // The new person row has no ID yet, so reopening the leave lines does not call the window.
    dm1.Personel.append();
    dm1.PerIzin.close();
    dm1.PerIzin.open();
    EXPECT_EQ(window.leaveCalls, calls);
}

TEST_F(RulesTest, SalaryAndTravelLinesRunTheRecordWindowsTotals)
{
    dm1.Personel.open();
    ASSERT_TRUE(dm1.Personel.locate("ID", p2));
    // The salary query takes the person, year and month.
    dm1.PerMaas.setParam("PerID", p2);
    dm1.PerMaas.setParam("MDY", 2024);
    dm1.PerMaas.setParam("MDA", 3);
    dm1.PerMaas.open();
    auto addSalary = [&] {
        dm1.PerMaas.append();
        dm1.PerMaas.setValue("PersonelID", p2);
        dm1.PerMaas.setValue("MaasDonemAy", 3);
        dm1.PerMaas.setValue("MaasDonemYil", 2024);
        dm1.PerMaas.setValue("Maas", 7500);
        dm1.PerMaas.post();
    };
    addSalary(); // no record window: nothing to run

    PersonnelRecord window;
    TargetSlot<data::PersonnelRecordHook> slot(dm1.targets().personnelRecord, &window);
    addSalary();
    dm1.PerMaas.remove();
    // The post and the delete each ran the period totals, with p2 and the window's selected
    // period.
    ASSERT_EQ(window.periodRuns.size(), 2);
    EXPECT_EQ(window.periodRuns[0], std::pair(p2, QDate(2024, 3, 1)));
    // The list read again (another clerk saved a line) runs the totals too.
    dm1.PerMaas.requery();
    EXPECT_EQ(window.periodRuns.size(), 3);

    dm1.PerHarcama.setParam("PERID", p2);
    dm1.PerHarcama.setParam("TRH", day);
    dm1.PerHarcama.open();
    dm1.PerHarcama.append();
    dm1.PerHarcama.setValue("PersonelID", p2);
    dm1.PerHarcama.setValue("Tarih", day);
    dm1.PerHarcama.setValue("Harcama_Tutar", 150);
    dm1.PerHarcama.post();
    // Opening the expense query ran the travel totals once and the post once more, each with the
    // window's selected day.
    ASSERT_EQ(window.travelRuns.size(), 2); // opened, then the line saved
    EXPECT_EQ(window.travelRuns[1], std::pair(p2, day));
    EXPECT_EQ(dm1.PerHarcama.recordCount(), 1);
}

// --------------------------------------------------------------------------- photos

TEST_F(RulesTest, PhotoFollowsTheCurrentPersonAndABadPictureKeepsThePrevious)
{
    // p1 gets a red JPEG, p2 bytes that decode to no image, and the third person gets no photo.
    db.exec("UPDATE Personel SET Resim = :r WHERE ID = :id", {{"r", jpegBytes(Qt::red)}, {"id", p1}});
    db.exec("UPDATE Personel SET Resim = :r WHERE ID = :id", {{"r", QByteArray("not a picture")}, {"id", p2}});
    insertRow(db, "Personel", {{"AdSoyad", "Fotosuz"}});

    dm1.Personel.open(); // no list window: nothing to show, nothing fails
    dm1.Personel.close();

    PersonnelList list;
    TargetSlot<data::PersonnelListHook> slot(dm1.targets().personnelList, &list);
    dm1.Personel.open();
    ASSERT_FALSE(list.last.isNull());
    // A sampled pixel that is mostly red shows p1's picture was decoded and shown.
    EXPECT_GT(qRed(list.last.pixel(4, 4)), 200);
    EXPECT_LT(qGreen(list.last.pixel(4, 4)), 60);

    dm1.Personel.next(); // bytes that are no JPEG
    EXPECT_FALSE(list.last.isNull());
    EXPECT_GT(qRed(list.last.pixel(4, 4)), 200);
    // Undecodable bytes leave the previous picture shown and do not clear it.
    EXPECT_EQ(list.cleared, 0);

    dm1.Personel.next(); // no photo
    EXPECT_TRUE(list.last.isNull());
    // A person with no photo clears the window instead.
    EXPECT_EQ(list.cleared, 1);

    dm1.Personel.first();
    EXPECT_FALSE(list.last.isNull());
}

TEST_F(RulesTest, VehiclePhotoFollowsTheCurrentVehicle)
{
    insertRow(db, "Araclar", {{"FirmaID", firma}});
    insertRow(db, "Araclar", {{"FirmaID", firma}, {"Resim", jpegBytes(Qt::blue)}});
    VehicleList list;
    TargetSlot<data::PhotoWindowHook> slot(dm1.targets().vehicleList, &list);
    dm1.Araclar.open(); // newest first: the one with a picture
    ASSERT_FALSE(list.last.isNull());
    EXPECT_GT(qBlue(list.last.pixel(4, 4)), 200);
    dm1.Araclar.next();
    // The vehicle without a picture clears the window.
    EXPECT_TRUE(list.last.isNull());
}
