/*
 * Turns a list's rows and the print dialog's column settings into a banded report. The bands are a
 * page header with logo and title, a caption band, one header per group level, a detail band,
 * optional group footers, a page footer and a summary. buildListReport first copies the data into
 * its own result set under generated column names: c for printed values, g for group values and h
 * for condition flags. It then orders the rows group by group and places the columns in scaled
 * 96-per-inch units turned into millimetres. The helpers give each column its first setting,
 * compute the fit-to-page factor, and build and test the highlight conditions typed for a column.
 */
#include "ListPrintLayout.h"

#include "db/JetDate.h"
#include "db/TurkishText.h"
#include "report/Formats.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

// Converts the 96-per-inch units that column widths, gaps and indents are given in to millimetres:
// 96 units are 25.4 mm.
constexpr double kMmPerUnit = 25.4 / 96.0;
// The space after each column, the row-number column's width and the indent per group level, all
// in units before scaling.
constexpr double kGap = 5;
constexpr double kRowNumberWidth = 45;
constexpr double kGroupIndent = 30;
constexpr double kMargins = 75.6; // the two 10 mm margins in units

double mm(double units) { return units * kMmPerUnit; }

// Maps a setting's type name back to a field kind for the report column. String, an empty type and
// any other name become Text.
db::FieldKind printKind(const QString& fieldType)
{
    if (fieldType == u"Integer") return db::FieldKind::Long;
    if (fieldType == u"Float") return db::FieldKind::Float;
    if (fieldType == u"DateTime") return db::FieldKind::Date;
    return db::FieldKind::Text;
}

// What the condition compares: numbers by value, dates and times as day numbers.
QVariant comparable(const QString& fieldType, const QVariant& v)
{
    // Empty values give an invalid QVariant, and so does a number field whose value does not
    // convert, instead of becoming zero.
    if (!v.isValid() || v.isNull()) return {};
    if (fieldType == u"DateTime") return db::JetDate::toDayNumber(v);
    if (fieldType == u"Integer" || fieldType == u"Float") {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    return v.toString();
}

// style is a bit set: 1 bold, 2 italic, 4 underline, so 5 is bold and underlined. An empty name
// keeps the Font's own family.
report::Font fontOf(const QString& name, int size, int style)
{
    report::Font f;
    if (!name.isEmpty()) f.family = name;
    f.size = size;
    f.bold = style & 1;
    f.italic = style & 2;
    f.underline = style & 4;
    return f;
}

// Used for titles and captions, whose text comes from the user or the list, unlike the items that
// carry [name] placeholders.
report::Item literal(double x, double y, double w, double h, const QString& text, double size, bool bold, Qt::Alignment align)
{
    report::Item it = report::textItem(x, y, w, h, text, size, bold, align);
    it.literal = true;
    return it;
}

// The order the list's groups have on the screen: empty values first, then numbers, then texts
// in the database's Turkish collation (Çukurova before Şehir before Tirsa).
int listOrder(const QVariant& a, const QVariant& b)
{
    // Rank 0 is null or invalid, 2 a string, and 1 any other type, compared as a number. So null
    // sorts before 7, and 7 before "Adana".
    auto rank = [](const QVariant& v) { return !v.isValid() || v.isNull() ? 0 : v.typeId() == QMetaType::QString ? 2 : 1; };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 1) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 2) return db::TurkishText::compare(a.toString(), b.toString());
    // Two empty values are equal.
    return 0;
}

} // namespace

// Integers, decimals and dates get a type name and a display format. Kinds not listed keep an
// empty type and print as text.
ColumnSetting initialColumnSetting(const QString& field, const QString& caption, int width, db::FieldKind kind)
{
    ColumnSetting s;
    s.vFieldName = field;
    s.vDisplaydName = caption;
    s.vSize = width;
    switch (kind) {
    case db::FieldKind::Long:
    case db::FieldKind::Short:
    case db::FieldKind::Byte:
        s.vFieldType = u"Integer"_s;
        s.vDisplayFormat = u"#,###"_s;
        break;
    case db::FieldKind::Currency:
    case db::FieldKind::Single:
    case db::FieldKind::Float:
        s.vFieldType = u"Float"_s;
        s.vDisplayFormat = u"#,###0.00"_s;
        break;
    case db::FieldKind::Date:
        s.vFieldType = u"DateTime"_s;
        s.vDisplayFormat = u"dd.mm.yyyy"_s;
        break;
    case db::FieldKind::Text: s.vFieldType = u"String"_s; break;
    default: break; // yes/no, counters, memos, pictures: printed as text
    }
    // Columns that offer a total start right-aligned (1, which buildListReport maps to right); the
    // rest start left-aligned (0).
    s.vAlignment = s.offersTotal() ? 1 : 0;
    return s;
}

