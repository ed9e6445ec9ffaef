/*
 * Builds a list window from a ListWindowDef: a toolbar, a title strip and a ListGrid, plus a
 * context menu that repeats the New, Edit and Delete commands. The toolbar, the context menu and
 * the keys all reach runCommand, which moves, appends to, edits or deletes the shared dataset and
 * opens the record window modally through the registry. On its first show the window opens its
 * datasets with their first rows, and a zero-interval timer reads the rest one part per turn of
 * the event loop. setSharedDataset and setWindowDatasets belong before that first show, because
 * openDatasets runs only once.
 */
#include "ListWindow.h"

#include "Band.h"
#include "DeleteRecord.h"
#include "Messages.h"
#include <QMdiArea>

#include "WindowRegistry.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "listview/GridIcons.h"
#include "listview/ListGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

QIcon commandIcon(ListCommand c)
{
    switch (c) {
    case ListCommand::New: return resourceIcon(u"new-record"_s);
    case ListCommand::Edit: return resourceIcon(u"edit-record"_s);
    case ListCommand::Delete: return resourceIcon(u"delete-record"_s);
    case ListCommand::Report: return listview::gridIcon(listview::GridIcon::Print);
    case ListCommand::Close: return programIcon(IconKind::Exit);
    case ListCommand::First: return QApplication::style()->standardIcon(QStyle::SP_MediaSkipBackward);
    case ListCommand::Prior: return QApplication::style()->standardIcon(QStyle::SP_MediaSeekBackward);
    case ListCommand::Next: return QApplication::style()->standardIcon(QStyle::SP_MediaSeekForward);
    case ListCommand::Last: return QApplication::style()->standardIcon(QStyle::SP_MediaSkipForward);
    }
    // A value outside the enum gets an empty icon.
    return {};
}

bool isMove(ListCommand c)
{
    // These four commands are the arrow buttons: shown without a caption, given object names, and
    // routed to moveShared.
    return c == ListCommand::First || c == ListCommand::Prior || c == ListCommand::Next || c == ListCommand::Last;
}

} // namespace

QList<ToolbarButton> standardToolbar(const QString& reportCaption)
{
    return {
        {ListCommand::New, u"   &Yeni Kayıt   "_s, u"Yeni Kayıt"_s},
        {ListCommand::Edit, u"&Düzenle"_s, u"Güncelle"_s},
        {ListCommand::Delete, u"&Sil"_s, u"Sil"_s},
        {ListCommand::Report, reportCaption, QString()},
        {ListCommand::Close, u"&Kapat"_s, u"İptal"_s},
    };
}

QList<ToolbarButton> browsingToolbar(const QString& reportCaption)
{
    QList<ToolbarButton> t = standardToolbar(reportCaption);
    // Index 3 is the Report entry of standardToolbar (New, Edit, Delete, Report, Close), dropped
    // when there is no report caption.
    if (reportCaption.isEmpty()) t.removeAt(3);
    t.last().caption = u"Kapat"_s;
    // Each arrow goes in before the last entry, so they keep their order ahead of Close. With a
    // report caption the result is New, Edit, Delete, Report, First, Prior, Next, Last, Close.
    for (ListCommand c : {ListCommand::First, ListCommand::Prior, ListCommand::Next, ListCommand::Last})
        t.insert(t.size() - 1, {c, QString(), QString()});
    return t;
}

QWidget* makeTitleStrip(const QString& title, const QIcon& icon, QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(u"TitleStrip"_s);
    paintAsBand(strip, kTitleGrey, Qt::white, 25);
    auto* l = new QHBoxLayout(strip);
    l->setContentsMargins(4, 0, 4, 0);
    l->setSpacing(0);
    auto* pic = new QLabel(strip);
    pic->setPixmap(icon.pixmap(16, 16));
    l->addWidget(pic);
    auto* text = new QLabel(title, strip);
    text->setObjectName(u"TitleText"_s);
    QFont f(u"Tahoma"_s);
    f.setPointSize(9);
    f.setBold(true);
    text->setFont(f);
    // Plain text, so a title is shown as written and never read as markup.
    text->setTextFormat(Qt::PlainText);
    l->addWidget(text, 1);
    return strip;
}

