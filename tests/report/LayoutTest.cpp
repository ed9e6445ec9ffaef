/*
 * Tests report::layout, which turns a Report (a template plus a result set) into a Document of
 * pages of placed items. Reports are built either from a ListFrameDef through makeListFrame or
 * makeSummaryList, or by hand from bands of items, and checked through pageTexts, item rectangles
 * and decoded pictures. kFixedDate pins the printed date so footers can be compared, and
 * expectTidyPages checks margins and text overlap. The cases cover paging with footers, empty
 * data, growing text, groups with sums and page breaks, tick boxes, column lookup, the error for a
 * missing field, and how pictures are decoded and shared.
 */
#include "ReportFixtures.h"

#include "report/ListFrame.h"
#include "report/Render.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;
using reporttest::pageTexts;
using reporttest::resultSet;

namespace {

// Fixes the print moment, so every footer shows 09.03.2026.
const LayoutOptions kFixedDate{QDateTime(QDate(2026, 3, 9), QTime(14, 5))};

// Two columns (Ad, 60 wide, and Tutar, 30 wide, right-aligned with %2.2n) plus any extra columns
// after them; row i carries "Satır i" and 1000.5 × i.
Report listReport(int rows, const std::vector<ListColumn>& extra = {})
{
    ListFrameDef def;
    def.title = u"Deneme Listesi"_s;
    def.columns = {{u"Ad"_s, u"Ad"_s, 60}, {u"Tutar"_s, u"Tutar"_s, 30, u"%2.2n"_s, Qt::AlignRight, false, false, true}};
    for (const ListColumn& c : extra) def.columns.push_back(c);
    def.summaryLabel = u"Toplam"_s;
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i) data << QVariantList{u"Satır %1"_s.arg(i), 1000.5 * i};
    return Report{makeListFrame(def), resultSet({{"Ad", db::FieldKind::Text}, {"Tutar", db::FieldKind::Currency}}, data)};
}

// Every item lies on the paper, and no two texts of a page cover each other.
void expectTidyPages(const Document& doc)
{
    // For every page, each item must lie within the margins and no two non-empty texts may
    // overlap.
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const auto& items = doc.pages[p].items;
        std::vector<QRectF> texts;
        for (const PlacedItem& it : items) {
            const QRectF r = it.rect.normalized();
            // The 0.01 tolerance absorbs floating-point rounding of the layout arithmetic.
            EXPECT_GE(r.left(), doc.page.left - 0.01) << it.text.toStdString();
            EXPECT_LE(r.right(), doc.page.width() - doc.page.right + 0.01) << it.text.toStdString();
            EXPECT_GE(r.top(), doc.page.top - 0.01) << it.text.toStdString();
            EXPECT_LE(r.bottom(), doc.page.height() - doc.page.bottom + 0.01) << it.text.toStdString();
            // Lines, rectangles and empty texts are left out of the overlap check, since frames
            // and rules lie under texts by design.
            if (it.item.kind == ItemKind::Text && !it.text.isEmpty()) texts.push_back(r);
        }
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b) {
                const QRectF i = texts[a].intersected(texts[b]);
                // Texts that merely touch intersect with zero width or height, so only an overlap
                // of more than 0.01 in both directions fails.
                EXPECT_TRUE(i.width() < 0.01 || i.height() < 0.01) << "page " << p + 1 << " items " << a << "," << b;
            }
    }
}

TEST(ReportLayout, MasterDataRunsOverPagesWithFooterAndPageNumbersOnEach)
{
    // One hundred rows run onto exactly three pages.
    const Document doc = layout(listReport(100), kFixedDate);
    ASSERT_EQ(doc.pages.size(), 3u);
    int rowsSeen = 0;
    for (int p = 0; p < 3; ++p) {
        const QStringList t = pageTexts(doc, p);
        // The page text has two spaces after the colon and counts against the total, as in 2-3.
        EXPECT_TRUE(t.contains(u"Sayfa :  %1-3"_s.arg(p + 1)));
        EXPECT_TRUE(t.contains(u"09.03.2026"_s));
        EXPECT_TRUE(t.contains(u"Tirsa Ravaveda Devur"_s));
        EXPECT_EQ(t.contains(u"Deneme Listesi"_s), p == 0); // the title prints once
        double footerTop = 1e9, lastRowBottom = 0;
        for (const PlacedItem& it : doc.pages[size_t(p)].items) {
            if (it.band == BandKind::PageFooter) footerTop = std::min(footerTop, it.rect.top());
            // Only the first column's texts (left edge below 11) are taken, so each row is counted
            // once and its bottom compared with the footer.
            if (it.band == BandKind::MasterData && it.item.kind == ItemKind::Text && it.rect.left() < 11) {
                lastRowBottom = std::max(lastRowBottom, it.rect.bottom());
                ++rowsSeen;
            }
        }
        // A row reaching below the footer's top would mean the page broke too late.
        EXPECT_LE(lastRowBottom, footerTop);
    }
    EXPECT_EQ(rowsSeen, 100);
    // The summary sums every row: 1000,5 × (1 + … + 100).
    EXPECT_TRUE(pageTexts(doc, 2).contains(u"5.052.525,00"_s));
    EXPECT_TRUE(pageTexts(doc, 2).contains(u"Toplam"_s));
    expectTidyPages(doc);
}

