#pragma once

#include <QColor>
#include <QLabel>

namespace tirsa::app {

// A coloured strip of bold text: the white header of record windows and finders, the grey title
// strips over lists and side panels.
inline QLabel* makeBand(const QString& text, const QColor& back, const QColor& fore, int height, QWidget* parent, int extraPointSize = 0)
{
    auto* l = new QLabel(text, parent);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    l->setPalette(p);
    l->setFixedHeight(height);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    if (extraPointSize) f.setPointSize(f.pointSize() + extraPointSize);
    l->setFont(f);
    return l;
}

} // namespace tirsa::app
