/*
 * Tests the vehicle statistics reports at three levels: the row queries behind reports 0 to 5, the
 * command line's "arac-rapor" printout and its refusals, and the statistics dialog opened from the
 * vehicle list. Fleet builds a fixed database in which each vehicle stands for a case. Its rows
 * helpers fill a VehicleReportChoice, with March as the period unless told otherwise, and ask
 * vehicleReportRows for the result, either whole or a row at a time through a wait callback that
 * can give up. The dialog tests drive the modal dialog from a zero-delay timer set before the
 * click that opens it. They capture printed reports instead of showing them, and they answer
 * message boxes by script so every box is counted.
 */
#include "VehicleTestSupport.h"

#include "report/ReportFixtures.h"

#include "app/Messages.h"
#include "data/VehicleStatistics.h"
#include "input/DateInput.h"
#include "support/CommandRun.h"
#include "support/TypeText.h"
#include "vehicles/DlgAracHareketRP.h"
#include "vehicles/VehicleStatisticsPrintouts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::vehicles;
using data::VehicleReportChoice;

namespace {

QDate march(int d) { return QDate(2026, 3, d); }
// Converts a calendar day into the database's date number, the form every date column here is
// written in.
double day(const QDate& d) { return db::JetDate::fromDate(d); }

// Two companies and one whose name ends in a blank; five vehicles, each standing for a case:
//   06 ABC 12 (Tirsa)    500 km and 40 litres in March, a maintenance
//   06 DEF 34 (Tirsa)    fuel but no movements
//   34 XY 987 (Ravaveda) nothing at all
//   35 K 1    (Ravaveda) a trip on the 31st of March and one on the 1st of April; a trip of a
//                        driver who has left since
//   16 Z 5    ("Kıyı ")  fuel only
// and a maintenance line whose vehicle is gone.
struct Fleet {
    // Declared before db, because db dereferences store.db and members are initialised in
    // declaration order.
    support::TestDatabase store;
    db::Database& db = *store.db;

    qint64 company(const QString& name)
    {
        db.exec(u"INSERT INTO Firma (Firma) VALUES (:f)"_s, {{u"f"_s, name}});
        return db.lastInsertId();
    }
    qint64 person(const QString& name)
    {
        db.exec(u"INSERT INTO Personel (AdSoyad) VALUES (:n)"_s, {{u"n"_s, name}});
        return db.lastInsertId();
    }
    qint64 vehicle(qint64 company, const QString& make, const QString& model, const QString& plate)
    {
        // Every vehicle gets the same inspection date. Report 1 prints it, and the printout test
        // finds it on the row of 34 XY 987.
        db.exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, PlakaNo, Muayene) VALUES (:f, :m, :o, :p, :d)"_s,
                {{u"f"_s, company}, {u"m"_s, make}, {u"o"_s, model}, {u"p"_s, plate}, {u"d"_s, day(QDate(2027, 1, 31))}});
        return db.lastInsertId();
    }
    void trip(qint64 v, qint64 p, const QDate& d, int from, int to)
    {
        // Taking and returning fall on the same day. Each trip carries 5 of goods, which the
        // movement printout adds up.
        db.exec(u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN, MALMIKTAR) "
                "VALUES (:v, :p, :d, :d, :a, :b, 'Ankara', 'Toplantı', 5)"_s,
                {{u"v"_s, v}, {u"p"_s, p}, {u"d"_s, day(d)}, {u"a"_s, from}, {u"b"_s, to}});
    }
    void fuel(qint64 v, qint64 p, const QDate& d, double litres, double amount)
    {
        // Fuel rows all share the kilometre reading 1000; only litres and amount vary.
        db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar, YakitAlKM) "
                "VALUES (:v, :p, :d, 'Mazot', :l, :t, 1000)"_s,
                {{u"v"_s, v}, {u"p"_s, p}, {u"d"_s, day(d)}, {u"l"_s, litres}, {u"t"_s, amount}});
    }
    void care(qint64 v, const QDate& d, const QString& workshop, double amount)
    {
        // Maintenance rows all share 5000 km; only the day, the workshop and the amount vary.
        db.exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, BakimKM, Tutar) VALUES (:v, :d, :w, 5000, :t)"_s,
                {{u"v"_s, v}, {u"d"_s, day(d)}, {u"w"_s, workshop}, {u"t"_s, amount}});
    }

    Fleet()
    {
        // The third company's name ends in a blank, which the test of names taken as shown and
        // names trimmed relies on.
        const qint64 tirsa = company(u"Tirsa Lojistik"_s), ravaveda = company(u"Ravaveda Yapı"_s), shore = company(u"Kıyı "_s);
        const qint64 ali = person(u"Ali Veli"_s), gone = person(u"Ayrılan Kişi"_s);
        const qint64 transit = vehicle(tirsa, u"Ford"_s, u"Transit"_s, u"06 ABC 12"_s);
        const qint64 doblo = vehicle(tirsa, u"Fiat"_s, u"Doblo"_s, u"06 DEF 34"_s);
        vehicle(ravaveda, u"Renault"_s, u"Clio"_s, u"34 XY 987"_s);
        const qint64 corolla = vehicle(ravaveda, u"Toyota"_s, u"Corolla"_s, u"35 K 1"_s);
        const qint64 astra = vehicle(shore, u"Opel"_s, u"Astra"_s, u"16 Z 5"_s);
        // 300 + 200 = 500 km and 25 + 15 = 40 litres in March, which give the average 40 / 500 =
        // 0.08.
        trip(transit, ali, march(2), 12000, 12300);
        trip(transit, ali, march(20), 12300, 12500);
        fuel(transit, ali, march(5), 25, 1100);
        fuel(transit, ali, march(12), 15, 660);
        care(transit, march(15), u"Oto Usta"_s, 1500);
        fuel(doblo, ali, march(10), 30, 1300);
        // For 35 K 1: 100 km by the driver deleted below, 100 km on the last day of March, and 150
        // km the day after the period.
        trip(corolla, gone, march(15), 900, 1000);
        trip(corolla, ali, march(31), 1000, 1100);
        trip(corolla, ali, QDate(2026, 4, 1), 1100, 1250);
        fuel(astra, ali, march(10), 20, 880);
        // No vehicle has id 999, so this maintenance row belongs to a vehicle that is gone.
        care(999, march(16), u"Eski Servis"_s, 700);
        db.exec(u"DELETE FROM Personel WHERE ID=:g"_s, {{u"g"_s, gone}});
    }

    // With march the period runs from the first to the last day of March. Otherwise start and end
    // stay null, which the tests treat as every date.
    db::ResultSet rows(int report, const QString& company = {}, const QString& plate = {}, bool march = true)
    {
        VehicleReportChoice c;
        c.report = report;
        c.company = company;
        c.plate = plate;
        if (march) {
            c.start = QDate(2026, 3, 1);
            c.end = QDate(2026, 3, 31);
        }
        return data::vehicleReportRows(db, c);
    }
    std::optional<db::ResultSet> rows(int report, const QString& company, const QString& plate, bool march,
                                      const std::function<bool()>& wait)
    {
        // The fields in order are report, company, plate, start and end, the same order used by
        // the other brace-built choices in this file.
        VehicleReportChoice c{report, company, plate, {}, {}};
        if (march) {
            c.start = QDate(2026, 3, 1);
            c.end = QDate(2026, 3, 31);
        }
        // Returns no value when the wait callback gave up.
        return data::vehicleReportRows(db, c, wait);
    }
};

