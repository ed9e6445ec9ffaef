#pragma once

#include <QIcon>

namespace tirsa::app {

// The pictures of the photo buttons, drawn in code so they stay sharp at any size.
enum class PhotoIcon { OpenFile, Remove, Camera, Shoot, Close };

QIcon photoIcon(PhotoIcon kind);

} // namespace tirsa::app
