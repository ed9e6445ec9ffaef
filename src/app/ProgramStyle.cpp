#include "ProgramStyle.h"

#include "DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace tirsa::app {

ProgramStyle::ProgramStyle(QStyle* base)
    : QProxyStyle(base)
{
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option and the widget may be gone by the time the icon is drawn; what these two icons
    // depend on of them is the writing direction, taken now.
    const Qt::LayoutDirection direction = option ? option->direction : widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const QPointer<QStyle> base(baseStyle());
    return deferredIcon([base, icon, direction] {
        if (!base) return QIcon();
        QStyleOption asked;
        asked.direction = direction;
        return base->standardIcon(icon, &asked);
    });
}

void installProgramStyle()
{
    if (dynamic_cast<ProgramStyle*>(QApplication::style())) return;
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name())) QApplication::setStyle(new ProgramStyle(base));
}

} // namespace tirsa::app
