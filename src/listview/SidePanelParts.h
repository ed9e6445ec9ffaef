#pragma once

#include <QString>

class QWidget;

namespace tirsa::listview {

class ListGrid;

// The header line every tab of the side panel starts with: its title on the left and a flat
// close button on the right that hides the grid's side panel.
QWidget* sidePanelHeader(QWidget* parent, const QString& title, ListGrid* grid);

} // namespace tirsa::listview
