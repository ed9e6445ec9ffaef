#pragma once

#include <QIcon>

class QToolButton;
class QWidget;

namespace tirsa::app {

// The pictures of the photo buttons (see Pictures.h).
enum class PhotoIcon { OpenFile, Remove, Camera, Shoot, Close };

QIcon photoIcon(PhotoIcon kind);

// A button showing only the picture, its hint as tool tip and (for screen readers) as text.
QToolButton* photoButton(PhotoIcon kind, const QString& hint, int iconSize, QWidget* parent);

} // namespace tirsa::app
