#pragma once

#include "ServisDefs.h"

#include <QHash>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tirsa::data {
class Dm1;
}
namespace tirsa::listview {
class ListGrid;
}

namespace tirsa::settings {

// The header of a settings page: its title over the lines that say what the page is for.
QWidget* makePageHeader(const QString& header, const QStringList& texts, QWidget* parent);

// A list page of the settings window, described by a ListPageDef: its header, a toolbar (new,
// edit, delete; first, previous, next, last), the one-column read-only list of the page's
// dataset (Insert adds, Enter or F2 edits, Delete deletes), and a search box that moves the list
// as one types. The entries are made and changed in the page's entry dialog.
class ServisListPage : public QWidget {
    Q_OBJECT
public:
    enum class Command { New, Edit, Delete, First, Prior, Next, Last };

    ServisListPage(const ListPageDef& def, data::Dm1& dm1, QWidget* parent = nullptr);
    ~ServisListPage() override;

    const ListPageDef& def() const { return m_def; }
    db::Dataset& dataset() const { return *m_ds; }
    listview::ListGrid* grid() const { return m_grid; }
    QLineEdit* searchBox() const { return m_search; }
    QToolButton* button(Command command) const { return m_buttons.value(int(command)); }

    void run(Command command);

private:
    void newEntry();
    void editEntry();
    void deleteEntry();
    void move(Command command);
    void showDialog();
    void search(const QString& text);

    ListPageDef m_def;
    data::Dm1& m_dm1;
    db::Dataset* m_ds = nullptr;
    listview::ListGrid* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QHash<int, QToolButton*> m_buttons;
};

} // namespace tirsa::settings
