/*
 * A window that picks one of the fleet charts from a tree, builds it for a date period and lets
 * the shown chart be saved. A stacked widget has a blank page 0 and one view per chart. build
 * fills chart n's view, switches to page n+1 and keeps the content in m_contents[n]; saving reads
 * back the current page to find which stored content to write. The tree's signals and the refresh
 * button lead to build, and the save button and each view's context menu lead to askAndSave.
 */
#include "FrmGrafik.h"

#include "ChartDrawing.h"

#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/Pictures.h"
#include "app/WindowRegistry.h"
#include "db/DbError.h"
#include "export/SafeWrite.h"
#include "input/DateInput.h"
#include "listview/GridIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::charts {

namespace {

// The filter offering all three kinds; askAndSave compares against it to tell the save button from
// the single-kind menu entries.
const QString kAllFiles = u"PNG resmi (*.png);;SVG çizimi (*.svg);;PDF belgesi (*.pdf)"_s;

QToolButton* toolButton(QToolBar* bar, const QString& text, const QString& hint, const QIcon& icon, const QString& name)
{
    auto* b = new QToolButton(bar);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

input::DateInput* dateEdit(const QDate& day, const QString& name, const QString& caption, QWidget* parent)
{
    auto* e = new input::DateInput(parent);
    e->setObjectName(name);
    e->setCaption(caption);
    e->setDate(day);
    return e;
}

} // namespace

FrmGrafik::FrmGrafik(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_contents(size_t(data::kFleetChartCount))
{
    setObjectName(u"FrmGrafik"_s);
    setWindowTitle(u"Grafikler"_s);
    setWindowIcon(app::programIcon(app::IconKind::Chart));

    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(24, 24));
    m_save = toolButton(bar, u"Grafiği Kaydet"_s, u"PNG, SVG veya PDF dosyası olarak kaydeder"_s,
                        listview::gridIcon(listview::GridIcon::Export), u"btnKaydet"_s);
    m_save->setEnabled(false); // nothing to save until a chart is built
    // The & makes K the button's keyboard mnemonic, and the padding spaces widen the button.
    m_close = toolButton(bar, u"      &Kapat      "_s, u"Close"_s, app::programIcon(app::IconKind::Exit), u"btnKapat"_s);
    connect(m_save, &QToolButton::clicked, this, [this] { askAndSave(kAllFiles); });
    connect(m_close, &QToolButton::clicked, this, [this] { app::closeWindow(this); });

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"tvGrafik"_s);
    m_tree->setHeaderLabel(u"Grafik Seçimi"_s);
    m_tree->setRootIsDecorated(false);
    // The tree is made wide enough for the text of entry 7 plus 40 pixels.
    m_tree->setMinimumWidth(m_tree->fontMetrics().horizontalAdvance(fleetChartEntries().value(7)) + 40);
    for (const QString& entry : fleetChartEntries()) new QTreeWidgetItem(m_tree, QStringList{entry});
    // The filter watches the viewport, where mouse presses land, to record which item was current
    // before each press.
    m_tree->viewport()->installEventFilter(this);

    // Page 0 is the empty area shown until an entry is chosen; page n+1 holds chart n.
    m_saveMenu = new QMenu(this);
    const struct {
        QString text, filter;
    } saves[] = {{u"PNG olarak kaydet…"_s, u"PNG resmi (*.png)"_s},
                 {u"SVG olarak kaydet…"_s, u"SVG çizimi (*.svg)"_s},
                 {u"PDF olarak kaydet…"_s, u"PDF belgesi (*.pdf)"_s}};
    for (const auto& s : saves) {
        const QString filter = s.filter;
        // Each action's lambda holds its own copy of the filter, so each menu entry saves with its
        // own kind.
        connect(m_saveMenu->addAction(s.text), &QAction::triggered, this, [this, filter] { askAndSave(filter); });
    }
    m_pages = new QStackedWidget(this);
    // Without the chart library (the window is not offered then) the pages stay blank.
    ChartDrawing* drawing = chartDrawing();
    // Without the drawing every page is a plain widget, so m_views still holds one view per chart
    // and build can index it.
    auto newView = [this, drawing] { return drawing ? drawing->newView(m_pages) : new QWidget(m_pages); };
    m_pages->addWidget(newView());
    for (int i = 0; i < data::kFleetChartCount; ++i) {
        QWidget* view = newView();
        view->setObjectName(u"chart%1"_s.arg(i));
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right-click opens the save menu at the point clicked, mapped to screen coordinates.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { m_saveMenu->popup(view->mapToGlobal(at)); });
        m_views << view;
        m_pages->addWidget(view);
    }

    auto* period = new QWidget(this);
    auto* pl = new QHBoxLayout(period);
    const QDate today = QDate::currentDate();
    // The period starts as the 30 days up to today.
    m_start = dateEdit(today.addDays(-30), u"edDonemBaslangic"_s, u"Dönem başlangıcı"_s, period);
    m_end = dateEdit(today, u"edDonemBitis"_s, u"Dönem bitişi"_s, period);
    m_refresh = new QToolButton(period);
    m_refresh->setObjectName(u"btnYenile"_s);
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setToolTip(u"Yenile"_s);
    m_refresh->setAutoRaise(true);
    pl->addWidget(new QLabel(u"Dönem başlangıcı"_s, period));
    pl->addWidget(m_start);
    pl->addSpacing(12);
    pl->addWidget(new QLabel(u"Dönem bitişi"_s, period));
    pl->addWidget(m_end);
    pl->addWidget(m_refresh);
    pl->addStretch(1);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // Refresh rebuilds the current entry; with no current item it does nothing.
        if (QTreeWidgetItem* item = m_tree->currentItem()) build(m_tree->indexOfTopLevelItem(item));
    });

    // A new entry builds as it becomes current (click or keys); clicking the current entry again
    // builds it again, as choosing it anew does.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) build(m_tree->indexOfTopLevelItem(item));
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // A new current item has already been built through currentItemChanged, so a click only
        // rebuilds when the item was current at the press, as recorded by the event filter.
        if (item && item == m_currentAtPress) build(m_tree->indexOfTopLevelItem(item));
    });

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(app::makeTitleStrip(u"              Grafikler"_s, app::programIcon(app::IconKind::Chart), this));
    layout->addLayout(body, 1);
    layout->addWidget(period);
}