// Every cell of a result as text, the column names first.
QStringList cells(const db::ResultSet& rs)
{
    // Nulls become "<null>", so a null and an empty text stay apart when the streamed and whole
    // results are compared.
    QStringList out;
    for (const db::Column& c : rs.columns) out << c.name;
    for (const QVariantList& row : rs.rows)
        for (const QVariant& v : row) out << (v.isNull() ? u"<null>"_s : v.toString());
    return out;
}

// One column of a result, as texts ("" for empty).
QStringList column(const db::ResultSet& rs, const QString& name)
{
    QStringList out;
    // An unknown column gives -1, and value(-1) returns a null QVariant, so every row then reads
    // as an empty text.
    const int c = rs.columnIndex(name);
    for (const QVariantList& row : rs.rows) out << (row.value(c).isNull() ? QString() : row.value(c).toString());
    return out;
}

using Result = support::CommandResult;

Result run(const QStringList& args) { return support::runCommand(args); }

} // namespace

TEST(VehicleStatistics, KilometresLitresAndTheAveragePerVehicle)
{
    Fleet f;
    const db::ResultSet march = f.rows(0);
    // Report 0 lists every vehicle in table order, including those with nothing recorded.
    EXPECT_EQ(column(march, u"PlakaNo"_s), (QStringList{"06 ABC 12", "06 DEF 34", "34 XY 987", "35 K 1", "16 Z 5"})) << "table order";
    // 35 K 1 has 100 km from the departed driver's trip, which report 0 still counts, plus 100 km
    // on the 31st, giving 200. The 150 km of the first of April is left out.
    EXPECT_EQ(column(march, u"TOPKM"_s), (QStringList{"500", "", "", "200", ""})) << "the 31st counts, the 1st of April does not";
    EXPECT_EQ(column(march, u"YakMiktar"_s), (QStringList{"40", "30", "", "", "20"}));
    const int avg = march.columnIndex(u"OrtTuketim"_s);
    ASSERT_GE(avg, 0);
    // 40 litres over 500 km gives 0.08 litres per km.
    EXPECT_DOUBLE_EQ(march.rows[0][avg].toDouble(), 0.08);
    for (int r = 1; r < march.rows.size(); ++r) EXPECT_TRUE(march.rows[r][avg].isNull()) << "row " << r << ": no average without both";

    // Without dates, 35 K 1 also gets the April trip: 200 + 150 = 350.
    EXPECT_EQ(column(f.rows(0, {}, {}, false), u"TOPKM"_s), (QStringList{"500", "", "", "350", ""})) << "every date";
    // A company narrows by its name, a plate by the plate; blanks alone choose nothing.
    EXPECT_EQ(column(f.rows(0, u"Tirsa Lojistik"_s), u"PlakaNo"_s), (QStringList{"06 ABC 12", "06 DEF 34"}));
    // A company made of blanks chooses no company, so the plate alone narrows the list.
    EXPECT_EQ(column(f.rows(0, u"   "_s, u"35 K 1"_s), u"PlakaNo"_s), (QStringList{"35 K 1"}));
    // A company and a plate that do not belong together give no rows.
    EXPECT_EQ(column(f.rows(0, u"Tirsa Lojistik"_s, u"35 K 1"_s), u"PlakaNo"_s), QStringList{});
}

