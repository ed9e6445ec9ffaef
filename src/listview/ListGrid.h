#pragma once

#include "ListColumn.h"
#include "ListExport.h"

#include "db/Dataset.h"

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

class QLabel;
class QTabWidget;
class QToolButton;

namespace tirsa::listview {

class ListModel;
class GridHeader;
class FilterPanel;
class SearchPanel;
class StatsPanel;
class GroupArea;

// Reads what `ds` has still to read (a list shown while it loads) before work that needs all of
// its rows. A short wait passes unseen; a longer one shows "Liste okunuyor" with "Vazgeç" at
// once, the window answering meanwhile. False when the clerk gave up waiting, the dataset closed
// or the read failed (after its message).
bool waitForRows(db::Dataset& ds, QWidget* parent);

// The table view inside the grid: whole-row multi-selection, incremental search on the grid's
// search column, the empty-list text.
class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    // How long what was typed is kept for the next key of the incremental search.
    static constexpr qint64 kSearchPrefixKeptMs = 1000;

    void keyboardSearch(const QString& search) override;
    void setSearchColumn(int column) { m_searchColumn = column; }
    int searchColumn() const { return m_searchColumn; }
    // Moves to the first data row from the current one on whose search column starts with `text`.
    bool searchFor(const QString& text);
    // Lays out the rows now, so that scrolling right after a model reset scrolls correctly.
    void layoutNow() { executeDelayedItemsLayout(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_searchColumn = 0;
    QString m_typed;
    qint64 m_lastTyped = -1; // ms: the key event's time, or the clock's for keys without one
    bool m_lastStamped = false;
    qint64 m_keyTime = 0;
};

// The program's list grid: a table over one dataset with a status bar, four tool buttons, a side
// panel, a context menu with the exports, sort by a header click, grouping by dragging a header
// into the grouping area, and the automatic column adjustment at each opening that finds rows.
class ListGrid : public QWidget {
    Q_OBJECT
public:
    enum class Button { Export, Filter, Cross, Print };

    explicit ListGrid(QWidget* parent = nullptr);
    ~ListGrid() override;

    // The list's dataset; the grid adds its own work before and after each opening and keeps the
    // dataset's own handlers. Must outlive the grid, or be detached with setDataset(nullptr).
    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_ds; }
    void setColumns(const QList<ListColumn>& columns);
    // The window's own group statistics, shown beside the count every grid shows.
    void setGroupSummaries(const QList<GroupSummary>& summaries);
    // The "Grup İstatistik" tab of the side panel.
    void setGroupStatisticsEnabled(bool on);
    void setButtonEnabled(Button button, bool on);

    // A window's own context menu; the export entries are appended below a separator.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const { return m_menu; }

    GridView* view() const { return m_view; }
    ListModel* model() const { return m_model; }
    QToolButton* button(Button b) const;
    QWidget* sidePanel() const { return m_side; }
    QTabWidget* sideTabs() const { return m_tabs; }
    // Made when first asked for (or shown), over an open list; null before the list first opens.
    FilterPanel* filterPanel();
    SearchPanel* searchPanel();
    StatsPanel* statsPanel();
    QWidget* groupArea() const;

    QString statusText(int panel) const;
    void setFilterStatus(const QString& text); // the fourth panel, written by the filter panel
    QStringList selectedRowNumbers() const { return m_selectedNumbers; }
    QString sortText() const { return m_sortText; }
    int columnWidth(int column) const;

    // The same as a click on the header of `column`.
    void clickHeader(int column);
    void groupBy(const QString& field);
    void ungroup(const QString& field);

    // The caption of the window that holds the grid.
    QString ownerCaption() const;
    // Writes a printout's or export's entry into the change history.
    void logListUse(const QString& action, const QString& note) const;
    // The export entries: a save dialog proposing the caption and the extension, then the file.
    void exportWithDialog(ExportFormat format);
    bool exportTo(ExportFormat format, const QString& path, QString* error) const;

    // "Yazdır": the list print dialog, when the list holds rows.
    void print();

    // Reads the dataset's rows again (after a filter or a change made elsewhere).
    void reload();
    // Whether all of the list's rows are read, waiting for the rest of a list still loading
    // (see waitForRows); false when the clerk gave up waiting.
    bool waitForAllRows();

    // The dataset position of the grid's current row; -1 on a group row or an empty list.
    int currentPos() const;
    void setCurrentPos(int pos);

Q_SIGNALS:
    // A data row double-clicked.
    void rowDoubleClicked(int pos);
    // The current data row changed (the dataset is already on it).
    void currentRowChanged(int pos);
    void selectionChanged();
    void printRequested();
    // A header was clicked and the list sorted by it (the search panel follows the column).
    void sortColumnClicked(int column);

private:
    void build();
    void beforeOpen();
    void afterOpen();
    void afterClose();
    void moreRows(db::Dataset& ds);
    void showQueryTime();
    void adjustColumns();
    int captionWidth(int column) const;
    int contentWidth(int column) const;
    void afterReset();
    void updateRecordCount();
    void setStatus(int panel, const QString& text);
    void updateSelection();
    void onCurrentChanged(const QModelIndex& current);
    void syncFromDataset();
    void appendExportItems();
    void detach();
    void buildSidePanels();
    void ensureSidePanels();

    db::Dataset* m_ds = nullptr;
    std::vector<db::Dataset::Subscription> m_hooks;
    ListModel* m_model = nullptr;
    GridView* m_view = nullptr;
    GridHeader* m_header = nullptr;
    GroupArea* m_groupArea = nullptr;
    QList<QLabel*> m_status;
    static constexpr int kStatusWidths[4] = {150, 350, 150, 300};
    QToolButton* m_buttons[4] = {};
    QWidget* m_side = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPointer<QMenu> m_menu;
    bool m_ownMenu = false;
    QStringList m_selectedNumbers;
    QString m_sortText;
    QDateTime m_openStart;
    bool m_sideBuilt = false;
    FilterPanel* m_filterPanel = nullptr;
    SearchPanel* m_searchPanel = nullptr;
    StatsPanel* m_statsPanel = nullptr;
    bool m_syncing = false;
    const void* m_lastFilter = nullptr;
    int m_lastCount = -1;
    bool m_narrowed = false;
};

} // namespace tirsa::listview
