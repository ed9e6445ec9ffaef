#pragma once

#include "FleetChart.h"

#include <QList>
#include <QWidget>

class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tirsa::input {
class DateInput;
}

namespace tirsa::db {
class Database;
}

namespace tirsa::charts {

// The charts window "Grafikler": a tree of the eight charts beside a page per chart, the period
// below. Choosing an entry (or the refresh button) builds its chart for the period as it stands
// then; each page keeps its last chart until it is built again. The shown chart can be saved as a
// picture (PNG, SVG) or a PDF page. Reads the fuel and maintenance entries, changes nothing.
class FrmGrafik : public QWidget {
    Q_OBJECT
public:
    explicit FrmGrafik(db::Database& db, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    input::DateInput* startEdit() const { return m_start; }
    input::DateInput* endEdit() const { return m_end; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* saveButton() const { return m_save; }
    QToolButton* closeButton() const { return m_close; }
    QMenu* saveMenu() const { return m_saveMenu; } // the charts' context menu

    // The page shown: -1 for the empty area, else the chart's number.
    int shownChart() const;
    QWidget* chartView(int number) const { return m_views.value(number); } // a QChartView
    // What the page of `number` shows, as it was built.
    const ChartContent& content(int number) const { return m_contents[size_t(number)]; }

    // Builds chart `number` for the period now set, and shows its page. A date still being typed
    // is taken first; a refused or missing one leaves the pages as they were, with a message.
    void build(int number);
    // Writes the shown chart to `path` (its extension picks the kind: .png, .svg or .pdf; none
    // given means PNG). Says so in a message when it cannot. Returns whether written.
    bool saveShown(QString path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askAndSave(const QString& filter);

    db::Database& m_db;
    QTreeWidget* m_tree;
    QStackedWidget* m_pages;
    QList<QWidget*> m_views;
    std::vector<ChartContent> m_contents;
    input::DateInput* m_start;
    input::DateInput* m_end;
    QToolButton* m_refresh;
    QToolButton* m_save;
    QToolButton* m_close;
    QMenu* m_saveMenu;
    QTreeWidgetItem* m_currentAtPress = nullptr; // the entry that was current when the mouse went down
};

} // namespace tirsa::charts
