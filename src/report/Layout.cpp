/*
 * Lays a report's template and result set out into pages of placed items measured in millimetres.
 * Layouter first compiles each item's text into segments bound to columns and sorts the bands by
 * kind. It then walks the rows: layRow closes and opens groups where grouped values change and
 * prints the master bands. emitBand measures a band, with growing texts pushing later items down,
 * and opens a new page when the band would reach the footers. Page tokens stay as placeholders
 * until numberPage fills them once the total is known. layout() runs everything at once;
 * PagedLayout steps it row by row or only counts pages.
 */
#include "Layout.h"

#include "Formats.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

// The resolution text is measured at: high enough that rounding does not matter.
constexpr double kMeasureDpi = 1200.0;

// The 8×8 image only carries a resolution: round(1200 / 0.0254) = 47244 dots per metre. Every font
// metric here is taken against it, so widths and heights agree across all measurements.
const QImage& measureDevice()
{
    static const QImage img = [] {
        QImage i(8, 8, QImage::Format_ARGB32);
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

// 1200 pixels at this resolution are 25.4 mm, one inch.
double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }
// Declared here because its definition comes after the functions that use it.
const QFontMetricsF& metricsOf(const Font& f);
double mmToPx(double mm) { return mm * kMeasureDpi / 25.4; }

// parseText turns a fill-in sentence's braces into these two characters, and placeFillIn splits
// the finished text on them.
constexpr QChar kGapOpen(0xE000), kGapClose(0xE001);

enum class SegKind { Literal, Field, Sum, Count, Line, Page, TotalPages, Date, Time };

struct Segment {
    SegKind kind = SegKind::Literal;
    QString text; // Literal: the text; Field/Sum: the field as written
    // -1 until the Layouter binds a Field or Sum through findColumn. It stays -1 when no column
    // matches, and value() then yields a null value.
    int column = -1;
};

// One per item, in the same order as the band's items. pageTokens marks a text holding page
// placeholders; each column stays -1 when the item does not use it.
struct CompiledItem {
    std::vector<Segment> segments;
    bool pageTokens = false;
    int checkColumn = -1;
    int blankColumn = -1;
    int pictureColumn = -1;
};

// Splits bracketed tokens out of an item's text. "Toplam: [SUM(Tutar)] TL" gives Literal "Toplam:
// ", Sum "Tutar" and Literal " TL". Items that are not Text give no segments, and a literal item
// gives its whole text as one segment.
std::vector<Segment> parseText(const Item& item)
{
    std::vector<Segment> out;
    if (item.kind != ItemKind::Text) return out;
    if (item.literal) {
        out.push_back({SegKind::Literal, item.text});
        return out;
    }
    static const QRegularExpression sumRe(uR"(^SUM\((.+)\)$)"_s, QRegularExpression::CaseInsensitiveOption);
    // A fill-in sentence's gaps travel through the text as two private-use marks.
    const QString t = item.fillIn ? QString(item.text).replace(u'{', kGapOpen).replace(u'}', kGapClose) : item.text;
    int i = 0;
    while (i < t.size()) {
        const int open = t.indexOf(u'[', i);
        const int close = open < 0 ? -1 : t.indexOf(u']', open + 1);
        // An unmatched '[' ends the scan, and everything from i onwards is literal: "a [b" is one
        // Literal "a [b".
        if (open < 0 || close < 0) {
            out.push_back({SegKind::Literal, t.mid(i)});
            break;
        }
        if (open > i) out.push_back({SegKind::Literal, t.mid(i, open - i)});
        // Tokens are trimmed and compared without case, so "[ page# ]" is a page token.
        const QString token = t.mid(open + 1, close - open - 1).trimmed();
        const QString upper = token.toUpper();
        if (upper == u"PAGE#")
            out.push_back({SegKind::Page, {}});
        else if (upper == u"TOTALPAGES#")
            out.push_back({SegKind::TotalPages, {}});
        else if (upper == u"DATE")
            out.push_back({SegKind::Date, {}});
        else if (upper == u"TIME")
            out.push_back({SegKind::Time, {}});
        else if (upper == u"LINE#")
            out.push_back({SegKind::Line, {}});
        else if (upper == u"COUNT" || upper == u"COUNT()")
            out.push_back({SegKind::Count, {}});
        else if (const auto m = sumRe.match(token); m.hasMatch())
            out.push_back({SegKind::Sum, m.captured(1).trimmed()});
        else
            out.push_back({SegKind::Field, token});
        i = close + 1;
    }
    return out;
}

// "\"Ad\"" becomes "Ad"; a single quote character with no partner stays as it is.
QString stripQuotes(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
    return s;
}

// Every field a template names, with the text that names it, for validation and binding.
template <typename F>
void forEachField(const Template& tpl, F&& f)
{
    // Covers group fields, check-box fields, blank rules, picture fields and every Field or Sum
    // segment; literal texts name no field.
    for (const Band& b : tpl.bands) {
        if (!b.groupField.isEmpty()) f(b.groupField);
        for (const Item& it : b.items) {
            if (it.kind == ItemKind::CheckBox && !it.check.field.isEmpty()) f(it.check.field);
            if (it.kind == ItemKind::Text && !it.blankWhen.field.isEmpty()) f(it.blankWhen.field);
            if (it.kind == ItemKind::Picture && !it.pictureField.isEmpty()) f(it.pictureField);
            for (const Segment& s : parseText(it))
                if (s.kind == SegKind::Field || s.kind == SegKind::Sum) f(s.text);
        }
    }
}

// A null equals only a null; other values compare as text, so 1 and "1" do not start a new group.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// A numeric or boolean target compares as a double, so "1.0" matches 1; any other target compares
// as trimmed text. A null or invalid value never matches.
bool ruleHolds(const QVariant& v, const QVariant& equals)
{
    if (v.isNull() || !v.isValid()) return false;
    const int t = equals.typeId();
    if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && d == equals.toDouble();
    }
    return v.toString().trimmed() == equals.toString().trimmed();
}