TEST(ReportLayout, EmptyQueryPrintsTitleCaptionsAndFooterOnly)
{
    // With no rows the report still makes one page.
    const Document doc = layout(listReport(0), kFixedDate);
    ASSERT_EQ(doc.pages.size(), 1u);
    const QStringList t = pageTexts(doc, 0);
    // "0,00" is the summary's sum over no rows.
    for (const char* s : {"Deneme Listesi", "Ad", "Tutar", "Sayfa :  1-1", "Tirsa Ravaveda Devur", "0,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // Searching the joined texts catches "Satır" anywhere, proving that no data row printed.
    EXPECT_FALSE(t.join(u'|').contains(u"Satır"_s));
}

TEST(ReportLayout, GrowingTextPushesTheRowAndItsRuleAndRepeatsAreLeftOut)
{
    // A 40-wide note column over the field Not, whose text may grow downwards and is blanked when
    // it repeats the row above.
    ListColumn note{u"Açıklama"_s, u"Not"_s, 40};
    note.grows = true;
    note.suppressRepeats = true;
    Report r = listReport(0, {note});
    const QString longText = u"Bu açıklama sütuna sığmayacak kadar uzun olduğu için birkaç satıra bölünür ve satırı aşağı iter."_s;
    // Rows A and B share the long note, and C has a short one.
    r.data = resultSet({{"Ad", db::FieldKind::Text}, {"Tutar", db::FieldKind::Currency}, {"Not", db::FieldKind::Memo}},
                       {{"A", 1.0, longText}, {"B", 2.0, longText}, {"C", 3.0, "kısa"}});
    const Document doc = layout(r, kFixedDate);
    std::vector<const PlacedItem*> notes, rules, names;
    for (const PlacedItem& it : doc.pages[0].items) {
        if (it.band != BandKind::MasterData) continue;
        // Master-data items are sorted by kind and by their template text, so the three lists line
        // up by row.
        if (it.item.kind == ItemKind::Line)
            rules.push_back(&it);
        else if (it.item.text == u"[Not]")
            notes.push_back(&it);
        else if (it.item.text == u"[Ad]")
            names.push_back(&it);
    }
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0]->text, longText);
    EXPECT_GT(notes[0]->rect.height(), 9.0);                          // wrapped onto several lines
    // The row's rule is placed at the bottom of the grown note.
    EXPECT_NEAR(rules[0]->rect.top(), notes[0]->rect.bottom(), 0.01); // the rule moved under it
    EXPECT_NEAR(names[1]->rect.top(), notes[0]->rect.bottom(), 0.01); // the next row starts below
    // Writes the page as a PNG for a person to look at.
    writeImages(doc, reporttest::outDir() + u"/uzayan-satir.png"_s, "PNG", 110);
    // Row B repeats row A's note, so it prints nothing and keeps the unstretched 6 mm height.
    EXPECT_TRUE(notes[1]->text.isEmpty()); // same as the row above
    EXPECT_NEAR(notes[1]->rect.height(), 6.0, 0.01);
    EXPECT_EQ(notes[2]->text, u"kısa"_s);
    expectTidyPages(doc);
}

