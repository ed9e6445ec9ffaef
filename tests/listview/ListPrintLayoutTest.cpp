#include "listview/ListPrintLayout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;

namespace {

// A small list: name, amount, date.
ListPrintSource sampleList()
{
    ListPrintSource s;
    // Builds a column with only name and kind set; everything else keeps its defaults.
    auto col = [](const QString& name, db::FieldKind kind) {
        db::Column c;
        c.name = name;
        c.kind = kind;
        return c;
    };
    s.data.columns = {col(u"Adi"_s, db::FieldKind::Text), col(u"Tutar"_s, db::FieldKind::Long), col(u"Birim"_s, db::FieldKind::Text)};
    // Values are in column order Adi, Tutar, Birim; three rows fall in Muhasebe and two in Satış,
    // which the group totals depend on.
    s.data.rows = {{u"Ali"_s, 10, u"Muhasebe"_s},
                   {u"Ayşe"_s, 15, u"Satış"_s},
                   {u"Can"_s, 20, u"Muhasebe"_s},
                   {u"Derya"_s, 25, u"Satış"_s},
                   {u"Ece"_s, 30, u"Muhasebe"_s}};
    return s;
}

std::vector<ColumnSetting> sampleColumns(bool ticked)
{
    // Only Adi and Tutar get settings, so Birim never prints as a detail column even when the
    // source is grouped by it.
    std::vector<ColumnSetting> c{initialColumnSetting(u"Adi"_s, u"Adı"_s, 100, db::FieldKind::Text),
                                 initialColumnSetting(u"Tutar"_s, u"Tutar"_s, 80, db::FieldKind::Long)};
    for (auto& s : c) s.ticked = ticked;
    return c;
}

// Every text the report places, page by page, in the bands of `kind`.
QStringList texts(const report::Document& doc, report::BandKind kind)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (const report::PlacedItem& it : p.items)
            if (it.band == kind && it.item.kind == report::ItemKind::Text && !it.text.isEmpty()) out << it.text;
    return out;
}

report::Document print(const ListPrintSource& src, const std::vector<ColumnSetting>& cols, const ListPrintOptions& o)
{
    return report::layout(buildListReport(src, cols, o));
}

} // namespace

TEST(ListPrintLayout, InitialSettingsFollowTheFieldKind)
{
    struct Case {
        db::FieldKind kind;
        const char* type;
        const char* format;
        int alignment;
        bool total;
    };
    // Numeric kinds get right alignment (1) and offer a total, Date gets a dd.mm.yyyy format, and
    // Boolean and Memo get no type at all.
    const Case cases[] = {
        {db::FieldKind::Long, "Integer", "#,###", 1, true},
        {db::FieldKind::Short, "Integer", "#,###", 1, true},
        {db::FieldKind::Currency, "Float", "#,###0.00", 1, true},
        {db::FieldKind::Float, "Float", "#,###0.00", 1, true},
        {db::FieldKind::Date, "DateTime", "dd.mm.yyyy", 0, false},
        {db::FieldKind::Text, "String", "", 0, false},
        {db::FieldKind::Boolean, "", "", 0, false},
        {db::FieldKind::Memo, "", "", 0, false},
    };
    for (const Case& c : cases) {
        const ColumnSetting s = initialColumnSetting(u"F"_s, u"Başlık"_s, 120, c.kind);
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(s.vFieldType, QString::fromUtf8(c.type));
        EXPECT_EQ(s.vDisplayFormat, QString::fromUtf8(c.format));
        EXPECT_EQ(s.vAlignment, c.alignment);
        EXPECT_EQ(s.offersTotal(), c.total);
        EXPECT_EQ(s.vSize, 120);
        EXPECT_FALSE(s.ticked);
        EXPECT_FALSE(s.vConState);
    }
}

TEST(ListPrintLayout, FitFactorOnLandscapeA4)
{
    std::vector<ColumnSetting> cols(3);
    cols[0].vSize = 100;
    cols[1].vSize = 150;
    cols[2].vSize = 50;
    for (auto& c : cols) c.ticked = true;
    // The long side of A4, 297 mm, converted to pixels at 96 per inch, about 1122.5.
    const double page = 297.0 / 25.4 * 96.0;
    // The expected factor is the page width less 75.6, divided by the ticked widths plus 5 per
    // ticked column: 100 + 150 + 50 + 3 × 5 = 315.
    EXPECT_NEAR(fitFactor(page, cols, {}, 0), (page - 75.6) / 315.0, 1e-9);
    ListPrintOptions numbered;
    numbered.rowNumbers = true;
    // Row numbers add 50 to the divisor, giving 365.
    EXPECT_NEAR(fitFactor(page, cols, numbered, 0), (page - 75.6) / 365.0, 1e-9);
    cols[1].ticked = false;
    // Unticking the 150 column leaves 100 + 50 + 2 × 5 = 160.
    EXPECT_NEAR(fitFactor(page, cols, {}, 0), (page - 75.6) / 160.0, 1e-9);
}

