#include "ReportFixtures.h"

#include "report/ListFrame.h"
#include "report/Render.h"

#include "support/LineBoxes.h"

#include <QRegularExpression>

using namespace reporttest;
using namespace tirsa::report;

namespace {

QString words(QString s) { return s.replace(QRegularExpression(u"\\s+"_s), u" "_s).trimmed(); }

std::vector<QRectF> inkBoxes(const PlacedItem& p) { return test::lineBoxes(p); }

Document layOut(const std::vector<Item>& items, const QList<QPair<QString, db::FieldKind>>& columns, const QVariantList& row)
{
    Report r;
    r.tpl.name = u"Kutular"_s;
    Band b;
    b.kind = BandKind::ReportTitle;
    b.height = 100;
    b.items = items;
    r.tpl.bands.push_back(b);
    r.data = resultSet(columns, {row});
    return layout(r);
}

TEST(TextFit, AValueShrinksThenWrapsInItsBoxAndIsCutOnlyPastThat)
{
    const QString wide = u"ĞŞMW 0123 Çığır Öğün Şükrü İĞNE "_s;
    const struct {
        const char* name;
        QString value;
        QSizeF box;
        bool smaller; // printed below its own size
        int lines;    // 0: more than one
        bool cut;
    } cases[] = {
        {"short", u"Ali Veli"_s, {60, 5}, false, 1, false},
        {"a little long for its line", wide.repeated(2).left(52).trimmed(), {75, 5}, true, 1, false},
        {"too long for a line, a box of three lines", wide.repeated(3).trimmed(), {60, 9}, true, 0, false},
        {"a 104-letter address in a three-line box", wide.repeated(4).left(104), {74, 9}, true, 0, false},
        {"more than the box holds at the smallest size", wide.repeated(12).trimmed(), {60, 5}, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item it = textItem(10, 10, c.box.width(), c.box.height(), u"[V]"_s, 9, true);
        const Document doc = layOut({it}, {{u"V"_s, db::FieldKind::Text}}, {c.value});
        const PlacedItem& p = doc.pages.front().items.front();
        EXPECT_EQ(p.cut, c.cut);
        EXPECT_EQ(p.fontSize < 9, c.smaller) << p.fontSize;
        EXPECT_GE(p.fontSize, 7);
        if (c.lines > 0)
            EXPECT_EQ(p.lines.size(), c.lines);
        else
            EXPECT_GT(p.lines.size(), 1);
        if (!c.cut)
            EXPECT_EQ(words(p.lines.join(u' ')), words(c.value));
        else
            EXPECT_TRUE(p.lines.back().endsWith(u"…"_s)) << p.lines.back().toStdString();
        for (const QRectF& ink : inkBoxes(p)) EXPECT_TRUE(p.rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(ink));
    }
}

// A sentence of a form with two gaps: whatever the values, they are printed whole, each over its
// own dotted line, and no word of the sentence is printed under them.
TEST(TextFit, GapsOfASentenceWidenForTheirValuesAndTheWordsMoveAside)
{
    const struct {
        const char* name;
        QString bank, branch;
    } cases[] = {
        {"short", u"Ziraat"_s, u"Görükle"_s},
        {"empty", QString(), QString()},
        {"fifty letters each", u"ĞŞMW 0123 Çığır Öğün Şükrü İĞNE ĞŞMW 0123 Çığır Öğ"_s,
         u"WWWWWWWWWWMMMMMMMMMMĞĞĞĞĞĞĞĞĞĞŞŞŞŞŞŞŞŞŞŞ0000000000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item it = textItem(0, 0, 190, 10, u"    * Ödeneği {[Banka]} Bankası {[Sube]} Şubesi aracılığı ile almak istiyorum."_s, 7.5);
        it.wordWrap = true;
        it.fillIn = true;
        it.gapFont.bold = true;
        it.gapFont.size = 8;
        it.gapWidth = 45;
        const Document doc = layOut({it}, {{u"Banka"_s, db::FieldKind::Text}, {u"Sube"_s, db::FieldKind::Text}}, {c.bank, c.branch});
        const auto& items = doc.pages.front().items;
        std::vector<const PlacedItem*> fixedTexts, values, dots;
        QStringList sentence;
        for (const PlacedItem& p : items) {
            if (p.item.kind == ItemKind::Line) dots.push_back(&p);
            if (p.item.kind != ItemKind::Text) continue;
            (p.item.literal ? fixedTexts : values).push_back(&p);
            if (p.item.literal) sentence << p.text;
        }
        EXPECT_EQ(sentence.join(u' '), u"* Ödeneği Bankası Şubesi aracılığı ile almak istiyorum."_s);
        EXPECT_EQ(dots.size(), 2u);
        QStringList printed;
        for (const PlacedItem* v : values) {
            printed << v->text;
            EXPECT_FALSE(v->cut);
            for (const PlacedItem* f : fixedTexts)
                for (const QRectF& a : inkBoxes(*v))
                    for (const QRectF& b : inkBoxes(*f))
                        EXPECT_FALSE(a.adjusted(0.05, 0.05, -0.05, -0.05).intersects(b))
                            << v->text.toStdString() << " / " << f->text.toStdString();
            // Over its own dotted line, within the line's length.
            bool over = false;
            for (const PlacedItem* d : dots)
                over |= std::abs(d->rect.left() - v->rect.left()) < 0.01 && d->rect.width() >= v->rect.width() - 0.01 &&
                        d->rect.top() >= v->rect.bottom() - 0.01;
            EXPECT_TRUE(over) << v->text.toStdString();
            for (const QRectF& a : inkBoxes(*v)) EXPECT_LE(a.width(), v->rect.width() + 0.01);
        }
        QStringList expected;
        for (const QString& v : {c.bank, c.branch})
            if (!v.isEmpty()) expected << v;
        EXPECT_EQ(printed, expected);
        // Every word of the sentence stays on the page inside the item's box.
        for (const PlacedItem* f : fixedTexts) EXPECT_LE(f->rect.bottom(), it.rect.bottom() + doc.page.top + 0.01);
    }
}

// A list's text column keeps its width and wraps a longer value, the row growing under it; short
// values and dates stay on one line.
TEST(TextFit, AListColumnWrapsALongValueAndItsRowGrows)
{
    const struct {
        const char* name;
        QString value;
        double width; // relative, beside a 30-wide date column
    } cases[] = {
        {"a make", u"Mercedes-Benz Türk Otomotiv"_s, 17},
        {"a country", u"Kuzey Kıbrıs Türk Cumhuriyeti"_s, 30},
        {"a duty", u"Kalite Kontrol Teknisyeni Yardımcısı"_s, 22},
        {"a short one", u"Ford"_s, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListFrameDef def;
        def.title = u"Liste"_s;
        def.columns = {{u"Değer"_s, u"V"_s, c.width}, {u"Tarih"_s, u"T"_s, 30, u"dd.mm.yyyy"_s}, {u"Boş"_s, u"B"_s, 100}};
        const double day = db::JetDate::fromDate(QDate(2026, 3, 2));
        const Document doc = layout(Report{
            makeListFrame(def), resultSet({{u"V"_s, db::FieldKind::Text}, {u"T"_s, db::FieldKind::Date}, {u"B"_s, db::FieldKind::Text}},
                                          {{c.value, day, QString()}, {u"İkinci"_s, day, QString()}})});
        const PlacedItem *cell = nullptr, *next = nullptr;
        for (const PlacedItem& p : doc.pages.front().items) {
            if (p.band != BandKind::MasterData || p.item.kind != ItemKind::Text) continue;
            if (p.text == c.value) cell = &p;
            if (p.text == u"İkinci"_s) next = &p;
        }
        ASSERT_TRUE(cell && next);
        EXPECT_FALSE(cell->cut);
        const double width = cell->rect.width() - 2 * cell->item.padding;
        const double need = textHeightMm(cell->item.font, c.value, width);
        const bool oneLine = textWidthMm(cell->item.font, c.value) <= width;
        EXPECT_GE(cell->rect.height() + 0.01, need);
        if (!oneLine) EXPECT_GT(need, textHeightMm(cell->item.font, u"Ág"_s, 1e6) * 1.5); // it took a second line
        EXPECT_GE(next->rect.top() + 0.01, cell->rect.bottom());
    }
}

TEST(TextFit, AGroupHeaderMovesToTheNextPageWithItsFirstRow)
{
    Report r;
    r.tpl.name = u"Gruplar"_s;
    Band header;
    header.kind = BandKind::GroupHeader;
    header.groupField = u"G"_s;
    header.height = 8;
    header.items.push_back(textItem(0, 0, 60, 8, u"[G]"_s, 10, true));
    Band row;
    row.kind = BandKind::MasterData;
    row.height = 5;
    row.items.push_back(textItem(0, 0, 60, 5, u"[V]"_s));
    r.tpl.bands = {header, row};
    // The first group fills the page to where the second's header fits but its first row does not.
    const double body = r.tpl.page.height() - r.tpl.page.top - r.tpl.page.bottom;
    const int firstRows = int((body - 8 - 6) / 5);
    QList<QVariantList> rows;
    for (int i = 0; i < firstRows; ++i) rows.push_back({u"Birinci"_s, u"a%1"_s.arg(i)});
    for (int i = 0; i < 3; ++i) rows.push_back({u"İkinci"_s, u"b%1"_s.arg(i)});
    r.data = resultSet({{u"G"_s, db::FieldKind::Text}, {u"V"_s, db::FieldKind::Text}}, rows);
    const Document doc = layout(r);
    ASSERT_EQ(doc.pages.size(), 2u);
    for (const PlacedItem& p : doc.pages[0].items) EXPECT_NE(p.text, u"İkinci"_s);
    ASSERT_FALSE(doc.pages[1].items.empty());
    EXPECT_EQ(doc.pages[1].items.front().text, u"İkinci"_s);
}

} // namespace
