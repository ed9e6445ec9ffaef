/*
 * Builds the template of a plain list report from a ListFrameDef. The template holds a title band,
 * a caption strip, one master-data row of cells, an optional group header and footer, an optional
 * summary of sums, and a page footer with the date and page numbers. Every band places its columns
 * through positions(), which scales each column's width share to the printable width of the page
 * in the chosen orientation, so captions, cells and sums line up. Bands are pushed in the order
 * the template lists them, and the template's table gets each column's caption, field and format.
 */
#include "ListFrame.h"

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

constexpr double kTitleHeight = 11;
constexpr double kSubtitleHeight = 7;
constexpr double kStripHeight = 7;
constexpr double kRowHeight = 6;
constexpr double kFooterHeight = 12;
const char* const kPageText = "Sayfa :  [PAGE#]-[TOTALPAGES#]";
const char* const kProductLine = "Tirsa Ravaveda Devur";

constexpr double kCaptionLine = 3.6; // each further line of a caption of several lines

// Splits `total` among the columns in proportion to their widths and returns (x, width) pairs:
// widths 1 and 3 over 200 give (0, 50) and (50, 150). When the widths sum to zero or less, every
// column gets width 0.
std::vector<std::pair<double, double>> positions(const std::vector<ListColumn>& columns, double total)
{
    double sum = 0;
    for (const ListColumn& c : columns) sum += c.width;
    std::vector<std::pair<double, double>> out;
    double x = 0;
    for (const ListColumn& c : columns) {
        const double w = sum > 0 ? total * c.width / sum : 0;
        out.emplace_back(x, w);
        x += w;
    }
    return out;
}

// The strip with the captions of `columns` at `y` of `band`; returns its height.
double addCaptionStrip(Band& band, const ListFrameDef& def, const std::vector<ListColumn>& columns, double y, double W)
{
    // The strip is as tall as the caption with the most lines: one caption with a single '\n'
    // gives 7 + 3.6 = 10.6.
    qsizetype lines = 1;
    for (const ListColumn& c : columns) lines = std::max(lines, c.caption.count(u'\n') + 1);
    const double h = kStripHeight + double(lines - 1) * kCaptionLine;
    const bool coloured = def.style == FrameStyle::Coloured;
    // Coloured strips are filled with the frame colour; framed ones get an empty colour and the
    // flag set instead.
    band.items.push_back(rectItem(0, y, W, h, coloured ? def.colour : QColor(), !coloured));
    const auto pos = positions(columns, W);
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        // Captions print half a point larger than the cells, bold, centred vertically.
        Item it = textItem(pos[i].first, y, pos[i].second, h, c.caption, def.fontSize + 0.5, true, c.align | Qt::AlignVCenter);
        it.literal = true;
        it.wordWrap = lines > 1;
        it.color = coloured ? QColor(Qt::white) : QColor(Qt::black);
        band.items.push_back(it);
    }
    return h;
}

// One value per column in a row at `y`: the column's field, or its text of fields.
void addCells(Band& band, const ListFrameDef& def, const std::vector<ListColumn>& columns, double y, double W, bool bold)
{
    const auto pos = positions(columns, W);
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        // A column without its own text prints its field as "[field]".
        Item it = textItem(pos[i].first, y, pos[i].second, kRowHeight, c.text.isEmpty() ? u"[%1]"_s.arg(c.field) : c.text, def.fontSize,
                           bold, c.align | Qt::AlignVCenter);
        it.format = c.format;
        // A text wraps inside its column and the row grows, instead of losing its end.
        it.grows = c.grows || (c.format.isEmpty() && !c.sum);
        it.suppressRepeats = c.suppressRepeats;
        band.items.push_back(it);
    }
}

// A rule, `label` left of the first summed column and the sums of the summed columns under them.
void addSums(Band& band, const ListFrameDef& def, const QString& label, double W)
{
    const bool coloured = def.style == FrameStyle::Coloured;
    const auto pos = positions(def.columns, W);
    // A rule across the whole width at 0.5, above the label and the sums, which start at 1.
    band.items.push_back(lineItem(0, 0.5, W, 0.5, 0.3, coloured ? def.colour : QColor(Qt::black)));
    // The label takes the columns up to the first sum.
    double labelWidth = W;
    // With no summed column the label gets the full width; when the first column itself is summed
    // the width is 0 and the label is dropped below.
    for (size_t i = 0; i < def.columns.size(); ++i)
        if (def.columns[i].sum) {
            labelWidth = pos[i].first;
            break;
        }
    if (!label.isEmpty() && labelWidth > 0) {
        Item l = textItem(0, 1, labelWidth, kRowHeight, label, def.fontSize, true);
        l.literal = true;
        band.items.push_back(l);
    }
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const ListColumn& c = def.columns[i];
        if (!c.sum) continue;
        // Each sum keeps its column's format and alignment, so it lines up with the values above
        // it.
        Item s = textItem(pos[i].first, 1, pos[i].second, kRowHeight, u"[SUM(%1)]"_s.arg(c.field), def.fontSize, true,
                          c.align | Qt::AlignVCenter);
        s.format = c.format;
        band.items.push_back(s);
    }
}

} // namespace

