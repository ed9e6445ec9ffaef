/*
 * Checks the datasets of both data modules against a new program database built by the Modules
 * fixture. Each test adds rows with insertRow, opens datasets and compares what their fields read.
 * A dataset keeps its rows until it is reopened, so a test that changes parameters or table rows
 * closes and reopens it before reading again. The checks cover the dataset registry, parameter
 * defaults, lookup and calculated fields, display formats and masks, the navigator's query, and
 * list order.
 */
#include "DmFixture.h"

#include "db/JetDate.h"

#include <QTime>

using namespace Qt::StringLiterals;

using namespace dmtest;
using tirsa::db::Dataset;

namespace {

// Each test gets its own Modules, so each test has a new database and fresh dm1 and dm2, and rows
// inserted in one test never reach another.
struct DmDatasetsTest : ::testing::Test, Modules {};

// Expected texts hold Turkish letters, so they are built from the UTF-8 bytes of the literal and
// compared as QStrings.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Opens every dataset of both modules once on a database without test rows, so each query must
// prepare and run, and each field must be readable with no current record.
TEST_F(DmDatasetsTest, EveryDatasetOpensOnANewDatabaseAndNoneIsOpenBefore)
{
    // Without a successful upgrade tables would be missing and every open below would fail for
    // that reason alone, so the test stops here and prints the upgrade error.
    ASSERT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
    QList<Dataset*> all = dm1.datasets();
    all += dm2.datasets();
    // These counts pin the size of each module's list: adding or removing a dataset in dm1 or dm2
    // means changing 29 or 16 here.
    ASSERT_EQ(dm1.datasets().size(), 29);
    ASSERT_EQ(dm2.datasets().size(), 16);
    for (Dataset* ds : all) {
        SCOPED_TRACE(ds->name().toStdString());
        EXPECT_FALSE(ds->isOpen());
        // Every declared parameter is bound to 1, whatever its name, so no dataset is opened with
        // a parameter left unset.
        for (auto it = ds->params().cbegin(); it != ds->params().cend(); ++it) ds->setParam(it.key(), 1);
        EXPECT_NO_THROW(ds->open());
        EXPECT_TRUE(ds->isOpen());
        // Every added field can be read on an empty dataset too.
        for (const QString& f : ds->fieldNames()) EXPECT_NO_THROW(ds->value(f)) << f.toStdString();
    }
    // The lowercase "perizin" still finds PerIzin, so the lookup by name ignores case. An unknown
    // name gives nullptr rather than throwing.
    EXPECT_EQ(dm1.dataset("perizin"), &dm1.PerIzin);
    EXPECT_EQ(dm2.dataset("NAV"), &dm2.Nav);
    EXPECT_EQ(dm1.dataset("Temp"), nullptr);
}

// A declared parameter starts empty, and the query then matches no row even though one exists.
// Only after setParam and a reopen is the row found.
TEST_F(DmDatasetsTest, DeclaredParametersStartEmptyAndReadNoRows)
{
    const qint64 per = insertRow(db, "Personel", {{"AdSoyad", "Ali Veli"}});
    insertRow(db, "PerIzin", {{"PersonelID", per}, {"BasTarih", QDate(2024, 1, 1)}, {"BitTarih", QDate(2024, 1, 2)}, {"GunSayi", 2}});
    dm1.PerIzin.open();
    EXPECT_EQ(dm1.PerIzin.recordCount(), 0);
    // open reruns the query with the current parameters, so the new PerID takes effect only after
    // this close and the next open.
    dm1.PerIzin.close();
    dm1.PerIzin.setParam("PerID", per);
    dm1.PerIzin.open();
    EXPECT_EQ(dm1.PerIzin.recordCount(), 1);
}

// Lookup fields turn the IDs of the current row into names from the referenced tables.
TEST_F(DmDatasetsTest, LookupFieldsShowTheReferencedNames)
{
    const qint64 firma = insertRow(db, "Firma", {{"Firma", u("Tirsa A.Ş.")}});
    const qint64 dep = insertRow(db, "Departman", {{"Departman", u("Muhasebe")}});
    const qint64 per =
        insertRow(db, "Personel",
                  {{"AdSoyad", u("Ayşe Yılmaz")}, {"FirmaID", firma}, {"DepartmanID", dep}, {"DogumYeri", 35}, {"SSKSicilNo", "12345"}});
    const qint64 arac = insertRow(db, "Araclar", {{"FirmaID", firma}, {"PlakaNo", "35 AB 123"}});
    insertRow(db, "VizitePer", {{"PersonelID", per}});
    insertRow(db, "IAB", {{"PersonelID", per}, {"FirmaID", firma}});
    insertRow(db, "IseGiris", {{"PersonelID", per}, {"FirmaID", firma}});
    insertRow(db, "AracHareket", {{"AracID", arac}, {"PersonelID", per}, {"AlKm", 1200}, {"GetKm", 1450}});

    // The source datasets of the lookups are opened before the datasets that read through them.
    for (Dataset* ds : {&dm1.Firma, &dm1.Departman, &dm1.Gorev, &dm1.Sehir, &dm1.Personel, &dm2.Personel, &dm2.IseGirisPer,
                        &dm2.IseGirisFirma, &dm2.IAB_Per})
        ds->open();
    EXPECT_EQ(dm1.Personel.text("FIRMAADI"), u("Tirsa A.Ş."));
    EXPECT_EQ(dm1.Personel.text("DEPARTMAN"), u("Muhasebe"));
    // DogumYeri 35 refers to a city row seeded in the new database, not inserted here, and it is
    // expected to read İzmir.
    EXPECT_EQ(dm1.Personel.text("DOGUMSEHIR"), u("İzmir"));
    // The person has no Gorev ID, so the lookup reads an empty string rather than failing.
    EXPECT_EQ(dm1.Personel.text("GOREV"), QString());

    dm1.VizitePer.open();
    EXPECT_EQ(dm1.VizitePer.text("PERSONEL"), u("Ayşe Yılmaz"));
    dm1.IAB.open();
    EXPECT_EQ(dm1.IAB.text("PERSONEL"), u("Ayşe Yılmaz"));
    EXPECT_EQ(dm1.IAB.text("FIRMA"), u("Tirsa A.Ş."));
    dm1.IseGiris.open();
    EXPECT_EQ(dm1.IseGiris.text("FIRMA"), u("Tirsa A.Ş."));

    dm1.AracHareket.setParam("ID", arac);
    dm1.AracHareket.open();
    EXPECT_EQ(dm1.AracHareket.text("PERSONEL"), u("Ayşe Yılmaz"));
    // KM is the returned reading minus the taken one: 1450 - 1200 = 250.
    EXPECT_EQ(dm1.AracHareket.asInt("KM"), 250);
}

// A null AlKm counts as 0, so KM is 1500 - 0 = 1500. While the row is in edit, KM uses the value
// just set: 1500 - 1000 = 500.
TEST_F(DmDatasetsTest, KilometresOfAUseCountAnEmptyReadingAsZero)
{
    const qint64 arac = insertRow(db, "Araclar", {{"FirmaID", 1}});
    insertRow(db, "AracHareket", {{"AracID", arac}, {"PersonelID", 1}, {"GetKm", 1500}});
    dm1.AracHareket.setParam("ID", arac);
    dm1.AracHareket.open();
    EXPECT_EQ(dm1.AracHareket.asInt("KM"), 1500);
    dm1.AracHareket.edit();
    dm1.AracHareket.setValue("AlKm", 1000);
    EXPECT_EQ(dm1.AracHareket.asInt("KM"), 500); // the row being edited counts what was typed
}

// Each case stores one code in one column and checks the calculated text. A code without a text
// reads empty: 0, 9, and 3 in ViziteYakin, even though 3 reads Anne in YakinSaglik.
TEST_F(DmDatasetsTest, CalculatedTextsOfTheCodes)
{
    struct Case {
        const char* table;
        // A pointer to a Dm1 member lets one loop reach a different dataset of dm1 for each case,
        // through dm1.*c.dataset.
        Dataset tirsa::data::Dm1::*dataset;
        const char* column;
        int code;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"YakinSaglik", &tirsa::data::Dm1::YakinSaglik, "Yakin_Derece", 3, "YAKINDERECE", "Anne"},
        {"YakinSaglik", &tirsa::data::Dm1::YakinSaglik, "Yakin_Derece", 4, "YAKINDERECE", "Baba"},
        {"ViziteYakin", &tirsa::data::Dm1::ViziteYakin, "Yakin_Derece", 3, "YAKINDERECE", ""},
        {"ViziteYakin", &tirsa::data::Dm1::ViziteYakin, "Yakin_Derece", 1, "YAKINDERECE", "Eş"},
        {"ViziteYakin", &tirsa::data::Dm1::ViziteYakin, "Yakin_Cinsiyet", 2, "CINSIYET", "Kadın"},
        {"YakinSaglik", &tirsa::data::Dm1::YakinSaglik, "Yakin_Cinsiyet", 1, "CINSIYET", "Erkek"},
        {"YakinSaglik", &tirsa::data::Dm1::YakinSaglik, "Yakin_Cinsiyet", 0, "CINSIYET", ""},
        {"IseGiris", &tirsa::data::Dm1::IseGiris, "BelgeMahiyet", 1, "BELGEMAH", "İlk"},
        {"SSKEK7", &tirsa::data::Dm1::SSKEk7, "BelgeMahiyet", 2, "BELGEMAH", "Tekrar"},
        {"SSKEK7", &tirsa::data::Dm1::SSKEk7, "BelgeMahiyet", 9, "BELGEMAH", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.column + " " + std::to_string(c.code));
        // The table is emptied first, so the dataset holds exactly the one row the case inserts,
        // as the recordCount check requires.
        db.exec(u"DELETE FROM %1"_s.arg(QString::fromUtf8(c.table)));
        QVariantMap row{{"PersonelID", 1}, {c.column, c.code}};
        // Only the IseGiris and SSKEk7 rows also get a FirmaID. The other tables take PersonelID
        // and the code alone.
        if (c.dataset == &tirsa::data::Dm1::IseGiris || c.dataset == &tirsa::data::Dm1::SSKEk7) row.insert("FirmaID", 1);
        insertRow(db, c.table, row);
        Dataset& ds = dm1.*c.dataset;
        // Close, then open, so the dataset reads the table again after the delete and the insert.
        ds.close();
        ds.open();
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.text(c.field), u(c.expected));
    }
    // An empty code gives an empty text too.
    db.exec("DELETE FROM YakinSaglik");
    // This row has no Yakin_Derece at all, so the code is null rather than unknown.
    insertRow(db, "YakinSaglik", {{"PersonelID", 1}});
    dm1.YakinSaglik.close();
    dm1.YakinSaglik.open();
    EXPECT_EQ(dm1.YakinSaglik.text("YAKINDERECE"), QString());
}

