#pragma once

#include <QIcon>

namespace tirsa::listview {

// The pictures of the grid's buttons, kept as SVG files in the resources so they stay sharp at
// any size. The list windows' print button shows the same printer.
enum class GridIcon { Export, CrossTable, SearchFilter, Print };

QIcon gridIcon(GridIcon kind);

} // namespace tirsa::listview