// Uses a default PageSetup with only the orientation set, which is how makeListFrame gets its
// width, so both give the same columns.
std::vector<std::pair<double, double>> columnPositions(const ListFrameDef& def)
{
    PageSetup page;
    page.orientation = def.orientation;
    return positions(def.columns, page.printableWidth());
}

Template makeListFrame(const ListFrameDef& def)
{
    Template t;
    // With no name, the template is named after its title.
    t.name = def.name.isEmpty() ? def.title : def.name;
    t.page.orientation = def.orientation;
    const double W = t.page.printableWidth();
    const bool coloured = def.style == FrameStyle::Coloured;

    // The title band is 2 higher than the heading; a subtitle adds its own height.
    Band title{BandKind::ReportTitle, kTitleHeight + 2};
    Item heading = textItem(0, 0, W, kTitleHeight, def.title, 16, true, Qt::AlignLeft | Qt::AlignVCenter);
    heading.literal = true;
    title.items.push_back(heading);
    if (!def.subtitle.isEmpty()) {
        title.items.push_back(textItem(0, kTitleHeight, W, kSubtitleHeight, def.subtitle, 11, true, Qt::AlignLeft | Qt::AlignVCenter));
        title.height += kSubtitleHeight;
    }

    Band captions{BandKind::ReportTitle, 0};
    captions.repeatOnEveryPage = def.repeatCaptions;
    // When grouped, this strip shows the group's captions, and the rows' captions repeat in each
    // group header; the 0.5 leaves a gap below the strip.
    captions.height = addCaptionStrip(captions, def, def.group ? def.group->columns : def.columns, 0, W) + 0.5;

    t.bands.push_back(std::move(title));
    t.bands.push_back(std::move(captions));

    if (def.group) {
        // The group's own values, then the captions of its rows.
        Band header{BandKind::GroupHeader, 0};
        // Repeated on every page, the group's values and the row captions under them appear again
        // when a group runs onto a new page.
        header.groupField = def.group->field;
        header.repeatOnEveryPage = true;
        addCells(header, def, def.group->columns, 1, W, true);
        header.height = 1 + kRowHeight + addCaptionStrip(header, def, def.columns, 1 + kRowHeight, W) + 0.5;
        t.bands.push_back(std::move(header));
        // The table lists the group's columns before the rows' columns.
        for (const ListColumn& c : def.group->columns) t.table.push_back({c.caption, c.field, c.format});
    }

    Band rows{BandKind::MasterData, kRowHeight};
    // Framed lists print their rows bold; coloured ones print them plain, with a thin grey line
    // under each row instead.
    addCells(rows, def, def.columns, 0, W, !coloured);
    for (const ListColumn& c : def.columns) t.table.push_back({c.caption, c.field, c.format});
    if (coloured) rows.items.push_back(lineItem(0, kRowHeight, W, kRowHeight, 0.1, QColor(0x9A, 0xA8, 0xB8)));
    t.bands.push_back(std::move(rows));

    bool anySum = false;
    for (const ListColumn& c : def.columns) anySum = anySum || c.sum;
    // A group footer or a summary is only added when there is a sum or a label to show.
    if (def.group && (anySum || !def.group->footerLabel.isEmpty())) {
        Band footer{BandKind::GroupFooter, kRowHeight + 3};
        footer.groupField = def.group->field;
        addSums(footer, def, def.group->footerLabel, W);
        t.bands.push_back(std::move(footer));
    }
    if (anySum || !def.summaryLabel.isEmpty()) {
        Band summary{BandKind::ReportSummary, kRowHeight + 1.5};
        addSums(summary, def, def.summaryLabel, W);
        t.bands.push_back(std::move(summary));
    }

    // The footer puts the date on the left half and the page text on the right half of a strip,
    // with the product line below it.
    Band footer{BandKind::PageFooter, kFooterHeight};
    footer.items.push_back(rectItem(0, 1, W, kStripHeight - 1, coloured ? def.colour : QColor(), !coloured));
    const QColor stripText = coloured ? QColor(Qt::white) : QColor(Qt::black);
    Item date = textItem(0, 1, W / 2, kStripHeight - 1, u"[DATE]"_s, 8, true);
    date.color = stripText;
    Item page = textItem(W / 2, 1, W / 2, kStripHeight - 1, QString::fromUtf8(kPageText), 8, true, Qt::AlignRight | Qt::AlignVCenter);
    page.color = stripText;
    Item product = textItem(0, kStripHeight + 0.3, W / 2, 4.5, QString::fromUtf8(kProductLine), 7.5, true);
    product.literal = true;
    product.color = coloured ? def.colour : QColor(Qt::black);
    footer.items.push_back(date);
    footer.items.push_back(page);
    footer.items.push_back(product);
    t.bands.push_back(std::move(footer));
    return t;
}

// A framed list with no subtitle, group or labels; the rest of the definition keeps its defaults.
Template makeSummaryList(const QString& name, const QString& title, const std::vector<ListColumn>& columns)
{
    ListFrameDef def;
    def.name = name;
    def.title = title;
    def.columns = columns;
    def.style = FrameStyle::Framed;
    return makeListFrame(def);
}

} // namespace tirsa::report
