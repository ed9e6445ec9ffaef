/*
 * Tests runUpgrade, the numbered steps that bring a base-only file up to the current schema. Each
 * test builds a file with createBaseSchema and may plant an older or odd form of an upgrade table
 * with plain SQLite. It then checks which steps the UpgradeReport lists and how the schema and
 * data end up. A step is known by the number that starts its stepsRun entry, as in "36: ...". A
 * failing step is rolled back, stops the run and sets error, and the next run starts again from
 * that step. The two tables at the top list what a full upgrade must produce.
 */
#include "SchemaFixtures.h"

#include "data/Schema.h"
#include "data/Upgrade.h"
#include "db/JetDate.h"
#include "support/TempDir.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace schema_fixtures;

namespace {

// Upgrade tables and the indexes each gets.
const struct {
    // The table names are looked up with tableExists, rowCount and indexesOf.
    const char* table;
    // These are the exact index names the upgrade gives the table. Both sides are sorted without
    // regard to case before comparing, so only the order is free and the spelling of each name
    // must match exactly.
    QStringList indexes;
} kUpgradeTables[] = {
    {"ViziteYakin", {"ViziteYakin_BelgeTarihX", "ViziteYakin_PersonelIDX"}},
    {"YakinSaglik", {"YakinSaglik_BelgeSonTarihX", "YakinSaglik_BelgeTarihX", "YakinSaglik_PersonelIDX"}},
    {"IseGiris", {"IseGiris_FirmaIDX", "IseGiris_IS_BasTarihX", "IseGiris_PersonelIDX"}},
    {"IAB", {"IAB_DuzenTarihX", "IAB_FirmaIDX", "IAB_PersonelIDX"}},
    {"OncekiIS", {"OncekiIS_PersonelIDX"}},
    {"IABDil", {"IABDil_PersonelIDX", "IAB_Belge_Tarih_PersonelIDX"}},
    {"IsAkit", {"IsAKit_Akit_TarihIDX", "IsAkit_FirmaIDX", "IsAkit_PersonelIDX"}},
    {"Araclar", {"Araclar_CevrePuluIDX", "Araclar_FirmaIDX", "Araclar_KaskoSigIDX", "Araclar_MuayeneIDX", "Araclar_TrafikSigIDX"}},
    {"AracHareket", {"AracHareket_AracIDX", "AracHareket_PersonelIDX"}},
    {"AracYakit", {"AracYakit_AlTarihIDX", "AracYakit_AracIDX", "AracYakit_PersonelIDX", "AracYakit_YakitTurX"}},
    {"PerIzinKota", {"PerIzinKota_PersonelIDX"}},
    {"PerIzin", {"PerIzin_PersonelIDX"}},
    {"AracBakim", {"AracBakim_AracIDX", "AracBakim_BakimTarihX"}},
    {"PerMaas", {"PerMaas_MaasDonemAyX", "PerMaas_MaasDonemYilX", "PerMaas_PersonelIDX", "PerMaas_PersonelDonemX"}},
    {"PerMaasKesinti",
     {"PerMaasKesinti_KesDonemAyX", "PerMaasKesinti_KesDonemYilX", "PerMaasKesinti_PersonelIDX", "PerMaasKesinti_PersonelDonemX"}},
    {"SSKEK7", {"SSKEk7_FirmaIDX", "SSKEk7_Is_BasTarih", "SSKEk7_PersonelIDX"}},
    {"OGSHAREKET", {"OGSHAREKET_ARACIDX", "OGSHAREKET_PERSONELIDX", "OGSHAREKET_TARIH"}},
    {"PERHARCIRAH", {"PERHARCIRAH_PersonelIDX", "PERHARCIRAH_TarihX"}},
    {"PERHARCAMA", {"PERHARCAMA_PersonelIDX", "PERHARCAMA_TarihX"}},
};

// Columns added to existing tables.
const struct {
    const char* table;
    // Only the presence of these columns is checked, without regard to case; the types are checked
    // separately where they matter.
    QStringList columns;
} kAddedColumns[] = {
    {"Personel",
     {"Nufus_SayfaNo", "FaxNo", "Sak_Derece", "Sak_Dilim", "BankaAdi", "BankaSube", "SubeKod", "HesapNo", "MaasGun", "IstenAyrilisTarihi"}},
    {"Vize", {"OdemeTur"}},
    {"VizitePuantaj", {"EksikGun"}},
    {"Firma", {"TicSicilNo", "FaxNo", "TelNo", "CalismaAlan", "Kapsam", "KurTarih"}},
    {"Araclar", {"Resim", "OGSNo", "OGSTur", "OGSSifre", "OGSSinif", "OGSBanka", "OGSHesap", "SONRAKIBAKIMTARIH"}},
    {"AracHareket", {"GIDISYER", "GIDISNEDEN", "MALMIKTAR"}},
    {"PerMaas", {"Tarih", "AUTOTarih"}},
    {"PerMaasKesinti", {"Tarih", "AUTOTarih"}},
};

// The column is matched without regard to case, and Unknown is returned when it is missing, so a
// missing column fails the kind comparison instead of throwing.
db::FieldKind kindOf(db::Database& db, const QString& table, const QString& column)
{
    for (const auto& c : db.tableColumns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.type.kind;
    return db::FieldKind::Unknown;
}

// The step number must be followed by a colon, so step 3 does not match an entry such as "36:
// ...".
bool ranStep(const data::UpgradeReport& r, int step)
{
    for (const QString& s : r.stepsRun)
        if (s.startsWith(QString::number(step) + ':')) return true;
    return false;
}

// A null result gives an invalid QDate; any other value is read as a Jet day number and converted
// to a date.
QDate dateAt(db::Database& db, const QString& sql, qint64 id)
{
    const QVariant v = db.scalar(sql, {{"ID", id}});
    return v.isNull() ? QDate() : db::JetDate::toDate(v.toDouble());
}

} // namespace

TEST(Upgrade, BaseOnlyFileGetsEveryTableIndexAndColumnAndStaysEmpty)
{
    TempDir tmp;
    db::Database db(tmp.file("Personel.db"));
    data::createBaseSchema(db);

    // On a fresh base every step runs exactly once and in order: entry i starts with i+1 and a
    // colon, so entry 0 starts with "1:".
    const data::UpgradeReport r = data::runUpgrade(db);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.stepsRun.size(), data::upgradeStepCount());
    for (int i = 0; i < data::upgradeStepCount(); ++i)
        EXPECT_TRUE(r.stepsRun[i].startsWith(QString::number(i + 1) + ':')) << r.stepsRun[i].toStdString();

