/*
 * Builds the fixed 22-pixel header line that tops each side panel tab: a plain-text title that
 * takes the spare width, and a flat 21-pixel close button.
 */
#include "SidePanelParts.h"

#include "ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

QWidget* sidePanelHeader(QWidget* parent, const QString& title, ListGrid* grid)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(22);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::Button);
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* text = new QLabel(title, line);
    text->setTextFormat(Qt::PlainText);
    l->addWidget(text, 1);
    auto* close = new QToolButton(line);
    close->setObjectName(u"CloseButton"_s);
    close->setFixedSize(21, 21);
    close->setAutoRaise(true);
    close->setIcon(line->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    l->addWidget(close);
    // The grid is the connection's context, and a click hides the whole side panel, not only this
    // tab.
    QObject::connect(close, &QToolButton::clicked, grid, [grid] { grid->sidePanel()->hide(); });
    return line;
}

} // namespace tirsa::listview
