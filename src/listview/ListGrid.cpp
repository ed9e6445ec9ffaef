/*
 * Builds the list grid widget: a tree view over a ListModel, a header whose captions can be
 * dragged onto a grouping strip, a side panel that is built only when first wanted, and a bottom
 * bar of status panels and buttons. setDataset subscribes to the dataset's events, which then
 * drive reloads, appended row parts and the syncing of the current row in both directions.
 * m_syncing keeps a move made by one side from being echoed back by the other. Sorting, adding a
 * group, keyboard search, printing and exporting first call waitForAllRows, which finishes a
 * still-loading result behind a cancellable progress dialog. Printing and exporting then write an
 * entry to the history log.
 */
#include "ListGrid.h"

#include "FilterPanel.h"
#include "SearchPanel.h"
#include "StatsPanel.h"

#include "GridIcons.h"
#include "GridServices.h"
#include "GridTexts.h"
#include "ListModel.h"
#include "ListPrintDialog.h"

#include "data/History.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/TurkishText.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

// Carries a column's field name, as UTF-8, from a GridHeader drag to a GroupArea drop. Both sides
// check for this format, so any other drag is ignored.
const QString kColumnMime = u"application/x-tirsa-listcolumn"_s;
// Appended by updateSelection after the count of selected rows in status panel 1.
const QString kSelectionText = u"kayıt seçili (Kayıt seçmek için CTRL yada SHIFT tuşunu kullanın)"_s;

// Pairs an export format with its menu caption. The caption is also how setContextMenu and
// appendExportItems recognise export actions already in a menu, so none is added twice.
struct ExportItem {
    ExportFormat format;
    const char* caption;
};
// The menu shows the items in this order. setContextMenu looks only for the first entry's caption
// to tell whether a caller's menu already holds the exports.
const ExportItem kExportItems[] = {
    {ExportFormat::Xlsx, "Excel e çevir"},
    {ExportFormat::Text, "Text e çevir"},
    {ExportFormat::Html, "HTML ye çevir"},
    {ExportFormat::Xml, "XML e çevir"},
};
// Caption of a disabled entry added after the exports; like them it is matched by its text.
const char* const kPrintMenu = "Yazdır";

// The four button pictures: 0 export, 1 cross table, 2 search and filter, 3 print.
QIcon buttonPicture(int which)
{
    // which indexes this table directly; build passes 0 to 3 from its button table.
    static const GridIcon kinds[] = {GridIcon::Export, GridIcon::CrossTable, GridIcon::SearchFilter, GridIcon::Print};
    return gridIcon(kinds[which]);
}

} // namespace

// ---------------------------------------------------------------- header and grouping area

class GridHeader : public QHeaderView {
public:
    // Clickable sections let clickHeader sort. With highlighting off, selecting rows does not mark
    // any header section.
    GridHeader(ListGrid* grid, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
        , m_grid(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a left press arms a drag. -1 means no section is armed, and mouseMoveEvent and
        // mouseReleaseEvent both set it back to -1.
        m_pressSection = e->button() == Qt::LeftButton ? logicalIndexAt(e->position().toPoint()) : -1;
        m_pressPos = e->position().toPoint();
        QHeaderView::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint pos = e->position().toPoint();
        // Dragging a header out of the header row, towards the grouping area, groups by it.
        if (m_pressSection >= 0 && (e->buttons() & Qt::LeftButton) && (pos.y() < 0 || pos.y() > height()) &&
            (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // The section is disarmed before the drag starts, so no further drag can begin until
            // the next press arms one again.
            const int section = m_pressSection;
            m_pressSection = -1;
            const auto& cols = m_grid->model()->columns();
            // Only a section inside the model's column list has a field to carry; for any other
            // section the gesture ends with no drag.
            if (section < cols.size()) {
                auto* mime = new QMimeData;
                mime->setData(kColumnMime, cols[section].field.toUtf8());
                auto* drag = new QDrag(this);
                drag->setMimeData(mime);
                // The drag picture imitates the header cell: the section's width and the header's
                // height, filled with the button colour, framed, and the caption left-aligned with
                // 4 px padding.
                QPixmap pm(sectionSize(section), height());
                pm.fill(palette().button().color());
                QPainter p(&pm);
                p.setFont(ListModel::normalHeaderFont());
                p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
                p.drawText(pm.rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, cols[section].caption);
                p.end();
                drag->setPixmap(pm);
                drag->exec(Qt::CopyAction);
            }
            // Returning without calling the base handler keeps QHeaderView from also treating this
            // gesture, which has left the header row, as its own.
            return;
        }
        QHeaderView::mouseMoveEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_pressSection = -1;
        QHeaderView::mouseReleaseEvent(e);
    }

private:
    ListGrid* m_grid;
    int m_pressSection = -1;
    QPoint m_pressPos;
};

// Grey strip above the grid. It accepts header columns dropped on it and shows one chip per
// grouped field; clicking a chip ungroups that field through ListGrid.
class GroupArea : public QFrame {
public:
    explicit GroupArea(ListGrid* grid)
        : QFrame(grid)
        , m_grid(grid)
    {
        setObjectName(u"GroupArea"_s);
        setAcceptDrops(true);
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        pal.setColor(QPalette::WindowText, Qt::white);
        setPalette(pal);
        setMinimumHeight(30);
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(6, 3, 6, 3);
        m_layout->setSpacing(6);
        // Starts with the prompt, because no field is grouped yet.
        refresh({});
    }

    void refresh(const QStringList& fields)
    {
        // Every call rebuilds the strip from nothing. Each item is deleted together with its
        // widget, including the trailing stretch that the previous call added.
        while (QLayoutItem* it = m_layout->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        if (fields.isEmpty()) {
            auto* prompt = new QLabel(gridText(GridText::GroupByPrompt), this);
            prompt->setObjectName(u"GroupPrompt"_s);
            m_layout->addWidget(prompt);
        }
        for (const QString& f : fields) {
            const int col = m_grid->model()->columnOfField(f);
            // A field that no longer matches any column still gets a chip, showing its raw name,
            // so the user can still remove it.
            const QString caption = col >= 0 ? m_grid->model()->columns()[col].caption : f;
            auto* chip = new QToolButton(this);
            chip->setText(caption + u"  ✕"_s);
            chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
            chip->setAutoRaise(false);
            // The chip captures the field name by value. The grid is the connection's context
            // object, so the connection ends when the grid is destroyed.
            connect(chip, &QToolButton::clicked, m_grid, [grid = m_grid, f] { grid->ungroup(f); });
            m_layout->addWidget(chip);
        }
        m_layout->addStretch(1);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->mimeData()->hasFormat(kColumnMime)) e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        // Move events repeat the enter check, so the drop stays allowed while the pointer crosses
        // the strip.
        if (e->mimeData()->hasFormat(kColumnMime)) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!e->mimeData()->hasFormat(kColumnMime)) return;
        // groupBy ignores a field that is already grouped, compared case-insensitively, so
        // dropping the same column twice changes nothing.
        m_grid->groupBy(QString::fromUtf8(e->mimeData()->data(kColumnMime)));
        e->acceptProposedAction();
    }

private:
    ListGrid* m_grid;
    QHBoxLayout* m_layout;
};

// ---------------------------------------------------------------- view

namespace {

// Rows as high as their font would cut off the marks over capitals (Ü, Ö, İ), which some fonts
// draw above their ascent: "Ömer" would read "Omer". Each row gets that room above and below.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // over is how far the tight box of these capitals rises above the font's ascent, or 0 when it
    // does not. Example: ascent 12 and tight top -14 give over = 2, so the row is at least
    // fm.height() + 6 high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(option.font);
        const int over = qMax(0, -fm.tightBoundingRect(u"ÜÖĞŞİÇ"_s).top() - fm.ascent());
        s.setHeight(qMax(s.height(), fm.height() + 2 * over + 2));
        return s;
    }
};

} // namespace