// A picture is printed at no more than this many dots per inch of its box.
constexpr double kPictureDpi = 300.0;

// Stored picture bytes as printed in a box of `boxMm`: a camera's photograph is decoded straight
// to the size the box can show, not kept (and written into a PDF) at full size. Bytes that are no
// picture give a null image, and the box stays empty.
QImage decodeForPrint(const QByteArray& bytes, const QSizeF& boxMm)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // The most dots the box can show at 300 dpi. For a 30×40 mm box this is ceil(354.3)=355 by
    // ceil(472.4)=473, so a 3000×4000 photo decodes at about 354×473 with its aspect kept. Smaller
    // pictures decode at full size. Bytes whose size cannot be read skip the scaling, and read()
    // then gives a null image.
    const QSize most(int(std::ceil(boxMm.width() / 25.4 * kPictureDpi)), int(std::ceil(boxMm.height() / 25.4 * kPictureDpi)));
    if (full.isValid() && !most.isEmpty() && (full.width() > most.width() || full.height() > most.height()))
        reader.setScaledSize(full.scaled(most, Qt::KeepAspectRatio));
    return reader.read();
}

// Holds the layout's whole state between step() calls. m_y is the cursor in millimetres from the
// page top. The Report and LayoutOptions are held by reference, so they must outlive the Layouter.
class Layouter {
public:
    // Compiles every item and binds its fields to columns once, then files each band's index under
    // its kind. Page footer heights are summed to fix where the body ends.
    Layouter(const Report& r, const LayoutOptions& o)
        : m_r(r)
        , m_o(o)
        , m_page(r.tpl.page)
    {
        const auto& bands = r.tpl.bands;
        m_compiled.resize(bands.size());
        for (size_t b = 0; b < bands.size(); ++b) {
            const Band& band = bands[b];
            for (const Item& it : band.items) {
                CompiledItem c;
                c.segments = parseText(it);
                for (Segment& s : c.segments) {
                    if (s.kind == SegKind::Field || s.kind == SegKind::Sum) s.column = findColumn(r.data, r.alias, s.text);
                    if (s.kind == SegKind::Page || s.kind == SegKind::TotalPages) c.pageTokens = true;
                }
                if (it.kind == ItemKind::CheckBox) c.checkColumn = findColumn(r.data, r.alias, it.check.field);
                if (it.kind == ItemKind::Text && !it.blankWhen.field.isEmpty())
                    c.blankColumn = findColumn(r.data, r.alias, it.blankWhen.field);
                if (it.kind == ItemKind::Picture && !it.pictureField.isEmpty())
                    c.pictureColumn = findColumn(r.data, r.alias, it.pictureField);
                m_compiled[b].push_back(std::move(c));
            }
            switch (band.kind) {
            case BandKind::ReportTitle: m_titles.push_back(b); break;
            case BandKind::PageHeader: m_pageHeaders.push_back(b); break;
            case BandKind::MasterData: m_masters.push_back(b); break;
            case BandKind::PageFooter:
                m_pageFooters.push_back(b);
                m_footerHeight += band.height;
                break;
            case BandKind::ReportSummary: m_summaries.push_back(b); break;
            case BandKind::GroupHeader:
                m_groupHeaders.push_back(b);
                m_groupColumns.push_back(findColumn(r.data, r.alias, band.groupField));
                break;
            // Group footers are matched to header levels in the second pass below.
            case BandKind::GroupFooter: break;
            }
        }
        // Footers belong to the level of the header with the same field; innermost printed first.
        m_groupFooters.resize(m_groupHeaders.size());
        // A footer goes to each level whose header field has the same name, compared without case.
        // A footer whose field matches no header never prints.
        for (size_t b = 0; b < bands.size(); ++b) {
            if (bands[b].kind != BandKind::GroupFooter) continue;
            for (size_t l = 0; l < m_groupHeaders.size(); ++l)
                if (bands[m_groupHeaders[l]].groupField.compare(bands[b].groupField, Qt::CaseInsensitive) == 0)
                    m_groupFooters[l].push_back(b);
        }
        // For example, on a 297 mm page with a 10 mm bottom margin and 8 mm of page footers, rows
        // may not reach past 279 mm.
        m_bodyBottom = m_page.height() - m_page.bottom - m_footerHeight;
    }

    Layouter(const Report& r, const LayoutOptions& o, bool countOnly)
        : Layouter(r, o)
    {
        // Count mode places no items and skips text that cannot grow; only the band heights and
        // page breaks are worked out.
        m_countOnly = countOnly;
    }

    Document run()
    {
        begin();
        while (step()) {}
        return std::move(m_doc);
    }

    // Opens the first page before the titles, so page headers come first. m_titlesDone is still
    // false at that point, which keeps a repeating title from printing twice on page one.
    void begin()
    {
        m_doc.title = m_r.tpl.name;
        m_doc.page = m_page;
        const int rows = rowCount();
        const int levels = int(m_groupHeaders.size());
        m_groupStart.assign(size_t(levels), 0);
        m_groupEndOf.assign(size_t(levels), 0);
        m_inGroup.assign(size_t(levels), false);
        // With no rows, the current row is -1, so fields in titles and headers print empty.
        m_row = rows > 0 ? 0 : -1;

        newPage();
        for (size_t b : m_titles) emitBand(b, m_row, 0, rows);
        m_titlesDone = true;
    }

    // Lays out the next row, or the report's end after the last; false once all is laid out.
    bool step()
    {
        // Each call lays out one row. The call after the last row closes all groups, prints the
        // summaries, finishes the last page and, unless counting, numbers every page now that the
        // total is known.
        if (m_finished) return false;
        const int rows = rowCount();
        if (m_next < rows) {
            layRow(m_next++);
            return true;
        }
        // With no rows, no group was ever opened.
        if (rows > 0) closeGroups(0, rows);
        for (size_t b : m_summaries) emitBand(b, m_row, 0, rows);
        finishPage();
        m_finished = true;
        if (!m_countOnly) {
            const int total = int(m_doc.pages.size());
            for (int p = 0; p < total; ++p) numberPage(m_doc.pages[size_t(p)], p, total);
        }
        return false;
    }

