#pragma once

#include "ListWindow.h"

#include "listview/ListRegistry.h"

namespace tirsa::app {

// The read-only overview of all persons in one wide list: look, sort, search, filter, group,
// count and export. Shows Dm2.Nav, opened when shown and closed when closed.
class FrmNavigator : public ListWindow {
    Q_OBJECT
public:
    explicit FrmNavigator(db::Dataset& nav, QWidget* parent = nullptr);
};

// The navigator's list as data: columns, caption, its query (for the command line's export).
const listview::ListDefinition& navigatorList();
ListWindowDef navigatorDef();

} // namespace tirsa::app
