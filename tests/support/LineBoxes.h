#pragma once

#include "report/Layout.h"

#include <QRectF>

#include <vector>

namespace tirsa::test {

// Where a placed text's lines really are: each line's width at its size, set in its box as the
// item aligns it. With `glyphsOnly` a line's box is its letters' own height, not the line's
// leading: what can touch a neighbour.
inline std::vector<QRectF> lineBoxes(const report::PlacedItem& p, bool glyphsOnly = false)
{
    std::vector<QRectF> out;
    const report::Item& it = p.item;
    const QRectF box = p.rect.adjusted(it.padding, 0, -it.padding, 0);
    report::Font f = it.font;
    f.size = p.fontSize;
    const double total = p.lineHeight * double(p.lines.size());
    double top = box.top();
    if (it.align & Qt::AlignBottom)
        top = box.bottom() - total;
    else if (it.align & Qt::AlignVCenter)
        top = box.top() + (box.height() - total) / 2;
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        const double w = report::textWidthMm(f, p.lines[i]);
        double x = box.left();
        if (it.align & Qt::AlignRight)
            x = box.right() - w;
        else if (it.align & Qt::AlignHCenter)
            x = box.left() + (box.width() - w) / 2;
        const double lineTop = top + p.lineHeight * double(i);
        if (glyphsOnly)
            out.emplace_back(x, lineTop + p.lineHeight * 0.15, w, p.lineHeight * 0.7);
        else
            out.emplace_back(x, lineTop, w, p.lineHeight);
    }
    return out;
}

} // namespace tirsa::test