// Numbers display with a period between thousands and a comma before decimals, dates as
// dd.MM.yyyy, and times as HH:mm.
TEST_F(DmDatasetsTest, DisplayFormatsLabelsAndTheTimeMask)
{
    const qint64 per = insertRow(db, "Personel", {{"AdSoyad", "Ali"}, {"Maas", 7500}, {"PasaportTemditTarih", QDate(2025, 3, 9)}});
    insertRow(
        db, "VizitePer",
        {{"PersonelID", per}, {"ViziteCikisSaat", tirsa::db::JetDate::fromTime(QTime(9, 30))}, {"BelgeDuzenTarih", QDate(2024, 12, 1)}});
    insertRow(db, "PERHARCAMA", {{"PersonelID", per}, {"Tarih", QDate(2024, 5, 2)}, {"Harcama_Tutar", 1234.5}});
    const qint64 arac = insertRow(db, "Araclar", {{"FirmaID", 1}});
    insertRow(db, "AracYakit", {{"AracID", arac}, {"PersonelID", per}, {"AlTarih", QDate(2024, 5, 2)}, {"Miktar", 41.5}, {"Tutar", 1500}});

    dm1.Personel.open();
    EXPECT_EQ(dm1.Personel.displayText("Maas"), u("7.500,00"));
    EXPECT_EQ(dm1.Personel.displayText("PasaportTemditTarih"), u("09.03.2025"));
    dm1.VizitePer.open();
    EXPECT_EQ(dm1.VizitePer.displayText("ViziteCikisSaat"), u("09:30"));
    EXPECT_EQ(dm1.VizitePer.displayText("BelgeDuzenTarih"), u("01.12.2024"));
    // editMask is a static function of Dm1 that takes the dataset and a field name. The Kaza_Saat
    // time field gets a mask and the Kaza_Tarih date field gets none.
    EXPECT_EQ(tirsa::data::Dm1::editMask(dm1.VizitePer, "Kaza_Saat"), u("!99:99;1;_"));
    EXPECT_EQ(tirsa::data::Dm1::editMask(dm1.VizitePer, "Kaza_Tarih"), QString());

    dm1.PerHarcama.setParam("PERID", per);
    dm1.PerHarcama.setParam("TRH", QDate(2024, 5, 2));
    dm1.PerHarcama.open();
    ASSERT_EQ(dm1.PerHarcama.recordCount(), 1);
    EXPECT_EQ(dm1.PerHarcama.displayText("Harcama_Tutar"), u("1.234,50"));
    // The field is asked for as "HArcama_Tutar" and answers with the label "Harcama_Tutar", so the
    // field name is matched without regard to case.
    EXPECT_EQ(dm1.PerHarcama.displayLabel("HArcama_Tutar"), u("Harcama_Tutar"));
    EXPECT_EQ(dm1.PerHarcama.displayText("Tarih"), u("02.05.2024"));

    dm1.AracYakit.setParam("ID", arac);
    dm1.AracYakit.open();
    // Each field has its own format: Tutar 1500 shows no decimals ("1.500"), while Miktar 41.5
    // shows two ("41,50").
    EXPECT_EQ(dm1.AracYakit.displayText("Tutar"), u("1.500"));
    EXPECT_EQ(dm1.AracYakit.displayText("Miktar"), u("41,50"));
}