// Sets up a read-only view with whole-row extended selection. Uniform row heights fit the
// delegate, whose height depends only on the font. The tree decoration starts off; afterReset
// turns it on while the list is grouped.
GridView::GridView(QWidget* parent)
    : QTreeView(parent)
{
    setItemDelegate(new RowDelegate(this));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setAllColumnsShowFocus(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Upper-cases both sides with TurkishText, then walks the leaf ordinals in a circle starting at
// the current row. It selects the first leaf whose text in m_searchColumn starts with the wanted
// text. Example: with 5 leaves and the current row at ordinal 3, the order checked is 3, 4, 0, 1,
// 2. An empty text, or a list with no leaves, finds nothing.
bool GridView::searchFor(const QString& text)
{
    auto* m = qobject_cast<ListModel*>(model());
    if (!m || text.isEmpty() || m->leafCount() == 0) return false;
    const QString wanted = db::TurkishText::upper(text);
    const int n = m->leafCount();
    int start = m->leafOrdinal(currentIndex());
    if (start < 0) start = 0;
    for (int k = 0; k < n; ++k) {
        const int ord = (start + k) % n;
        const int pos = m->posAtOrdinal(ord);
        if (db::TurkishText::upper(m->cellText(pos, m_searchColumn)).startsWith(wanted)) {
            const QModelIndex idx = m->indexOfPos(pos, 0);
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // The pending layout is applied before scrollTo, so the view scrolls by the current
            // rows rather than an outdated layout.
            executeDelayedItemsLayout();
            scrollTo(idx);
            return true;
        }
    }
    return false;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // When the key was pressed, not when it is handled: a busy moment must not split a prefix.
    m_keyTime = qint64(event->timestamp());
    // m_keyTime is non-zero only while the base handler runs. This lets keyboardSearch tell a real
    // key press, with its own timestamp, from any other call.
    QTreeView::keyPressEvent(event);
    m_keyTime = 0;
}

void GridView::keyboardSearch(const QString& search)
{
    // A search looks through the whole list.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The grid that owns this view must finish loading first. A cancelled wait abandons the
        // search and leaves the typed text unchanged.
        if (auto* grid = qobject_cast<ListGrid*>(w)) {
            if (!grid->waitForAllRows()) return;
            break;
        }
    }
    // Event timestamps and the wall clock are different clocks. Switching between them therefore
    // starts a new prefix instead of comparing times across the two.
    const bool stamped = m_keyTime != 0;
    const qint64 now = stamped ? m_keyTime : QDateTime::currentMSecsSinceEpoch();
    // What was typed is kept for about a second, the way file managers keep it: "30", a short
    // pause, "1" looks for 301.
    if (m_lastTyped < 0 || stamped != m_lastStamped || now - m_lastTyped > kSearchPrefixKeptMs || now < m_lastTyped) m_typed.clear();
    // The prefix is also cleared on the first search, when the gap exceeds kSearchPrefixKeptMs, or
    // when time appears to go backwards.
    m_lastTyped = now;
    m_lastStamped = stamped;
    m_typed += search;
    // Example: "30" matched a row and the next key "9" finds nothing, so m_typed goes back to "30"
    // and the selection stays where "30" put it.
    if (!searchFor(m_typed)) m_typed.chop(search.size()); // keep what still matched
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The note is drawn over the finished paint, and only when the model has no top-level rows at
    // all.
    if (model() && model()->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, gridText(GridText::NoData));
    }
}

