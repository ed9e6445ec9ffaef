/*
 * Builds one vehicle with trips, fuel purchases, maintenance and OGS top-ups in a test database,
 * then runs the command line's print and export commands against it and checks the text read back
 * from the written PDFs. VehicleFile owns the database, and its print method runs the command for
 * one report kind and returns the PDF's text with its whitespace collapsed. Each test makes its
 * own VehicleFile. The cases pin which rows appear, how numbers are formatted and what the totals
 * are, including that a trip of a driver deleted afterwards is left out of the movement report.
 * The second test checks the listing of report kinds, the refusal of an option given where a value
 * belongs, and a text export of the vehicle table.
 */
#include "report/ReportFixtures.h"

#include "cli/Commands.h"
#include "db/JetDate.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

// Takes the month first and then the day of the month, so day(1, 5) is the fifth of January of the
// test year. JetDate turns it into the database's date number, so inserted rows and printed dates
// agree.
double day(int m, int d) { return db::JetDate::fromDate(QDate(2026, m, d)); }

// rc is the command's exit code; out and err collect what it wrote to its standard and error
// streams.
struct Result {
    int rc;
    QString out, err;
};

// Runs one command in-process with both streams writing into the Result's strings.
Result run(const QStringList& args)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = cli::runCommand(args, out, err);
    // QTextStream buffers its writes, so without these flushes the strings could still miss the
    // command's last text when they are returned.
    out.flush();
    err.flush();
    return r;
}

// One vehicle with two drivers' entries of every kind; one driver has left the company since.
struct VehicleFile {
    // Owns the temporary database file and its path. It must stay declared before db, because
    // members are initialised in declaration order and db dereferences store.db.
    support::TestDatabase store;
    db::Database& db = *store.db;
    // Filled by the constructor with the new vehicle's id, which print passes as --id.
    qint64 vehicle = 0;

    VehicleFile()
    {
        db.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ali Veli')"_s);
        const qint64 ali = db.lastInsertId();
        db.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ayrılan Kişi')"_s);
        const qint64 gone = db.lastInsertId();
        db.exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, ModelYili, PlakaNo) VALUES (1, 'Ford', 'Transit', 2021, '06 ABC 12')"_s);
        vehicle = db.lastInsertId();
        // Keys shared by every insert below: v is the vehicle, a and g are the two persons. exec
        // adds them to each statement's own parameters.
        const db::Params v{{u"v"_s, vehicle}, {u"a"_s, ali}, {u"g"_s, gone}};
        auto exec = [&](const QString& sql, db::Params p) {
            p.insert(v);
            db.exec(sql, p);
        };
        // Each trip starts at the kilometre where the previous one ended: 12000 to 12350 is 350
        // km, 12350 to 13000 is 650 km, and 13000 to 13100 is 100 km for the driver deleted at the
        // end of the constructor.
        const QString movement = u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN) "
                                 "VALUES (:v, :p, :t, :r, :tk, :rk, :yer, 'Toplantı')"_s;
        exec(movement,
             {{u"p"_s, ali}, {u"t"_s, day(1, 5)}, {u"r"_s, day(1, 6)}, {u"tk"_s, 12000}, {u"rk"_s, 12350}, {u"yer"_s, u"Ankara"_s}});
        exec(movement,
             {{u"p"_s, ali}, {u"t"_s, day(1, 8)}, {u"r"_s, day(1, 9)}, {u"tk"_s, 12350}, {u"rk"_s, 13000}, {u"yer"_s, u"Bursa"_s}});
        exec(movement,
             {{u"p"_s, gone}, {u"t"_s, day(1, 10)}, {u"r"_s, day(1, 11)}, {u"tk"_s, 13000}, {u"rk"_s, 13100}, {u"yer"_s, u"Kayseri"_s}});
        const QString fuel = u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar, YakitAlKM) "
                             "VALUES (:v, :a, :t, :k, :m, :u, :km)"_s;
        // Both fuel rows go to the remaining driver through :a. Their sums, 45.5 + 40 = 85.5
        // litres and 2030 + 1800 = 3830, are the totals the fuel report must print.
        exec(fuel, {{u"t"_s, day(1, 7)}, {u"k"_s, u"Mazot"_s}, {u"m"_s, 45.5}, {u"u"_s, 2030}, {u"km"_s, 12400}});
        exec(fuel, {{u"t"_s, day(1, 9)}, {u"k"_s, u"Mazot"_s}, {u"m"_s, 40}, {u"u"_s, 1800}, {u"km"_s, 12990}});
        const QString care =
            u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, BakimKM, Tutar, Aciklama) VALUES (:v, :t, :f, 12500, :u, :x)"_s;
        // Two maintenance rows with the same workshop and the same remark add up to 1500 + 250 =
        // 1750. The repeated remark is what the last check of the first test counts.
        exec(care, {{u"t"_s, day(2, 1)}, {u"f"_s, u"Oto Usta"_s}, {u"u"_s, 1500}, {u"x"_s, u"Yağ ve filtre değişimi"_s}});
        exec(care, {{u"t"_s, day(2, 2)}, {u"f"_s, u"Oto Usta"_s}, {u"u"_s, 250}, {u"x"_s, u"Yağ ve filtre değişimi"_s}});
        const QString topUp =
            u"INSERT INTO OGSHAREKET (ARACID, PERSONELID, TARIH, MEVCUT_BAKIYE, YATAN_BAKIYE) VALUES (:v, :p, :t, :m, :y)"_s;
        // One top-up from each driver, 500 + 250 = 750 in all. The departed driver's row still
        // prints in the OGS report, only without a name.
        exec(topUp, {{u"p"_s, ali}, {u"t"_s, day(3, 1)}, {u"m"_s, 20}, {u"y"_s, 500}});
        exec(topUp, {{u"p"_s, gone}, {u"t"_s, day(3, 2)}, {u"m"_s, 480}, {u"y"_s, 250}});
        // The person is deleted last, so the trip and top-up already inserted keep pointing at a
        // missing person. That is the case the movement report's strict join drops.
        db.exec(u"DELETE FROM Personel WHERE ID=:g"_s, {{u"g"_s, gone}});
    }

    // The printout of `kind` for the vehicle, written by the command line and read back.
    QString print(const QString& kind)
    {
        // The PDF goes to the shared report output folder, and each kind gets its own file name.
        const QString pdf = reporttest::outDir() + u"/%1.pdf"_s.arg(kind);
        // Removing an old PDF first means a file left by an earlier run cannot pass the checks
        // when the command writes nothing.
        QFile::remove(pdf);
        const Result r = run({u"print"_s, kind, u"--id"_s, QString::number(vehicle), u"--pdf"_s, pdf, u"--database"_s, store.path});
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        // simplified() collapses the line breaks and runs of spaces that pdftotext produces into
        // single spaces, so one printed row can be matched as one string.
        return reporttest::pdftotext(pdf).simplified();
    }
};

} // namespace