TEST(VehicleStatistics, CompanyNamesGoInAsShownForTheFirstThreeReportsAndTrimmedForTheOthers)
{
    Fleet f;
    // The name as the drop-down shows it, trailing blank included, finds the company everywhere
    // the name goes in as shown.
    for (int report : {0, 1, 2}) EXPECT_EQ(column(f.rows(report, u"Kıyı "_s, {}, false), u"PlakaNo"_s).value(0), u"16 Z 5"_s) << report;
    // Only the exact name with its trailing blank matches, so "Kıyı" without the blank finds
    // nothing.
    EXPECT_TRUE(f.rows(0, u"Kıyı"_s).rows.isEmpty()) << "as shown: without its blank it is another name";
    // Reports 3 to 5 trim what was typed around the name.
    EXPECT_EQ(column(f.rows(3, u"  Ravaveda Yapı "_s), u"PlakaNo"_s), (QStringList{"35 K 1"}));
    // The parameters built for report 3 show the trim directly: FR and Plk carry the company and
    // plate without surrounding blanks.
    const db::Params p = data::vehicleReportParams({3, u"  Ravaveda Yapı "_s, u" 35 K 1 "_s, march(1), march(31)});
    EXPECT_EQ(p.value(u"FR"_s).toString(), u"Ravaveda Yapı"_s);
    EXPECT_EQ(p.value(u"Plk"_s).toString(), u"35 K 1"_s);
}

TEST(VehicleStatistics, EachReportHasItsRowsAndTheirLimits)
{
    Fleet f;
    struct Case {
        int report;
        QString company, plate;
        bool march;
        const char* column;
        QStringList expected;
        const char* why;
    };
    // Report 1 lists the vehicles in alphabetical order of their model. For report 3 in March, 300
    // and 200 come from 06 ABC 12 and 100 from 35 K 1 on the 31st; every date adds the 150 of the
    // next day. Report 4 for the first company takes 25 and 15 from 06 ABC 12 and 30 from 06 DEF
    // 34.
    const Case cases[] = {
        {1, {}, {}, true, "PlakaNo", {"16 Z 5", "34 XY 987", "35 K 1", "06 DEF 34", "06 ABC 12"}, "by model; dates play no part"},
        {1, u"Ravaveda Yapı"_s, u"35 K 1"_s, false, "PlakaNo", {"35 K 1"}, "company and plate"},
        {2, {}, u"34 XY 987"_s, false, "TUR", {"YAKIT", "BAKIM"}, "nothing at all: one empty row of each kind"},
        {2, {}, u"34 XY 987"_s, true, "TUR", {}, "with dates the empty rows fall away"},
        {2, {}, u"06 ABC 12"_s, true, "ACIKLAMA", {"Mazot", "Mazot", "Oto Usta"}, "fuel type, then workshop"},
        {3, {}, {}, true, "YAPKM", {"300", "200", "100"}, "the 31st in, the 1st of April out, the departed driver out"},
        {3, {}, {}, false, "YAPKM", {"300", "200", "100", "150"}, "every date"},
        {4, u"Tirsa Lojistik"_s, {}, true, "Miktar", {"25", "15", "30"}, "the company's fuel"},
        {5, {}, {}, true, "BakimFirma", {"Oto Usta", "Eski Servis"}, "a gone vehicle's maintenance stays"},
        {5, u"Tirsa Lojistik"_s, {}, true, "BakimFirma", {"Oto Usta"}, "but not once a company is chosen"},
    };
    for (const Case& c : cases) {
        // Read a row at a time, as the statistics dialog reads them, the same rows come.
        const db::ResultSet whole = f.rows(c.report, c.company, c.plate, c.march);
        // A wait callback that always answers true never gives up, so the streamed read must equal
        // the whole one, cell for cell.
        const std::optional<db::ResultSet> streamed = f.rows(c.report, c.company, c.plate, c.march, [] { return true; });
        ASSERT_TRUE(streamed.has_value());
        EXPECT_EQ(cells(*streamed), cells(whole)) << "report " << c.report << ": " << c.why;
        QStringList got = column(whole, QString::fromLatin1(c.column));
        QStringList want = c.expected;
        if (c.report >= 2) { // no order is asked for within these
            got.sort();
            want.sort();
        }
        EXPECT_EQ(got, want) << "report " << c.report << ": " << c.why;
    }
    // A period turned round finds nothing, and says nothing about it.
    VehicleReportChoice backwards{3, {}, {}, march(31), march(1)};
    // A start after the end is no error at this level; it just gives no rows.
    EXPECT_TRUE(data::vehicleReportRows(f.db, backwards).rows.isEmpty());

    // Given up after the first row: nothing comes, and the engine takes the next report at once.
    for (int report : {0, 2, 3, 4, 5}) {
        int asked = 0;
        // ++asked < 1 is false on the very first call, so the read gives up after one row. The
        // result has no value, and the callback was asked exactly once.
        EXPECT_FALSE(f.rows(report, {}, {}, false, [&] { return ++asked < 1; }).has_value()) << report;
        EXPECT_EQ(asked, 1) << report;
        // Running report 3 right after shows the abandoned read left nothing pending: it returns
        // its four rows over every date.
        EXPECT_EQ(f.rows(3, {}, {}, false).rows.size(), 4) << report;
    }
}