// ---------------------------------------------------------------- grid

ListGrid::ListGrid(QWidget* parent)
    : QWidget(parent)
{
    build();
}

// detach empties m_hooks and forgets the dataset before the grid's members go.
ListGrid::~ListGrid() { detach(); }

void ListGrid::build()
{
    m_model = new ListModel(this);
    m_view = new GridView(this);
    m_view->setObjectName(u"GridView"_s);
    m_header = new GridHeader(this, m_view);
    // The header is installed before the model, so setModel hands the model to this header through
    // the view.
    m_view->setHeader(m_header);
    // QTreeView::setHeader() turns clicking off again; a click on a caption sorts.
    m_header->setSectionsClickable(true);
    m_view->setModel(m_model);
    // 35 px leaves room for the two caption lines that captionWidth plans for.
    m_header->setFixedHeight(35);
    // A caption wider than its column takes a second line rather than losing its end.
    m_header->setTextElideMode(Qt::ElideNone);
    m_header->setStretchLastSection(false);
    m_header->setDefaultSectionSize(kDefaultColumnWidth);
    m_header->setFont(ListModel::normalHeaderFont());
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    m_groupArea = new GroupArea(this);

    // Side panel: hidden at first, its tabs filled by the search, filter and statistics panels.
    m_side = new QWidget(this);
    m_side->setObjectName(u"FilterPanel"_s);
    m_side->setFixedWidth(233);
    m_side->hide();
    auto* sideLayout = new QVBoxLayout(m_side);
    sideLayout->setContentsMargins(4, 0, 4, 0);
    m_tabs = new QTabWidget(m_side);
    m_tabs->setObjectName(u"PageControlScrFiltre"_s);
    m_tabs->setFixedWidth(225);
    QFont tabFont(u"Arial"_s);
    tabFont.setPointSize(8);
    m_tabs->setFont(tabFont);
    m_tabs->setStyleSheet(u"QTabBar::tab { padding: 3px 4px; }"_s);
    // These three placeholder pages receive the panels by index (0 search, 1 filter, 2 statistics)
    // in buildSidePanels. Tab 2 stays hidden until setGroupStatisticsEnabled shows it.
    m_tabs->addTab(new QWidget, u"Ara    "_s);
    m_tabs->addTab(new QWidget, u"Filtreleme"_s);
    m_tabs->addTab(new QWidget, u"Grup İstatistik"_s);
    m_tabs->setTabVisible(2, false);
    sideLayout->addWidget(m_tabs);

    // Bottom panel: the status bar and, from right to left, export, search and filter, cross
    // table, print.
    auto* bottom = new QWidget(this);
    bottom->setObjectName(u"PanelBottom"_s);
    bottom->setFixedHeight(30);
    QFont statusFont(u"Arial"_s);
    statusFont.setPointSize(8);
    bottom->setFont(statusFont);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 2, 0, 2);
    bl->setSpacing(2);
    auto* statusBar = new QWidget(bottom);
    statusBar->setObjectName(u"BilgiStatus"_s);
    auto* sl = new QHBoxLayout(statusBar);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(2);
    // Panel 1, for the selection, starts empty; updateSelection fills it once rows are selected.
    const QString first[4] = {u"-"_s, QString(), u" - "_s, u" Filtre Kapalı "_s};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(statusBar);
        l->setObjectName(u"StatusPanel%1"_s.arg(i));
        // Full width where there is room; in a narrow window the panels shrink and clip the
        // words of their texts instead of drawing over each other (setStatus keeps the digits).
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        // kStatusWidths gives the first stretch factors; setStatus replaces them with the width
        // each text needs.
        sl->addWidget(l, kStatusWidths[i]);
        // The label must be in m_status before setStatus, which reads it back by its index.
        m_status << l;
        setStatus(i, first[i]);
    }
    sl->addStretch(1);
    bl->addWidget(statusBar, 1);

    struct Btn {
        Button b;
        const char* name;
        int picture;
        const char* hint;
    };
    // The buttons are added left to right in this order, so Print ends up leftmost and Export
    // rightmost. The number is the picture index given to buttonPicture.
    const Btn btns[] = {
        {Button::Print, "YaziciButton", 3, "Listedeki bilgileri yazıcıya gönder"},
        {Button::Cross, "CrossButton", 1, "Çapraz Tablo Hazırlamak için tıklayın."},
        {Button::Filter, "FilterButton", 2, "Listede arama ve filtreleme yapabilirsiniz."},
        {Button::Export, "ExportButton", 0, "Tablo üzerindeki bilgileri diğer programlara gönderebilmek için tıklayın"},
    };
    for (const Btn& b : btns) {
        auto* tb = new QToolButton(bottom);
        tb->setObjectName(QString::fromLatin1(b.name));
        tb->setFixedSize(35, 26);
        tb->setIcon(buttonPicture(b.picture));
        tb->setIconSize(QSize(18, 18));
        tb->setToolTip(QString::fromUtf8(b.hint));
        tb->setAutoRaise(true);
        bl->addWidget(tb);
        // m_buttons is indexed by the Button value, which is how button() and setButtonEnabled
        // find each one.
        m_buttons[int(b.b)] = tb;
    }
    // No grid of the program offers the cross table.
    m_buttons[int(Button::Cross)]->setEnabled(false);

    connect(m_buttons[int(Button::Export)], &QToolButton::clicked, this, [this] {
        // The export menu opens only over an open dataset.
        if (m_ds && m_ds->isOpen() && m_menu) m_menu->popup(QCursor::pos());
    });
    connect(m_buttons[int(Button::Filter)], &QToolButton::clicked, this, [this] {
        if (!m_ds || !m_ds->isOpen()) return;
        // The panels are built before the first time they are shown; each click then toggles the
        // side panel.
        if (!m_side->isVisible()) ensureSidePanels();
        m_side->setVisible(!m_side->isVisible());
    });
    connect(m_buttons[int(Button::Print)], &QToolButton::clicked, this, [this] { print(); });

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(0);
    gridColumn->addWidget(m_groupArea);
    gridColumn->addWidget(m_view, 1);
    middle->addLayout(gridColumn, 1);
    middle->addWidget(m_side);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(middle, 1);
    outer->addWidget(bottom);

    connect(m_header, &QHeaderView::sectionClicked, this, &ListGrid::clickHeader);
    // Every model reset (reload, sort, grouping) goes through afterReset, which reapplies the
    // group spans and the current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListGrid::afterReset);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListGrid::updateSelection);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { onCurrentChanged(cur); });
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex& idx) {
        const int pos = m_model->datasetPos(idx);
        // Only rows that map to a dataset position emit rowDoubleClicked.
        if (pos >= 0) Q_EMIT rowDoubleClicked(pos);
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (m_menu) m_menu->popup(m_view->viewport()->mapToGlobal(p));
    });

    // Starts with the grid's own menu, holding the export items.
    setContextMenu(nullptr);
}