// Scales the width of the ticked columns, row numbers and group indents to the page minus the
// margins. Example: a 793.7-unit page with two ticked 100-unit columns and row numbers gives
// (793.7 - 75.6) / (105 + 105 + 50) ≈ 2.76, so the columns widen. Wide lists get a factor below 1.
// With nothing to place the factor is 1.
double fitFactor(double pageWidth, const std::vector<ColumnSetting>& columns, const ListPrintOptions& options, int groupLevels)
{
    double total = 0;
    for (const ColumnSetting& c : columns)
        if (c.ticked) total += c.vSize + kGap;
    if (options.rowNumbers) total += kRowNumberWidth + kGap;
    // The indent counts once per group level, because detail cells start after every level's
    // indent.
    if (options.indentDetail) total += kGroupIndent * groupLevels;
    return total > 0 ? (pageWidth - kMargins) / total : 1.0;
}

// For strings the two text matches lead the list, so the same op index names a different operator
// for String than for other types. makeCondition reads the index against this same list.
QStringList conditionOperators(const QString& fieldType)
{
    QStringList ops{u"Eşit"_s, u"Eşit Değil"_s, u"Büyük Eşit"_s, u"Küçük Eşit"_s, u"Büyük"_s, u"Küçük"_s, u"Arasında"_s};
    if (fieldType == u"String") ops = QStringList{u"Başlayan"_s, u"İçinde"_s} + ops;
    return ops;
}

db::FilterExpr::Ptr makeCondition(const QString& fieldType, const QString& field, int op, const QString& text1, const QString& text2,
                                  QString* error)
{
    using E = db::FilterExpr;
    const QStringList ops = conditionOperators(fieldType);
    // An index outside the list gives a null condition, with the message in *error when one is
    // given.
    if (op < 0 || op >= ops.size()) {
        if (error) *error = u"Şart için bir işlem seçin."_s;
        return nullptr;
    }
    const QString name = ops[op];
    const bool between = name == u"Arasında";
    QVariant v1, v2;
    if (fieldType == u"String") {
        v1 = text1;
        v2 = text2;
    } else {
        // A number the Turkish way; failing that a date, as its day number.
        auto read = [](const QString& typed, QVariant* out) {
            const QString t = typed.trimmed();
            bool ok = false;
            // Tries the Turkish form first, so "1.234,5" reads as 1234.5. Then it tries the C form
            // "1234.5", and last a dd.MM.yyyy date stored as its JetDate value.
            double d = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok);
            if (!ok) d = t.toDouble(&ok);
            if (ok) {
                *out = d;
                return true;
            }
            const QDate date = QDate::fromString(t, u"dd.MM.yyyy"_s);
            if (!date.isValid()) return false;
            *out = db::JetDate::fromDate(date);
            return true;
        };
        const bool ok1 = read(text1, &v1);
        // The second value is read only for Arasında; for every other operator it counts as read.
        const bool ok2 = !between || read(text2, &v2);
        if (!ok1 || !ok2) {
            // The message quotes the first text when that one failed, and the second text
            // otherwise.
            if (error) *error = u"Şart değeri bir sayı ya da tarih olmalı: \"%1\""_s.arg((ok1 ? text2 : text1).trimmed());
            return nullptr;
        }
    }
    // Literal matches: a typed % or _ is a character to find, not a wildcard.
    if (name == u"Başlayan") return E::leaf(E::Op::StartsWith, field, text1);
    if (name == u"İçinde") return E::leaf(E::Op::Contains, field, text1);
    // The text matches use text1 as typed. The other operators use v1, which is a text for String
    // columns and a number or date value otherwise.
    if (name == u"Eşit") return E::leaf(E::Op::Equal, field, v1);
    if (name == u"Eşit Değil") return E::leaf(E::Op::NotEqual, field, v1);
    if (name == u"Büyük Eşit") return E::leaf(E::Op::GreaterOrEqual, field, v1);
    if (name == u"Küçük Eşit") return E::leaf(E::Op::LessOrEqual, field, v1);
    if (name == u"Büyük") return E::leaf(E::Op::Greater, field, v1);
    if (name == u"Küçük") return E::leaf(E::Op::Less, field, v1);
    // Strictly between the two values.
    return E::all({E::leaf(E::Op::Greater, field, v1), E::leaf(E::Op::Less, field, v2)});
}

