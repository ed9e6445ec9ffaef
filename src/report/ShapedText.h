#pragma once

#include "Template.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace tirsa::report {

// One-line texts shaped once and drawn many times. A printout repeats its captions and many of its
// values (dates, departments, yes/no) on every row, and shaping a text is most of what drawing it
// costs; a text drawn once is shaped once too, where measuring it and drawing it used to shape it
// twice. Drawing gives what QPainter::drawText(box, flags | Qt::TextSingleLine, text) gives.
class ShapedTexts {
public:
    struct Line {
        QTextLayout layout;
        double advance = 0; // the text's width, trailing spaces included
        double width = 0;   // the box the text takes: its natural width...
        double height = 0;  // ...and its line's height
    };

    // `text` in `font` on the painter's device; null when it is not plain one-line text (it holds
    // a line break, a tab or a length variant; the font is underlined), which the caller draws
    // through QPainter. Sets the painter's font when it has to shape.
    const Line* line(QPainter& painter, const Font& font, const QString& text);

    // Draws a line where drawText would put it in `box` with the alignment `flags`; a text larger
    // than its box is clipped to it.
    static void draw(QPainter& painter, const Line& line, const QRectF& box, int flags);

private:
    struct Key {
        QString text;
        QString family;
        double size = 0;
        int dpi = 0;
        int direction = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed)
    {
        return qHashMulti(seed, k.text, k.family, k.size, k.dpi, k.direction, k.bold, k.italic);
    }

    // Enough for a page's worth of distinct texts many times over; past it the kept texts are
    // dropped and the next ones shaped anew, so memory stays bounded on a long document.
    static constexpr qsizetype kKept = 4096;
    QHash<Key, std::shared_ptr<const Line>> m_lines;
};

} // namespace tirsa::report