    bool finished() const { return m_finished; }
    int rowsDone() const { return m_next; }
    int rowCount() const { return int(m_r.data.rows.size()); }
    // Until the layout is finished the last page can still receive items, so it is not counted as
    // ready.
    int readyPages() const { return int(m_doc.pages.size()) - (m_finished ? 0 : 1); }
    Document& doc() { return m_doc; }

private:
    void layRow(int i)
    {
        const int rows = rowCount();
        const int levels = int(m_groupHeaders.size());
        // The outermost level whose value changed opens new groups from there inwards.
        int changed = i == 0 ? 0 : levels;
        if (i > 0)
            for (int l = 0; l < levels; ++l)
                if (!sameValue(value(i, m_groupColumns[size_t(l)]), value(i - 1, m_groupColumns[size_t(l)]))) {
                    changed = l;
                    break;
                }
        // Closes the old groups with the rows before i, innermost first.
        if (i > 0) closeGroups(changed, i);
        // Where each new group ends, looked up once: the header repeated on each page needs it again.
        for (int l = changed; l < levels; ++l) m_groupEndOf[size_t(l)] = groupEnd(l, i);
        keepHeadersWithRow(changed, i);
        for (int l = changed; l < levels; ++l) {
            m_groupStart[size_t(l)] = i;
            const int end = m_groupEndOf[size_t(l)];
            const Band& band = m_r.tpl.bands[m_groupHeaders[size_t(l)]];
            // A header marked startNewPage breaks the page here rather than in emitBand, after
            // keepHeadersWithRow has already moved it if needed; a page that still has no rows is
            // kept.
            if (band.startNewPage && m_y > m_contentTop + 1e-6) newPage();
            // Set before printing, so a page break inside emitBand repeats the headers for this
            // row.
            m_row = i;
            emitBand(m_groupHeaders[size_t(l)], i, i, end);
            m_inGroup[size_t(l)] = true;
        }
        m_row = i;
        // Master bands get the whole data range, so a SUM in a master band totals every row.
        for (size_t b : m_masters) emitBand(b, i, 0, rows);
    }

private:
    QVariant value(int row, int column) const
    {
        // A negative or out-of-range row or column, or a row shorter than the column index, gives
        // a null value.
        if (row < 0 || column < 0 || row >= m_r.data.rows.size()) return {};
        const QVariantList& r = m_r.data.rows[row];
        return column < r.size() ? r[column] : QVariant();
    }

    // Returns the first later row where this level or any outer level changes value, or the row
    // count. For group values A, A, B at level 0 from row 0 this is 2.
    int groupEnd(int level, int from) const
    {
        const int rows = int(m_r.data.rows.size());
        for (int j = from + 1; j < rows; ++j)
            for (int l = 0; l <= level; ++l)
                if (!sameValue(value(j, m_groupColumns[size_t(l)]), value(from, m_groupColumns[size_t(l)]))) return j;
        return rows;
    }

    // Group headers opening at row `i` move to the next page with that row when it does not fit
    // below them: a header never stands alone at the foot of a page.
    void keepHeadersWithRow(int fromLevel, int i)
    {
        const int levels = int(m_groupHeaders.size());
        // There is nothing to move when nothing opens or the page has no rows yet.
        if (fromLevel >= levels || m_y <= m_contentTop + 1e-6) return;
        const int rows = int(m_r.data.rows.size());
        std::vector<QString> texts;
        double need = 0;
        // Dry measuring keeps this look-ahead from recording texts for suppressRepeats.
        m_dry = true;
        // need is the height of every header opening here plus the master bands for row i.
        for (int l = fromLevel; l < levels; ++l) need += measure(m_groupHeaders[size_t(l)], i, i, m_groupEndOf[size_t(l)], texts);
        for (size_t b : m_masters) need += measure(b, i, 0, rows, texts);
        m_dry = false;
        if (m_y + need > m_bodyBottom + 1e-6) newPage();
    }

    void closeGroups(int fromLevel, int end)
    {
        // Innermost level first. Each footer gets the group's last row for its fields and the
        // range from the group's start to end for sums and counts.
        for (int l = int(m_groupHeaders.size()) - 1; l >= fromLevel; --l) {
            m_inGroup[size_t(l)] = false;
            for (size_t b : m_groupFooters[size_t(l)]) emitBand(b, end - 1, m_groupStart[size_t(l)], end);
        }
    }

    void newPage()
    {
        // Finishing the previous page first places its footers and frame.
        if (!m_doc.pages.empty()) finishPage();
        m_doc.pages.emplace_back();
        // Clearing the remembered texts makes suppressed repeats show again on the first row of
        // the new page.
        m_lastPlaced = -1;
        m_lastTexts.clear();
        m_y = m_page.top;
        // Page headers, repeating titles and the repeating headers of open groups are printed with
        // the current row. m_contentTop then marks where the page's own rows begin, and the
        // page-empty checks compare against it.
        for (size_t b : m_pageHeaders) place(b, m_row, 0, int(m_r.data.rows.size()));
        if (m_titlesDone)
            for (size_t b : m_titles)
                if (m_r.tpl.bands[b].repeatOnEveryPage) place(b, m_row, 0, int(m_r.data.rows.size()));
        for (size_t l = 0; l < m_groupHeaders.size(); ++l)
            if (m_inGroup[l] && m_r.tpl.bands[m_groupHeaders[l]].repeatOnEveryPage)
                place(m_groupHeaders[l], m_row, m_groupStart[l], m_groupEndOf[l]);
        m_contentTop = m_y;
    }