TEST(VehicleStatistics, PrintoutsReadBackFromTheirPdf)
{
    if (!reporttest::havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Fleet f;
    auto print = [&](const QStringList& params) {
        // The file name is the parameters joined by '_', cut to 40 characters, with spaces turned
        // into '_'. For example "RAPOR=2" and "PLAKA=34 XY 987" become "RAPOR=2_PLAKA=34_XY_987".
        const QString pdf = reporttest::outDir() + u"/arac-rapor-%1.pdf"_s.arg(params.join(u'_').left(40).replace(u' ', u'_'));
        QStringList args{u"print"_s, u"arac-rapor"_s, u"--pdf"_s, pdf, u"--database"_s, f.store.path};
        // Every parameter is passed as its own --param.
        for (const QString& p : params) args << u"--param"_s << p;
        const Result r = run(args);
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        return reporttest::pdftotext(pdf).simplified();
    };
    struct Case {
        QStringList params;
        QStringList present, absent;
    };
    // Report 0 prints "500 40,00 0,08" for 06 ABC 12; 06 DEF 34 has no km or average, so its
    // litres follow the plate and the next vehicle's name follows them. Report 2 of a vehicle
    // without rows prints both kinds with 0,00. Report 2 for the first company in March prints
    // 1300 for 06 DEF 34, 1100 + 660 + 1500 = 3260 for 06 ABC 12, and 4560 overall. Report 3
    // totals 300 + 200 + 100 = 600 km and 3 × 5 = 15 goods.
    const Case cases[] = {
        {{u"RAPOR=0"_s, u"T1=01.03.2026"_s, u"T2=31.03.2026"_s},
         {"Araç KM ve Yakıt İstatistik Raporu", "Araç Marka/Model", "Plaka", "Toplam", "Yapılan KM", "Toplam Harcanan", "Yakıt (LT)",
          "KM Başına Ortalama", "Ford Transit 06 ABC 12 500 40,00 0,08", "Fiat Doblo 06 DEF 34 30,00 Renault", "Sayfa : 1-1"},
         {}},
        {{u"RAPOR=1"_s},
         {"Araç Muayene, Sigorta, Çevre Pulu ve Bakım Tarihleri Raporu.", "Muayane Bitiş", "Trf. Sigortası", "Gelecek Per.",
          "Renault Clio 34 XY 987 31.01.2027"},
         {}},
        {{u"RAPOR=2"_s, u"PLAKA=34 XY 987"_s},
         {"Araç Masraf Raporu", "Renault Clio 34 XY 987", "Masraf Türü Açıklama Tutar", "YAKIT BAKIM Toplam Tutar : 0,00",
          "Genel Toplam : 0,00"},
         {}},
        {{u"RAPOR=2"_s, u"FIRMA=Tirsa Lojistik"_s, u"T1=01.03.2026"_s, u"T2=31.03.2026"_s},
         {"Toplam Tutar : 1.300,00", "Toplam Tutar : 3.260,00", "Genel Toplam : 4.560,00"},
         {"Renault"}},
        {{u"RAPOR=3"_s, u"T1=01.03.2026"_s, u"T2=31.03.2026"_s},
         {"Araç Hareket Raporu", "Taşınan Mal Miktarı", "35 K 1 Ali Veli 31.03.2026 31.03.2026 Ankara Toplantı 1.000 1.100 100 5",
          "Toplam Yapılan KM : 600 15"},
         {"01.04.2026", "Ayrılan"}},
        {{u"RAPOR=4"_s, u"T1=01.04.2026"_s, u"T2=30.04.2026"_s},
         {"Araç Yakıt Hareket Raporu", "Yakıt Alınış Tarihi", "Toplam 0,00 0,00"},
         {"Mazot"}},
        // A period without maintenance prints the report's frame.
        {{u"RAPOR=5"_s, u"T1=01.01.2020"_s, u"T2=31.01.2020"_s},
         {"Araç Bakım Raporu", "Bakımın yaptırıldığı firma/servis", "Toplam"},
         {"Usta"}},
    };
    for (const Case& c : cases) {
        const QString text = print(c.params);
        for (const QString& s : c.present)
            EXPECT_TRUE(text.contains(s)) << c.params.join(u' ').toStdString() << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << c.params.join(u' ').toStdString() << ": " << s.toStdString();
    }
}

TEST(VehicleStatistics, TheCommandLineRefusesChoicesItCannotMeaningfullyPrint)
{
    Fleet f;
    const QString pdf = f.store.dir.file(u"x.pdf"_s);
    struct Case {
        QStringList params;
        const char* message;
    };
    const Case cases[] = {
        {{}, "RAPOR"},
        {{u"RAPOR=6"_s}, "RAPOR 0 ile 5"},
        {{u"RAPOR=iki"_s}, "RAPOR 0 ile 5"},
        {{u"RAPOR=3"_s, u"T1=01.03.2026"_s}, "T1 ve T2 birlikte"},
        {{u"RAPOR=3"_s, u"T1=01.03.2026"_s, u"T2=otuz"_s}, "T2 bir tarih olmalı"},
    };
    for (const Case& c : cases) {
        QStringList args{u"print"_s, u"arac-rapor"_s, u"--pdf"_s, pdf, u"--database"_s, f.store.path};
        for (const QString& p : c.params) args << u"--param"_s << p;
        const Result r = run(args);
        EXPECT_EQ(r.rc, 1) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.message;
    }
    // A period turned round is a mistake of the command line, refused as every command refuses it.
    const Result backwards = run({u"print"_s, u"arac-rapor"_s, u"--pdf"_s, pdf, u"--database"_s, f.store.path, u"--param"_s, u"RAPOR=5"_s,
                                  u"--param"_s, u"T1=31.03.2026"_s, u"--param"_s, u"T2=01.03.2026"_s});
    // A period turned round is refused at the command-line level with code 2, as with other
    // misuse, and not with the report's code 1.
    EXPECT_EQ(backwards.rc, 2);
    EXPECT_TRUE(backwards.err.contains(u"T1 (31.03.2026) bitiş tarihi T2'den (01.03.2026) sonra olamaz"_s)) << backwards.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    const Result list = run({u"print"_s, u"--list"_s});
    // The listing shows that arac-rapor needs --param RAPOR=.
    EXPECT_TRUE(list.out.contains(u"arac-rapor\tAraç İstatistik Raporları\tReport4\t--param RAPOR="_s)) << list.out.toStdString();
}

namespace {

QStringList items(const QComboBox* box) { return support::comboItems(box); }
using support::clickBox;
using support::typeDate;

// Runs `inside` on the statistics dialog once it is up (the click that opens it returns only when
// it closes); closes it with Escape afterwards if `inside` left it open.
void whenDialogShows(const std::function<void(DlgAracHareketRP*)>& inside, bool& seen)
{
    // The click that opens the dialog blocks until the dialog closes, so this zero-delay timer
    // fires inside the dialog's own event loop. inside is copied into the lambda because the timer
    // fires after this function has returned; seen is captured by reference, so it must outlive
    // the click.
    QTimer::singleShot(0, [&seen, inside] {
        // If no statistics dialog is the active modal window, seen stays false, and the caller's
        // check of seen catches that.
        QPointer<DlgAracHareketRP> d = qobject_cast<DlgAracHareketRP*>(QApplication::activeModalWidget());
        if (!d) return;
        seen = true;
        inside(d);
        // The QPointer turns null if inside closed and deleted the dialog, so Escape is sent only
        // to a dialog that still exists and is shown.
        if (d && d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
    });
}

} // namespace

TEST(VehicleStatisticsDialog, ChoicesFromTheListWindowPrintTheChosenReport)
{
    test::Program p;
    app::MessageScript boxes;
    test::CapturedReports captured;
    p.db().exec(u"INSERT INTO Firma (Firma) VALUES ('Tirsa Lojistik')"_s);
    const qint64 tirsa = p.db().lastInsertId();
    p.db().exec(u"INSERT INTO Firma (Firma) VALUES ('Ravaveda Yapı')"_s);
    const qint64 ravaveda = p.db().lastInsertId();
    const qint64 driver = p.addPerson(u"Ali Veli"_s);
    const struct {
        qint64 company;
        const char* plate;
    } fleet[] = {{tirsa, "06 DEF 34"}, {ravaveda, "34 XY 987"}, {tirsa, "06 ABC 12"}};
    // Three vehicles across two companies, each with one 50 km trip on the second of March.
    for (const auto& v : fleet) {
        const qint64 id = p.addVehicle(QString::fromLatin1(v.plate));
        p.db().exec(u"UPDATE Araclar SET FirmaID=:f WHERE ID=:id"_s, {{u"f"_s, v.company}, {u"id"_s, id}});
        p.addMovement(id, driver, day(march(2)), 100, day(march(2)), 150);
    }
    FrmAraclar* w = p.openList();
    ASSERT_TRUE(w->statisticsButton()->isEnabled());

    bool seen = false;
    whenDialogShows(
        [&](DlgAracHareketRP* d) {
            EXPECT_EQ(d->windowTitle(), u"Araç istatistik raporları"_s);
            EXPECT_TRUE(d->isModal());
            // The plate list is sorted with the empty entry first, whatever order the vehicles
            // were added in.
            const QStringList all{"", "06 ABC 12", "06 DEF 34", "34 XY 987"};
            EXPECT_EQ(items(d->companyBox()), (QStringList{"", "Ravaveda Yapı", "Tirsa Lojistik"})) << "sorted, the empty entry first";
            EXPECT_EQ(items(d->plateBox()), all);
            // Defaults: both dates are today, the dates apply, and report 0 is chosen.
            EXPECT_EQ(d->startEdit()->date(), QDate::currentDate());
            EXPECT_EQ(d->endEdit()->date(), QDate::currentDate());
            EXPECT_FALSE(d->anyDateBox()->isChecked());
            EXPECT_TRUE(d->reportButton(0)->isChecked());
            EXPECT_EQ(d->reportButton(5)->text(), u"Araç Bakım Raporu"_s);

            // Choosing a company narrows the plates and empties the vehicle choice; the empty
            // company brings every plate back.
            test::focusOn(d->plateBox());
            // Down from the empty entry selects the first plate.
            QTest::keyClick(d->plateBox(), Qt::Key_Down);
            EXPECT_EQ(d->plateBox()->currentText(), u"06 ABC 12"_s);
            test::focusOn(d->companyBox());
            QTest::keyClick(d->companyBox(), Qt::Key_Down);
            EXPECT_EQ(d->companyBox()->currentText(), u"Ravaveda Yapı"_s);
            EXPECT_EQ(items(d->plateBox()), (QStringList{"", "34 XY 987"}));
            // The next company has two vehicles. Moving to it empties the plate chosen before.
            QTest::keyClick(d->companyBox(), Qt::Key_Down);
            EXPECT_EQ(items(d->plateBox()), (QStringList{"", "06 ABC 12", "06 DEF 34"}));
            EXPECT_EQ(d->plateBox()->currentText(), QString());
            // Home returns to the empty company, which brings back every plate.
            QTest::keyClick(d->companyBox(), Qt::Key_Home);
            EXPECT_EQ(items(d->plateBox()), all);

            // "Tarih bağımsız" switches the dates off and on.
            clickBox(d->anyDateBox());
            EXPECT_FALSE(d->startEdit()->isEnabled());
            EXPECT_FALSE(d->endEdit()->isEnabled());
            clickBox(d->anyDateBox());
            EXPECT_TRUE(d->startEdit()->isEnabled());

            // The movements of March, for the Tirsa vehicles.
            typeDate(d->startEdit(), u"01032026"_s);
            typeDate(d->endEdit(), u"31032026"_s);
            QTest::keyClick(d->endEdit(), Qt::Key_Tab);
            EXPECT_EQ(d->startEdit()->date(), march(1));
            EXPECT_EQ(d->endEdit()->date(), march(31));
            test::focusOn(d->companyBox());
            // End selects the last company, the one with two vehicles.
            QTest::keyClick(d->companyBox(), Qt::Key_End);
            clickBox(d->reportButton(3));
            // The captured report holds that company's movements in March: 06 ABC 12 and 06 DEF 34
            // but not 34 XY 987.
            QTest::mouseClick(d->printButton(), Qt::LeftButton);
            ASSERT_EQ(captured.shown.size(), 1);
            EXPECT_EQ(captured.shown[0].title, u"Araç Hareket Raporu"_s);
            QStringList plates = column(captured.shown[0].data, u"PlakaNo"_s);
            plates.sort();
            EXPECT_EQ(plates, (QStringList{"06 ABC 12", "06 DEF 34"}));

            // Enter prints again from the same choices; the dialog stays.
            test::focusOn(d->endEdit());
            // Return in a date box prints again with the same two rows, and the dialog stays open.
            QTest::keyClick(d->endEdit(), Qt::Key_Return);
            ASSERT_EQ(captured.shown.size(), 2);
            EXPECT_EQ(captured.shown[1].data.rows.size(), 2);
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
            // d is tested first because Escape may already have deleted the dialog.
            EXPECT_FALSE(d && d->isVisible());
        },
        seen);
    w->statisticsButton()->click();
    // Processing deferred deletions frees the closed dialog, which the registry check then
    // confirms.
    app::test::flushDeletes();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"DlgAracHareketRP"_s)) << "freed when closed";

    // Opened again, it starts afresh.
    seen = false;
    whenDialogShows(
        [&](DlgAracHareketRP* d) {
            // The second opening shows the defaults again, not the choices of the first.
            EXPECT_EQ(d->startEdit()->date(), QDate::currentDate());
            EXPECT_TRUE(d->reportButton(0)->isChecked());
            EXPECT_EQ(d->companyBox()->currentText(), QString());
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        },
        seen);
    w->statisticsButton()->click();
    app::test::flushDeletes();
    EXPECT_TRUE(seen);
    // No message box appeared across both openings.
    EXPECT_EQ(boxes.shown().size(), 0);
}

