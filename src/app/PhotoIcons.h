#pragma once

#include <QIcon>

namespace tirsa::app {

// The pictures of the photo buttons (see Pictures.h).
enum class PhotoIcon { OpenFile, Remove, Camera, Shoot, Close };

QIcon photoIcon(PhotoIcon kind);

} // namespace tirsa::app