TEST(ListPrintLayout, RowsPrintedAndNumbered)
{
    ListPrintSource src = sampleList();
    ListPrintOptions o;
    o.rowNumbers = true;
    o.selectedOnly = true;

    // Selected rows count from 1, so 2, 4 and 5 pick Ayşe, Derya and Ece, while the printed
    // numbers restart at 1.
    src.selectedRows = {2, 4, 5};
    report::Document doc = print(src, sampleColumns(true), o);
    QStringList detail = texts(doc, report::BandKind::MasterData);
    EXPECT_EQ(detail, (QStringList{u"1"_s, u"Ayşe"_s, u"15"_s, u"2"_s, u"Derya"_s, u"25"_s, u"3"_s, u"Ece"_s, u"30"_s}));
    EXPECT_TRUE(texts(doc, report::BandKind::ReportSummary).contains(u"Toplam kayıt : 3"_s));

    // No selection: every row, although only the selected ones were asked for.
    src.selectedRows.clear();
    doc = print(src, sampleColumns(true), o);
    // Five rows times three texts each: row number, name and amount.
    EXPECT_EQ(texts(doc, report::BandKind::MasterData).size(), 15);
    EXPECT_TRUE(texts(doc, report::BandKind::ReportSummary).contains(u"Toplam kayıt : 5"_s));
}

TEST(ListPrintLayout, NothingTickedPrintsTheFrameAndTheCount)
{
    ListPrintOptions o;
    const report::Document doc = print(sampleList(), sampleColumns(false), o);
    EXPECT_TRUE(texts(doc, report::BandKind::MasterData).isEmpty());
    EXPECT_TRUE(texts(doc, report::BandKind::PageHeader).contains(kListPrintTitlePlaceholder));
    EXPECT_TRUE(texts(doc, report::BandKind::ReportSummary).contains(u"Toplam kayıt : 5"_s));
    // Everything fits on one page, so the footer reads page 1 of 1.
    EXPECT_EQ(texts(doc, report::BandKind::PageFooter), QStringList{u"Sayfa No : 1  /  1"_s});
}

TEST(ListPrintLayout, TotalsAndGroups)
{
    ListPrintSource src = sampleList();
    src.groupFields = {u"Birim"_s};
    src.groupCaptions = {u"Birim"_s};
    auto cols = sampleColumns(true);
    // Only Tutar is totalled; groupTotals gives each group footer its own sum: Muhasebe 10 + 20 +
    // 30 = 60, Satış 15 + 25 = 40, and the summary holds 100.
    cols[1].total = true;
    ListPrintOptions o;
    o.indentDetail = true;
    o.groupTotals = true;
    o.groupCount = true;
    o.title = u"Maaşlar"_s;
    const report::Document doc = print(src, cols, o);
    // Each group header prints its caption and its value as separate texts, in group order.
    EXPECT_EQ(texts(doc, report::BandKind::GroupHeader), (QStringList{u"Birim : "_s, u"Muhasebe"_s, u"Birim : "_s, u"Satış"_s}));
    EXPECT_EQ(texts(doc, report::BandKind::GroupFooter), (QStringList{u"Kayıt Sayısı:3"_s, u"60"_s, u"Kayıt Sayısı:2"_s, u"40"_s}));
    EXPECT_TRUE(texts(doc, report::BandKind::ReportSummary).contains(u"100"_s));
    EXPECT_TRUE(texts(doc, report::BandKind::PageHeader).contains(u"Maaşlar"_s));
    // Detail columns start one group indent to the right of the page's left margin.
    double leftmost = 1e9;
    for (const report::PlacedItem& it : doc.pages.front().items)
        if (it.band == report::BandKind::MasterData) leftmost = std::min(leftmost, it.rect.left());
    // The indent is 30 px converted to millimetres and scaled by the same fit factor as the
    // columns. The last argument 1 matches the one group field, and the page width is converted
    // back to pixels for fitFactor.
    EXPECT_NEAR(leftmost - doc.page.left, 30 * 25.4 / 96 * fitFactor(doc.page.width() / 25.4 * 96, cols, o, 1), 0.01);
}

