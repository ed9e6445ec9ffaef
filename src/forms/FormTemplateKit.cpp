/*
 * Turns tables of form pieces into report items laid out in millimetres. Each builder pushes
 * frames, captions and bound values onto the caller's item list at explicit coordinates. Where it
 * stacks downward it returns the y below what it drew, so a template chains calls by feeding each
 * result to the next. placePieces is the shared layout step: formLines and cellRow hand it a value
 * area, and it walks the pieces left to right. Bound values reach the query through field(),
 * captions go through fixedText, and tableRow and sectionD return whole bands instead of items.
 */
#include "FormTemplateKit.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tirsa::forms::kit {

using report::Item;

namespace {

// The grey of filled section strips.
const QColor kStrip(225, 225, 225);

// Lines of a caption stacked and centred in the height they are given.
void stackedLines(Items& items, double x, double y, double w, double h, const QStringList& lines, double size,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false)
{
    // At the label size of 7.5 pt a line takes 3.525 mm, so three lines fill 10.575 mm.
    const double lineH = size * 0.47; // mm per line at this type size
    // Centres the block vertically. For three 7.5 pt lines in a 13 mm box the top is y + 1.2125.
    // More lines than fit push the top above y.
    const double top = y + (h - lineH * lines.size()) / 2;
    for (int i = 0; i < lines.size(); ++i) items.push_back(fixedText(x, top + i * lineH, w, lineH, lines[i], size, bold, align));
}

} // namespace

// Every caption of the forms passes through here, so it prints its text as written.
Item fixedText(double x, double y, double w, double h, const QString& text, double size, bool bold, Qt::Alignment align)
{
    Item it = report::textItem(x, y, w, h, text, size, bold, align);
    it.literal = true; // a printed caption, never a field
    return it;
}

// Binds a query column through field(). Values always print bold, at the value size unless a size
// is given.
Item boundText(double x, double y, double w, double h, const QString& column, const QString& format, bool zeroEmpty, Qt::Alignment align,
               double size)
{
    Item it = report::textItem(x, y, w, h, field(column), size, true, align);
    it.format = format;
    it.zeroEmpty = zeroEmpty;
    return it;
}

// The sentence prints at the label size and wraps. Its gaps print bold at the value size, each at
// least gapWidth wide before widening for its value.
Item fillIn(double x, double y, double w, double h, const QString& text, const QString& format, bool zeroEmpty, double gapWidth)
{
    Item it = report::textItem(x, y, w, h, text, kLabelSize);
    it.wordWrap = true;
    it.fillIn = true;
    it.format = format;
    it.zeroEmpty = zeroEmpty;
    it.gapWidth = gapWidth;
    it.gapFont.size = kValueSize;
    it.gapFont.bold = true;
    return it;
}

// All frames of the forms share the 0.25 line width. A default QColor is passed on as the fill
// unchanged.
Item frame(double x, double y, double w, double h, QColor fill)
{
    Item it = report::rectItem(x, y, w, h, fill, true);
    it.lineWidth = 0.25;
    return it;
}

// A dot in the name is the only switch. A table-qualified column is printed as written, and any
// other is quoted inside the temporary dataset: "AdSoyad" gives [TempQFRDataset."AdSoyad"].
QString field(const QString& column)
{
    if (column.contains(u'.')) return u'[' + column + u']';
    return u"[TempQFRDataset.\"%1\"]"_s.arg(column);
}

// The column goes in text, not in column, which only tick rules read.
Piece value(const QString& column, double width, const QString& format, bool zeroEmpty)
{
    Piece p;
    p.kind = Piece::Value;
    p.text = column;
    p.width = width;
    p.format = format;
    p.zeroEmpty = zeroEmpty;
    return p;
}

// The wrap flag makes placePieces drop the value to the label size, left-aligned.
Piece wrapped(const QString& column, double width)
{
    Piece p = value(column, width);
    p.wrap = true;
    return p;
}

// The caption goes in text. The rule that ticks the box is column compared with equals.
Piece tick(const QString& caption, const QString& column, const QVariant& equals, double width)
{
    Piece p;
    p.kind = Piece::Tick;
    p.text = caption;
    p.column = column;
    p.equals = equals;
    p.width = width;
    return p;
}

