#pragma once

#include "Pictures.h"

#include <QList>
#include <QString>

namespace tirsa::app {

enum class OpenHow {
    Child,     // made if absent, shown maximised inside the main window, brought to the front
    Modal,     // made if absent, shown modally
    Separator, // a dividing line
    CloseMain, // closes the main window (with its confirmation)
};

// One line of the main menu. An entry with an empty caption is the menu-bar entry itself (a
// menu-bar item without a submenu).
// Every caption carries its mnemonic ("&Servis"), unique within its menu, so Alt+letter reaches
// each entry. The menu bar's letters stay clear of the buttons of the windows inside it ("&Kapat",
// "&Yeni Kayıt", "&Düzenle", "&Sil", "&Rapor", "Ya&zdır", "&Görüntüle"): Alt+K closes a list.
struct MainMenuEntry {
    QString menu;          // the menu-bar caption it hangs under
    QString caption;       // the entry's caption
    QString windowClass;   // the window registry name of the window it opens
    QString windowCaption; // that window's caption
    OpenHow how;
    IconKind icon;
};

// The main menu, top to bottom, menu after menu.
const QList<MainMenuEntry>& mainMenuTable();

} // namespace tirsa::app