    for (const auto& t : kUpgradeTables) {
        ASSERT_TRUE(db.tableExists(t.table)) << t.table;
        QStringList want = t.indexes;
        // Sorting both lists without regard to case makes the order irrelevant, while the names
        // are still compared exactly.
        want.sort(Qt::CaseInsensitive);
        QStringList got = indexesOf(db, t.table);
        got.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, want) << t.table;
        // The upgrade only shapes the schema, so none of the tables it makes gets any rows.
        EXPECT_EQ(rowCount(db, t.table), 0) << t.table;
    }
    for (const auto& t : kAddedColumns) {
        const QStringList cols = columnNames(db, t.table);
        for (const QString& c : t.columns) EXPECT_TRUE(cols.contains(c, Qt::CaseInsensitive)) << t.table << "." << c.toStdString();
    }
    // These are the kinds tableColumns reports after the upgrade: Single for the fuel amount and
    // Counter for the toll table's key.
    EXPECT_EQ(kindOf(db, "AracYakit", "Miktar"), db::FieldKind::Single);
    EXPECT_EQ(kindOf(db, "OGSHAREKET", "OGSHAREKET_ID"), db::FieldKind::Counter);
    EXPECT_EQ(rowCount(db, "Personel"), 0);
}

// A file upgraded before the lookup indexes existed gets them and the planner's statistics on its
// next start, and the printouts' lookups then go through the keys instead of whole tables.
TEST(Upgrade, AnEarlierUpgradedFileGetsTheLookupIndexesAndStatistics)
{
    TempDir tmp;
    db::Database db(tmp.file("Personel.db"));
    data::createBaseSchema(db);
    ASSERT_TRUE(data::runUpgrade(db).ok());
    // These statements put the file back in the state an earlier upgrade left it: three lookup
    // indexes and the planner statistics are removed.
    for (const char* sql : {"DROP INDEX VizitePuantaj_PersonelIDX", "DROP INDEX PerMaas_PersonelDonemX", "DROP INDEX Personel_AdSoyadX",
                            "DROP TABLE sqlite_stat1"})
        db.exec(QString::fromUtf8(sql));
    // One person row is inserted so that the rebuilt statistics have Personel entries to find
    // below.
    db.exec("INSERT INTO Personel (AdSoyad) VALUES ('Ayşe Yılmaz')");

    const data::UpgradeReport r = data::runUpgrade(db);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Only the two steps that own the dropped indexes run again; step 38 still names
    // PerMaasKesinti, whose index was not dropped. The statistics are rebuilt without appearing as
    // a step.
    EXPECT_EQ(r.stepsRun, (QStringList{"38: Dizinler: VizitePuantaj, PerMaas, PerMaasKesinti", "41: Dizin: Personel.AdSoyad"}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'").toInt(), 1);
    EXPECT_GT(db.scalar("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'Personel'").toInt(), 0);

    // Joins the detail column of each EXPLAIN QUERY PLAN row into one string, so a test can search
    // it for an index name.
    const auto plan = [&](const char* sql) {
        QStringList steps;
        for (const QVariantList& row : db.query(u"EXPLAIN QUERY PLAN "_s + QString::fromUtf8(sql)).rows) steps << row.last().toString();
        return steps.join(u"; "_s);
    };
    EXPECT_TRUE(plan("SELECT Yil FROM VizitePuantaj WHERE PersonelID = 3").contains("VizitePuantaj_PersonelIDX"));
    EXPECT_TRUE(plan("SELECT Sum(Maas) FROM PerMaas WHERE MaasDonemAy = 3 AND MaasDonemYil = 2009 AND PersonelID = 7")
                    .contains("PerMaas_PersonelDonemX"));
    EXPECT_TRUE(plan("SELECT Sum(Kesinti) FROM PerMaasKesinti WHERE KesDonemAy = 3 AND KesDonemYil = 2009 AND PersonelID = 7")
                    .contains("PerMaasKesinti_PersonelDonemX"));
    // The lists of persons by name read the index in its order, in the column's Turkish collation,
    // instead of sorting every name.
    for (const char* sql :
         {"Select ID, AdSoyad From Personel Order By AdSoyad", "Select ID, AdSoyad, FirmaID From Personel Order By AdSoyad"}) {
        const QString p = plan(sql);
        EXPECT_TRUE(p.contains("Personel_AdSoyadX")) << p.toStdString();
        // A temporary B-tree in the plan would mean a separate sort pass; its absence shows the
        // index order serves the ORDER BY.
        EXPECT_FALSE(p.contains("B-TREE", Qt::CaseInsensitive)) << p.toStdString();
    }
    // A third run finds nothing left to do, statistics included.
    EXPECT_TRUE(data::runUpgrade(db).stepsRun.isEmpty());
}

TEST(Upgrade, ASecondRunChangesNothing)
{
    TempDir tmp;
    db::Database db(tmp.file("Personel.db"));
    data::createBaseSchema(db);
    ASSERT_TRUE(data::runUpgrade(db).ok());
    // The dump holds every table's and index's definition, so any change a second run made to the
    // schema would show in the comparison below.
    const QString before = schemaDump(db);

    const data::UpgradeReport again = data::runUpgrade(db);
    EXPECT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_TRUE(again.stepsRun.isEmpty()) << again.stepsRun.join(", ").toStdString();
    EXPECT_EQ(schemaDump(db), before);
}

namespace {

// A base-only file with the salary table as it was before AUTOTarih.
void oldSalaryFile(const QString& path)
{
    {
        // The scope closes this connection before plainSql opens the file on its own.
        db::Database db(path);
        data::createBaseSchema(db);
    }
    // PerMaas already has Tarih but not AUTOTarih, so only the AUTOTarih work is left for this
    // table.
    plainSql(path, {"CREATE TABLE PerMaas (ID INTEGER PRIMARY KEY, PersonelID INTEGER NOT NULL, MaasDonemAy INTEGER NOT NULL, "
                    "MaasDonemYil INTEGER NOT NULL, MaasTur TEXT, Maas REAL, Aciklama TEXT, Tarih REAL)"});
}

} // namespace

TEST(Upgrade, PeriodDateIsFilledWithTheFirstDayOfEachRowsPeriod)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    oldSalaryFile(path);
    // PerMaasKesinti is planted in the same older form, so both back-fills work on the same
    // periods.
    plainSql(path, {"CREATE TABLE PerMaasKesinti (ID INTEGER PRIMARY KEY, PersonelID INTEGER NOT NULL, KesDonemAy INTEGER NOT NULL, "
                    "KesDonemYil INTEGER NOT NULL, KesTur TEXT, Kesinti REAL, KesAciklama TEXT, Tarih REAL)"});
    // Each row's AUTOTarih must become day 1 of its month and year; for example, month 3 of 2009
    // gives 2009-03-01.
    const struct {
        int month, year;
        QDate expected;
    } cases[] = {{3, 2009, QDate(2009, 3, 1)},
                 {12, 2010, QDate(2010, 12, 1)},
                 {1, 2024, QDate(2024, 1, 1)},
                 {2, 2000, QDate(2000, 2, 1)},
                 // before the day numbers' start, and the first and last months a date can have
                 {6, 1850, QDate(1850, 6, 1)},
                 {1, 1, QDate(1, 1, 1)},
                 {12, 9999, QDate(9999, 12, 1)}};
    QStringList inserts;
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        // Row IDs follow the order of the cases, so the read-back by ID finds the expected date;
        // Tarih and the comment column are left NULL.
        inserts << u"INSERT INTO PerMaas VALUES (%1, 1, %2, %3, 'Maaş', 1000, NULL, NULL)"_s.arg(id).arg(c.month).arg(c.year)
                << u"INSERT INTO PerMaasKesinti VALUES (%1, 1, %2, %3, 'Avans', 100, NULL, NULL)"_s.arg(id).arg(c.month).arg(c.year);
    }
    plainSql(path, inserts);

    db::Database db(path);
    const data::UpgradeReport r = data::runUpgrade(db);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Steps 20 and 21 must stay idle on the planted tables, while step 36 (PerMaas.AUTOTarih) and
    // step 37 (PerMaasKesinti.AUTOTarih) do the back-fill.
    EXPECT_FALSE(ranStep(r, 20));
    EXPECT_FALSE(ranStep(r, 21));
    EXPECT_TRUE(ranStep(r, 36));
    EXPECT_TRUE(ranStep(r, 37));
    id = 0;
    for (const auto& c : cases) {
        ++id;
        EXPECT_EQ(dateAt(db, "Select AUTOTarih from PerMaas where ID=:ID", id), c.expected) << c.month << "/" << c.year;
        EXPECT_EQ(dateAt(db, "Select AUTOTarih from PerMaasKesinti where ID=:ID", id), c.expected) << c.month << "/" << c.year;
    }
    // The added column must report the Date kind.
    EXPECT_EQ(kindOf(db, "PerMaas", "AUTOTarih"), db::FieldKind::Date);
}