bool FrmGrafik::eventFilter(QObject* watched, QEvent* event)
{
    // The base result is returned, so the press still reaches the tree and can change the current
    // item afterwards.
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) m_currentAtPress = m_tree->currentItem();
    return QWidget::eventFilter(watched, event);
}

// Page 0 gives -1, meaning no chart is shown yet.
int FrmGrafik::shownChart() const { return m_pages->currentIndex() - 1; }

void FrmGrafik::build(int number)
{
    if (number < 0 || number >= data::kFleetChartCount) return;
    // The refresh button takes no focus, so a date being typed has not been left yet.
    if (!m_start->commit() || !m_end->commit()) return;
    if (!m_start->date().isValid() || !m_end->date().isValid()) {
        app::Messages::warning(this, u"Lütfen dönem başlangıcını ve bitişini girin."_s);
        return;
    }
    // The page switches before the query, so after a database error the chart's page is shown with
    // its previous drawing while m_contents[number] keeps its previous content.
    m_pages->setCurrentIndex(number + 1);
    ChartContent c;
    c.number = number;
    c.start = m_start->date();
    c.end = m_end->date();
    try {
        c.points = data::fleetChartPoints(m_db, number, c.start, c.end);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
        return;
    }
    // Without the library the content is still stored and saving is enabled; writeFleetChart then
    // reports the missing library.
    if (ChartDrawing* drawing = chartDrawing()) drawing->show(m_views[number], c);
    m_contents[size_t(number)] = std::move(c);
    m_save->setEnabled(true);
}

void FrmGrafik::askAndSave(const QString& filter)
{
    const int n = shownChart();
    if (n < 0) return;
    // The suffix is cut from the filter text: "SVG çizimi (*.svg)" gives ".svg", and for the
    // all-kinds filter the first group gives ".png".
    const QString suffix = filter.section(u"(*"_s, 1).section(u')', 0, 0);
    // Proposes the chart's tree entry as a file name in the home folder, such as "Araç Bakım
    // Giderleri.png" for chart 3 with the all-kinds filter.
    const QString proposed = QDir::home().filePath(fleetChartDef(n).entry + (filter == kAllFiles ? u".png"_s : suffix));
    const QString path = app::Dialogs::saveFileName(this, u"Grafiği Kaydet"_s, proposed, filter);
    // Nothing is written when the returned path is empty.
    if (!path.isEmpty()) saveShown(path);
}

bool FrmGrafik::saveShown(QString path)
{
    const int n = shownChart();
    if (n < 0 || path.trimmed().isEmpty()) return false;
    // A name without an extension is saved as PNG, so "rapor" becomes "rapor.png"; any other
    // extension that is not PNG, SVG or PDF is refused below.
    if (QFileInfo(path).suffix().isEmpty()) path += u".png"_s;
    const std::optional<ChartFile> kind = chartFileOf(path);
    if (!kind) {
        app::Messages::warning(this, u"Grafik yalnızca PNG, SVG veya PDF dosyası olarak kaydedilebilir."_s);
        return false;
    }
    QString reason;
    // Writes the stored content of the shown chart, not the view on screen, at a fixed 1200 by
    // 800.
    if (writeFleetChart(m_contents[size_t(n)], path, *kind, QSize(1200, 800), &reason)) return true;
    app::Messages::error(this, exporting::writeFailureText(u"Grafik"_s, path, reason));
    return false;
}

} // namespace tirsa::charts
