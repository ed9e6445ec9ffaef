#pragma once

#include <QIcon>

#include <functional>

namespace tirsa::app {

// An icon made by `make` when it is first drawn or measured, not when it is handed out. Windows
// made at the start hold many icons that are drawn late or never (menu entries, a menu bar's
// overflow button); reading them then would delay the start. `isNull` answers before the icon is
// made; without it the icon counts as present.
QIcon deferredIcon(std::function<QIcon()> make, std::function<bool()> isNull = {});

} // namespace tirsa::app