TEST(ReportLayout, GroupsWithSumsCountsAndNewPages)
{
    Template t;
    t.name = u"Gruplu"_s;
    // The group band breaks on PlakaNo and starts a new page for each new plate.
    Band header{BandKind::GroupHeader, 6, u"PlakaNo"_s};
    header.startNewPage = true;
    header.items.push_back(textItem(0, 0, 100, 6, u"Plaka: [PlakaNo]"_s));
    Band rows{BandKind::MasterData, 5};
    // [LINE#] counts rows across the whole report, so the first row of the second group prints
    // "3.".
    rows.items.push_back(textItem(0, 0, 60, 5, u"[LINE#]. [TUR]"_s));
    rows.items.push_back(textItem(60, 0, 40, 5, u"[Tutar]"_s));
    Band footer{BandKind::GroupFooter, 6, u"PlakaNo"_s};
    // SUM and COUNT reset per group; %2.2n turns 100 + 250.25 into 350,25.
    Item sum = textItem(0, 0, 120, 6, u"Toplam Tutar : [SUM(Tutar)] ([COUNT] kayıt)"_s);
    sum.format = u"%2.2n"_s;
    footer.items.push_back(sum);
    Band summary{BandKind::ReportSummary, 6};
    // A field qualified with TempQFRDataset sums all rows: 1350.25 prints as 1.350,25.
    Item all = textItem(0, 0, 120, 6, u"Genel Toplam : [SUM(TempQFRDataset.\"Tutar\")]"_s);
    all.format = u"#,###0.00"_s;
    summary.items.push_back(all);
    t.bands = {header, rows, footer, summary};
    const Report r{t, resultSet({{"PlakaNo", db::FieldKind::Text}, {"TUR", db::FieldKind::Text}, {"Tutar", db::FieldKind::Currency}},
                                {{"06 A 1", "Yakıt", 100.0}, {"06 A 1", "Bakım", 250.25}, {"34 B 2", "Yakıt", 1000.0}})};
    const Document doc = layout(r, kFixedDate);
    ASSERT_EQ(doc.pages.size(), 2u); // the second group starts a new page
    EXPECT_EQ(pageTexts(doc, 0).join(u'|').toStdString(),
              (QStringList{"Plaka: 06 A 1", "1. Yakıt", "100,00", "2. Bakım", "250,25", "Toplam Tutar : 350,25 (2 kayıt)"})
                  .join(u'|')
                  .toStdString());
    EXPECT_EQ(pageTexts(doc, 1).join(u'|').toStdString(),
              (QStringList{"Plaka: 34 B 2", "3. Yakıt", "1.000,00", "Toplam Tutar : 1.000,00 (1 kayıt)", "Genel Toplam : 1.350,25"})
                  .join(u'|')
                  .toStdString());
}

