#include "ReportFixtures.h"

#include "report/ListFrame.h"
#include "report/Render.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;
using reporttest::pageTexts;
using reporttest::resultSet;

namespace {

const LayoutOptions kFixedDate{QDateTime(QDate(2026, 3, 9), QTime(14, 5))};

// A list with a page-numbered footer, a growing note whose repeats are left out, grouped by
// department with the group's caption repeated on each page and a sum under each group.
Report groupedList(int rows, bool newPagePerGroup)
{
    ListFrameDef def;
    def.title = u"Bölümlere Göre Liste"_s;
    ListColumn note{u"Açıklama"_s, u"Not"_s, 50};
    note.grows = true;
    note.suppressRepeats = true;
    def.columns = {{u"Ad"_s, u"Ad"_s, 60}, {u"Tutar"_s, u"Tutar"_s, 30, u"%2.2n"_s, Qt::AlignRight, false, false, true}, note};
    def.summaryLabel = u"Toplam"_s;
    Template t = makeListFrame(def);
    Band header{BandKind::GroupHeader, 7, u"Bolum"_s};
    header.repeatOnEveryPage = true;
    header.startNewPage = newPagePerGroup;
    header.items.push_back(textItem(0, 0, 120, 7, u"Bölüm: [Bolum]"_s, 10, true));
    Band footer{BandKind::GroupFooter, 6, u"Bolum"_s};
    Item sum = textItem(0, 0, 150, 6, u"Bölüm toplamı : [SUM(Tutar)] ([COUNT] kayıt)"_s);
    sum.format = u"%2.2n"_s;
    footer.items.push_back(sum);
    t.bands.insert(t.bands.begin(), header);
    t.bands.push_back(footer);
    const QString longNote = u"Bu not sütuna sığmayacak kadar uzun olduğu için birkaç satıra bölünür ve satırı aşağı iter."_s;
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data << QVariantList{u"Bölüm %1"_s.arg(i / 37), u"Satır %1"_s.arg(i), 1000.5 * i,
                             i % 5 == 0 ? QVariant(longNote) : QVariant(u"kısa"_s)};
    return Report{
        t,
        resultSet(
            {{"Bolum", db::FieldKind::Text}, {"Ad", db::FieldKind::Text}, {"Tutar", db::FieldKind::Currency}, {"Not", db::FieldKind::Memo}},
            data)};
}

// Everything a page prints: each item's kind, place and text, in order.
QStringList pagePrint(const Page& page)
{
    QStringList out;
    for (const PlacedItem& p : page.items)
        out << u"%1 %2,%3 %4x%5 %6 %7"_s.arg(int(p.item.kind))
                   .arg(p.rect.x(), 0, 'f', 2)
                   .arg(p.rect.y(), 0, 'f', 2)
                   .arg(p.rect.width(), 0, 'f', 2)
                   .arg(p.rect.height(), 0, 'f', 2)
                   .arg(p.text, p.lines.join(u'/'));
    return out;
}

// Laid out a row at a time, each page taken away as soon as it is ready (as a writer does), the
// pages are those of the whole layout, page numbers and page counts included.
TEST(PagedLayout, PagesTakenAsTheyAreReadyEqualTheWholeLayout)
{
    struct Case {
        const char* name;
        Report report;
    };
    const Case cases[] = {
        {"boş", groupedList(0, false)},
        {"tek sayfa", groupedList(20, false)},
        {"gruplar sayfalara yayılır", groupedList(400, false)},
        {"her grup yeni sayfada", groupedList(200, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document whole = layout(c.report, kFixedDate);
        const int total = countPages(c.report, kFixedDate);
        EXPECT_EQ(total, int(whole.pages.size()));

        PagedLayout paged(c.report, kFixedDate);
        std::vector<Page> taken;
        auto takeReady = [&] {
            while (int(taken.size()) < paged.readyPages()) {
                Page p = paged.takePage(int(taken.size()));
                numberPage(p, int(taken.size()), total);
                taken.push_back(std::move(p));
            }
        };
        // The first page is ready long before the end.
        while (paged.advance(1) && paged.readyPages() == 0) {}
        if (whole.pages.size() > 2) EXPECT_FALSE(paged.finished());
        do takeReady();
        while (paged.advance(1));
        takeReady();
        ASSERT_EQ(taken.size(), whole.pages.size());
        for (size_t p = 0; p < taken.size(); ++p) {
            EXPECT_EQ(pagePrint(taken[p]), pagePrint(whole.pages[p])) << "page " << p + 1;
            EXPECT_TRUE(taken[p].numbered.empty());
        }
        if (!whole.pages.empty()) EXPECT_TRUE(pageTexts(whole, 0).join(u'|').contains(u"1-%1"_s.arg(total)));

        // Kept whole, the paged layout is the document itself.
        PagedLayout kept(c.report, kFixedDate);
        while (kept.advance(64)) {}
        const Document doc = kept.takeDocument();
        ASSERT_EQ(doc.pages.size(), whole.pages.size());
        for (size_t p = 0; p < doc.pages.size(); ++p) EXPECT_EQ(pagePrint(doc.pages[p]), pagePrint(whole.pages[p]));
    }
}

// Before the count is known a page prints its own number and "…" for the count.
TEST(PagedLayout, APageShownBeforeTheCountIsKnownSaysSo)
{
    const Report r = groupedList(400, false);
    PagedLayout paged(r, kFixedDate);
    while (paged.readyPages() == 0 && paged.advance(1)) {}
    Page first = paged.document().pages[0];
    numberPage(first, 0, -1);
    EXPECT_TRUE(reporttest::pageTexts(Document{{}, {}, {first}}, 0).contains(u"Sayfa :  1-…"_s));
}

// The PDF written page by page holds the whole layout's texts, page for page.
TEST(PagedLayout, StreamedPdfEqualsThePdfOfTheWholeLayout)
{
    if (!reporttest::havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    TempDir tmp;
    const Report r = groupedList(300, false);
    writePdf(layout(r, kFixedDate), tmp.file("butun.pdf"));
    int calls = 0;
    ASSERT_TRUE(writePdf(r, tmp.file("akan.pdf"), kFixedDate, [&](qint64 done, qint64 all) {
        EXPECT_LE(done, all);
        ++calls;
        return true;
    }));
    EXPECT_GT(calls, 1);
    const QString whole = reporttest::pdftotext(tmp.file("butun.pdf"));
    EXPECT_EQ(reporttest::pdftotext(tmp.file("akan.pdf")), whole);
    EXPECT_GT(whole.count(u'\f'), 5);
    EXPECT_TRUE(whole.contains(QRegularExpression(u"Sayfa :\\s+1-%1\\b"_s.arg(whole.count(u'\f'))))) << whole.left(2000).toStdString();
}

// A cancelled write leaves no file and no scratch file behind, and an earlier file as it was.
TEST(PagedLayout, ACancelledPdfLeavesTheEarlierFileAsItWas)
{
    TempDir tmp;
    const QString target = tmp.file("liste.pdf");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    const Report r = groupedList(300, false);
    for (const int cancelAt : {1, 5}) {
        int calls = 0;
        EXPECT_FALSE(writePdf(r, target, kFixedDate, [&](qint64, qint64) { return ++calls < cancelAt; }));
        EXPECT_EQ(calls, cancelAt);
        QFile again(target);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), "eski");
        EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"liste.pdf"_s});
    }
}

} // namespace