// A report that takes a while to read puts a box with "Vazgeç" up while the dialog keeps answering;
// "Vazgeç" gives the report up without a word, and the next "Rapor" shows it whole.
TEST(VehicleStatisticsDialog, ALongReadShowsTheWaitAndVazgecGivesItUp)
{
    test::Program p;
    app::MessageScript boxes;
    test::CapturedReports captured;
    const qint64 driver = p.addPerson(u"Ali Veli"_s);
    const qint64 van = p.addVehicle(u"06 ABC 12"_s);
    p.db().exec(u"INSERT INTO Firma (Firma) VALUES ('Tirsa Lojistik')"_s);
    p.db().exec(u"UPDATE Araclar SET FirmaID=:f WHERE ID=:id"_s, {{u"f"_s, p.db().lastInsertId()}, {u"id"_s, van}});
    // One trip, which the loop below copies.
    p.addMovement(van, driver, day(march(2)), 100, day(march(2)), 150);
    // 2^17 movements: long enough to read that the box comes up.
    for (int i = 0; i < 17; ++i)
        p.db().exec(u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN) "
                    "SELECT AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN FROM AracHareket"_s);
    const int movements = p.count(u"SELECT count(*) FROM AracHareket"_s);
    ASSERT_EQ(movements, 1 << 17);
    FrmAraclar* w = p.openList();

    bool seen = false;
    whenDialogShows(
        [&](DlgAracHareketRP* d) {
            // Dates off and report 3 chosen, so every movement is read.
            clickBox(d->anyDateBox());
            clickBox(d->reportButton(3));
            // The clerk gives up as soon as the box is there.
            int boxesSeen = 0, ticksWhileReading = 0;
            // A 5 ms timer ticks only while the event loop runs, so more than one tick during the
            // read shows the dialog kept answering.
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                ++ticksWhileReading;
                auto* box = d->findChild<QProgressDialog*>(u"RaporHazirlaniyor"_s);
                // Once Vazgeç has been clicked, wasCanceled is true, so each box is counted and
                // cancelled only once.
                if (!box || !box->isVisible() || box->wasCanceled()) return;
                ++boxesSeen;
                EXPECT_EQ(box->labelText(), u"Rapor hazırlanıyor, lütfen bekleyiniz..."_s);
                auto* cancel = box->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), u"Vazgeç"_s);
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
            watch.start();
            // The click returns only after the read has ended, here because it was given up.
            QTest::mouseClick(d->printButton(), Qt::LeftButton);
            EXPECT_EQ(boxesSeen, 1);
            EXPECT_GT(ticksWhileReading, 1) << "the dialog kept answering while the rows were read";
            EXPECT_TRUE(captured.shown.isEmpty());
            EXPECT_EQ(boxes.shown().size(), 0);
            EXPECT_EQ(d->findChild<QProgressDialog*>(u"RaporHazirlaniyor"_s), nullptr);
            watch.stop();

            // Waited for, the report comes whole, the box gone before it shows.
            QTest::mouseClick(d->printButton(), Qt::LeftButton);
            ASSERT_EQ(captured.shown.size(), 1);
            EXPECT_EQ(captured.shown[0].data.rows.size(), movements);
            EXPECT_EQ(d->findChild<QProgressDialog*>(u"RaporHazirlaniyor"_s), nullptr);
            EXPECT_TRUE(d->isVisible());
        },
        seen);
    w->statisticsButton()->click();
    app::test::flushDeletes();
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes.shown().size(), 0);
}