QWidget* ListGrid::groupArea() const { return m_groupArea; }

QToolButton* ListGrid::button(Button b) const { return m_buttons[int(b)]; }

void ListGrid::setButtonEnabled(Button b, bool on)
{
    // The cross table button cannot be turned on, whatever the caller asks.
    if (b == Button::Cross) on = false;
    m_buttons[int(b)]->setEnabled(on);
}

void ListGrid::setGroupStatisticsEnabled(bool on) { m_tabs->setTabVisible(2, on); }

void ListGrid::setContextMenu(QMenu* menu)
{
    // Passing the current menu again does nothing. The previous menu is deleted only if the grid
    // made it; a caller's menu is never owned.
    if (menu && menu == m_menu) return;
    if (m_menu && m_ownMenu) delete m_menu;
    if (menu) {
        m_menu = menu;
        m_ownMenu = false;
        bool hasExports = false;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(kExportItems[0].caption)) hasExports = true;
        // A separator goes in only when the caller's menu already has actions and none of them is
        // the first export item.
        if (!menu->actions().isEmpty() && !hasExports) menu->addSeparator();
    } else {
        m_menu = new QMenu(this);
        m_menu->setObjectName(u"ExportPopup"_s);
        m_ownMenu = true;
    }
    appendExportItems();
}

void ListGrid::appendExportItems()
{
    // Matching by exact text means a menu that already holds these captions, from an earlier call
    // or from the caller, gets no duplicate.
    auto has = [this](const QString& text) {
        for (QAction* a : m_menu->actions())
            if (a->text() == text) return true;
        return false;
    };
    for (const ExportItem& item : kExportItems) {
        const QString text = QString::fromUtf8(item.caption);
        if (has(text)) continue;
        QAction* a = m_menu->addAction(text);
        const ExportFormat f = item.format;
        // The format is captured by value; each action runs the save dialog for its own format.
        connect(a, &QAction::triggered, this, [this, f] { exportWithDialog(f); });
    }
    const QString print = QString::fromUtf8(kPrintMenu);
    if (!has(print)) {
        // The place of reports registered with the list; none ever is, the print button prints.
        QAction* a = m_menu->addAction(print);
        a->setEnabled(false);
    }
}

