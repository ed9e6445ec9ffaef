#pragma once

#include "ListColumn.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QListWidget;
class QRadioButton;

namespace tirsa::listview {

class ListGrid;

// The "Grup İstatistik" tab of the grid's side panel: picks a visible number or date column and
// a statistic and adds it to the statistics every group row shows; the list below removes them.
// The grid's own count and a window's own statistics are neither listed nor removed here.
class StatsPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatsPanel(ListGrid* grid, QWidget* parent = nullptr);

    // Fills the field list, once, at the first opening.
    void buildFields();

    QComboBox* fieldList() const { return m_fields; }
    QListWidget* statisticsList() const { return m_list; }
    // The statistic choices offered now, in order.
    QStringList offeredStatistics() const;

private:
    void fieldChosen();
    void add();
    void removeSelected();
    int columnOfCaption(const QString& caption) const;

    ListGrid* m_grid;
    QComboBox* m_fields = nullptr;
    QGroupBox* m_choiceBox = nullptr;
    QButtonGroup* m_choice = nullptr;
    QList<QRadioButton*> m_radios;
    QListWidget* m_list = nullptr;
    QList<GroupSummary> m_added; // one per entry of the list, in the same order
    bool m_built = false;
};

} // namespace tirsa::listview
