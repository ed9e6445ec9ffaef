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

Item captionItem(const ListFrameDef& def, double x, double y, double w, const ListColumn& c)
{
    Item it = textItem(x, y, w, kStripHeight, c.caption, def.fontSize + 0.5, true, c.align | Qt::AlignVCenter);
    it.literal = true;
    it.color = def.style == FrameStyle::Coloured ? QColor(Qt::white) : QColor(Qt::black);
    return it;
}

} // namespace

std::vector<std::pair<double, double>> columnPositions(const ListFrameDef& def)
{
    PageSetup page;
    page.orientation = def.orientation;
    const double total = page.printableWidth();
    double sum = 0;
    for (const ListColumn& c : def.columns) sum += c.width;
    std::vector<std::pair<double, double>> out;
    double x = 0;
    for (const ListColumn& c : def.columns) {
        const double w = sum > 0 ? total * c.width / sum : 0;
        out.emplace_back(x, w);
        x += w;
    }
    return out;
}

Template makeListFrame(const ListFrameDef& def)
{
    Template t;
    t.name = def.name.isEmpty() ? def.title : def.name;
    t.page.orientation = def.orientation;
    const double W = t.page.printableWidth();
    const auto pos = columnPositions(def);
    const bool coloured = def.style == FrameStyle::Coloured;

    Band title{BandKind::ReportTitle, kTitleHeight + 2};
    Item heading = textItem(0, 0, W, kTitleHeight, def.title, 16, true, Qt::AlignLeft | Qt::AlignVCenter);
    heading.literal = true;
    title.items.push_back(heading);
    if (!def.subtitle.isEmpty()) {
        title.items.push_back(textItem(0, kTitleHeight, W, kSubtitleHeight, def.subtitle, 11, true, Qt::AlignLeft | Qt::AlignVCenter));
        title.height += kSubtitleHeight;
    }

    Band captions{BandKind::ReportTitle, kStripHeight + 0.5};
    captions.repeatOnEveryPage = def.repeatCaptions;
    captions.items.push_back(rectItem(0, 0, W, kStripHeight, coloured ? def.colour : QColor(), !coloured));
    for (size_t i = 0; i < def.columns.size(); ++i)
        captions.items.push_back(captionItem(def, pos[i].first, 0, pos[i].second, def.columns[i]));

    t.bands.push_back(std::move(title));
    t.bands.push_back(std::move(captions));

    Band rows{BandKind::MasterData, kRowHeight};
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const ListColumn& c = def.columns[i];
        Item it = textItem(pos[i].first, 0, pos[i].second, kRowHeight, u"[%1]"_s.arg(c.field), def.fontSize, !coloured,
                           c.align | Qt::AlignVCenter);
        it.format = c.format;
        it.grows = c.grows;
        it.suppressRepeats = c.suppressRepeats;
        rows.items.push_back(it);
        t.table.push_back({c.caption, c.field, c.format});
    }
    if (coloured) rows.items.push_back(lineItem(0, kRowHeight, W, kRowHeight, 0.1, QColor(0x9A, 0xA8, 0xB8)));
    t.bands.push_back(std::move(rows));

    bool anySum = false;
    for (const ListColumn& c : def.columns) anySum = anySum || c.sum;
    if (anySum || !def.summaryLabel.isEmpty()) {
        Band summary{BandKind::ReportSummary, kRowHeight + 1.5};
        summary.items.push_back(lineItem(0, 0.5, W, 0.5, 0.3, coloured ? def.colour : QColor(Qt::black)));
        // The label takes the columns up to the first sum.
        double labelWidth = W;
        for (size_t i = 0; i < def.columns.size(); ++i)
            if (def.columns[i].sum) {
                labelWidth = pos[i].first;
                break;
            }
        if (!def.summaryLabel.isEmpty() && labelWidth > 0) {
            Item label = textItem(0, 1, labelWidth, kRowHeight, def.summaryLabel, def.fontSize, true);
            label.literal = true;
            summary.items.push_back(label);
        }
        for (size_t i = 0; i < def.columns.size(); ++i) {
            const ListColumn& c = def.columns[i];
            if (!c.sum) continue;
            Item s = textItem(pos[i].first, 1, pos[i].second, kRowHeight, u"[SUM(%1)]"_s.arg(c.field), def.fontSize, true,
                              c.align | Qt::AlignVCenter);
            s.format = c.format;
            summary.items.push_back(s);
        }
        t.bands.push_back(std::move(summary));
    }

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