bool conditionHolds(const ColumnSetting& column, const QVariant& value)
{
    // A column without a condition never shows its highlighted copy.
    if (!column.vCondition) return false;
    const QVariant v = comparable(column.vFieldType, value);
    // The getter returns the same value for any field name, so the condition's own field name
    // plays no part here. The cell is first brought into the form makeCondition compares against.
    return column.vCondition->matches([&](const QString&) { return v; });
}

report::Report buildListReport(const ListPrintSource& source, const std::vector<ColumnSetting>& columns, const ListPrintOptions& options,
                               const QString& logoPath)
{
    const db::ResultSet& in = source.data;
    // Only ticked columns print, in the dialog's order, and their index i gives the names ci and
    // hi.
    std::vector<const ColumnSetting*> ticked;
    for (const ColumnSetting& c : columns)
        if (c.ticked) ticked.push_back(&c);
    const int levels = int(source.groupFields.size());

    // The report's own rows: the printed values as c0.., the group values as g0.., and for each
    // highlighted column whether its condition holds as h0... Own names keep the field names of
    // the list (blanks, brackets) out of the item texts.
    report::Report r;
    db::ResultSet& out = r.data;
    std::vector<int> valueCols, groupCols;
    // Example: two ticked columns and one group level give c0, c1, g0, h0, h1, and every output
    // row holds its values in that order.
    for (size_t i = 0; i < ticked.size(); ++i) {
        valueCols.push_back(in.columnIndex(ticked[i]->vFieldName));
        db::Column c;
        c.name = u"c%1"_s.arg(i);
        c.kind = printKind(ticked[i]->vFieldType);
        out.columns.push_back(c);
    }
    for (int l = 0; l < levels; ++l) {
        groupCols.push_back(in.columnIndex(source.groupFields[l]));
        db::Column c;
        c.name = u"g%1"_s.arg(l);
        c.kind = db::FieldKind::Text;
        out.columns.push_back(c);
    }
    for (size_t i = 0; i < ticked.size(); ++i) {
        db::Column c;
        c.name = u"h%1"_s.arg(i);
        c.kind = db::FieldKind::Long;
        out.columns.push_back(c);
    }

    // Selected rows only when some are selected; the row number then counts printed rows.
    std::vector<int> rows;
    // selectedRows hold 1-based positions. Walking all rows keeps the list's order and ignores
    // duplicates and numbers beyond the data. With the option on but nothing selected, every row
    // prints.
    if (options.selectedOnly && !source.selectedRows.isEmpty()) {
        for (int pos = 1; pos <= int(in.rows.size()); ++pos)
            if (source.selectedRows.contains(pos)) rows.push_back(pos - 1);
    } else {
        for (int i = 0; i < int(in.rows.size()); ++i) rows.push_back(i);
    }
    // Grouped lists print group by group, each keeping the list's own order inside.
    auto cell = [&](int row, int col) { return col >= 0 && col < in.rows[row].size() ? in.rows[row][col] : QVariant(); };
    // A stable sort on the group values in listOrder brings each group's rows together while
    // keeping their list order within a group.
    if (levels > 0)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (int col : groupCols) {
                const int c = listOrder(cell(a, col), cell(b, col));
                if (c != 0) return c < 0;
            }
            // Rows equal in every group field keep their relative order.
            return false;
        });
    out.rows.reserve(qsizetype(rows.size()));
    for (int row : rows) {
        QVariantList values;
        values.reserve(qsizetype(ticked.size() * 2 + size_t(levels)));
        // valueCols may hold indexes outside a row, and cell returns an empty value for those.
        for (int col : valueCols) values.push_back(cell(row, col));
        for (int l = 0; l < levels; ++l) {
            const QVariant g = cell(row, groupCols[size_t(l)]);
            // Group values go out as text, with a null becoming an empty string, to match the Text
            // kind of the g columns.
            values.push_back(g.isNull() ? QString() : g.toString());
        }
        // hi is 1 when column i's condition holds for this row and 0 otherwise. The detail band
        // blanks one of its two copies by this value.
        for (size_t i = 0; i < ticked.size(); ++i) values.push_back(conditionHolds(*ticked[i], cell(row, valueCols[i])) ? 1 : 0);
        out.rows.push_back(values);
    }

    // Page and scale.
    report::Template& t = r.tpl;
    // A blank or whitespace-only title prints the placeholder.
    t.name = options.title.trimmed().isEmpty() ? kListPrintTitlePlaceholder : options.title;
    t.page.orientation = options.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    // The page width in mm is turned into units so it can be measured against the column widths.
    const double pageUnits = t.page.width() / kMmPerUnit;
    const double f = options.fitToPage ? fitFactor(pageUnits, columns, options, levels) : 1.0;
    // With indentDetail, detail cells begin past every level's indent, scaled like the columns.
    // Two levels and f = 0.9 start them at 54 units.
    double x = options.indentDetail ? kGroupIndent * levels * f : 0;
    struct Slot {
        double x, w;
    };
    std::optional<Slot> numberSlot;
    if (options.rowNumbers) {
        // Slots are kept in mm, while x keeps running in units and includes the gap after each
        // column.
        numberSlot = Slot{mm(x), mm(kRowNumberWidth * f)};
        x += (kRowNumberWidth + kGap) * f;
    }
    std::vector<Slot> places;
    for (const ColumnSetting* c : ticked) {
        places.push_back({mm(x), mm(c->vSize * f)});
        x += (c->vSize + kGap) * f;
    }
    // Columns wider than the paper widen the page.
    t.page.extraWidth = std::max(0.0, mm(x) - t.page.printableWidth());
    const double width = t.page.printableWidth();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;

    report::Band header{report::BandKind::PageHeader, 18};
    // The picture item is added only when the logo file exists.
    if (!logoPath.isEmpty() && QFileInfo::exists(logoPath)) {
        report::Item logo;
        logo.kind = report::ItemKind::Picture;
        logo.rect = QRectF(0, 0, 30, 14);
        logo.pictureFile = logoPath;
        header.items.push_back(logo);
    }
    header.items.push_back(literal(0, 2, width, 8, t.name, 12, true, Qt::AlignCenter));
    header.items.push_back(report::textItem(width - 60, 0, 60, 5, u"Tarih : [DATE] [TIME]"_s, 8, true, right));
    header.items.push_back(report::lineItem(0, 16, width, 16, 0.2));
    header.items.push_back(report::lineItem(0, 17, width, 17, 0.2));
    t.bands.push_back(header);

    report::Band captions{report::BandKind::ReportTitle, 6};
    captions.repeatOnEveryPage = options.repeatHeaders;
    if (numberSlot) captions.items.push_back(literal(numberSlot->x, 0, numberSlot->w, 5, u"Sıra No"_s, 9, true, right));
    for (size_t i = 0; i < ticked.size(); ++i)
        captions.items.push_back(
            literal(places[i].x, 0, places[i].w, 5, ticked[i]->vDisplaydName, 9, true, ticked[i]->vAlignment == 1 ? right : left));
    // The rule under the captions ends where the last column's gap ends (mm(x)), not at the page
    // width. It is left out when there is nothing to caption.
    if (!ticked.empty() || numberSlot) captions.items.push_back(report::lineItem(0, 5.5, mm(x), 5.5, 0.2));
    t.bands.push_back(captions);

    for (int l = 0; l < levels; ++l) {
        report::Band g{report::BandKind::GroupHeader, 6};
        g.groupField = u"g%1"_s.arg(l);
        g.startNewPage = options.groupNewPage;
        // Each level is indented 30 unscaled units more than the one above. The caption is
        // measured in a 9-point bold font, converted to mm and padded by 2 mm. The value field
        // takes the rest of the width, but never less than 10 mm.
        const double gx = mm(kGroupIndent * l);
        report::Font bold;
        bold.size = 9;
        bold.bold = true;
        const QString caption = source.groupCaptions.value(l, source.groupFields[l]) + u" : "_s;
        const double cw = QFontMetricsF(report::toQFont(bold)).horizontalAdvance(caption) * kMmPerUnit + 2;
        g.items.push_back(literal(gx, 0.5, cw, 5, caption, 9, true, left));
        g.items.push_back(report::textItem(gx + cw, 0.5, std::max(10.0, width - gx - cw), 5, u"[g%1]"_s.arg(l), 9, true, left));
        t.bands.push_back(g);
    }

    report::Band detail{report::BandKind::MasterData, 4.5};
    // The row-number column shows [LINE#].
    if (numberSlot) detail.items.push_back(report::textItem(numberSlot->x, 0, numberSlot->w, 4.5, u"[LINE#]"_s, 8, false, right));
    for (size_t i = 0; i < ticked.size(); ++i) {
        const ColumnSetting& c = *ticked[i];
        report::Item it =
            report::textItem(places[i].x, 0, places[i].w, 4.5, u"[c%1]"_s.arg(i), c.vFontSize, false, c.vAlignment == 1 ? right : left);
        it.font = fontOf(c.vFontName, c.vFontSize, c.vFontStyle);
        it.color = c.vFontColor;
        // Text and untyped columns print without a format.
        it.format = c.vFieldType == u"String" || c.vFieldType.isEmpty() ? QString() : c.vDisplayFormat;
        if (!c.vCondition) {
            detail.items.push_back(it);
            continue;
        }
        // Two copies in the same place: the plain one prints where the condition fails, the
        // highlighted one where it holds.
        report::Item lit = it;
        it.blankWhen = {u"h%1"_s.arg(i), 1};
        lit.blankWhen = {u"h%1"_s.arg(i), 0};
        // The highlighted copy differs only in the style and colour taken from the condition
        // settings.
        lit.font = fontOf(c.vFontName, c.vFontSize, c.vConFontStyle);
        lit.color = c.vConFontColor;
        detail.items.push_back(it);
        detail.items.push_back(lit);
    }
    t.bands.push_back(detail);

    auto sums = [&](report::Band& band, double y) {
        for (size_t i = 0; i < ticked.size(); ++i) {
            // Only columns ticked for a total that still offer one get a sum, placed under their
            // own column and in their display format.
            if (!ticked[i]->total || !ticked[i]->offersTotal()) continue;
            report::Item s = report::textItem(places[i].x, y, places[i].w, 4.5, u"[SUM(c%1)]"_s.arg(i), 8, true,
                                              ticked[i]->vAlignment == 1 ? right : left);
            s.format = ticked[i]->vDisplayFormat;
            band.items.push_back(s);
        }
    };
    if (options.groupTotals) {
        // Footers are added innermost level first.
        for (int l = levels - 1; l >= 0; --l) {
            report::Band g{report::BandKind::GroupFooter, 5};
            g.groupField = u"g%1"_s.arg(l);
            // The record count appears only inside group footers, so groupCount has no effect
            // unless groupTotals is on.
            if (options.groupCount)
                g.items.push_back(report::textItem(mm(kGroupIndent * l), 0, 40, 4.5, u"Kayıt Sayısı:[COUNT]"_s, 8, false, left));
            sums(g, 0);
            t.bands.push_back(g);
        }
    }

    report::Band footer{report::BandKind::PageFooter, 6};
    footer.items.push_back(report::lineItem(0, 0.5, width, 0.5, 0.2));
    footer.items.push_back(report::textItem(0, 1, width, 4, u"Sayfa No : [PAGE#]  /  [TOTALPAGES#]"_s, 6, false, right));
    t.bands.push_back(footer);

    // The summary always carries the record count and the ticked totals, whether or not group
    // totals are on.
    report::Band summary{report::BandKind::ReportSummary, 12};
    summary.items.push_back(report::lineItem(0, 0.5, width, 0.5, 0.2));
    summary.items.push_back(report::lineItem(0, 1.5, width, 1.5, 0.2));
    summary.items.push_back(report::textItem(0, 2, 60, 4, u"Toplam kayıt : [COUNT]"_s, 6, false, left));
    sums(summary, 6.5);
    t.bands.push_back(summary);
    return r;
}

} // namespace tirsa::listview