TEST(Upgrade, BackFillStopsAtARowWithoutAValidPeriodKeepingWhatItDid)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    oldSalaryFile(path);
    // Row 2 has month 13, which has no first day, so the back-fill fails between row 1 and row 3.
    plainSql(path, {"INSERT INTO PerMaas VALUES (1, 1, 3, 2009, 'Maaş', 1, NULL, NULL)",
                    "INSERT INTO PerMaas VALUES (2, 1, 13, 2009, 'Maaş', 1, NULL, NULL)",
                    "INSERT INTO PerMaas VALUES (3, 1, 5, 2009, 'Maaş', 1, NULL, NULL)"});
    db::Database db(path);
    const data::UpgradeReport r = data::runUpgrade(db);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("PerMaas")) << r.error.toStdString();
    EXPECT_TRUE(ranStep(r, 36));
    EXPECT_FALSE(ranStep(r, 37)) << "the upgrade stops at the failing step";
    // Row 1, handled before the bad row, keeps its date, while rows 2 and 3 stay empty.
    EXPECT_EQ(dateAt(db, "Select AUTOTarih from PerMaas where ID=:ID", 1), QDate(2009, 3, 1));
    EXPECT_FALSE(dateAt(db, "Select AUTOTarih from PerMaas where ID=:ID", 2).isValid());
    EXPECT_FALSE(dateAt(db, "Select AUTOTarih from PerMaas where ID=:ID", 3).isValid());
    // Step 37 never ran, so PerMaasKesinti has no AUTOTarih yet.
    EXPECT_FALSE(columnNames(db, "PerMaasKesinti").contains("AUTOTarih"));

    // The next start does not repeat the back-fill; it goes on with the step after it.
    const data::UpgradeReport next = data::runUpgrade(db);
    EXPECT_TRUE(next.ok()) << next.error.toStdString();
    // Step 36 is missing from this list because its column now exists; steps 37 to 41 follow in
    // order, and the empty rows stay empty.
    EXPECT_EQ(next.stepsRun, (QStringList{"37: PerMaasKesinti.AUTOTarih", "38: Dizinler: VizitePuantaj, PerMaas, PerMaasKesinti",
                                          "39: KullaniciYetki", "40: Personel.IstenAyrilisTarihi", "41: Dizin: Personel.AdSoyad"}));
    EXPECT_FALSE(dateAt(db, "Select AUTOTarih from PerMaas where ID=:ID", 3).isValid());
}