// What a clerk types into the date boxes is the period the report covers: the long and the short
// ways, over the whole shown date and, after Tab, into the next box. An impossible day is refused
// with a message and the report keeps the period shown; an emptied box stops the print with a word
// unless the dates do not apply.
TEST(VehicleStatisticsDialog, TheReportCoversTheTypedPeriod)
{
    test::Program p;
    app::MessageScript boxes;
    test::CapturedReports captured;
    const qint64 driver = p.addPerson(u"Ali Veli"_s);
    const struct {
        const char* plate;
        QDate day;
    } trips[] = {
        {"01 A 19", QDate(2019, 12, 31)}, {"02 B 20", QDate(2020, 1, 1)}, {"03 C 27", QDate(2027, 12, 31)}, {"04 D 28", QDate(2028, 1, 1)}};
    p.db().exec(u"INSERT INTO Firma (Firma) VALUES ('Tirsa Lojistik')"_s);
    const qint64 company = p.db().lastInsertId();
    for (const auto& t : trips) {
        const qint64 id = p.addVehicle(QString::fromLatin1(t.plate));
        p.db().exec(u"UPDATE Araclar SET FirmaID=:f WHERE ID=:id"_s, {{u"f"_s, company}, {u"id"_s, id}});
        p.addMovement(id, driver, day(t.day), 100, day(t.day), 150);
    }
    // The dialog is built directly on the database, not through the list. It is shown and
    // activated so the key clicks reach it.
    DlgAracHareketRP d(p.db());
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    clickBox(d.reportButton(3));
    // The plates of the last captured report, sorted, or an empty list before anything was
    // captured.
    auto plates = [&] {
        QStringList out = captured.shown.isEmpty() ? QStringList() : column(captured.shown.back().data, u"PlakaNo"_s);
        out.sort();
        return out;
    };

    // "1.1.20" reads as 2020 and "1.1.28" as 2028, and digits alone like "31122027" read as
    // 31.12.2027. Both ends are included: the first period takes 02 B 20 and 03 C 27 and leaves
    // out the trips one day outside it.
    const struct {
        const char *start, *end;
        QDate shownStart, shownEnd;
        QStringList plates;
    } periods[] = {
        {"01.01.2020", "31.12.2027", QDate(2020, 1, 1), QDate(2027, 12, 31), {"02 B 20", "03 C 27"}},
        {"1.1.20", "1.1.28", QDate(2020, 1, 1), QDate(2028, 1, 1), {"02 B 20", "03 C 27", "04 D 28"}},
        {"31.12.2027", "31122027", QDate(2027, 12, 31), QDate(2027, 12, 31), {"03 C 27"}},
        {"31.12.19", "1.1.2020", QDate(2019, 12, 31), QDate(2020, 1, 1), {"01 A 19", "02 B 20"}},
    };
    for (const auto& r : periods) {
        SCOPED_TRACE(r.start);
        test::focusOn(d.startEdit());
        support::retype(d.startEdit(), QString::fromLatin1(r.start));
        // Tab moves to the end box and selects its whole date, so the characters typed next
        // replace it.
        QTest::keyClick(d.startEdit(), Qt::Key_Tab);
        ASSERT_TRUE(d.endEdit()->hasFocus());
        QTest::keyClicks(d.endEdit(), QString::fromLatin1(r.end)); // over the whole date Tab selected
        QTest::keyClick(d.endEdit(), Qt::Key_Tab);
        // Whatever way a date was typed, it is shown back as dd.MM.yyyy.
        EXPECT_EQ(d.startEdit()->text(), r.shownStart.toString(u"dd.MM.yyyy"_s));
        EXPECT_EQ(d.endEdit()->text(), r.shownEnd.toString(u"dd.MM.yyyy"_s));
        const qsizetype before = captured.shown.size();
        QTest::mouseClick(d.printButton(), Qt::LeftButton);
        ASSERT_EQ(captured.shown.size(), before + 1);
        EXPECT_EQ(plates(), r.plates);
    }
    EXPECT_EQ(boxes.shown().size(), 0);

    // A day the calendar lacks, left with Tab: refused with the box's caption, the period kept.
    test::focusOn(d.startEdit());
    support::retype(d.startEdit(), u"31.02.2027"_s);
    QTest::keyClick(d.startEdit(), Qt::Key_Tab);
    ASSERT_EQ(boxes.shown().size(), 1);
    // An impossible day is an Error box, against the Warning for an emptied box below. The message
    // names the box's caption.
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, u"\"Başlangıç tarihi\" için girilen \"31.02.2027\" geçerli bir tarih değil.\n"
                                     "Tarihi gün.ay.yıl olarak yazın, örneğin 15.06.1985."_s);
    // The clerk stays in the box with the typed text selected; Escape brings back the date taken.
    EXPECT_TRUE(d.startEdit()->hasFocus());
    EXPECT_EQ(d.startEdit()->selectedText(), u"31.02.2027"_s);
    QTest::keyClick(d.startEdit(), Qt::Key_Escape);
    // Escape brings back the start accepted in the last period of the loop.
    EXPECT_EQ(d.startEdit()->text(), u"31.12.2019"_s);
    QTest::mouseClick(d.printButton(), Qt::LeftButton);
    // The print uses that restored period and gets the two trips around the first boundary.
    EXPECT_EQ(plates(), (QStringList{"01 A 19", "02 B 20"}));

    // The same day with Enter, which would print: refused, and nothing prints.
    const qsizetype prints = captured.shown.size();
    test::focusOn(d.endEdit());
    support::retype(d.endEdit(), u"31.02.2027"_s);
    // Return would print, but the impossible day stops it: a second box appears and nothing new is
    // captured.
    QTest::keyClick(d.endEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(u"\"Bitiş tarihi\" için girilen \"31.02.2027\""_s));
    EXPECT_EQ(captured.shown.size(), prints);
    EXPECT_EQ(d.endEdit()->selectedText(), u"31.02.2027"_s);
    QTest::keyClick(d.endEdit(), Qt::Key_Escape);
    // Escape brings back the end accepted in the last period.
    EXPECT_EQ(d.endEdit()->text(), u"01.01.2020"_s);

    // An emptied box: a word instead of a report, unless "Tarih bağımsız" sets the dates aside.
    support::retype(d.endEdit(), {});
    QTest::keyClick(d.endEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].kind, app::BoxKind::Warning);
    EXPECT_EQ(boxes.shown()[2].text, u"Lütfen başlangıç ve bitiş tarihlerini girin."_s);
    EXPECT_EQ(captured.shown.size(), prints);
    // "Tarih bağımsız" sets the dates aside, so the empty box no longer matters and all four trips
    // print.
    clickBox(d.anyDateBox());
    QTest::mouseClick(d.printButton(), Qt::LeftButton);
    ASSERT_EQ(captured.shown.size(), prints + 1);
    EXPECT_EQ(plates(), (QStringList{"01 A 19", "02 B 20", "03 C 27", "04 D 28"}));
    // No further box appears once the dates no longer apply.
    EXPECT_EQ(boxes.shown().size(), 3);
}

// A picture of the dialog, for looking at. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_vehicles_tests --gtest_also_run_disabled_tests --gtest_filter='*StatisticsScreen*'
TEST(VehicleStatisticsScreen, DISABLED_WriteTheDialog)
{
    // Writes the dialog into TIRSA_SHOTS_DIR, or the temp folder, for looking at only.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    app::installTurkishTranslations(*qApp);
    Fleet f;
    // Built straight on the Fleet database, so the drop-downs show its companies and plates.
    DlgAracHareketRP d(f.db);
    d.show();
    QTest::qWait(20);
    EXPECT_TRUE(d.grab().save(dir + u"/arac_istatistik_dlg.png"_s));
}