    void finishPage()
    {
        // Footers always sit right above the bottom margin, whatever the cursor; the cursor is
        // restored afterwards.
        double y = m_page.height() - m_page.bottom - m_footerHeight;
        const double keep = m_y;
        m_y = y;
        // The footer shows the last row printed on its page, not the one that moved to the next.
        for (size_t b : m_pageFooters) place(b, m_lastPlaced >= 0 ? m_lastPlaced : m_row, 0, int(m_r.data.rows.size()));
        m_y = keep;
        if (m_page.frame && !m_countOnly) {
            PlacedItem p;
            p.item = rectItem(0, 0, 0, 0);
            p.item.lineWidth = m_page.frameWidth;
            // The frame covers the area inside all four margins and is the page's last item.
            p.rect = QRectF(m_page.left, m_page.top, m_page.printableWidth(), m_page.height() - m_page.top - m_page.bottom);
            m_doc.pages.back().items.push_back(p);
        }
    }

    void emitBand(size_t b, int row, int from, int to)
    {
        const Band& band = m_r.tpl.bands[b];
        // Group headers are left out here because layRow already handled their startNewPage.
        if (band.startNewPage && m_y > m_contentTop + 1e-6 && band.kind != BandKind::GroupHeader) newPage();
        std::vector<QString> texts;
        const double h = measure(b, row, from, to, texts);
        // A band that does not fit moves to a new page, unless the page holds no rows yet. A band
        // taller than a whole page is therefore placed anyway and runs past the body's bottom.
        if (m_y + h > m_bodyBottom + 1e-6 && m_y > m_contentTop + 1e-6) {
            newPage();
            texts.clear();
            measure(b, row, from, to, texts); // repeats are printed again on a new page
        }
        placeTexts(b, row, texts);
    }

    // Places without any page-break check; used for page headers, footers and repeated titles and
    // headers.
    void place(size_t b, int row, int from, int to)
    {
        std::vector<QString> texts;
        measure(b, row, from, to, texts);
        placeTexts(b, row, texts);
    }

    QString textOf(size_t b, size_t i, int row, int from, int to)
    {
        const Item& it = m_r.tpl.bands[b].items[i];
        const CompiledItem& c = m_compiled[b][i];
        QString out;
        for (const Segment& s : c.segments) {
            switch (s.kind) {
            case SegKind::Literal: out += s.text; break;
            case SegKind::Field: {
                // A field bound to no column formats as FieldKind::Unknown from a null value,
                // which prints nothing.
                const db::FieldKind kind = s.column >= 0 ? m_r.data.columns[s.column].kind : db::FieldKind::Unknown;
                out += formatValue(value(row, s.column), kind, it.format, it.zeroEmpty);
                break;
            }
            case SegKind::Sum: {
                double sum = 0;
                // Sums rows from `from` up to but not including `to`; values that are not numbers
                // add 0.
                for (int r = from; r < to; ++r) sum += value(r, s.column).toDouble();
                const db::FieldKind kind = s.column >= 0 ? m_r.data.columns[s.column].kind : db::FieldKind::Float;
                out += formatValue(sum, kind == db::FieldKind::Currency ? kind : db::FieldKind::Float, it.format, it.zeroEmpty);
                break;
            }
            // Counts the rows of the range: a group of rows 5 to 8 has from 5 and to 9, so it
            // counts 4.
            case SegKind::Count: out += formatValue(to - from, db::FieldKind::Long, u"#,##0"_s, it.zeroEmpty); break;
            // Shows the row's 1-based number; with no current row (-1) it shows nothing.
            case SegKind::Line: out += row >= 0 ? QString::number(row + 1) : QString(); break;
            // Left as placeholders for numberPage to replace once the page count is known.
            case SegKind::Page: out += u"[PAGE#]"_s; break;
            case SegKind::TotalPages: out += u"[TOTALPAGES#]"_s; break;
            case SegKind::Date: out += m_o.printTime.date().toString(u"dd.MM.yyyy"_s); break;
            case SegKind::Time: out += m_o.printTime.time().toString(u"hh:mm"_s); break;
            }
        }
        return out;
    }

    // Most cells of a list hold a short text: one line at its size leaves the row as it is.
    static bool fitsOneLine(const Item& it, const QString& t)
    {
        if (t.contains(u'\n')) return false;
        const QFontMetricsF& fm = metricsOf(it.font);
        // The text fits when its width stays within the box less padding on both sides and one
        // line plus 0.6 mm stays within the box's height.
        return fm.horizontalAdvance(t) <= mmToPx(it.rect.width() - 2 * it.padding) && pxToMm(fm.height()) + 0.6 <= it.rect.height();
    }