void ListGrid::print()
{
    // Printing needs an open dataset with rows and a finished load. printRequested is emitted
    // before the dialog opens.
    if (!m_ds || !m_ds->isOpen() || m_ds->recordCount() == 0 || !waitForAllRows()) return;
    Q_EMIT printRequested();
    auto* dialog = new ListPrintDialog(this, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted dialog is logged; the note holds the window caption and the row count.
    if (dialog->exec() == QDialog::Accepted)
        logListUse(QString::fromUtf16(data::HistoryAction::Print), u"%1 listesi, %2 satır"_s.arg(ownerCaption()).arg(m_ds->recordCount()));
}

void ListGrid::logListUse(const QString& action, const QString& note) const
{
    // Who printed or exported which list is part of the change history. A database that cannot
    // take the entry (opened for reading) does not stop the clerk's printout.
    if (!m_ds) return;
    // Only DbError is swallowed; any other exception still leaves the call.
    try {
        data::logHistoryEvent(m_ds->database(), {action, {}, {}, {}, {}, note});
    } catch (const db::DbError&) {
    }
}

void ListGrid::setColumns(const QList<ListColumn>& columns)
{
    // m_narrowed is reset, so the first opening that finds rows may narrow the new columns once
    // more in adjustColumns.
    m_model->setColumns(columns);
    m_narrowed = false;
    // A column starts at least as wide as its caption needs on the header's two lines.
    for (int i = 0; i < columns.size(); ++i) {
        // Example: a column with width 0 gets kDefaultColumnWidth, raised to captionWidth when its
        // caption needs more. An empty caption needs 0.
        m_view->setColumnWidth(i, qMax(columns[i].width > 0 ? columns[i].width : kDefaultColumnWidth, captionWidth(i)));
        m_view->setColumnHidden(i, columns[i].hidden);
    }
    QList<GroupSummary> s = m_model->groupSummaries();
    // Keeps one default count summary at the front. When the first summary's prefix already equals
    // the default's it is kept; otherwise a count over the first column is put before the others.
    if (!columns.isEmpty() && (s.isEmpty() || s.first().prefix != defaultGroupCount({}).prefix))
        s.prepend(defaultGroupCount(columns.first().field));
    m_model->setGroupSummaries(s);
}

void ListGrid::setGroupSummaries(const QList<GroupSummary>& summaries)
{
    // The default count always comes first, then the caller's summaries in their order. With no
    // columns, only the caller's summaries remain.
    QList<GroupSummary> s;
    if (!m_model->columns().isEmpty()) s << defaultGroupCount(m_model->columns().first().field);
    s << summaries;
    m_model->setGroupSummaries(s);
}

int ListGrid::columnWidth(int column) const { return m_view->columnWidth(column); }

QString ListGrid::statusText(int panel) const { return panel >= 0 && panel < m_status.size() ? m_status[panel]->text() : QString(); }

void ListGrid::setFilterStatus(const QString& text) { setStatus(3, text); }

void ListGrid::setStatus(int panel, const QString& text)
{
    QLabel* l = m_status[panel];
    l->setText(text);
    // A panel shrinks with a narrow grid, but never so far that it hides a digit of its text.
    int lastDigit = -1;
    for (int i = int(text.size()) - 1; i >= 0 && lastDigit < 0; --i)
        if (text[i].isDigit()) lastDigit = i;
    // Room for the frame on both sides, the margin on both sides, and 4 px more.
    const int frame = 2 * l->frameWidth() + l->margin() * 2 + 4;
    const int least = lastDigit < 0 ? 24 : l->fontMetrics().horizontalAdvance(text.left(lastDigit + 1)) + frame;
    const int whole = l->fontMetrics().horizontalAdvance(text) + frame;
    l->setMinimumWidth(least);
    // A panel grows to its whole text, or to its base width when that is larger.
    l->setMaximumWidth(qMax(kStatusWidths[panel], whole));
    // Where room is short it is shared by what the texts need, so a short text ("-") leaves its
    // room to a long one (the selection's hint) instead of both being cut.
    if (auto* row = qobject_cast<QBoxLayout*>(l->parentWidget()->layout())) row->setStretch(panel, qMax(1, whole));
}

// ---------------------------------------------------------------- dataset

void ListGrid::detach()
{
    m_hooks.clear();
    // The hooks are cleared first, so the dataset's events no longer call this grid.
    m_ds = nullptr;
}

void ListGrid::setDataset(db::Dataset* dataset)
{
    // The old dataset's hooks go before anything else changes. The sort is cleared, since it
    // belongs to the previous result.
    detach();
    m_ds = dataset;
    m_sortText.clear();
    m_model->sortBy({}, false);
    m_model->setDataset(dataset);
    // With no dataset the model is simply empty, and no events are subscribed.
    if (!dataset) return;
    using E = db::Dataset::Event;
    m_hooks.push_back(dataset->subscribe(E::BeforeOpen, [this](db::Dataset&) { beforeOpen(); }));
    m_hooks.push_back(dataset->subscribe(E::AfterOpen, [this](db::Dataset&) { afterOpen(); }));
    m_hooks.push_back(dataset->subscribe(E::AfterClose, [this](db::Dataset&) { afterClose(); }));
    // A posted, deleted or re-read row reloads the whole model, rather than patching one row.
    m_hooks.push_back(dataset->subscribe(E::AfterPost, [this](db::Dataset&) { reload(); }));
    m_hooks.push_back(dataset->subscribe(E::AfterDelete, [this](db::Dataset&) { reload(); }));
    m_hooks.push_back(dataset->subscribe(E::AfterRowRead, [this](db::Dataset&) { reload(); }));
    m_hooks.push_back(dataset->subscribe(E::MoreRows, [this](db::Dataset& ds) { moreRows(ds); }));
    m_hooks.push_back(dataset->subscribe(E::AfterScroll, [this](db::Dataset& ds) {
        // m_syncing is set while the grid itself moves the dataset in onCurrentChanged, so that
        // move's scroll event is not handled again here.
        if (m_syncing) return;
        // The dataset scrolls after a filter is set too: then the rows are read again.
        if (ds.filter().get() != m_lastFilter || ds.recordCount() != m_model->leafCount())
            reload();
        else
            syncFromDataset();
    }));
}

// Returns at once with true when nothing is loading. Otherwise a first 60 ms part is read without
// any window; if that reports no more, the answer is whether the dataset is still open. Only when
// more remains does a modal progress dialog appear, and reading continues in 30 ms parts. The
// result is true only when the load ends with the dataset open. Cancel, a closed dataset or a
// DbError, which is reported, all return false.
bool waitForRows(db::Dataset& ds, QWidget* parent)
{
    if (!ds.isLoading()) return true;
    // What is left of a list is mostly read in well under the time a window may stay unanswered.
    constexpr int kUnseenMs = 60;
    constexpr int kPartMs = 30;
    try {
        if (!ds.fetchMore(kUnseenMs)) return ds.isOpen();
    } catch (const db::DbError& e) {
        gridServices().engineError(parent, e.message());
        return false;
    }
    auto* box = new QProgressDialog(u"Liste okunuyor, lütfen bekleyiniz..."_s, u"Vazgeç"_s, 0, 0, parent ? parent->window() : nullptr);
    box->setObjectName(u"ListeOkunuyor"_s);
    box->setWindowTitle(u"Liste"_s);
    box->setWindowModality(Qt::WindowModal);
    box->setMinimumDuration(0);
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->show();
    // processEvents can run code that destroys the dialog along with its window; the QPointer
    // turns that into a null check.
    const QPointer<QProgressDialog> alive(box);
    bool done = false;
    try {
        for (;;) {
            // Events are handled between parts, so Cancel and repainting keep working while rows
            // are read.
            QCoreApplication::processEvents();
            if (!alive || alive->wasCanceled() || !ds.isOpen()) break;
            if (!ds.isLoading() || !ds.fetchMore(kPartMs)) {
                done = ds.isOpen();
                break;
            }
        }
    } catch (const db::DbError& e) {
        // The dialog is deleted on both exits; deleting a null pointer, when it is already gone,
        // does nothing.
        delete alive.data();
        gridServices().engineError(parent, e.message());
        return false;
    }
    delete alive.data();
    return done;
}

// Without a dataset there is nothing to wait for.
bool ListGrid::waitForAllRows() { return !m_ds || waitForRows(*m_ds, this); }

void ListGrid::beforeOpen()
{
    setStatus(2, u" Lütfen bekleyiniz..."_s);
    // repaint draws the waiting text at once, rather than at the next pass of the event loop,
    // which the open that follows may hold up.
    m_status[2]->repaint();
    // m_openStart is read by showQueryTime when the last part arrives.
    m_openStart = QDateTime::currentDateTime();
}

void ListGrid::afterOpen()
{
    // The filter is recorded, so the scroll event that follows the opening is not taken for a new
    // filter and does not reload again.
    m_lastFilter = m_ds->filter().get();
    m_model->reload();
    if (m_ds->recordCount() > 0) adjustColumns(); // a forbidden column name stops here
    // While rows are still loading, moreRows shows the time when the last part arrives.
    if (!m_ds->isLoading()) showQueryTime();
    if (m_side->isVisible()) ensureSidePanels();
}

void ListGrid::ensureSidePanels()
{
    // The search, filter and group statistics panels are made when first wanted, over an open
    // list: most lists (the tabs of a record window) are never searched or filtered, and their
    // many fields would make every opening slow.
    if (m_sideBuilt || !m_ds || !m_ds->isOpen()) return;
    m_sideBuilt = true;
    buildSidePanels();
    // The panel missed any sortColumnClicked emitted before it existed, so it is pointed at the
    // current sorted column now.
    m_searchPanel->followColumn(m_model->sortedColumn());
}

FilterPanel* ListGrid::filterPanel()
{
    ensureSidePanels();
    return m_filterPanel;
}

SearchPanel* ListGrid::searchPanel()
{
    ensureSidePanels();
    return m_searchPanel;
}

StatsPanel* ListGrid::statsPanel()
{
    ensureSidePanels();
    return m_statsPanel;
}

void ListGrid::showQueryTime()
{
    // secsTo truncates to whole seconds and one is added. Example: an opening of 0.4 s shows 1 sn,
    // and 1.2 s shows 2 sn; with no start recorded it shows 1.
    const qint64 secs = m_openStart.isValid() ? m_openStart.secsTo(QDateTime::currentDateTime()) : 0;
    setStatus(2, u" Sorgu süresi : %1 sn."_s.arg(secs + 1));
}

void ListGrid::moreRows(db::Dataset& ds)
{
    m_lastFilter = ds.filter().get();
    // The first part that brings rows does what afterOpen could not do over an empty model: fit
    // the columns and select the dataset's row.
    const bool wasEmpty = m_model->leafCount() == 0;
    m_model->appendRows();
    updateRecordCount();
    if (wasEmpty && ds.recordCount() > 0) {
        adjustColumns();
        syncFromDataset();
    }
    if (!ds.isLoading()) showQueryTime();
}

void ListGrid::buildSidePanels()
{
    auto place = [this](int tab, QWidget* panel) {
        // Each panel goes into the placeholder page that build created for its tab.
        auto* l = new QVBoxLayout(m_tabs->widget(tab));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(panel);
    };
    m_searchPanel = new SearchPanel(this);
    m_searchPanel->buildColumns();
    place(0, m_searchPanel);
    // The search follows the sorted column, also while the side panel is hidden.
    connect(this, &ListGrid::sortColumnClicked, m_searchPanel, &SearchPanel::followColumn);
    m_filterPanel = new FilterPanel(this);
    m_filterPanel->buildRows();
    place(1, m_filterPanel);
    m_statsPanel = new StatsPanel(this);
    m_statsPanel->buildFields();
    place(2, m_statsPanel);
}

void ListGrid::afterClose()
{
    // The sort lives in the open result only; the header keeps its sorted look.
    m_sortText.clear();
    m_model->sortBy({}, false);
    m_model->reload();
}

int ListGrid::captionWidth(int column) const
{
    // Both the header look and this width use ListModel's header fonts, measured here with the
    // sorted one.
    const QString caption = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (caption.trimmed().isEmpty()) return 0;
    // The wider of the two header looks, so that sorting by the column does not cut it.
    const QFontMetrics fm(ListModel::sortedHeaderFont());
    const int margin = 2 * m_header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header) + 6;
    const int lines = 2;
    int least = 0;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) least = qMax(least, fm.horizontalAdvance(word));
    int most = fm.horizontalAdvance(caption);
    // The narrowest width at which the caption wraps into the header's lines.
    while (least < most) {
        const int mid = (least + most) / 2;
        if (fm.boundingRect(QRect(0, 0, mid, 1000), Qt::TextWordWrap, caption).height() <= lines * fm.lineSpacing())
            most = mid;
        else
            least = mid + 1;
    }
    return most + margin;
}