TEST(Upgrade, TollTagColumnsAreAddedTogetherWhenOnlyTheNumberExists)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    {
        db::Database db(path);
        data::createBaseSchema(db);
    }
    // Araclar holds OGSNo and one row, but none of the other toll-tag columns, Resim or
    // SONRAKIBAKIMTARIH.
    plainSql(path, {"CREATE TABLE Araclar (ID INTEGER PRIMARY KEY, FirmaID INTEGER NOT NULL, Marka TEXT, PlakaNo TEXT, OGSNo TEXT)",
                    "INSERT INTO Araclar (FirmaID, Marka, PlakaNo, OGSNo) VALUES (1, 'Ford', '16 ABC 123', '1234567890')"});
    db::Database db(path);
    const data::UpgradeReport r = data::runUpgrade(db);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Steps 13 and 27 must stay idle, while step 28 adds the missing columns and keeps the stored
    // number.
    EXPECT_FALSE(ranStep(r, 13));
    EXPECT_FALSE(ranStep(r, 27));
    EXPECT_TRUE(ranStep(r, 28));
    const QStringList cols = columnNames(db, "Araclar");
    for (const char* c : {"OGSTur", "OGSSifre", "OGSSinif", "OGSBanka", "OGSHesap", "Resim", "SONRAKIBAKIMTARIH"})
        EXPECT_TRUE(cols.contains(c)) << c;
    EXPECT_EQ(db.scalar("Select OGSNo from Araclar").toString(), "1234567890");
}