    // Works out the texts of the band's items and the band's height with its growing items.
    double measure(size_t b, int row, int from, int to, std::vector<QString>& texts)
    {
        const Band& band = m_r.tpl.bands[b];
        texts.resize(band.items.size());
        m_grow.assign(band.items.size(), 0.0);
        double h = band.height;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const Item& it = band.items[i];
            if (it.kind != ItemKind::Text) continue;
            // Counting pages: only a growing text moves what comes after it.
            if (m_countOnly && !it.grows) continue;
            QString t = textOf(b, i, row, from, to);
            if (m_compiled[b][i].blankColumn >= 0 && ruleHolds(value(row, m_compiled[b][i].blankColumn), it.blankWhen.equals)) t.clear();
            // Only in master bands: a text equal to the one this item printed in the previous row
            // is blanked. The key is the band and item index.
            if (it.suppressRepeats && band.kind == BandKind::MasterData) {
                const auto key = std::make_pair(b, i);
                const auto last = m_lastTexts.find(key);
                const bool same = last != m_lastTexts.end() && last->second == t;
                if (!m_dry) m_lastTexts[key] = t;
                if (same) t.clear();
            }
            if (it.grows && !t.isEmpty() && !fitsOneLine(it, t)) {
                // The growth is the wrapped height plus growPadding above and below, less the box
                // height. For example, a 5 mm box whose text needs 12 mm with 0.4 mm padding grows
                // by 12.8 - 5 = 7.8 mm.
                const double need = textHeightMm(it.font, t, it.rect.width() - 2 * it.padding) + 2 * growPadding(it);
                m_grow[i] = std::max(0.0, need - it.rect.height());
            }
            texts[i] = std::move(t);
        }
        // Items below a growing item move down with it; the band grows by the largest push.
        m_shift.assign(band.items.size(), 0.0);
        // Any item whose top is at or below a growing item's bottom (within 0.01 mm) moves by that
        // growth; items beside it stay. If A grows 3 mm and B below it grows 2 mm, the band grows
        // max(3, 3+2) = 5 mm.
        for (size_t g = 0; g < band.items.size(); ++g) {
            if (m_grow[g] <= 0) continue;
            const double bottom = band.items[g].rect.bottom();
            for (size_t i = 0; i < band.items.size(); ++i)
                if (i != g && band.items[i].rect.top() >= bottom - 0.01) m_shift[i] = std::max(m_shift[i], m_grow[g]);
        }
        double grow = 0;
        for (size_t i = 0; i < band.items.size(); ++i) grow = std::max(grow, m_grow[i] + m_shift[i]);
        return h + grow;
    }

    void placeTexts(size_t b, int row, std::vector<QString>& texts)
    {
        const Band& band = m_r.tpl.bands[b];
        Page& page = m_doc.pages.back();
        double height = band.height;
        // In count mode no item is placed, but the cursor still advances below.
        for (size_t i = 0; i < band.items.size() && !m_countOnly; ++i) {
            const Item& it = band.items[i];
            const CompiledItem& c = m_compiled[b][i];
            PlacedItem p;
            p.item = it;
            p.band = band.kind;
            QRectF r = it.rect.translated(m_page.left, m_y + m_shift[i]);
            if (it.kind == ItemKind::Text && it.fillIn) {
                height = std::max(height, it.rect.bottom() + m_shift[i]);
                placeFillIn(page, p, r, texts[i]);
                continue;
            }
            if (it.kind == ItemKind::Text) {
                r.setHeight(r.height() + m_grow[i]);
                p.text = std::move(texts[i]);
                // A text with page tokens is kept whole, and its index is recorded for numberPage.
                // A growing text gets no fitted lines; a fixed text is fitted to its box.
                if (c.pageTokens) {
                    page.numbered.push_back(page.items.size());
                } else if (!it.grows && !p.text.isEmpty()) {
                    FittedText f = fitText(it, p.text, r.size());
                    p.lines = std::move(f.lines);
                    p.fontSize = f.size;
                    p.lineHeight = f.lineHeight;
                    p.cut = f.cut;
                }
            } else if (it.kind == ItemKind::CheckBox) {
                p.checked = ruleHolds(value(row, c.checkColumn), it.check.equals);
            } else if (it.kind == ItemKind::Picture) {
                p.picture = pictureOf(it, c, row);
                // A missing or unreadable picture shows the item's own text instead.
                if (p.picture.isNull()) p.text = it.text; // the instruction a stored picture replaces
            }
            height = std::max(height, it.rect.bottom() + m_grow[i] + m_shift[i]);
            p.rect = r;
            page.items.push_back(std::move(p));
        }
        double grow = 0;
        for (size_t i = 0; i < band.items.size(); ++i) grow = std::max(grow, m_grow[i] + m_shift[i]);
        // The cursor moves by the band's height plus its largest push, the same figure measure
        // returned.
        m_y += band.height + grow;
        // Only master rows count as the row a page footer shows.
        if (band.kind == BandKind::MasterData) m_lastPlaced = row;
    }

    // A sentence with gaps: its words flow from line to line as in a paragraph, each gap is a dotted
    // line as wide as its value needs, and the value is printed over it. Each run of words and each
    // value becomes an item of its own, so none of them can land on another.
    void placeFillIn(Page& page, const PlacedItem& proto, const QRectF& box, const QString& text)
    {
        const Item& it = proto.item;
        const double width = box.width() - 2 * it.padding;
        if (width <= 0) return;
        struct Token {
            QString text;
            bool gap = false;
        };
        std::vector<Token> tokens;
        {
            QString word;
            bool inGap = false;
            for (const QChar ch : text) {
                if (ch == kGapOpen || ch == kGapClose) {
                    // Outside a gap, text splits at spaces into words; inside a gap, spaces stay
                    // and the value is trimmed. "Adı {[Ad]} dır" with Ad = Ali gives the word
                    // "Adı", the gap "Ali" and the word "dır". An empty gap still gives a token,
                    // so its dotted line prints.
                    if (!word.isEmpty() || inGap) tokens.push_back({inGap ? word.trimmed() : word, inGap});
                    word.clear();
                    inGap = ch == kGapOpen;
                } else if (!inGap && ch.isSpace()) {
                    if (!word.isEmpty()) tokens.push_back({word, false});
                    word.clear();
                } else {
                    word += ch;
                }
            }
            if (!word.isEmpty()) tokens.push_back({word, inGap});
        }
        // Each printed value keeps its gap's fields as its item's text, each run of words is plain text.
        QStringList sources;
        static const QRegularExpression gapRe(uR"(\{([^}]*)\})"_s);
        // The gaps' contents in the template text, in order, so the n-th printed value keeps its
        // "[Ad]" source as its item text.
        for (auto m = gapRe.globalMatch(it.text); m.hasNext();) sources << m.next().captured(1);
        qsizetype gapIndex = 0;
        const double space = textWidthMm(it.font, u" "_s);
        Font gapFont = it.gapFont;
        // One line is as tall as the taller of the body font and the gap font, plus 0.8 mm.
        const double lineHeight = std::max(textHeightMm(it.font, u"Ág"_s, 1e6), textHeightMm(gapFont, u"Ág"_s, 1e6)) + 0.8;
        const double dotsGap = 0.6; // the dotted line sits this far below the text's box

        // Spaces that open the sentence indent it.
        qsizetype indent = 0;
        while (indent < text.size() && text[indent] == u' ') ++indent;
        // Leading spaces become a starting x offset, since words are split on spaces.
        double x = textWidthMm(it.font, QString(indent, u' ')), y = 0;
        bool lineStart = true;
        QString run;
        double runX = 0;
        // A null source marks a run of words, which becomes a literal item; otherwise the item's
        // text is the gap's template text.
        auto pushText = [&](const QString& t, const Font& f, double left, double w, Qt::Alignment align, bool cut, const QString& source) {
            PlacedItem p = proto;
            p.item.text = source.isNull() ? t : source;
            p.item.literal = source.isNull();
            p.item.font = f;
            p.item.fillIn = false;
            p.item.wordWrap = false;
            p.item.padding = 0;
            p.item.align = align;
            p.rect = QRectF(box.x() + it.padding + left, box.y() + y, w, lineHeight - dotsGap);
            p.text = t;
            p.lines = {t};
            p.fontSize = f.size;
            p.lineHeight = p.rect.height();
            p.cut = cut;
            page.items.push_back(std::move(p));
        };
        auto flushRun = [&] {
            if (run.isEmpty()) return;
            pushText(run, it.font, runX, textWidthMm(it.font, run), Qt::AlignLeft | Qt::AlignBottom, false, QString());
            run.clear();
        };
        for (const Token& t : tokens) {
            double w = 0;
            QString shown = t.text;
            Font f = gapFont;
            bool cut = false;
            if (t.gap) {
                // The value at its own size if the line can hold it, else smaller, else cut.
                const double floor = std::min(f.size, it.minSize);
                while (textWidthMm(f, shown) + 1 > width && f.size - 0.25 >= floor - 1e-9) f.size -= 0.25;
                if (textWidthMm(f, shown) + 1 > width) {
                    shown = QFontMetricsF(toQFont(f), &measureDevice()).elidedText(shown, Qt::ElideRight, mmToPx(width - 1));
                    cut = true;
                }
                // A gap is at least gapWidth and at least its text plus 1 mm, but never wider than
                // the line.
                w = std::min(width, std::max(it.gapWidth, textWidthMm(f, shown) + 1));
            } else {
                w = textWidthMm(it.font, t.text);
            }
            // A token that would cross the right edge after a space goes to the next line. The
            // first token on a line is placed even when wider.
            if (!lineStart && x + space + w > width + 1e-6) {
                flushRun();
                x = 0;
                y += lineHeight;
            } else if (!lineStart) {
                x += space;
            }
            lineStart = false;
            if (t.gap) {
                flushRun();
                PlacedItem dots = proto;
                dots.item = lineItem(0, 0, 0, 0, 0.25);
                dots.item.lineStyle = Qt::DotLine;
                // The dotted line lies half of dotsGap below the bottom of the value's box, which
                // is lineHeight - dotsGap tall.
                const double dy = box.y() + y + lineHeight - dotsGap / 2;
                dots.rect = QRectF(QPointF(box.x() + it.padding + x, dy), QPointF(box.x() + it.padding + x + w, dy));
                page.items.push_back(std::move(dots));
                const QString source = sources.value(gapIndex++, u""_s);
                if (!shown.isEmpty()) pushText(shown, f, x, w, Qt::AlignHCenter | Qt::AlignBottom, cut, source);
                x += w;
            } else {
                if (run.isEmpty()) {
                    run = t.text;
                    runX = x;
                } else {
                    run += u' ' + t.text;
                }
                // Words gather into one run, placed as one item when a gap or a line break
                // interrupts it. x is measured from the run's start, so the spaces inside the run
                // count.
                x = runX + textWidthMm(it.font, run);
            }
        }
        flushRun();
    }

    QImage pictureOf(const Item& it, const CompiledItem& c, int row)
    {
        // A picture field uses only byte-array values; the photo is decoded for the item's
        // unstretched box.
        if (c.pictureColumn >= 0) {
            const QVariant v = value(row, c.pictureColumn);
            if (v.typeId() != QMetaType::QByteArray) return {};
            // Rows with the same photograph share one decoded picture, which a PDF then holds once.
            QHash<QByteArray, QImage>& decoded = m_photos[&it];
            const QByteArray bytes = v.toByteArray();
            auto found = decoded.find(bytes);
            if (found == decoded.end()) found = decoded.insert(bytes, decodeForPrint(bytes, it.rect.size()));
            return *found;
        }
        if (!it.image.isNull()) return it.image;
        if (it.pictureFile.isEmpty()) return {};
        auto found = m_files.find(it.pictureFile);
        // Each file is read once per layout; a file that cannot be read caches a null image.
        if (found == m_files.end()) found = m_files.insert(it.pictureFile, QImage(it.pictureFile));
        return *found;
    }

    const Report& m_r;
    const LayoutOptions& m_o;
    const PageSetup m_page;
    Document m_doc;
    std::vector<std::vector<CompiledItem>> m_compiled;
    std::vector<size_t> m_titles, m_pageHeaders, m_masters, m_pageFooters, m_summaries, m_groupHeaders;
    std::vector<std::vector<size_t>> m_groupFooters;
    std::vector<int> m_groupColumns, m_groupStart, m_groupEndOf;
    std::vector<bool> m_inGroup;
    // Keyed by band index and item index within the band.
    std::map<std::pair<size_t, size_t>, QString> m_lastTexts;
    std::vector<double> m_grow, m_shift;
    QHash<QString, QImage> m_files;
    // Keyed by the item's address, which stays the same while the template's bands are not
    // changed.
    QHash<const Item*, QHash<QByteArray, QImage>> m_photos;
    double m_footerHeight = 0;
    double m_bodyBottom = 0;
    double m_y = 0;
    double m_contentTop = 0;
    int m_row = -1;
    int m_lastPlaced = -1;
    bool m_titlesDone = false;
    bool m_dry = false; // measuring ahead: the rows' repeated values are not remembered
    bool m_countOnly = false;
    bool m_finished = false;
    int m_next = 0; // the row laid out next
};

} // namespace