int ListGrid::contentWidth(int column) const
{
    // The rows a person sees first decide; a long list is not measured to its end.
    constexpr int kMeasuredRows = 200;
    const QFontMetrics fm(m_view->font());
    int widest = 0;
    // Only the first 200 leaves in list order are measured. An empty list gives 0, so the caption
    // or the current width decides.
    const int rows = qMin(m_model->leafCount(), kMeasuredRows);
    for (int ord = 0; ord < rows; ++ord) widest = qMax(widest, fm.horizontalAdvance(m_model->cellText(m_model->posAtOrdinal(ord), column)));
    // The padding is the focus frame margin plus 1 on each side, and 6 px more.
    return widest == 0 ? 0 : widest + 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 6;
}

void ListGrid::adjustColumns()
{
    const QList<ListColumn> cols = m_model->columns();
    // The narrowing below happens once, at the first opening that finds rows: a list reopened
    // after every save keeps its columns (and what the user made of them).
    const bool narrow = !m_narrowed;
    m_narrowed = true;
    for (int i = 0; i < cols.size(); ++i) {
        const QString& field = cols[i].field;
        // A field containing "DESC " throws before the try, so it ends the whole adjustment and
        // passes to the caller of adjustColumns.
        if (field.contains(u"DESC "_s)) throw db::DbError(u"Kolon Adı : "_s + field + u" *** Kolon ismi içinde DESC deyimi geçemez."_s);
        try {
            const db::FieldKind kind = m_model->columnKind(i);
            const int words = int(cols[i].caption.split(u' ', Qt::SkipEmptyParts).size());
            const int width = m_view->columnWidth(i);
            int charWidth = 0;
            // The character width comes from the dataset column with the same name, compared
            // case-insensitively; the last match wins, and 0 means none was found.
            for (const db::Column& c : m_ds->columns())
                if (c.name.compare(field, Qt::CaseInsensitive) == 0) charWidth = c.width;
            // Dates are centred. Example: on the first narrowing, a two-word numeric column of 100
            // px becomes 90, and a one-character text code with a two-word caption becomes 70.
            // Each is then raised back to what its caption and content need.
            if (kind == db::FieldKind::Date) {
                m_model->setColumnAlignment(i, Qt::AlignCenter);
            } else if (kind == db::FieldKind::Text || kind == db::FieldKind::Unknown) {
                // Expressions give texts; of the texts, only one-character codes are adjusted.
                if (kind == db::FieldKind::Text && charWidth == 1) {
                    m_model->setColumnAlignment(i, Qt::AlignCenter);
                    if (words >= 2 && narrow) m_view->setColumnWidth(i, int(0.7 * width));
                }
            } else if (words >= 2 && narrow) {
                m_view->setColumnWidth(i, int(0.9 * width));
            }
            // Never narrower than its caption on two lines or its widest value ("Haziran").
            m_view->setColumnWidth(i, qMax(m_view->columnWidth(i), qMax(captionWidth(i), contentWidth(i))));
        } catch (const std::exception& e) {
            // A DbError shows its own message, any other exception its what() text, and the field
            // name follows in a second box. The loop then goes on with the next column.
            const QString msg =
                dynamic_cast<const db::DbError*>(&e) ? static_cast<const db::DbError&>(e).message() : QString::fromUtf8(e.what());
            gridServices().information(this, msg);
            gridServices().information(this, field);
        }
    }
}