// The navigator lists every person, including one with no references. Codes and flags read as
// words, and a null reads as empty text.
TEST_F(DmDatasetsTest, NavigatorListsEveryPersonWithFlagsInWords)
{
    const qint64 firma = insertRow(db, "Firma", {{"Firma", "Tirsa"}});
    insertRow(db, "Personel",
              {{"AdSoyad", "Ali"},
               {"FirmaID", firma},
               {"DogumYeri", 6},
               {"Nufus_Il", 35},
               {"CalismaDurum", 1},
               {"HizmetAkti", 0},
               {"Sabika", 1},
               {"Mahkumiyet", 0}});
    insertRow(db, "Personel", {{"AdSoyad", "Veli"}}); // no references, no flags
    // The navigator runs exactly the SQL that Dm2::navSql returns.
    EXPECT_EQ(dm2.Nav.sql(), tirsa::data::Dm2::navSql());
    dm2.Nav.open();
    ASSERT_EQ(dm2.Nav.recordCount(), 2);
    ASSERT_TRUE(dm2.Nav.locate("AdSoyad", "Ali"));
    EXPECT_EQ(dm2.Nav.text("Firma"), u("Tirsa"));
    EXPECT_EQ(dm2.Nav.text("DOGUMSEHIR"), u("Ankara"));
    EXPECT_EQ(dm2.Nav.text("NUFUS_SEHIR"), u("İzmir"));
    EXPECT_EQ(dm2.Nav.text("CALISMADURUM"), u("Çalışıyor"));
    EXPECT_EQ(dm2.Nav.text("HizmetAkti"), u("Yapmadı"));
    EXPECT_EQ(dm2.Nav.text("Sabika"), u("Var"));
    EXPECT_EQ(dm2.Nav.text("Mahkumiyet"), u("Yok"));
    ASSERT_TRUE(dm2.Nav.locate("AdSoyad", "Veli"));
    // For the person with nothing set, every lookup and flag reads empty. A null HizmetAkti is not
    // shown as the word for 0 ("Yapmadı").
    for (const char* f : {"Firma", "Departman", "Gorev", "DOGUMSEHIR", "CALISMADURUM", "HizmetAkti", "Sabika", "Mahkumiyet"})
        EXPECT_EQ(dm2.Nav.text(f), QString()) << f;
}