ListWindow::ListWindow(const ListWindowDef& def, db::Dataset* list, QWidget* parent)
    : QWidget(parent)
    , m_def(def)
    , m_list(list)
{
    setWindowTitle(def.caption);
    setWindowIcon(programIcon(def.icon));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(u"ToolBar"_s);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_reportMenu = new QMenu(this);
    for (const ToolbarButton& b : def.toolbar) {
        auto* btn = new QToolButton(m_toolbar);
        btn->setText(b.caption);
        btn->setToolTip(b.hint);
        btn->setIcon(commandIcon(b.command));
        // Arrows show only their icon; the other buttons show their caption beside it.
        btn->setToolButtonStyle(isMove(b.command) ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        btn->setAutoRaise(true);
        if (isMove(b.command)) {
            static const char* const names[] = {"btnIlk", "btnOnceki", "btnSonraki", "btnSon"};
            // The enum keeps First, Prior, Next and Last consecutive, so the offset runs 0 to 3
            // and picks the matching name.
            btn->setObjectName(QString::fromLatin1(names[int(b.command) - int(ListCommand::First)]));
        }
        // A report button without prints-at-once opens the printout menu directly; every other
        // button runs its command on click.
        if (b.command == ListCommand::Report && !def.reportPrintsAtOnce) {
            btn->setMenu(m_reportMenu);
            btn->setPopupMode(QToolButton::InstantPopup);
        } else {
            const ListCommand c = b.command;
            connect(btn, &QToolButton::clicked, this, [this, c] { runCommand(c); });
        }
        // The toolbar action is kept so addToolButton can insert before this button. A command
        // listed twice keeps only its last button in both hashes.
        m_buttonActions.insert(int(b.command), m_toolbar->addWidget(btn));
        m_buttons.insert(int(b.command), btn);
    }

    m_grid = new listview::ListGrid(this);
    m_grid->setColumns(def.columns);
    m_grid->setGroupSummaries(def.summaries);
    m_grid->setGroupStatisticsEnabled(def.groupStatistics);
    m_grid->setDataset(list);

    // The context menu repeats the commands of the toolbar; the grid appends its exports.
    m_contextMenu = new QMenu(this);
    // Only New, Edit and Delete go into the context menu. When none is present, the menu is
    // deleted and the grid gets no context menu.
    bool any = false;
    for (const ToolbarButton& b : def.toolbar) {
        if (b.command == ListCommand::New || b.command == ListCommand::Edit || b.command == ListCommand::Delete) {
            QString text = b.caption.trimmed();
            const ListCommand c = b.command;
            connect(m_contextMenu->addAction(text), &QAction::triggered, this, [this, c] { runCommand(c); });
            any = true;
        }
    }
    if (any && def.toolbar.size() > 0) {
        for (const ToolbarButton& b : def.toolbar)
            if (b.command == ListCommand::Report) {
                // The separator marks where addReport inserts printouts, between the commands and
                // the grid's exports.
                m_reportSeparator = m_contextMenu->addSeparator();
            }
        m_grid->setContextMenu(m_contextMenu);
    } else {
        delete m_contextMenu;
        m_contextMenu = nullptr;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(makeTitleStrip(def.title, programIcon(def.icon), this));
    layout->addWidget(m_grid, 1);

    connect(m_grid, &listview::ListGrid::rowDoubleClicked, this, [this] {
        // The flag is read from m_def at click time, not captured when the window is built.
        if (m_def.doubleClickEdits) runCommand(ListCommand::Edit);
    });
    // Each row change relocates the shared dataset to the list row's ID.
    connect(m_grid, &listview::ListGrid::currentRowChanged, this, [this] { syncShared(); });

    new WindowKeys(this, keyBindings(def.windowClass), [this](WindowKey k) {
        switch (k) {
        case WindowKey::Enter: runCommand(ListCommand::Edit); break;
        case WindowKey::Escape: runCommand(ListCommand::Close); break;
        case WindowKey::Insert: runCommand(ListCommand::New); break;
        case WindowKey::Delete: runCommand(ListCommand::Delete); break;
        }
    });
    // The wheel helper exists only when the definition asks for it.
    if (def.wheelToArrows) m_wheel = std::make_unique<WheelToArrows>();
}

// The pointer is taken before the move, so m_list and m_ownedList point to the same dataset.
// m_ownedList is the first member, so it is destroyed last.
ListWindow::ListWindow(const ListWindowDef& def, std::unique_ptr<db::Dataset> list, QWidget* parent)
    : ListWindow(def, list.get(), parent)
{
    m_ownedList = std::move(list);
}

ListWindow::~ListWindow()
{
    // What a subclass connected to the grid would reach members that are gone by now.
    disconnect(m_grid, nullptr, this, nullptr);
    // Freed without a close (the program ending): leave the datasets as a close would.
    if (m_opened && !m_closed) {
        // Setting m_closed first mirrors closeEvent and keeps the datasets from being closed
        // twice.
        m_closed = true;
        closeDatasets();
    }
    // The grid, freed with the children after the members, lets go of the list first.
    m_grid->setDataset(nullptr);
}

QToolButton* ListWindow::toolButton(ListCommand command) const { return m_buttons.value(int(command)); }

QToolButton* ListWindow::moveButton(int index) const
{
    // Indexes 0 to 3 map to First through Last. Any other index, or a toolbar without that arrow,
    // gives null.
    return index >= 0 && index < 4 ? toolButton(ListCommand(int(ListCommand::First) + index)) : nullptr;
}

QToolButton* ListWindow::addToolButton(const QString& caption, const QString& hint, const QIcon& icon, ListCommand before)
{
    auto* btn = new QToolButton(m_toolbar);
    btn->setText(caption);
    btn->setToolTip(hint);
    btn->setIcon(icon);
    btn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btn->setAutoRaise(true);
    // The action is null when the toolbar has no button for `before`. The new button is neither
    // recorded in m_buttons nor connected; the caller wires it.
    m_toolbar->insertWidget(m_buttonActions.value(int(before)), btn);
    return btn;
}

void ListWindow::setSharedDataset(db::Dataset* shared, const QString& recordWindowClass, RecordFactory factory,
                                  std::function<void(db::Dataset&)> startingValues)
{
    // These are only stored here; openDatasets, syncShared and the commands read them later.
    m_shared = shared;
    m_recordClass = recordWindowClass;
    m_recordFactory = std::move(factory);
    m_startingValues = std::move(startingValues);
}

void ListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opening happens on the first show only, so hiding and showing the window again does not
    // re-query.
    if (m_opened) return;
    m_opened = true;
    openDatasets();
    m_grid->view()->setFocus();
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    // A list window asks nothing when it closes.
    if (!m_closed) {
        // The flag stops the destructor from closing the datasets a second time.
        m_closed = true;
        closeDatasets();
    }
    event->accept();
}

namespace {

// The rows a window shows first and measures its columns by; the rest is read between events,
// a part at a time, each well within what a window may take to answer.
struct ReadingPace {
    int firstRows = 300;
    int partMs = 25;
};

ReadingPace& readingPace()
{
    // One pace is shared by every list window, so setReadingPace affects all windows opened after
    // it.
    static ReadingPace pace;
    return pace;
}

} // namespace

void ListWindow::setReadingPace(int firstRows, int partMs) { readingPace() = {firstRows, partMs}; }

void ListWindow::openDatasets()
{
    try {
        for (db::Dataset* ds : m_windowDatasets) {
            // A dataset that is already open is left out of m_openedHere, so closeDatasets leaves
            // it open for whoever opened it.
            if (ds->isOpen()) continue;
            ds->openFirst(readingPace().firstRows);
            m_openedHere << ds;
        }
        if (m_list) {
            // An already open list is only redrawn; a closed one is opened with its first rows.
            if (m_list->isOpen())
                m_grid->reload();
            else
                m_list->openFirst(readingPace().firstRows);
        }
        syncShared();
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
        // After a failed query the grid reloads and shows whatever is open, possibly nothing.
        m_grid->reload();
    }
    if (!m_loader) {
        m_loader = new QTimer(this);
        // An interval of 0 fires on each turn of the event loop. The timer is started even after
        // an error; loadSome stops it once nothing is loading.
        m_loader->setInterval(0);
        connect(m_loader, &QTimer::timeout, this, &ListWindow::loadSome);
    }
    m_loader->start();
}

void ListWindow::loadSome()
{
    // The list the clerk sees first, then the window's other datasets, a part per turn of the
    // event loop.
    QList<db::Dataset*> loading;
    // The list comes first, then the window's other datasets in the order they were opened. Only
    // one dataset reads one part per tick.
    if (m_list && m_list->isLoading()) loading << m_list;
    for (db::Dataset* ds : std::as_const(m_openedHere))
        if (ds->isLoading() && !loading.contains(ds)) loading << ds;
    if (loading.isEmpty()) {
        m_loader->stop();
        return;
    }
    db::Dataset* ds = loading.first();
    try {
        ds->fetchMore(readingPace().partMs);
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
    // When the shared dataset finishes reading it is relocated, since the list row's ID may not
    // have been among the rows read earlier.
    if (ds == m_shared && !ds->isLoading()) syncShared();
}

bool ListWindow::sharedReady()
{
    // With no shared dataset, or one already fully read, there is nothing to wait for.
    if (!m_shared || !m_shared->isLoading()) return true;
    if (!listview::waitForRows(*m_shared, this)) return false;
    syncShared();
    return true;
}

void ListWindow::closeDatasets()
{
    // The list is closed without a cancel; the loop skips it so it is not closed twice.
    if (m_list) m_list->close();
    for (db::Dataset* ds : m_openedHere) {
        if (ds == m_list) continue;
        // cancel comes before close so a pending append or edit is dropped, not kept.
        ds->cancel();
        ds->close();
    }
    // Clearing the list makes a second call touch only m_list.
    m_openedHere.clear();
}

void ListWindow::syncShared()
{
    // A shared dataset that is the list itself already sits on the grid's row, so there is nothing
    // to do.
    if (!m_shared || !m_list || !m_shared->isOpen() || !m_list->isOpen() || m_list->isEmpty() || m_shared == m_list) return;
    if (!m_list->hasField(u"ID"_s) || !m_shared->hasField(u"ID"_s)) return;
    // Relocation happens only in Browse, so a pending append or edit is not moved off its record.
    if (m_shared->state() != db::Dataset::State::Browse) return;
    try {
        m_shared->locate(u"ID"_s, m_list->value(u"ID"_s));
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
}

void ListWindow::addReport(const QString& caption, const std::function<void()>& show)
{
    QAction* a = m_reportMenu->addAction(caption);
    connect(a, &QAction::triggered, this, show);
    // The printouts follow the commands in the context menu, above the grid's exports.
    if (m_contextMenu && m_reportSeparator) {
        const QList<QAction*> acts = m_contextMenu->actions();
        const qsizetype at = acts.indexOf(m_reportSeparator);
        // The printout goes after the reports already added. Example: actions [Yeni, Düzenle, Sil,
        // separator, export], separator at 3. The first report goes before index 4 (export); the
        // second goes before index 5, again the export. Past the end, `before` is null and the
        // action is appended.
        QAction* before = at >= 0 && at + 1 + m_reportCount < acts.size() ? acts[at + 1 + m_reportCount] : nullptr;
        m_contextMenu->insertAction(before, a);
        ++m_reportCount;
    }
}

void ListWindow::runCommand(ListCommand command)
{
    switch (command) {
    case ListCommand::New: newRecord(); break;
    case ListCommand::Edit: editRecord(); break;
    case ListCommand::Delete: deleteRecord(); break;
    case ListCommand::Report:
        if (m_def.reportPrintsAtOnce) {
            // With prints-at-once, the report button runs the first printout added; with none
            // added, it does nothing.
            if (!m_reportMenu->actions().isEmpty()) m_reportMenu->actions().first()->trigger();
        } else if (auto* b = toolButton(ListCommand::Report)) {
            b->showMenu();
        }
        break;
    case ListCommand::Close: closeWindow(this); break;
    case ListCommand::First:
    case ListCommand::Prior:
    case ListCommand::Next:
    case ListCommand::Last: moveShared(command); break;
    }
}

void ListWindow::moveShared(ListCommand command)
{
    // Moves happen only in Browse and after every row is read, so Last reaches the true last row
    // and a pending edit is not left.
    if (!m_shared || !m_shared->isOpen() || m_shared->state() != db::Dataset::State::Browse || !sharedReady()) return;
    try {
        switch (command) {
        case ListCommand::First: m_shared->first(); break;
        case ListCommand::Prior: m_shared->prior(); break;
        case ListCommand::Next: m_shared->next(); break;
        case ListCommand::Last: m_shared->last(); break;
        default: break;
        }
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
}

void ListWindow::newRecord()
{
    if (!m_shared || !m_recordFactory || !m_shared->isOpen() || !sharedReady()) return;
    try {
        // The new row gets its starting values before the record window opens on it.
        m_shared->append();
        if (m_startingValues) m_startingValues(*m_shared);
    } catch (const db::DbError& e) {
        // cancel drops the half-made row so the shared dataset returns to Browse.
        m_shared->cancel();
        Messages::engineError(this, e);
        return;
    }
    WindowRegistry::instance().showModal(m_recordClass, [this] { return m_recordFactory(this); });
}

void ListWindow::editRecord()
{
    if (!m_shared || !m_recordFactory || !m_shared->isOpen() || !sharedReady() || m_shared->isEmpty()) return;
    // Rows without an ID field, or with an ID of zero or less, are not opened for editing.
    if (!m_shared->hasField(u"ID"_s) || m_shared->asInt(u"ID"_s) <= 0) return;
    try {
        // The dataset is put in edit state before the record window opens on it.
        m_shared->edit();
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
        return;
    }
    WindowRegistry::instance().showModal(m_recordClass, [this] { return m_recordFactory(this); });
}

void ListWindow::deleteRecord()
{
    // All rows are read first, so the shared dataset sits on the list's row when the delete runs.
    if (!m_shared || !sharedReady()) return;
    deleteCurrentRecord(*m_shared, this);
}

QList<QLabel*> ListWindow::addSidePanel(const QString& objectName, const QString& title, const QStringList& captions, QWidget* top,
                                        int width, const QString& hintText)
{
    auto* side = new QWidget(this);
    side->setObjectName(objectName);
    auto* sl = new QVBoxLayout(side);
    sl->setContentsMargins(4, 4, 4, 4);
    sl->addWidget(makeBand(title, kTitleGrey, Qt::white, 22, side));
    if (top) {
        // The optional top widget is reparented into the panel and centred.
        top->setParent(side);
        sl->addWidget(top, 0, Qt::AlignHCenter);
    }
    QList<QLabel*> values;
    for (const QString& caption : captions) {
        sl->addWidget(new QLabel(caption, side));
        auto* value = new QLabel(side);
        // Value labels are named SideValue0, SideValue1 and so on, in caption order, matching the
        // returned list.
        value->setObjectName(u"SideValue%1"_s.arg(values.size()));
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        value->setTextFormat(Qt::PlainText);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumHeight(20);
        sl->addWidget(value);
        values << value;
    }
    sl->addStretch(1);
    // An empty hint text falls back to the usual Insert/Delete hint.
    auto* hints = new QLabel(hintText.isEmpty() ? u" [ Insert ] - Yeni Kayıt\n [ Delete ] - Kayıt Silme"_s : hintText, side);
    hints->setFrameShape(QFrame::StyledPanel);
    sl->addWidget(hints);
    side->setMinimumWidth(width);
    placeBesideGrid(side, width);
    return values;
}

void ListWindow::placeBesideGrid(QWidget* side, int width)
{
    // This relies on the constructor's QVBoxLayout.
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout->removeWidget(grid());
    split->addWidget(side);
    split->addWidget(grid());
    split->setStretchFactor(1, 1);
    // The grid takes the stretch; the sizes only set the starting proportion. Example: width 270
    // gives 280 against 1000.
    split->setSizes({width + 10, 1000});
    layout->addWidget(split, 1);
}

} // namespace tirsa::app
