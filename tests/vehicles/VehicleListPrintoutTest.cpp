/*
 * Tests the vehicle list printout from end to end. It renders the list to PDF and images and reads
 * the text back with pdftotext, and it exports the tabular report to CSV and XLSX. It also drives
 * ReportPreview through scripted dialogs and looks printouts up in the registry by kind or title.
 * Each test registers the printouts itself, because the Registry singleton is otherwise filled
 * only at program start-up. The VehicleDb fixture's argument is the number of vehicles, and 100 of
 * them lay out as three pages.
 */
#include "report/ReportFixtures.h"

#include "report/plugins/ReportPreview.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "report/TableExport.h"
#include "vehicles/VehiclePrintouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;
using reporttest::outDir;
using reporttest::VehicleDb;

namespace {

// The program registers the vehicle list at start-up; these tests do it themselves.
void registerVehicleList() { vehicles::registerVehiclePrintouts(Registry::instance()); }

TEST(ReportPdf, VehicleListReadsBackWithItsTextsAndPageNumbers)
{
    registerVehicleList();
    // The text can only be read back with the pdftotext tool, so without it the test is skipped
    // rather than failed.
    if (!reporttest::havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    VehicleDb v(100);
    const Report r = openPrintout(v.db, u"AracListesi"_s, {});
    // After openPrintout, the module named by the definition no longer exists in ReportModules.
    EXPECT_FALSE(ReportModules::instance().exists(u"Report4"_s)); // freed after use
    // The fixed print time makes the printed date read 09.03.2026 on every run.
    const Document doc = layout(r, {QDateTime(QDate(2026, 3, 9), QTime(9, 0))});
    const QString pdf = outDir() + u"/arac-listesi.pdf"_s;
    writePdf(doc, pdf);
    writeImages(doc, outDir() + u"/arac-listesi.png"_s, "PNG", 110);

    const QString text = reporttest::pdftotext(pdf);
    // pdftotext ends each page with a form feed, so three form feeds mean three pages.
    EXPECT_EQ(text.count(u'\f'), 3) << "three pages";
    const QString flat = text.simplified(); // text extraction folds runs of blanks
    for (const char* s :
         {"Araç Listesi", "Marka",        "Model",        "Model Yılı",   "Plaka",      "Trafik Sig.",         "Kasko",      "Muayene",
          "Çevre Pulu",   "Marka 1 ",     "34 AB 001",    "34 AB 100",    "15.01.2026", "28.02.2026",          "01.03.2027", "31.12.2025",
          "2001",         "Sayfa :  1-3", "Sayfa :  2-3", "Sayfa :  3-3", "09.03.2026", "Tirsa Ravaveda Devur"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(s).simplified())) << s;
    const QStringList pages = text.split(u'\f');
    // The title is printed on the first page only, and the closing line appears once on the last
    // page.
    EXPECT_EQ(pages[0].count(u"Araç Listesi"_s), 1);
    EXPECT_EQ(pages[1].count(u"Araç Listesi"_s), 0);
    EXPECT_EQ(pages[2].count(u"Tirsa Ravaveda Devur"_s), 1);
}

TEST(ReportPdf, TabularReportsExportToSpreadsheetAndCsv)
{
    registerVehicleList();
    VehicleDb v(3);
    // Here the printout is looked up by its title rather than its kind, and the registry accepts
    // both.
    const Report r = openPrintout(v.db, u"Araç Listesi"_s, {});
    ASSERT_TRUE(isTabular(r));
    const QString csv = v.tmp.file("araclar.csv");
    writeCsv(r, csv);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte order mark is removed, the text is split on CRLF and empty trailing parts are
    // dropped. That leaves the header line plus one line for each of the three vehicles.
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], u"Marka;Model;Model Yılı;Plaka;Trafik Sig.;Kasko;Muayene;Çevre Pulu"_s);
    // lines[2] is the second vehicle, whose brand, model, year and plate the fixture numbers after
    // its index.
    EXPECT_EQ(lines[2], u"Marka 2;Model 2;2002;34 AB 002;15.01.2026;28.02.2026;01.03.2027;31.12.2025"_s);

    const QString xlsx = v.tmp.file("araclar.xlsx");
    writeXlsx(r, xlsx);
    QFile x(xlsx);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    // Office Open XML files are ZIP packages, which begin with the bytes PK.
    EXPECT_TRUE(x.read(2) == "PK"); // an Office Open XML package
    EXPECT_GT(x.size(), 2000);
    // No hidden temporary file named after the target may be left in the folder once the workbook
    // is written.
    EXPECT_EQ(QDir(v.tmp.dir.path()).entryList({u".araclar*"_s}, QDir::Files | QDir::Hidden).size(), 0);
}

// Scripted answers: the next file names to give, and every error shown.
struct Script {
    QStringList paths;
    QStringList errors;
    int printAsked = 0;

