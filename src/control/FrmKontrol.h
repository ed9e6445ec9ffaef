#pragma once

#include "ControlLists.h"

#include "app/ListWindow.h"
#include "db/Dataset.h"

#include <QList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;
class QVBoxLayout;

namespace tirsa::control {

// A control list window: "Rapor" and "Kapat", the title strip, the panel "  Kriter seçimi" with
// the list's choices on the left and the list grid over the window's own query on the right.
// Each choice runs the selection again; "Rapor" prints the rows listed. Nothing is written.
class FrmKontrol : public app::ListWindow {
    Q_OBJECT
public:
    FrmKontrol(const ControlListDef& list, db::Database& db, QWidget* parent = nullptr);

    const ControlListDef& list() const { return m_list; }
    db::Dataset& query() const { return *m_query; }
    QWidget* criteriaPanel() const { return m_panel; }
    QRadioButton* criterionButton(int index) const { return m_radios.value(index); }
    int criterion() const; // the chosen radio, -1 without radios

    // Runs the selection with the window's choices; a query error is shown and leaves the list empty.
    void select();
    // The printout over the rows listed (only while the list is open).
    void print();
    // The choices as the command line would give them.
    virtual db::Params choices() const;

protected:
    // What a choice of the radio group does: by default, select again.
    virtual void criterionChosen(int index);
    // Where a window puts inputs of its own: the grid of the radios (a widget beside a radio
    // goes into its row, column 1) and the panel below them.
    QGridLayout* criteriaGrid() const { return m_grid; }
    QVBoxLayout* panelBody() const { return m_body; }

    // The first opening runs the selection.
    void openDatasets() override;
    // Double-click and Enter open the listed person's record, where the list shows persons.
    void editRecord() override;

private:
    const ControlListDef& m_list;
    db::Dataset* m_query = nullptr;
    QWidget* m_panel = nullptr;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_body = nullptr;
    QButtonGroup* m_group = nullptr;
    QList<QRadioButton*> m_radios;
    db::Params m_listed; // the parameters of the rows listed
};

} // namespace tirsa::control