// Same as tick, but the caption is printed before the box.
Piece tickAfter(const QString& caption, const QString& column, const QVariant& equals, double width)
{
    Piece p = tick(caption, column, equals, width);
    p.boxAfter = true;
    return p;
}

// A fixed caption, printed at the label size by placePieces. Width 0 takes the rest of the area.
Piece fixed(const QString& caption, double width)
{
    Piece p;
    p.kind = Piece::Fixed;
    p.text = caption;
    p.width = width;
    return p;
}

// The strip is 5 mm high. The title is inset 1 mm on each side, and the returned y is y + 5.
double sectionStrip(Items& items, double x, double y, double width, const QString& title, bool filled)
{
    constexpr double h = 5;
    items.push_back(frame(x, y, width, h, filled ? kStrip : QColor()));
    items.push_back(fixedText(x + 1, y, width - 2, h, title, 8.5, true));
    return y + h;
}

// Each line is framed and split by two rules into number, label and value columns. y advances by
// each line's own height. With x 0, width 194 and labelWidth 58, the value rule falls at 65 and
// the pieces run from 66 to 193.5.
double formLines(Items& items, const Area& area, double y, const std::vector<FormLine>& lines)
{
    for (const FormLine& line : lines) {
        const double h = line.height;
        items.push_back(frame(area.x, y, area.width, h));
        items.push_back(report::lineItem(area.x + kNumberWidth, y, area.x + kNumberWidth, y + h, 0.25));
        items.push_back(fixedText(area.x, y, kNumberWidth, h, line.number, kLabelSize, true, Qt::AlignCenter));
        stackedLines(items, area.x + kNumberWidth + 0.5, y, area.labelWidth - 1, h, line.label, kLabelSize);
        const double valueX = area.x + kNumberWidth + area.labelWidth;
        items.push_back(report::lineItem(valueX, y, valueX, y + h, 0.25));
        placePieces(items, valueX + 1, area.x + area.width - 0.5, y, h, line.pieces);
        y += h;
    }
    return y;
}