// The person list reads can, Çetin, Zeki: lower case sorts among upper case, and Ç follows C.
// AracFirma puts Doğan first, while IseGirisFirma is expected to give Öztürk, the earlier insert,
// at row 0.
TEST_F(DmDatasetsTest, PersonAndCompanyListsSortByName)
{
    insertRow(db, "Personel", {{"AdSoyad", u("Zeki")}});
    insertRow(db, "Personel", {{"AdSoyad", u("Çetin")}});
    insertRow(db, "Personel", {{"AdSoyad", u("can")}});
    insertRow(db, "Firma", {{"Firma", u("Öztürk")}});
    insertRow(db, "Firma", {{"Firma", u("Doğan")}});
    dm2.IAB_Per.open();
    QStringList names;
    for (int i = 0; i < dm2.IAB_Per.recordCount(); ++i) names << dm2.IAB_Per.valueAt(i, "AdSoyad").toString();
    EXPECT_EQ(names, (QStringList{u("can"), u("Çetin"), u("Zeki")}));
    // IAB_Per also carries Sak_Dilim, which the person list gains beyond the name.
    EXPECT_TRUE(dm2.IAB_Per.hasField("Sak_Dilim"));
    dm2.AracFirma.open();
    EXPECT_EQ(dm2.AracFirma.valueAt(0, "Firma").toString(), u("Doğan"));
    dm2.IseGirisFirma.open();
    EXPECT_EQ(dm2.IseGirisFirma.valueAt(0, "Firma").toString(), u("Öztürk"));
}