TEST(ReportLayout, TickBoxesFollowTheirRules)
{
    Template t;
    t.name = u"Form"_s;
    // Each tick box is ticked when its field equals the given value.
    Band title{BandKind::ReportTitle, 10};
    title.items = {checkItem(0, 0, 4, u"Cinsiyet"_s, u"Erkek"_s), checkItem(10, 0, 4, u"Cinsiyet"_s, u"Kadın"_s),
                   checkItem(20, 0, 4, u"Yakin_Derece"_s, 1), checkItem(30, 0, 4, u"Yakin_Derece"_s, 2)};
    t.bands = {title};
    struct Case {
        QVariant sex, degree;
        std::vector<bool> ticks;
    };
    const Case cases[] = {
        {u"Erkek"_s, 1, {true, false, true, false}},
        {u"Kadın"_s, 2.0, {false, true, false, true}},
        {QVariant(), QVariant(), {false, false, false, false}},
        {u""_s, 3, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const Report r{t, resultSet({{"Cinsiyet", db::FieldKind::Text}, {"Yakin_Derece", db::FieldKind::Byte}}, {{c.sex, c.degree}})};
        const Document doc = layout(r);
        std::vector<bool> got;
        // Items come out in the order the title band lists them.
        for (const PlacedItem& it : doc.pages[0].items) got.push_back(it.checked);
        EXPECT_EQ(got, c.ticks) << c.sex.toString().toStdString();
    }
}

TEST(ReportLayout, QualifiedAndAliasedFieldsFindTheirColumns)
{
    const db::ResultSet rs = resultSet({{"AdSoyad", db::FieldKind::Text},
                                        {"Personel.Adres", db::FieldKind::Memo},
                                        {"Firma.Adres", db::FieldKind::Memo},
                                        {"Sehir_Firma.Sehir", db::FieldKind::Text}},
                                       {});
    struct Case {
        const char* field;
        int column;
    };
    // The dataset prefix and the quotes are dropped and the match ignores case; a bare name does
    // not match a column that carries a qualifier, and another dataset's prefix matches nothing.
    const Case cases[] = {{"TempQFRDataset.\"AdSoyad\"", 0},
                          {"adsoyad", 0},
                          {"\"AdSoyad\"", 0},
                          {"Personel.Adres", 1},
                          {"TempQFRDataset.\"Firma.Adres\"", 2},
                          {"Sehir_Firma.Sehir", 3},
                          {"Adres", -1},
                          {"Sehir", -1},
                          {"Baska.\"AdSoyad\"", -1}};
    for (const Case& c : cases) EXPECT_EQ(findColumn(rs, u"TempQFRDataset"_s, QString::fromUtf8(c.field)), c.column) << c.field;
}

TEST(ReportLayout, AFieldTheQueryLacksIsNamedBeforePrinting)
{
    Report r = listReport(2);
    // The third band's first item now names Soyad, which the result set lacks, so layout must
    // throw before placing anything.
    r.tpl.bands[2].items[0].text = u"[TempQFRDataset.\"Soyad\"]"_s;
    try {
        layout(r);
        FAIL() << "no error";
    } catch (const ReportError& e) {
        // The message names the report's title, the missing field and the columns that do exist.
        EXPECT_TRUE(e.message().contains(u"\"Deneme Listesi\""_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"Soyad"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"Ad, Tutar"_s)) << e.message().toStdString();
    }
}

TEST(ReportLayout, PictureBytesThatAreNoImageLeaveAnEmptyBox)
{
    // Real JPEG bytes for a 20 × 10 red picture.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    Template t;
    t.name = u"Resimli"_s;
    Band rows{BandKind::MasterData, 30};
    Item pic;
    pic.kind = ItemKind::Picture;
    pic.rect = QRectF(0, 0, 40, 30);
    pic.pictureField = u"Resim"_s;
    pic.border = true;
    rows.items.push_back(pic);
    Band title{BandKind::ReportTitle, 20};
    TempDir tmp;
    QImage logo(30, 15, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(tmp.file("Logo.jpg")));
    Item fromFile = pic;
    fromFile.pictureField.clear();
    fromFile.pictureFile = tmp.file("Logo.jpg");
    Item missingFile = fromFile;
    missingFile.pictureFile = tmp.file("Yok.jpg");
    title.items = {fromFile, missingFile};
    t.bands = {rows, title};
    // Three rows: a valid JPEG, bytes that decode to no image, and a null value.
    const Report r{t, resultSet({{"Resim", db::FieldKind::Blob}}, {{jpeg}, {QByteArray("no picture here")}, {QVariant()}})};
    Document doc = layout(r);
    // Five items: the two title pictures, then one picture per data row.
    ASSERT_EQ(doc.pages[0].items.size(), 5u);
    // The logo file decodes at 30 × 15, while the missing file gives a null picture.
    EXPECT_EQ(doc.pages[0].items[0].picture.size(), QSize(30, 15)); // the title comes first
    EXPECT_TRUE(doc.pages[0].items[1].picture.isNull());
    // Dropping the two title items leaves the data rows at indices 0 to 2.
    doc.pages[0].items.erase(doc.pages[0].items.begin(), doc.pages[0].items.begin() + 2);
    EXPECT_EQ(doc.pages[0].items[0].picture.size(), QSize(20, 10));
    // Undecodable bytes and null both leave a null picture, while the bordered box is still
    // placed.
    EXPECT_TRUE(doc.pages[0].items[1].picture.isNull());
    EXPECT_TRUE(doc.pages[0].items[2].picture.isNull());
}

} // namespace

namespace {

TEST(ReportLayout, CaptionsRepeatOnEveryPageOnlyWhenAsked)
{
    // Ninety one-column rows give three pages; the caption appears on the first page only, or on
    // every page when repeatCaptions is set, while the title prints only once.
    for (const bool repeat : {false, true}) {
        ListFrameDef def;
        def.title = u"Başlık"_s;
        def.columns = {{u"Sütun"_s, u"Ad"_s, 1}};
        def.repeatCaptions = repeat;
        QList<QVariantList> rows;
        for (int i = 0; i < 90; ++i) rows << QVariantList{u"x%1"_s.arg(i)};
        const Document doc = layout(Report{makeListFrame(def), resultSet({{"Ad", db::FieldKind::Text}}, rows)}, kFixedDate);
        ASSERT_EQ(doc.pages.size(), 3u);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(pageTexts(doc, p).contains(u"Sütun"_s), p == 0 || repeat) << p;
            EXPECT_EQ(pageTexts(doc, p).contains(u"Başlık"_s), p == 0) << p;
        }
        expectTidyPages(doc);
    }
}