void ListGrid::reload()
{
    // The filter is recorded before reloading, so the AfterScroll comparison sees the current one.
    if (m_ds) m_lastFilter = m_ds->filter().get();
    m_model->reload();
}

void ListGrid::afterReset()
{
    const bool grouped = !m_model->groupFields().isEmpty();
    m_view->setRootIsDecorated(grouped);
    if (grouped) {
        // A std::function lets the lambda call itself for nested groups. Within a parent the walk
        // stops at the first non-group row, so only the leading group rows span all columns and
        // are walked into.
        std::function<void(const QModelIndex&)> span = [&](const QModelIndex& parent) {
            const int rows = m_model->rowCount(parent);
            for (int r = 0; r < rows; ++r) {
                const QModelIndex idx = m_model->index(r, 0, parent);
                if (!m_model->isGroup(idx)) return;
                m_view->setFirstColumnSpanned(r, parent, true);
                span(idx);
            }
        };
        span({});
        // Every group is opened after a reset; the user's collapsed groups are not kept.
        m_view->expandAll();
    }
    // The count comes first, then the current row from the dataset, and last the selection panel,
    // which reads that current row's selection.
    updateRecordCount();
    syncFromDataset();
    updateSelection();
}

void ListGrid::updateRecordCount()
{
    if (m_ds && m_ds->isOpen()) setStatus(0, u" Kayıt sayısı : %1"_s.arg(m_ds->recordCount()));
}

void ListGrid::updateSelection()
{
    m_selectedNumbers.clear();
    QList<int> ords;
    // The numbers are 1-based leaf ordinals in list order, sorted; group rows have no ordinal and
    // are left out.
    for (const QModelIndex& idx : m_view->selectionModel()->selectedRows(0)) {
        const int ord = m_model->leafOrdinal(idx);
        if (ord >= 0) ords << ord;
    }
    std::sort(ords.begin(), ords.end());
    for (int o : ords) m_selectedNumbers << QString::number(o + 1);
    // The panel stays empty until something is first selected; after that, a cleared selection
    // shows "0" instead of the old count.
    if (!ords.isEmpty() || !m_status[1]->text().isEmpty()) setStatus(1, QString::number(ords.size()) + u' ' + kSelectionText);
    Q_EMIT selectionChanged();
}

