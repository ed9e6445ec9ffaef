#pragma once

#include <QColor>
#include <QLabel>

namespace tirsa::app {

// The grey behind the white titles over lists, side panels and finders.
inline const QColor kTitleGrey{0x80, 0x80, 0x80};

// Gives `w` the look of a band: filled with `back`, written on in `fore`, `height` high.
inline void paintAsBand(QWidget* w, const QColor& back, const QColor& fore, int height)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
    w->setFixedHeight(height);
}

// A coloured strip of bold text: the white header of record windows and finders, the grey title
// strips over side panels and finders.
inline QLabel* makeBand(const QString& text, const QColor& back, const QColor& fore, int height, QWidget* parent, int extraPointSize = 0)
{
    auto* l = new QLabel(text, parent);
    paintAsBand(l, back, fore, height);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    if (extraPointSize) f.setPointSize(f.pointSize() + extraPointSize);
    l->setFont(f);
    return l;
}

} // namespace tirsa::app
