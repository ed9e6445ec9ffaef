/*
 * Tests the dialog that turns a list grid's shown columns into a printed report. Each test builds
 * a GridFixture and opens its dataset so the dialog sees the columns. It then checks either the
 * initial settings or, after boxes are ticked and a title is typed, the report the dialog hands to
 * its show callback. That callback is replaced by one that stores the report, which is laid out
 * with report::layout and read band by band through texts().
 */
#include "GridFixture.h"

#include "listview/ListPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::GridFixture;

namespace {

// Collects the non-empty text items placed in bands of the given kind, page after page, so
// assertions compare content and order and ignore coordinates.
QStringList texts(const report::Document& doc, report::BandKind kind)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (const report::PlacedItem& it : p.items)
            if (it.band == kind && it.item.kind == report::ItemKind::Text && !it.text.isEmpty()) out << it.text;
    return out;
}

} // namespace

TEST(ListPrintDialog, OneSettingPerShownColumnWithItsInitialState)
{
    GridFixture f;
    f.ds->open();
    ListPrintDialog d(f.grid);
    EXPECT_EQ(d.windowTitle(), u"Listedekileri Rapora Gönder"_s);
    ASSERT_EQ(d.settings().size(), size_t(GridFixture::columns().size()));
    EXPECT_EQ(d.settings()[0].vDisplaydName, u"Ad Soyad"_s);
    EXPECT_EQ(d.settings()[0].vFieldType, u"String"_s);
    EXPECT_EQ(d.settings()[2].vFieldType, u"DateTime"_s);
    EXPECT_EQ(d.settings()[3].vFieldType, u"Integer"_s);
    // An integer and a money column get a total box, a text column none.
    EXPECT_TRUE(d.totalBox(3));
    // totalBox yields a null pointer for a column that offers no total, which is what the
    // EXPECT_FALSE on the text column checks.
    EXPECT_TRUE(d.totalBox(6));
    EXPECT_FALSE(d.totalBox(0));
    EXPECT_EQ(d.titleBox()->currentText(), kListPrintTitlePlaceholder);
    const ListPrintOptions o = d.options();
    EXPECT_TRUE(o.landscape);
    EXPECT_TRUE(o.fitToPage);
    EXPECT_FALSE(o.rowNumbers);
    EXPECT_FALSE(o.selectedOnly);
}

TEST(ListPrintDialog, TamamPrintsTheTickedColumnsWithTheTypedTitle)
{
    GridFixture f;
    f.ds->open();
    ListPrintDialog d(f.grid);
    std::optional<report::Report> shown;
    // The stored report is replaced on every accept, so the second accept further down overwrites
    // what the first one produced.
    d.setShowReport([&](QWidget*, report::Report r) { shown = std::move(r); });
    d.show();
    // Clicking 5 px from the left edge hits the check indicator; columns 0 and 6 get ticked, and
    // the total of column 6 is switched on.
    QTest::mouseClick(d.columnBox(0), Qt::LeftButton, {}, QPoint(5, d.columnBox(0)->height() / 2));
    QTest::mouseClick(d.columnBox(6), Qt::LeftButton, {}, QPoint(5, d.columnBox(6)->height() / 2));
    QTest::mouseClick(d.totalBox(6), Qt::LeftButton, {}, QPoint(5, d.totalBox(6)->height() / 2));
    d.titleBox()->lineEdit()->selectAll();
    QTest::keyClicks(d.titleBox()->lineEdit(), u"Personel Listesi"_s);
    d.accept();
    ASSERT_TRUE(shown);
    const report::Document doc = report::layout(*shown);
    EXPECT_TRUE(texts(doc, report::BandKind::PageHeader).contains(u"Personel Listesi"_s));
    // Sixteen detail texts are 8 records times the 2 ticked columns, so only the clicked columns
    // print.
    EXPECT_EQ(texts(doc, report::BandKind::MasterData).size(), 16);
    EXPECT_TRUE(texts(doc, report::BandKind::ReportSummary).contains(u"Toplam kayıt : 8"_s));
    EXPECT_TRUE(texts(doc, report::BandKind::ReportSummary).contains(u"18.350,00"_s));
    EXPECT_TRUE(d.isVisible()); // the dialog stays unless asked to close

    d.tickAll(false);
    d.accept();
    EXPECT_TRUE(texts(report::layout(*shown), report::BandKind::MasterData).isEmpty());
}
