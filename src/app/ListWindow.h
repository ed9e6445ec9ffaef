#pragma once

#include "KeyTable.h"
#include "Pictures.h"
#include "WheelToArrows.h"

#include "listview/ListColumn.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QAction;
class QDialog;
class QMenu;
class QToolBar;
class QToolButton;

class QLabel;
class QTimer;

namespace tirsa::db {
class Dataset;
}
namespace tirsa::listview {
class ListGrid;
}

namespace tirsa::app {

// The toolbar's commands; First to Last move the shared dataset (the arrow buttons, no caption).
enum class ListCommand { New, Edit, Delete, Report, Close, First, Prior, Next, Last };

struct ToolbarButton {
    ListCommand command;
    QString caption;
    QString hint;
};

// "   &Yeni Kayıt   ", "&Düzenle", "&Sil", "&Rapor", "&Kapat" with their hints.
QList<ToolbarButton> standardToolbar(const QString& reportCaption = u"&Rapor"_s);
// "   &Yeni Kayıt   ", "&Düzenle", "&Sil", the report button (none when `reportCaption` is empty),
// the four arrows moving the shared dataset, and "Kapat".
QList<ToolbarButton> browsingToolbar(const QString& reportCaption);

// A list window as data: the window reads this and builds itself.
struct ListWindowDef {
    QString windowClass; // registry name, also picks the keys ("FrmVizitePer")
    QString caption;     // window caption, proposed export file name
    QString title;       // the text of the grey title strip
    IconKind icon = IconKind::Navigator;
    QList<ToolbarButton> toolbar = standardToolbar();
    bool wheelToArrows = true;
    bool groupStatistics = false;    // the grid's "Grup İstatistik" tab
    bool doubleClickEdits = true;    // double-click on a row = "&Düzenle"
    bool reportPrintsAtOnce = false; // the report button runs the window's first printout, no drop-down
    QList<listview::ListColumn> columns;
    QList<listview::GroupSummary> summaries;
};

// The list-window pattern: toolbar, title strip, list grid; opens its datasets when shown and
// closes them when closed; keeps the shared dataset on the grid's row; the commands "Yeni Kayıt",
// "Düzenle", "Sil" act on that shared dataset through the window's record window.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    // A list shown from a dataset that lives elsewhere (a data module's).
    ListWindow(const ListWindowDef& def, db::Dataset* list, QWidget* parent = nullptr);
    // A list over the window's own query, freed with the window after the grid has let go of it.
    ListWindow(const ListWindowDef& def, std::unique_ptr<db::Dataset> list, QWidget* parent = nullptr);
    ~ListWindow() override;

    const ListWindowDef& def() const { return m_def; }
    listview::ListGrid* grid() const { return m_grid; }
    db::Dataset* listDataset() const { return m_list; }
    QToolBar* toolbar() const { return m_toolbar; }
    QToolButton* toolButton(ListCommand command) const;
    // The arrow buttons: 0 first, 1 previous, 2 next, 3 last (null when the toolbar has none).
    QToolButton* moveButton(int index) const;
    // A button of the window's own, put before the toolbar's button of `before`.
    QToolButton* addToolButton(const QString& caption, const QString& hint, const QIcon& icon, ListCommand before);
    // The drop-down of the window's printouts ("&Rapor"); also appended to the context menu.
    QMenu* reportMenu() const { return m_reportMenu; }
    void addReport(const QString& caption, const std::function<void()>& show);

    // The dataset the record window edits, and how to make that window.
    using RecordFactory = std::function<QDialog*(QWidget* parent)>;
    void setSharedDataset(db::Dataset* shared, const QString& recordWindowClass, RecordFactory factory,
                          std::function<void(db::Dataset&)> startingValues = {});
    db::Dataset* sharedDataset() const { return m_shared; }
    // Datasets (shared ones, lookup lists) opened with the window and closed with it.
    void setWindowDatasets(const QList<db::Dataset*>& datasets) { m_windowDatasets = datasets; }

    void runCommand(ListCommand command);

    // How a window reads its lists: the rows shown first, then the rest a part of about
    // `partMs` milliseconds per turn of the event loop (0: one small part). For tests that need
    // a list still loading.
    static void setReadingPace(int firstRows, int partMs);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    virtual void newRecord();
    virtual void editRecord();
    virtual void deleteRecord();
    // Opens what the window shows; a failing query leaves an empty grid after its message.
    virtual void openDatasets();
    virtual void closeDatasets();

    // A panel left of the grid showing the current row: a grey title strip, an optional widget
    // on top (a photograph), caption/value pairs and the Insert/Delete hint (`hints`, or the usual
    // one when empty). Returns the value labels.
    QList<QLabel*> addSidePanel(const QString& objectName, const QString& title, const QStringList& captions, QWidget* top = nullptr,
                                int width = 270, const QString& hints = {});
    // Puts `side` left of the grid, beside a splitter, `width` wide at first.
    void placeBesideGrid(QWidget* side, int width);

    // Reads the rest of the shared dataset when it is still loading, showing the wait; false
    // when the clerk gave up waiting. The shared dataset is then on the list's row.
    bool sharedReady();

private:
    void syncShared();
    void loadSome();
    void moveShared(ListCommand command);

    std::unique_ptr<db::Dataset> m_ownedList; // the first member: freed after the others
    ListWindowDef m_def;
    db::Dataset* m_list = nullptr;
    db::Dataset* m_shared = nullptr;
    QString m_recordClass;
    RecordFactory m_recordFactory;
    std::function<void(db::Dataset&)> m_startingValues;
    QList<db::Dataset*> m_windowDatasets;
    QList<db::Dataset*> m_openedHere;
    QTimer* m_loader = nullptr; // reads the rest of the datasets opened with their first rows
    listview::ListGrid* m_grid = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_reportMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_reportSeparator = nullptr;
    int m_reportCount = 0;
    QHash<int, QToolButton*> m_buttons;
    QHash<int, QAction*> m_buttonActions;
    std::unique_ptr<WheelToArrows> m_wheel;
    bool m_opened = false;
    bool m_closed = false;
};

// The grey strip below a window's toolbar: a small picture and the title in white bold letters.
QWidget* makeTitleStrip(const QString& title, const QIcon& icon, QWidget* parent);

} // namespace tirsa::app