TEST(ListPrintLayout, HighlightConditions)
{
    struct Case {
        const char* type;
        const char* op;
        const char* t1;
        const char* t2;
        QVariant value;
        bool holds;
    };
    // Başlayan and İçinde ignore case by Turkish rules, so li finds ALİ. Arasında excludes both
    // bounds: 10 and 20 fail while 11 holds. Numbers are read with a comma decimal and dot
    // thousands, so 1.000,5 is 1000.5. Dates are dd.mm.yyyy, and Büyük means strictly later.
    const Case cases[] = {
        {"String", "Başlayan", "ab", "", u"AB"_s, true},
        {"String", "Başlayan", "ab", "", u"Ab"_s, true},
        {"String", "Başlayan", "ab", "", u"ab"_s, true},
        {"String", "Başlayan", "ab", "", u"xab"_s, false},
        {"String", "İçinde", "li", "", u"ALİ"_s, true},
        // A typed % or _ is a character to find, never a wildcard.
        {"String", "Başlayan", "%5", "", u"%5 zam"_s, true},
        {"String", "Başlayan", "%5", "", u"15 zam"_s, false},
        {"String", "İçinde", "a_b", "", u"xa_by"_s, true},
        {"String", "İçinde", "a_b", "", u"xacby"_s, false},
        {"String", "Eşit", "Ali", "", u"Veli"_s, false},
        {"Integer", "Arasında", "10", "20", 10, false},
        {"Integer", "Arasında", "10", "20", 11, true},
        {"Integer", "Arasında", "10", "20", 20, false},
        {"Float", "Büyük Eşit", "1,5", "", 1.5, true},
        {"Float", "Küçük", "1.000,5", "", 1000.25, true},
        {"DateTime", "Büyük", "01.02.2024", "", QDate(2024, 2, 2), true},
        {"DateTime", "Büyük", "01.02.2024", "", QDate(2024, 2, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.t1);
        ColumnSetting s;
        s.vFieldType = QString::fromUtf8(c.type);
        s.vFieldName = u"F"_s;
        // makeCondition takes the operator as its index in the list for the field type, so the
        // test looks the index up by name.
        const int op = int(conditionOperators(s.vFieldType).indexOf(QString::fromUtf8(c.op)));
        ASSERT_GE(op, 0);
        QString error;
        s.vCondition = makeCondition(s.vFieldType, s.vFieldName, op, QString::fromUtf8(c.t1), QString::fromUtf8(c.t2), &error);
        ASSERT_TRUE(s.vCondition) << error.toStdString();
        EXPECT_EQ(conditionHolds(s, c.value), c.holds);
    }
}

TEST(ListPrintLayout, ValuesThatAreNoNumberAreRefused)
{
    QString error;
    // Operator 0 with the text on: a non-number for an Integer field yields no condition and an
    // error that names the text.
    EXPECT_FALSE(makeCondition(u"Integer"_s, u"F"_s, 0, u"on"_s, {}, &error));
    EXPECT_TRUE(error.contains(u"on"_s));
    EXPECT_EQ(conditionOperators(u"Integer"_s).size(), 7);
    EXPECT_EQ(conditionOperators(u"String"_s).size(), 9);
}

TEST(ListPrintLayout, HighlightedValuesPrintInTheirStyle)
{
    auto cols = sampleColumns(true);
    QString error;
    // Index 6 of the Integer operators is Arasında, so the values strictly between 10 and 30 (15,
    // 20, 25) print bold red, and 10 and 30 stay plain.
    cols[1].vCondition = makeCondition(u"Integer"_s, u"Tutar"_s, 6, u"10"_s, u"30"_s, &error); // Arasında
    cols[1].vConFontStyle = 1;
    cols[1].vConFontColor = Qt::red;
    const report::Document doc = print(sampleList(), cols, {});
    QStringList red, plain;
    for (const report::PlacedItem& it : doc.pages.front().items) {
        // Texts starting with a letter are the names, so skipping them leaves only the Tutar
        // amounts to sort into red and plain.
        if (it.band != report::BandKind::MasterData || it.text.isEmpty() || it.text.at(0).isLetter()) continue;
        (it.item.color == QColor(Qt::red) && it.item.font.bold ? red : plain) << it.text;
    }
    EXPECT_EQ(red, (QStringList{u"15"_s, u"20"_s, u"25"_s}));
    EXPECT_EQ(plain, (QStringList{u"10"_s, u"30"_s}));
}

// Groups print in the order the screen shows them: the Turkish alphabet without regard to case,
// empty values first.
TEST(ListPrintLayout, GroupsInTheTurkishOrder)
{
    ListPrintSource src = sampleList();
    src.data.rows = {{u"Ali"_s, 10, u"Tirsa"_s},  {u"Ayşe"_s, 15, u"Şehir"_s}, {u"Can"_s, 20, u"Çukurova"_s},
                     {u"Derya"_s, 25, u"ılık"_s}, {u"Ece"_s, 30, u"İzmir"_s},  {u"Fuat"_s, 35, QVariant()},
                     {u"Gül"_s, 40, u"Ziya"_s},   {u"Hale"_s, 45, u"cem"_s},   {u"Işık"_s, 50, u"Irmak"_s}};
    src.groupFields = {u"Birim"_s};
    src.groupCaptions = {u"Birim"_s};
    const report::Document doc = print(src, sampleColumns(true), ListPrintOptions());
    QStringList groups = texts(doc, report::BandKind::GroupHeader);
    // Fuat's empty value gives an empty header text, which texts() drops, so once the captions are
    // removed only the eight named groups remain.
    groups.removeAll(u"Birim : "_s);
    EXPECT_EQ(groups, (QStringList{u"cem"_s, u"Çukurova"_s, u"ılık"_s, u"Irmak"_s, u"İzmir"_s, u"Şehir"_s, u"Tirsa"_s, u"Ziya"_s}));
}
