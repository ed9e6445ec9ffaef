#include "ReportFixtures.h"

#include "report/Preview.h"
#include "report/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;

namespace {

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
            printer.setOutputFileName(paths.isEmpty() ? QString() : paths.takeFirst());
            return !printer.outputFileName().isEmpty();
        };
        s.askPageSetup = [](QWidget*, QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        return s;
    }
};

TEST(ReportPreview, NavigatesZoomsExportsAndShowsErrors)
{
    reporttest::VehicleDb v(100);
    Script script;
    ReportPreview preview(openPrintout(v.db, u"AracListesi"_s, {}), script.services());
    preview.resize(900, 700);
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.setCurrentPage(3);
    EXPECT_EQ(preview.currentPage(), 3);
    preview.setCurrentPage(9);
    EXPECT_EQ(preview.currentPage(), 3);
    preview.setCurrentPage(1);
    preview.fitInView();
    const double before = preview.zoomFactor();
    preview.zoomIn();
    EXPECT_GT(preview.zoomFactor(), before);
    preview.fitToWidth();

    const QString out = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR", QDir::tempPath()) + u"/report-output"_s;
    QDir().mkpath(out);
    EXPECT_TRUE(preview.grab().save(out + u"/preview.png"_s));

    // Cancelled dialog: nothing written, no message.
    EXPECT_FALSE(preview.exportPdf());
    script.paths = {v.tmp.file("liste"), v.tmp.file("sayfa.png"), v.tmp.file("liste.xlsx"), v.tmp.file("liste.csv"),
                    v.tmp.file("yok/klasor/liste.pdf")};
    EXPECT_TRUE(preview.exportPdf());
    EXPECT_TRUE(QFile::exists(v.tmp.file("liste.pdf"))); // the suffix is added
    EXPECT_TRUE(preview.exportImages("PNG"));
    for (const char* f : {"sayfa-1.png", "sayfa-2.png", "sayfa-3.png"}) EXPECT_TRUE(QFile::exists(v.tmp.file(f))) << f;
    EXPECT_TRUE(preview.exportXlsx());
    EXPECT_TRUE(preview.exportCsv());
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_FALSE(preview.exportPdf());
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains(u"PDF dosyası yazılamadı"_s));

    script.paths = {v.tmp.file("yazici.pdf")};
    EXPECT_TRUE(preview.print());
    EXPECT_EQ(script.printAsked, 1);
    EXPECT_GT(QFileInfo(v.tmp.file("yazici.pdf")).size(), 1000);

    EXPECT_TRUE(preview.pageSetup());
    EXPECT_EQ(preview.document().page.orientation, Orientation::Landscape);
    EXPECT_GE(preview.pageCount(), 3);
}

TEST(ReportRegistry, KnowsItsPrintoutsByKindOrTitle)
{
    auto& reg = Registry::instance();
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
    EXPECT_EQ(m.open(v.db, *reg.find(u"DenemeId"_s), {{"aid", 2}}).data.rows.size(), 1);
    EXPECT_EQ(m.open(v.db, *reg.find(u"DenemeId"_s), {{"AID", 1}}).data.rows.size(), 1);
    EXPECT_EQ(built, 1);
    EXPECT_THROW(m.open(v.db, *reg.find(u"DenemeId"_s), {}), ReportError); // AID missing
    ReportModules::instance().release(u"Report6"_s);
    EXPECT_FALSE(ReportModules::instance().exists(u"Report6"_s));
    openPrintout(v.db, u"DenemeId"_s, {{"AID", 1}});
    EXPECT_EQ(built, 2);
}

} // namespace