// Tries, in order: the Alias."Field" form, the column name with quotes stripped, then
// "Table.Column" matched without case against each column's table and origin. For example,
// "Personel.Ad" with no column of that name but one column from table Personel with origin Ad
// gives that column.
int findColumn(const db::ResultSet& data, const QString& alias, const QString& field)
{
    QString f = field.trimmed();
    // Alias."Field": the alias must be the report's own.
    static const QRegularExpression aliased(uR"re(^([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*"(.+)"$)re"_s);
    if (const auto m = aliased.match(f); m.hasMatch()) {
        // A report with no alias accepts any alias.
        if (!alias.isEmpty() && m.captured(1).compare(alias, Qt::CaseInsensitive) != 0) return -1;
        f = m.captured(2);
    }
    f = stripQuotes(f);
    if (f.isEmpty()) return -1;
    const int direct = data.columnIndex(f);
    if (direct >= 0) return direct;
    const int dot = f.lastIndexOf(u'.');
    // A name with no dot, or only a leading one, has no table part.
    if (dot <= 0) return -1;
    const QString table = f.left(dot), column = f.mid(dot + 1);
    int found = -1;
    for (int i = 0; i < data.columns.size(); ++i) {
        const db::Column& c = data.columns[i];
        if (c.table.compare(table, Qt::CaseInsensitive) == 0 && c.origin.compare(column, Qt::CaseInsensitive) == 0) {
            if (found >= 0) return -1; // two candidates: the name does not say which
            found = i;
        }
    }
    return found;
}

