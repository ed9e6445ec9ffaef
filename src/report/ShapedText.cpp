/*
 * Caches one-line texts as laid-out QTextLayouts, keyed by text, font, device resolution and
 * layout direction, so a text repeated on many rows is shaped once. line() returns null for
 * anything drawText would not treat as one plain line, and the caller draws that text itself.
 * draw() places a cached line in a box, aligning and clipping it the way drawText would. The cache
 * lives in the ShapedTexts object, so line() must be called on the same object whose lines are
 * later drawn.
 */
#include "ShapedText.h"

#include "Layout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLine>

namespace tirsa::report {

namespace {

// What drawText treats as more than one plain line: line and paragraph breaks, tabs, and the
// separator of length variants.
bool plainOneLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Any control character, such as a tab or a line feed, or one of the listed separators
        // sends the text back to drawText; "a\tb" gives false.
        if (u < 0x20 || u == 0x9c || u == 0x2028 || u == 0x2029) return false;
    }
    return true;
}

} // namespace

const ShapedTexts::Line* ShapedTexts::line(QPainter& painter, const Font& font, const QString& text)
{
    if (font.underline || text.isEmpty() || !plainOneLine(text)) return nullptr;
    // Resolution and direction are part of the key because the same text shapes to different glyph
    // positions at another DPI or in right-to-left layout.
    Key key{text, font.family, font.size, painter.device()->logicalDpiY(), int(painter.layoutDirection()), font.bold, font.italic};
    if (const auto found = m_lines.constFind(key); found != m_lines.cend()) return found->get();

    painter.setFont(toQFont(font));
    auto line = std::make_shared<Line>();
    line->layout.setText(text);
    line->layout.setFont(painter.font());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    line->layout.setTextOption(option);
    line->layout.setCacheEnabled(true); // keeps the glyphs for every later draw
    line->layout.beginLayout();
    QTextLine l = line->layout.createLine();
    // A width no one-line text reaches, so the layout never wraps and the single line holds the
    // whole text.
    l.setLineWidth(0x01000000);
    l.setPosition(QPointF(0, 0));
    line->layout.endLayout();
    line->advance = l.horizontalAdvance();
    line->width = l.naturalTextWidth();
    line->height = l.ascent() + l.descent();

    // Past kKept entries the whole cache is emptied at once rather than trimmed one entry at a
    // time.
    if (m_lines.size() >= kKept) m_lines.clear();
    return m_lines.insert(std::move(key), std::move(line))->get();
}

void ShapedTexts::draw(QPainter& painter, const Line& line, const QRectF& box, int flags)
{
    // Offsets as drawText works them out: the box the line takes decides the clip, the line's
    // advance where it starts.
    double yoff = 0;
    if (flags & Qt::AlignBottom) {
        yoff = box.height() - line.height;
    } else if (flags & Qt::AlignVCenter) {
        yoff = (box.height() - line.height) / 2;
    }
    double xoff = 0;
    if (flags & Qt::AlignRight) {
        xoff = box.width() - line.width;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (box.width() - line.width) / 2;
    }
    const QRectF bounds(box.x() + xoff, box.y() + yoff, line.width, line.height);
    // Clipping only when the text overflows its box spares a save and restore for most texts.
    const bool clip = !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    const QTextLine l = line.layout.lineAt(0);
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = box.width() - l.horizontalAdvance();
    else if (flags & Qt::AlignHCenter)
        xoff = (box.width() - l.horizontalAdvance()) / 2;
    l.draw(&painter, QPointF(box.x() + xoff, box.y() + yoff));
    if (clip) painter.restore();
}

} // namespace tirsa::report