TEST(VehiclePrintouts, EachReportOfAVehicleReadsBackFromItsPdf)
{
    if (!reporttest::havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    VehicleFile f;
    struct Case {
        const char* kind;
        QStringList present;
        QStringList absent;
    };
    // Kilometres print with '.' as thousands separator and no decimals; litres and amounts print
    // with two decimals after a comma. The total of 1.000 km is 350 + 650, because the 100 km trip
    // of the departed driver is left out together with its destination.
    const Case cases[] = {
        {"arac-hareket",
         {"Araç Hareket Raporu", "Plaka", "Personel", "Araç Alınış Tarihi", "Teslim Tar.", "Seyahat Yeri", "Seyahat Sebebi", "Alınış KM",
          "Teslim KM", "Yapılan KM", "06 ABC 12 Ali Veli 05.01.2026 06.01.2026 Ankara Toplantı 12.000 12.350 350",
          "Bursa Toplantı 12.350 13.000 650", "Toplam Yapılan KM : 1.000", "Sayfa : 1-1", "Tirsa Ravaveda Devur"},
         {"Kayseri"}}, // the departed driver's trip: the report joins the person strictly
        {"arac-yakit",
         {"Araç Yakıt Hareket Raporu", "Yakıt Alınış Tarihi", "Yakıt Türü", "Alış KM", "Miktar", "Tutar",
          "06 ABC 12 Ali Veli 07.01.2026 Mazot 12.400,00 45,50 2.030,00", "Toplam 85,50 3.830,00"},
         {}},
        {"arac-bakim",
         {"Araç Bakım Raporu", "Bakım Tarihi", "Bakımın yaptırıldığı firma/servis", "Açıklama",
          "06 ABC 12 01.02.2026 Oto Usta 1.500,00 Yağ ve filtre değişimi", "06 ABC 12 02.02.2026 Oto Usta 250,00", "Toplam 1.750,00"},
         {}},
        {"arac-ogs",
         {"OGS Hareket Raporu", "Ford Transit 06 ABC 12", "Ödemeyi Yapan Personel", "Tarih", "Son Bakiye", "Yatan Tutar",
          "Ali Veli 01.03.2026 20,00 500,00", "02.03.2026 480,00 250,00", "Toplam 750,00"},
         {}},
    };
    for (const Case& c : cases) {
        const QString text = f.print(QString::fromLatin1(c.kind));
        // On failure the message carries the whole extracted text, so it shows what printed
        // instead.
        for (const QString& s : c.present) EXPECT_TRUE(text.contains(s)) << c.kind << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << c.kind << ": " << s.toStdString();
    }
    // The same remark under the row above is printed once.
    EXPECT_EQ(f.print(u"arac-bakim"_s).count(u"Yağ ve filtre değişimi"_s), 1);
}

// Needs no pdftotext: the listing and the export are checked through the command's own output and
// a text file.
TEST(VehiclePrintouts, TheCommandLineKnowsTheKindsAndExportsTheFleet)
{
    VehicleFile f;
    const Result list = run({u"print"_s, u"--list"_s});
    ASSERT_EQ(list.rc, 0);
    // Each kind must begin a tab-separated line. The full line checked next shows the fields in
    // order: kind, title, report name, and the option the kind needs.
    for (const char* kind : {"AracListesi", "arac-hareket", "arac-yakit", "arac-bakim", "arac-ogs"})
        EXPECT_TRUE(list.out.contains(QString::fromLatin1(kind) + u'\t')) << kind;
    EXPECT_TRUE(list.out.contains(u"arac-hareket\tAraç Hareket Raporu\tReport4\t--id"_s)) << list.out.toStdString();

    // --id is followed directly by --pdf, so it has no value. Exit code 2 marks this misuse of the
    // command line, apart from 0 for success.
    const Result missingId = run({u"print"_s, u"arac-hareket"_s, u"--id"_s, u"--pdf"_s, u"x.pdf"_s, u"--database"_s, f.store.path});
    EXPECT_EQ(missingId.rc, 2) << "an option is never taken as a value";

    const QString out = f.store.dir.file(u"araclar.txt"_s);
    // Exports the vehicle table as text into the store's folder. "1 kayıt" counts the single
    // vehicle row.
    const Result exported = run({u"export"_s, u"araclar"_s, u"--format"_s, u"txt"_s, u"--out"_s, out, u"--database"_s, f.store.path});
    ASSERT_EQ(exported.rc, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.contains(u"1 kayıt"_s)) << exported.out.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"Plaka"_s));
    EXPECT_TRUE(text.contains(u"06 ABC 12"_s));
}