// x moves on by each piece's width. A width-0 piece runs to right, so any piece placed after it
// starts at right.
void placePieces(Items& items, double x, double right, double y, double h, const std::vector<Piece>& pieces)
{
    for (const Piece& p : pieces) {
        const double w = p.width > 0 ? p.width : right - x;
        switch (p.kind) {
        case Piece::Value: {
            Item it = boundText(x, y, w, h, p.text, p.format, p.zeroEmpty, p.align);
            if (p.wrap) {
                it.wordWrap = true;
                it.font.size = kLabelSize;
                it.align = Qt::AlignLeft | Qt::AlignVCenter;
            }
            items.push_back(it);
            break;
        }
        case Piece::Tick: {
            // The box is 3 mm with a 0.3 mm gap. A 20 mm piece leaves a 16.7 mm caption, and in a
            // 5 mm strip the box sits at y + 1.
            const double captionW = w - kTickSize - 0.3;
            // With boxAfter the caption is right-aligned from x and the box follows at x +
            // captionW. Otherwise the box comes first and the caption starts 3.3 mm after it.
            const double boxX = p.boxAfter ? x + captionW : x;
            Item box = report::checkItem(boxX, y + (h - kTickSize) / 2, kTickSize, p.column, p.equals);
            box.lineWidth = 0.25;
            items.push_back(box);
            items.push_back(fixedText(p.boxAfter ? x : x + kTickSize + 0.3, y, captionW, h, p.text, kLabelSize, false,
                                      p.boxAfter ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
            break;
        }
        // Fixed pieces ignore the piece's alignment, format and zeroEmpty.
        case Piece::Fixed: items.push_back(fixedText(x, y, w, h, p.text)); break;
        }
        x += w;
    }
}

// Every cell gets its own frame. Its pieces are inset 1 mm on the left and 0.5 mm on the right,
// and a width-0 cell reaches right.
double cellRow(Items& items, double x, double y, double h, double right, const std::vector<Cell>& cells)
{
    for (const Cell& c : cells) {
        const double w = c.width > 0 ? c.width : right - x;
        items.push_back(frame(x, y, w, h));
        placePieces(items, x + 1, x + w - 0.5, y, h, c.pieces);
        x += w;
    }
    return y + h;
}

// The caption takes the top 2.8 mm at the small size, and the value fills from 2.6 mm down to the
// box's bottom.
void captionedBox(Items& items, double x, double y, double w, double h, const QString& caption, const QString& column,
                  const QString& format)
{
    items.push_back(frame(x, y, w, h));
    items.push_back(fixedText(x + 0.5, y + 0.2, w - 1, 2.8, caption, kSmallSize, false, Qt::AlignLeft | Qt::AlignTop));
    items.push_back(boundText(x + 0.5, y + 2.6, w - 1, h - 2.6, column, format));
}

// The frame takes the given height, and the returned y is y + height, whatever the lines add up
// to. Lines stack from y + 0.5.
double sideBlock(Items& items, double x, double y, double width, double height, const std::vector<SideLine>& lines)
{
    items.push_back(frame(x, y, width, height));
    constexpr double captionW = 19;
    double cy = y + 0.5;
    for (const SideLine& l : lines) {
        // A wrapping line puts its caption in a 4 mm row above a top-aligned value. Any other line
        // puts a 19 mm caption before its value.
        if (l.wrap) {
            items.push_back(fixedText(x + 0.5, cy, width - 1, 4, l.caption));
            Item v = boundText(x + 0.5, cy + 4, width - 1, l.height - 4, l.column);
            v.wordWrap = true;
            v.font.size = kLabelSize;
            v.align = Qt::AlignLeft | Qt::AlignTop;
            items.push_back(v);
        } else {
            items.push_back(fixedText(x + 0.5, cy, captionW, l.height, l.caption));
            items.push_back(boundText(x + 0.5 + captionW, cy, width - captionW - 1, l.height, l.column));
        }
        cy += l.height;
    }
    return y + height;
}

// The item is 13 mm high with a 66 mm label. The end date takes the right 52 mm, and the status
// fills the rest less 4 mm. With x 0 and width 194 the value rule is at 73, the date rule at 142
// and the status is 65 mm wide.
double premiumItem(Items& items, const Area& area, double y, const QString& number, const QString& statusColumn, const QString& dateColumn,
                   const QString& endedCaption, bool dateZeroEmpty)
{
    constexpr double h = 13;
    constexpr double labelW = 66;
    items.push_back(frame(area.x, y, area.width, h));
    items.push_back(report::lineItem(area.x + kNumberWidth, y, area.x + kNumberWidth, y + h, 0.25));
    items.push_back(fixedText(area.x, y, kNumberWidth, h, number, kLabelSize, true, Qt::AlignCenter));
    const QStringList label{
        u"Prim Ödeme Halinin Sona Erip Ermediğini"_s,
        u"\"Sona Erdi\" veya \"Sona Ermedi\""_s + u" Şeklinde ve El "_s,
        u"Yazınız ile Yandaki Haneye Yazınız."_s,
    };
    stackedLines(items, area.x + kNumberWidth + 0.5, y, labelW - 1, h, label, 7);
    const double valueX = area.x + kNumberWidth + labelW;
    items.push_back(report::lineItem(valueX, y, valueX, y + h, 0.25));

    const double dateX = area.x + area.width - 52;
    const double statusW = dateX - valueX - 4;
    items.push_back(boundText(valueX + 2, y + 2.5, statusW, 5, statusColumn, {}, false, Qt::AlignCenter));
    // Seventy dots are drawn under the status for the handwritten answer.
    items.push_back(fixedText(valueX + 2, y + 6.5, statusW, 3, QString(70, u'.'), 7, false, Qt::AlignCenter));

    items.push_back(report::lineItem(dateX, y, dateX, y + h, 0.25));
    items.push_back(fixedText(dateX + 1, y + 1.5, 50, 4.5, endedCaption));
    items.push_back(fixedText(dateX + 1, y + 6.5, 20, 4.5, u"Erdiği Tarih :"_s));
    // "Sona Ermedi" has no end date, whatever an older row still holds.
    Item date = boundText(dateX + 21, y + 6.5, 30, 4.5, dateColumn, u"dd.mm.yyyy"_s, dateZeroEmpty);
    // The date is hidden when the status column holds that text.
    date.blankWhen = {statusColumn, u"Sona Ermedi"_s};
    items.push_back(date);
    return y + h;
}

// The emblem is a 16 × 15 mm box centred at the top, and the annex text takes the right 32 mm.
// Title lines start at 16 mm and take 5 mm each. With two title lines the subtitle sits at 26 and
// the function returns 30.5.
double formHead(Items& items, double width, const QString& annex, const QStringList& title, const QString& subtitle)
{
    Item logo;
    logo.kind = report::ItemKind::Picture;
    logo.rect = QRectF(width / 2 - 8, 0.5, 16, 15);
    logo.image = emblem();
    items.push_back(logo);
    items.push_back(fixedText(width - 32, 1, 30, 7, annex, 13, true, Qt::AlignRight | Qt::AlignVCenter));
    double y = 16;
    for (const QString& t : title) {
        items.push_back(fixedText(0, y, width, 5, t, 11, true, Qt::AlignCenter));
        y += 5;
    }
    items.push_back(fixedText(0, y, width, 4.5, subtitle, 8, false, Qt::AlignCenter));
    return y + 4.5;
}

// With width 194 the caption spans 102–168, right-aligned, and the date spans 168–193.
double dateLine(Items& items, double width, double y, const QString& caption, const QString& column)
{
    items.push_back(fixedText(width - 92, y, 66, 4.5, caption, kLabelSize, false, Qt::AlignRight | Qt::AlignVCenter));
    items.push_back(boundText(width - 26, y, 25, 4.5, column, u"dd.mm.yyyy"_s, false, Qt::AlignRight | Qt::AlignVCenter));
    return y + 4.5;
}

// Columns are laid out from the band's left edge. Only neighbouring columns with the same group
// merge: the first of a run frames the summed width in the top half, and each member's own heading
// takes the bottom half. Ungrouped columns take the full height.
double tableHeading(Items& items, double y, double height, const std::vector<TableColumn>& columns)
{
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TableColumn& c = columns[i];
        double top = y, h = height;
        if (!c.group.isEmpty()) {
            const bool first = i == 0 || columns[i - 1].group != c.group;
            if (first) {
                double span = 0;
                for (size_t j = i; j < columns.size() && columns[j].group == c.group; ++j) span += columns[j].width;
                items.push_back(frame(x, y, span, height / 2));
                stackedLines(items, x, y, span, height / 2, {c.group}, kSmallSize, Qt::AlignCenter);
            }
            top = y + height / 2;
            h = height / 2;
        }
        items.push_back(frame(x, top, c.width, h));
        stackedLines(items, x, top, c.width, h, c.heading, kSmallSize, Qt::AlignCenter);
        x += c.width;
    }
    return y + height;
}

// Each cell is a bound value at the small size, placed at the top of the band with a 0.2 mm
// border.
report::Band tableRow(const std::vector<TableColumn>& columns, double height)
{
    report::Band band;
    band.kind = report::BandKind::MasterData;
    band.height = height;
    double x = 0;
    for (const TableColumn& c : columns) {
        Item it = boundText(x, 0, c.width, height, c.column, c.format, false, c.align, kSmallSize);
        it.border = true;
        it.lineWidth = 0.2;
        band.items.push_back(it);
        x += c.width;
    }
    return band;
}

// QStringList::value gives an empty string past the end, so a list shorter than three leaves the
// later numbers blank.
double employerBoxes(Items& items, double y, double width, const QString& cityColumn, const QStringList& numbers)
{
    // A caption, after its item number when the form numbers it.
    const double numberW = numbers.isEmpty() ? 0 : 5;
    auto caption = [&](int i, double x, double cy, double w, const QString& text) {
        if (numberW > 0) items.push_back(fixedText(x, cy, numberW, 4, numbers.value(i), kLabelSize, true));
        items.push_back(fixedText(x + numberW, cy, w - numberW, 4, text));
    };

    // Employer and workplace number; the title may take two lines.
    const double splitX = width - 52;
    constexpr double titleH = 10.5;
    items.push_back(frame(0, y, splitX, titleH));
    items.push_back(frame(splitX, y, width - splitX, titleH));
    caption(0, 1, y + 0.3, splitX - 2, u"İşverenin Adı - Soyadı / Ünvanı"_s);
    items.push_back(boundText(1, y + 4.2, splitX - 2, 6, u"Unvan"_s));
    caption(1, splitX + 1, y + 0.3, width - splitX - 2, u"İşyeri Sicil No"_s);
    items.push_back(boundText(splitX + 1, y + 4.2, width - splitX - 2, 6, u"SicilNO"_s));
    y += titleH;

    // Address (two lines), then district, town, city and postal code.
    items.push_back(frame(0, y, width, 11));
    // The caption is 24 mm wide after the number box, and the address value starts right after it.
    caption(2, 1, y + 0.3, 24 + numberW, u"İşverenin Adresi"_s);
    items.push_back(boundText(25 + numberW, y + 0.3, width - 26 - numberW, 6, u"Firma.Adres"_s));
    const struct {
        const char16_t* caption;
        double captionW;
        QString column;
        double w;
    } parts[] = {
        {u"Semt :", 10, u"Semt"_s, 38},
        {u"İlçe :", 9, u"Ilce"_s, 38},
        {u"Şehir :", 11, cityColumn, 36},
        {u"Posta Kodu :", 18, u"Firma.PostaKod"_s, 0},
    };
    // Semt, Ilce and the city take 38, 38 and 36 mm from x = 1. The postal code takes the rest, 80
    // mm with width 194.
    double x = 1;
    for (const auto& p : parts) {
        const double w = p.w > 0 ? p.w : width - 1 - x;
        items.push_back(fixedText(x, y + 6.3, p.captionW, 4.5, QString::fromUtf16(p.caption)));
        items.push_back(boundText(x + p.captionW, y + 6.3, w - p.captionW, 4.5, p.column));
        x += w;
    }
    return y + 11;
}

// The band is a page footer, so the block repeats on each page. Employer boxes are unnumbered
// here. Its height is 5 + 10.5 + 11 + 18 + 4.5 = 49 mm.
report::Band sectionD(double width, const FooterTexts& footer)
{
    report::Band band;
    band.kind = report::BandKind::PageFooter;
    Items& items = band.items;
    double y = sectionStrip(items, 0, 0, width, u"D - BEYAN VE TAAHHÜTLER"_s);
    y = employerBoxes(items, y, width, footer.cityColumn);

    // Declaration and signature, kept tight so the employer's boxes above have their second lines.
    items.push_back(frame(0, y, width, 18));
    Item decl = fixedText(1, y + 0.5, width - 2, 8, footer.declaration, kLabelSize);
    decl.wordWrap = true;
    decl.align = Qt::AlignLeft | Qt::AlignTop;
    items.push_back(decl);
    items.push_back(fixedText(3, y + 12.5, 90, 4.5, u"Tarih : ........../............/......................."_s));
    // Signature lines stack 4 mm apart from 9 mm into the declaration box.
    for (int i = 0; i < footer.signature.size(); ++i)
        items.push_back(fixedText(width - 80, y + 9 + 4 * i, 78, 4, footer.signature[i], kLabelSize, false, Qt::AlignCenter));
    y += 18;

    items.push_back(fixedText(0, y + 0.5, 40, 4, footer.formCode, 7));
    band.height = y + 4.5;
    return band;
}

QImage emblem()
{
    // Our own plain sign: a ring, a roof sheltering three people.
    QImage img(47, 44, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(20, 55, 110);
    p.setPen(QPen(navy, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(23.5, 22), 20.5, 19.5);
    QPainterPath roof;
    roof.moveTo(10.5, 22);
    roof.lineTo(23.5, 10.5);
    roof.lineTo(36.5, 22);
    p.setPen(QPen(navy, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(roof);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 30, 45));
    for (const double cx : {16.5, 23.5, 30.5}) {
        p.drawEllipse(QPointF(cx, 22.5), 2.3, 2.3);
        p.drawRoundedRect(QRectF(cx - 2.6, 25.5, 5.2, 7), 1.5, 1.5);
    }
    // Ending the painter before returning makes sure all drawing has reached the image.
    p.end();
    return img;
}

report::PageSetup formPage()
{
    report::PageSetup page;
    page.orientation = report::Orientation::Portrait;
    // Margins of 8 mm on each side leave the 194 mm width the forms are laid out in.
    page.left = page.right = page.top = page.bottom = 8;
    page.frame = true;
    return page;
}

} // namespace tirsa::forms::kit