int ListGrid::currentPos() const { return m_model->datasetPos(m_view->currentIndex()); }

void ListGrid::setCurrentPos(int pos)
{
    const QModelIndex idx = m_model->indexOfPos(pos, 0);
    // A position with no row in the model is ignored.
    if (!idx.isValid()) return;
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The layout is brought up to date before scrollTo, so the view scrolls to where the row is
    // now.
    m_view->layoutNow();
    m_view->scrollTo(idx);
}

void ListGrid::onCurrentChanged(const QModelIndex& current)
{
    const int pos = m_model->datasetPos(current);
    if (pos < 0 || !m_ds || !m_ds->isOpen()) return;
    // The grid moves the dataset only when the positions differ and the change did not come from
    // syncFromDataset. m_syncing is held during the move so the dataset's scroll event does not
    // come back here.
    if (!m_syncing && m_ds->recNo() != pos) {
        m_syncing = true;
        try {
            m_ds->moveTo(pos);
        } catch (const db::DbError& e) {
            // On a DbError the flag is cleared and the error reported, and currentRowChanged is
            // not emitted.
            m_syncing = false;
            gridServices().engineError(this, e.message());
            return;
        }
        m_syncing = false;
    }
    // Emitted for every current row that maps to a dataset position, also when the change came
    // from the dataset.
    Q_EMIT currentRowChanged(pos);
}

void ListGrid::syncFromDataset()
{
    if (!m_ds || !m_ds->isOpen() || m_ds->recNo() < 0) return;
    const QModelIndex idx = m_model->indexOfPos(m_ds->recNo(), 0);
    if (!idx.isValid() || idx == m_view->currentIndex()) return;
    // m_syncing makes onCurrentChanged leave the dataset where it already is.
    m_syncing = true;
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

// ---------------------------------------------------------------- sort and grouping

void ListGrid::clickHeader(int column)
{
    if (!m_ds || !m_ds->isOpen() || column < 0 || column >= m_model->columns().size()) return;
    if (!waitForAllRows()) return;
    m_model->setSortedColumn(column);
    const QString field = m_model->columns()[column].field;
    // m_sortText holds the last sort as "[field] ASC " or "[field] DESC ". A different field, or a
    // last sort that was descending, sorts ascending. Example: clicking Tutar three times gives
    // ASC, DESC, ASC.
    const bool ascending = !m_sortText.contains(field) || m_sortText.contains(u"DESC "_s);
    m_sortText = u'[' + field + (ascending ? u"] ASC "_s : u"] DESC "_s);
    // The current row is kept by its dataset position and selected again after the rows are
    // reordered.
    const int keep = currentPos();
    m_model->sortBy(field, !ascending);
    if (keep >= 0) setCurrentPos(keep);
    // Typing in the view then searches the sorted column.
    m_view->setSearchColumn(column);
    Q_EMIT sortColumnClicked(column);
}

void ListGrid::groupBy(const QString& field)
{
    QStringList fields = m_model->groupFields();
    // A field that is already grouped, compared case-insensitively, is ignored before any waiting.
    for (const QString& f : fields)
        if (f.compare(field, Qt::CaseInsensitive) == 0) return;
    // The new field goes after the existing ones, so it groups one level deeper.
    fields << field;
    if (!waitForAllRows()) return;
    const int keep = currentPos();
    m_model->setGroupFields(fields);
    m_groupArea->refresh(fields);
    if (keep >= 0) setCurrentPos(keep);
}

void ListGrid::ungroup(const QString& field)
{
    QStringList fields = m_model->groupFields();
    // Every case-insensitive match is removed, and the current row is restored afterwards just as
    // in groupBy.
    fields.removeIf([&](const QString& f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
    const int keep = currentPos();
    m_model->setGroupFields(fields);
    m_groupArea->refresh(fields);
    if (keep >= 0) setCurrentPos(keep);
}

// ---------------------------------------------------------------- export

QString ListGrid::ownerCaption() const
{
    // The title comes from the widget that sits directly in an MDI subwindow, or from the
    // top-level window, whichever is reached first going up from the grid.
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget()) || w->isWindow()) return w->windowTitle();
    }
    return {};
}

bool ListGrid::exportTo(ExportFormat format, const QString& path, QString* error) const
{
    // Only a successful export is logged; the note ends with the extension without its dot, such
    // as "xlsx".
    if (!exportList(*m_model, format, path, ownerCaption(), error)) return false;
    logListUse(
        QString::fromUtf16(data::HistoryAction::Export),
        u"%1 listesi, %2 satır, %3"_s.arg(ownerCaption()).arg(m_ds ? m_ds->recordCount() : 0).arg(exportExtension(format).remove(u'.')));
    return true;
}

void ListGrid::exportWithDialog(ExportFormat format)
{
    static const QHash<ExportFormat, GridText> captions = {
        {ExportFormat::Xlsx, GridText::ExportToExcel},
        {ExportFormat::Text, GridText::ExportToText},
        {ExportFormat::Html, GridText::ExportToHtml},
        {ExportFormat::Xml, GridText::ExportToXml},
    };
    if (!waitForAllRows()) return;
    const QString ext = exportExtension(format);
    // The suggested file name is the window caption plus the extension, and the filter is "*" plus
    // the extension. An empty path means the user cancelled.
    const QString path = gridServices().saveFileName(this, gridText(captions.value(format)), ownerCaption() + ext, u'*' + ext);
    if (path.isEmpty()) return;
    QString error;
    if (!exportTo(format, path, &error)) gridServices().error(this, error);
}

} // namespace tirsa::listview