TEST(Upgrade, StepsForDifferentTablesAreIndependent)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    {
        db::Database db(path);
        data::createBaseSchema(db);
    }
    // IAB is planted without any indexes.
    plainSql(path, {"CREATE TABLE IAB (ID INTEGER PRIMARY KEY, PersonelID INTEGER NOT NULL, FirmaID INTEGER NOT NULL)"});
    db::Database db(path);
    const data::UpgradeReport r = data::runUpgrade(db);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Step 8 skips the existing IAB, but that does not stop step 10 from making OncekiIS with its
    // index.
    EXPECT_FALSE(ranStep(r, 8));
    EXPECT_TRUE(indexesOf(db, "IAB").isEmpty()) << "step 8 leaves an existing IAB alone";
    EXPECT_TRUE(ranStep(r, 10));
    EXPECT_TRUE(db.tableExists("OncekiIS"));
    EXPECT_EQ(indexesOf(db, "OncekiIS"), QStringList{"OncekiIS_PersonelIDX"});
}

TEST(Upgrade, AFailingStepIsRolledBackAndStopsTheUpgradeWithTheEnginesMessage)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    {
        db::Database db(path);
        data::createBaseSchema(db);
    }
    // Takes the name of step 3's first index: the table is created, then the index fails.
    plainSql(path, {"CREATE TABLE ViziteYakin_PersonelIDX (x)"});
    db::Database db(path);
    const data::UpgradeReport r = data::runUpgrade(db);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("ViziteYakin_PersonelIDX")) << r.error.toStdString();
    // Steps 1 and 2 stay committed, and step 3 is not listed.
    EXPECT_EQ(r.stepsRun, (QStringList{"1: Personel.Nufus_SayfaNo", "2: Vize.OdemeTur"}));
    EXPECT_FALSE(db.tableExists("ViziteYakin")) << "the step is done entirely or not at all";
    EXPECT_FALSE(db.tableExists("YakinSaglik")) << "later steps wait for the next start";

    // Once the obstacle is gone the next start resumes with step 3.
    db.exec("DROP TABLE ViziteYakin_PersonelIDX");
    const data::UpgradeReport next = data::runUpgrade(db);
    ASSERT_TRUE(next.ok()) << next.error.toStdString();
    ASSERT_FALSE(next.stepsRun.isEmpty());
    // Steps 1 and 2 are not repeated, so the report starts at step 3.
    EXPECT_TRUE(next.stepsRun.first().startsWith("3:"));
    // Both indexes that kUpgradeTables lists for ViziteYakin now exist.
    EXPECT_EQ(indexesOf(db, "ViziteYakin").size(), 2);
}