    PreviewServices services()
    {
        PreviewServices s;
        s.askSavePath = [this](QWidget*, const QString&, const QString&, const QString&) {
            return paths.isEmpty() ? QString() : paths.takeFirst();
        };
        s.showError = [this](QWidget*, const QString& m) { errors << m; };
        s.askPrint = [this](QWidget*, QPrinter& printer, int) {
            ++printAsked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            // Printing goes to a PDF file so that its size can be checked. An empty path makes
            // askPrint return false.
            printer.setOutputFileName(paths.isEmpty() ? QString() : paths.takeFirst());
            return !printer.outputFileName().isEmpty();
        };
        // Page setup always accepts and switches the printer to landscape.
        s.askPageSetup = [](QWidget*, QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        return s;
    }
};

TEST(ReportPreview, NavigatesZoomsExportsAndShowsErrors)
{
    registerVehicleList();
    reporttest::VehicleDb v(100);
    Script script;
    ReportPreview preview(openPrintout(v.db, u"AracListesi"_s, {}), script.services());
    preview.resize(900, 700);
    preview.show();
    QCoreApplication::processEvents();
    // With 100 vehicles the preview has three pages, and pages are counted from 1.
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.setCurrentPage(3);
    EXPECT_EQ(preview.currentPage(), 3);
    // Asking for a page past the end leaves the current page at 3.
    preview.setCurrentPage(9);
    EXPECT_EQ(preview.currentPage(), 3);
    preview.setCurrentPage(1);
    preview.fitInView();
    const double before = preview.zoomFactor();
    preview.zoomIn();
    EXPECT_GT(preview.zoomFactor(), before);
    preview.fitToWidth();

    // The screenshot goes to TIRSA_TEST_BINARY_DIR when that is set, and otherwise to the system
    // temp folder.
    const QString out = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR", QDir::tempPath()) + u"/report-output"_s;
    QDir().mkpath(out);
    EXPECT_TRUE(preview.grab().save(out + u"/preview.png"_s));

    // Cancelled dialog: nothing written, no message.
    EXPECT_FALSE(preview.exportPdf());
    // The next five exports take these paths in order: PDF, images, XLSX, CSV, and finally a PDF
    // inside folders that do not exist.
    script.paths = {v.tmp.file("liste"), v.tmp.file("sayfa.png"), v.tmp.file("liste.xlsx"), v.tmp.file("liste.csv"),
                    v.tmp.file("yok/klasor/liste.pdf")};
    EXPECT_TRUE(preview.exportPdf());
    // The path "liste" had no suffix, and the file written is liste.pdf.
    EXPECT_TRUE(QFile::exists(v.tmp.file("liste.pdf"))); // the suffix is added
    EXPECT_TRUE(preview.exportImages("PNG"));
    // One image is written per page, numbered after the given name, so sayfa.png becomes
    // sayfa-1.png to sayfa-3.png.
    for (const char* f : {"sayfa-1.png", "sayfa-2.png", "sayfa-3.png"}) EXPECT_TRUE(QFile::exists(v.tmp.file(f))) << f;
    EXPECT_TRUE(preview.exportXlsx());
    EXPECT_TRUE(preview.exportCsv());
    EXPECT_TRUE(script.errors.isEmpty());
    // The folders of the fifth path are missing, so writing fails and exactly one error is shown.
    EXPECT_FALSE(preview.exportPdf());
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains(u"PDF dosyası yazılamadı"_s));

    script.paths = {v.tmp.file("yazici.pdf")};
    EXPECT_TRUE(preview.print());
    EXPECT_EQ(script.printAsked, 1);
    EXPECT_GT(QFileInfo(v.tmp.file("yazici.pdf")).size(), 1000);

    // The scripted setup turns the page to landscape. The document is laid out again and keeps at
    // least the three portrait pages.
    EXPECT_TRUE(preview.pageSetup());
    EXPECT_EQ(preview.document().page.orientation, Orientation::Landscape);
    EXPECT_GE(preview.pageCount(), 3);
}

TEST(ReportRegistry, KnowsItsPrintoutsByKindOrTitle)
{
    registerVehicleList();
    auto& reg = Registry::instance();
    // A lower-case kind still finds the entry.
    ASSERT_NE(reg.find(u"araclistesi"_s), nullptr);
    for (const char* name : {"Araç Listesi", "ARAÇ LİSTESİ", "arac-listesi", "arac_listesi"})
        EXPECT_EQ(reg.find(QString::fromUtf8(name)), reg.find(u"AracListesi"_s)) << name;
    EXPECT_EQ(reg.find(u"Yok"_s), nullptr);

    // A module keeps its templates while it lives and is made afresh after release.
    PrintoutDef d;
    d.kind = u"DenemeId"_s;
    d.title = u"Deneme"_s;
    d.module = u"Report6"_s;
    d.sql = u"Select PlakaNo From Araclar Where ID=:AID"_s;
    d.idParam = u"AID"_s;
    d.params = {u"AID"_s};
    int built = 0;
    d.makeTemplate = [&built] {
        ++built;
        Template t;
        t.name = u"Deneme"_s;
        Band b{BandKind::MasterData, 5};
        b.items.push_back(textItem(0, 0, 50, 5, u"[PlakaNo]"_s));
        t.bands = {b};
        return t;
    };
    reg.add(d);
    reporttest::VehicleDb v(2);
    ReportModule& m = ReportModules::instance().acquire(u"Report6"_s);
    // Parameter names match without regard to case, so aid and AID both bind :AID. Each id selects
    // its single vehicle.
    EXPECT_EQ(m.open(v.db, *reg.find(u"DenemeId"_s), {{"aid", 2}}).data.rows.size(), 1);
    EXPECT_EQ(m.open(v.db, *reg.find(u"DenemeId"_s), {{"AID", 1}}).data.rows.size(), 1);
    // Both opens go through the same acquired module, so the template is built only once.
    EXPECT_EQ(built, 1);
    // Opening without the id parameter throws ReportError.
    EXPECT_THROW(m.open(v.db, *reg.find(u"DenemeId"_s), {}), ReportError); // AID missing
    ReportModules::instance().release(u"Report6"_s);
    EXPECT_FALSE(ReportModules::instance().exists(u"Report6"_s));
    // Report6 was released, so openPrintout makes the module afresh and the template is built a
    // second time.
    openPrintout(v.db, u"DenemeId"_s, {{"AID", 1}});
    EXPECT_EQ(built, 2);
}

} // namespace