void validate(const Report& report)
{
    // The first field that binds to no column stops the report, with an error that lists the
    // query's column names.
    forEachField(report.tpl, [&](const QString& field) {
        if (findColumn(report.data, report.alias, field) >= 0) return;
        QStringList names;
        for (const db::Column& c : report.data.columns) names << c.name;
        throw ReportError(u"\"%1\" raporu \"%2\" alanını kullanıyor, ancak raporun sorgusunda bu alan yok "
                          "(sorgunun alanları: %3)."_s.arg(report.tpl.name, field, names.join(u", "_s)));
    });
}

Document layout(const Report& report, const LayoutOptions& options)
{
    validate(report);
    return Layouter(report, options).run();
}

void numberPage(Page& page, int pageIndex, int total)
{
    // A page with no placeholders, or one already numbered with a known total, is skipped.
    if (page.numbered.empty()) return;
    const QString number = QString::number(pageIndex + 1);
    // An unknown total (negative) shows "…" and keeps the indexes, so the page can be numbered
    // again later. Page index 2 of 5 reads "3" and "5".
    const QString all = total >= 0 ? QString::number(total) : u"…"_s;
    for (const size_t i : page.numbered) {
        // Indexes beyond the page's items are skipped.
        if (i >= page.items.size()) continue;
        QString& t = page.items[i].text;
        t.replace(u"[PAGE#]"_s, number);
        t.replace(u"[TOTALPAGES#]"_s, all);
    }
    if (total >= 0) page.numbered.clear();
}

class PagedLayout::Impl {
public:
    // Construction already opens the first page and prints the titles, so readyPages and
    // document() have a page before any advance.
    Impl(const Report& r, const LayoutOptions& o, Mode mode)
        : layouter(r, o, mode == Mode::Count)
    {
        layouter.begin();
    }
    Layouter layouter;
};

PagedLayout::PagedLayout(const Report& report, const LayoutOptions& options, Mode mode)
{
    validate(report);
    m = std::make_unique<Impl>(report, options, mode);
}

PagedLayout::~PagedLayout() = default;

// Lays out up to `rows` rows. Running past the last row finishes the report, so a large count
// completes it; returns false once finished.
bool PagedLayout::advance(int rows)
{
    for (int i = 0; i < rows; ++i)
        if (!m->layouter.step()) return false;
    return !m->layouter.finished();
}

bool PagedLayout::finished() const { return m->layouter.finished(); }
int PagedLayout::readyPages() const { return m->layouter.readyPages(); }
int PagedLayout::rowsDone() const { return m->layouter.rowsDone(); }
int PagedLayout::rowCount() const { return m->layouter.rowCount(); }
const Document& PagedLayout::document() const { return m->layouter.doc(); }
// Moves the document out; only this call's result holds the pages afterwards.
Document PagedLayout::takeDocument() { return std::move(m->layouter.doc()); }

Page PagedLayout::takePage(int index)
{
    std::vector<Page>& pages = m->layouter.doc().pages;
    if (index < 0 || index >= int(pages.size())) return {};
    // Swaps in an empty Page, so the page count and the indexes of later pages stay as they were.
    // An out-of-range index returns an empty Page.
    return std::exchange(pages[size_t(index)], Page{});
}

int countPages(const Report& report, const LayoutOptions& options)
{
    // Count mode gives the same band heights as a full layout, because only growing texts change a
    // band's height. The rows are laid out 4096 per advance.
    PagedLayout counting(report, options, PagedLayout::Mode::Count);
    while (counting.advance(4096)) {}
    return int(counting.document().pages.size());
}