TEST(Upgrade, FuelQuantityBecomesSingleKeepingItsValuesAndIndexes)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    {
        db::Database db(path);
        data::createBaseSchema(db);
    }
    // Miktar is planted as Integer, with one index and one row, so the type change must carry the
    // value 40 and AracYakit_AracIDX across.
    plainSql(path, {"CREATE TABLE AracYakit (ID INTEGER PRIMARY KEY, AracID INTEGER NOT NULL, PersonelID INTEGER NOT NULL, "
                    "AlTarih REAL NOT NULL, YakitTur TEXT, Miktar Integer, Tutar REAL, YakitAlKM INTEGER)",
                    "CREATE INDEX AracYakit_AracIDX ON AracYakit (AracID)",
                    "INSERT INTO AracYakit VALUES (7, 1, 1, 45000, 'Mazot', 40, 1784, 120500)"});
    db::Database db(path);
    const data::UpgradeReport r = data::runUpgrade(db);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Step 15 must not run on the existing AracYakit, while step 34 changes Miktar's type.
    EXPECT_FALSE(ranStep(r, 15));
    EXPECT_TRUE(ranStep(r, 34));
    EXPECT_EQ(kindOf(db, "AracYakit", "Miktar"), db::FieldKind::Single);
    EXPECT_EQ(db.scalar("Select Miktar from AracYakit where ID=7").toDouble(), 40.0);
    // Only the planted index remains, so the type change adds none of the table's other indexes.
    EXPECT_EQ(indexesOf(db, "AracYakit"), QStringList{"AracYakit_AracIDX"});
    // A fractional amount must be written to the changed column and read back as 41.5.
    db.exec("Update AracYakit set Miktar=:M where ID=7", {{"M", 41.5}});
    EXPECT_EQ(db.scalar("Select Miktar from AracYakit where ID=7").toDouble(), 41.5);
}