TEST(ReportLayout, SummaryListHasFramedHeadingsAndFooter)
{
    // Each column gives a caption, a field, a width and optionally a format.
    const Template t = makeSummaryList(u"PVizTopRP"_s, u"Personel İçin Vizite Kağıdı Raporu"_s,
                                       {{u"Personel"_s, u"AdSoyad"_s, 40},
                                        {u"Viziteye Çıkış Tarihi"_s, u"ViziteCikisTarih"_s, 25, u"dd.mm.yyyy"_s},
                                        {u"Belge Düz. Tarihi"_s, u"BelgeDuzenTarih"_s, 25, u"dd.mm.yyyy"_s},
                                        {u"İşe Giriş Tarihi"_s, u"GirisTarih"_s, 25, u"dd.mm.yyyy"_s},
                                        {u"Firma Adı"_s, u"Firma"_s, 40}});
    const double day = db::JetDate::fromDate(QDate(2026, 3, 2));
    // The result set's column order differs from the template's, so columns are found by name.
    const Report r{t, resultSet({{"ViziteCikisTarih", db::FieldKind::Date},
                                 {"AdSoyad", db::FieldKind::Text},
                                 {"GirisTarih", db::FieldKind::Date},
                                 {"Firma", db::FieldKind::Text},
                                 {"BelgeDuzenTarih", db::FieldKind::Date}},
                                {{day, u"Mehmet Öztürk"_s, day - 400, u"Tirsa İnşaat A.Ş."_s, day + 1},
                                 {day, u"Şükrü Çelik"_s, QVariant(), QVariant(), day}})};
    const Document doc = layout(r, kFixedDate);
    ASSERT_EQ(doc.pages.size(), 1u);
    // Şükrü's entry date and firm are null and print nothing, so the next text after his two dates
    // is the footer date 09.03.2026; Mehmet's entry, 400 days before, is 26.01.2025.
    EXPECT_EQ(pageTexts(doc, 0).join(u'|').toStdString(),
              (QStringList{"Personel İçin Vizite Kağıdı Raporu", "Personel", "Viziteye Çıkış Tarihi", "Belge Düz. Tarihi",
                           "İşe Giriş Tarihi", "Firma Adı", "Mehmet Öztürk", "02.03.2026", "03.03.2026", "26.01.2025", "Tirsa İnşaat A.Ş.",
                           "Şükrü Çelik", "02.03.2026", "02.03.2026", "09.03.2026", "Sayfa :  1-1", "Tirsa Ravaveda Devur"})
                  .join(u'|')
                  .toStdString());
    int framed = 0;
    // Only bordered rectangles are counted.
    for (const PlacedItem& it : doc.pages[0].items) framed += it.item.kind == ItemKind::Rect && it.item.border;
    EXPECT_EQ(framed, 2); // the heading row and the footer strip
    expectTidyPages(doc);
    writeImages(doc, reporttest::outDir() + u"/ozet-listesi.png"_s, "PNG", 110);
}

// A camera's photograph prints from a picture no larger than its box needs at 300 dots per inch,
// and rows with the same photograph share one picture (which a PDF then holds once).
TEST(ReportLayout, StoredPhotographsAreDecodedOnceAtTheSizeTheyPrint)
{
    const auto jpegOf = [](QSize size, QColor colour) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPEG");
        return bytes;
    };
    const QByteArray large = jpegOf({3000, 4000}, Qt::darkCyan), small = jpegOf({120, 150}, Qt::gray);
    Template t;
    t.name = u"Resimli"_s;
    Band rows{BandKind::MasterData, 45};
    Item pic;
    pic.kind = ItemKind::Picture;
    pic.rect = QRectF(0, 0, 32, 40);
    pic.pictureField = u"Resim"_s;
    rows.items.push_back(pic);
    t.bands = {rows};
    // The third row holds its own copy of the large bytes, and the fourth repeats the small ones.
    const Report r{t, resultSet({{"Resim", db::FieldKind::Blob}}, {{large}, {small}, {QByteArray(large)}, {small}})};
    const Document doc = layout(r);
    std::vector<QImage> pictures;
    for (const Page& page : doc.pages)
        for (const PlacedItem& p : page.items) pictures.push_back(p.picture);
    ASSERT_EQ(pictures.size(), 4u);
    // 32 x 40 mm at 300 dpi is 378 x 473 dots; the photograph keeps its shape.
    EXPECT_EQ(pictures[0].size(), QSize(354, 473));
    EXPECT_EQ(pictures[1].size(), QSize(120, 150)); // smaller than the box needs: as stored
    // Equal cache keys mean the same image object, even for the copied bytes, so pictures are
    // shared by content.
    EXPECT_EQ(pictures[0].cacheKey(), pictures[2].cacheKey());
    EXPECT_EQ(pictures[1].cacheKey(), pictures[3].cacheKey());
    EXPECT_NE(pictures[0].cacheKey(), pictures[1].cacheKey());
}

} // namespace