QFont toQFont(const Font& f)
{
    // An empty family falls back to kFontFamily. Hinting and kerning are off so that widths follow
    // the point size, which fitText's one-step estimate relies on.
    QFont q(f.family.isEmpty() ? QString::fromLatin1(kFontFamily) : f.family);
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

double growPadding(const Item& it)
{
    // A growing text keeps its first line where a one-line text of the same box would sit.
    const QFontMetricsF fm(toQFont(it.font), &measureDevice());
    // Example: a 6 mm box with a 4 mm line gives 1 mm above and below; a box lower than one line
    // still gives 0.3 mm.
    return std::max(0.3, (it.rect.height() - pxToMm(fm.height())) / 2);
}

namespace {

// Metrics of the fonts a document uses, kept: fitting a long text measures it at several sizes.
const QFontMetricsF& metricsOf(const Font& f)
{
    struct Key {
        QString family;
        double size;
        int flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return qHashMulti(0, k.family, k.size, k.flags); }
    };
    // One cache per thread. The returned reference stays valid because std::unordered_map never
    // moves its elements when it grows.
    thread_local std::unordered_map<Key, QFontMetricsF, KeyHash> kept;
    // Bold, italic and underline are packed as bits 1, 2 and 4.
    const Key key{f.family, f.size, int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2};
    auto found = kept.find(key);
    if (found == kept.end()) found = kept.emplace(key, QFontMetricsF(toQFont(f), &measureDevice())).first;
    return found->second;
}

// Words laid into lines no wider than `widthPx`; a word wider than a line is broken inside. The
// spaces that open a paragraph (an indent) stay with its first word.
QStringList wrapLines(const QFontMetricsF& fm, const QString& text, double widthPx)
{
    QStringList out;
    // Each '\n' paragraph gives at least one line, so an empty paragraph gives an empty line. Runs
    // of spaces between words shrink to one.
    for (const QString& para : text.split(u'\n')) {
        QString line;
        qsizetype i = 0;
        while (i < para.size() && para[i] == u' ') ++i;
        const QString indent = para.left(i);
        bool first = true;
        while (i < para.size()) {
            qsizetype j = i;
            while (j < para.size() && para[j] != u' ') ++j;
            QString word = para.mid(i, j - i);
            while (j < para.size() && para[j] == u' ') ++j;
            i = j;
            if (first) word.prepend(indent);
            first = false;
            if (word.trimmed().isEmpty()) continue;
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fm.horizontalAdvance(candidate) <= widthPx) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) out << line;
            line.clear();
            // A word longer than a whole line goes onto as many lines as it needs.
            while (fm.horizontalAdvance(word) > widthPx && word.size() > 1) {
                qsizetype n = 1;
                while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= widthPx) ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        out << line;
    }
    return out;
}

} // namespace

double textWidthMm(const Font& f, const QString& text) { return pxToMm(metricsOf(f).horizontalAdvance(text)); }

FittedText fitText(const Item& item, const QString& input, const QSizeF& boxMm)
{
    FittedText r;
    const double width = mmToPx(boxMm.width() - 2 * item.padding);
    // 0.05 mm of slack, so text that fills the box exactly is not shrunk by rounding.
    const double height = boxMm.height() + 0.05;
    // Without word wrap, line breaks become spaces.
    const QString text = item.wordWrap ? input : QString(input).replace(u'\n', u' ');
    Font f = item.font;
    const double own = f.size;
    const double floor = std::min(own, item.minSize);
    auto done = [&](QStringList lines) {
        r.lines = std::move(lines);
        r.size = f.size;
        r.lineHeight = pxToMm(metricsOf(f).height());
        return r;
    };
    if (!item.wordWrap) {
        // One line that is both narrow and low enough for the box, at the largest size that is.
        auto fits = [&] {
            const QFontMetricsF& fm = metricsOf(f);
            return fm.horizontalAdvance(text) <= width && (pxToMm(fm.height()) <= height || f.size <= floor + 1e-9);
        };
        if (fits()) return done({text});
        // Type scales with its size, so the size that fits is found in one step, then checked.
        const double advance = metricsOf(f).horizontalAdvance(text);
        const double byHeight = own * height / pxToMm(metricsOf(f).height());
        // Estimates the size from both ratios, then steps down. A 10 pt text 120 mm wide in an 80
        // mm box gives floor(10×80/120×4)/4 = 6.5 pt, capped at own - 0.25 and by height, and
        // never below the floor. At the floor size only the width has to fit.
        f.size = std::max(floor, std::min({own - 0.25, std::floor(own * width / advance * 4) / 4, std::floor(byHeight * 4) / 4}));
        for (; f.size >= floor - 1e-9; f.size -= 0.25)
            if (fits()) return done({text});
    }
    // Also reached when a non-wrapping text is too wide even at the floor: it is then wrapped.
    // Sizes fall 0.25 pt at a time until the lines fit in the height.
    for (f.size = own; f.size >= floor - 1e-9; f.size -= 0.25) {
        const QFontMetricsF& fm = metricsOf(f);
        QStringList lines = wrapLines(fm, text, width);
        if (lines.size() * pxToMm(fm.height()) <= height) return done(std::move(lines));
    }
    f.size = floor;
    const QFontMetricsF& fm = metricsOf(f);
    QStringList lines = wrapLines(fm, text, width);
    // At the floor, with a 10.05 mm box and 4.2 mm lines, room is 2: the first line, then every
    // remaining line joined and elided into the second, and the text is marked cut.
    const qsizetype room = std::max<qsizetype>(1, qsizetype(height / pxToMm(fm.height())));
    if (lines.size() > room) {
        const QString rest = QStringList(lines.mid(room - 1)).join(u' ');
        lines = lines.mid(0, room - 1);
        lines << fm.elidedText(rest, Qt::ElideRight, width);
        r.cut = true;
    }
    return done(std::move(lines));
}

double textHeightMm(const Font& f, const QString& text, double widthMm)
{
    const QFontMetricsF fm(toQFont(f), &measureDevice());
    // Uses Qt's word wrapping with no height limit. Given a very wide width, as placeFillIn does
    // with "Ág", it returns a single line's height.
    const QRectF r = fm.boundingRect(QRectF(0, 0, mmToPx(widthMm), 1e9), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return pxToMm(r.height());
}

} // namespace tirsa::report
