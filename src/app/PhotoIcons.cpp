/*
 * Maps each photo button kind to a resource icon and builds icon-only tool buttons with that icon,
 * a square icon size, and the hint as both text and tool tip.
 */
#include "PhotoIcons.h"

#include "Pictures.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tirsa::app {

QIcon photoIcon(PhotoIcon kind)
{
    switch (kind) {
    case PhotoIcon::OpenFile: return resourceIcon(u"open-photo"_s);
    case PhotoIcon::Remove: return resourceIcon(u"remove-photo"_s);
    case PhotoIcon::Camera: return resourceIcon(u"camera"_s);
    case PhotoIcon::Shoot: return resourceIcon(u"shoot"_s);
    // The close button reuses the program's exit icon instead of a photo resource.
    case PhotoIcon::Close: return programIcon(IconKind::Exit);
    }
    return {};
}

QToolButton* photoButton(PhotoIcon kind, const QString& hint, int iconSize, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(photoIcon(kind));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setText(hint);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

} // namespace tirsa::app
