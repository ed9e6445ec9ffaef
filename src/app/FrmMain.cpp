/*
 * Builds the main window: an MDI area handed to the window registry, the main menu built from
 * mainMenuTable(), a FocusKeeper and an F10 shortcut into the menu bar. Each menu action holds a
 * window class and calls open(), which checks the user's rights again before the registry's
 * factory builds the window as a modal dialog or as an MDI child. Until applyRights() runs after
 * login, an action is enabled only if a factory exists for its class. showEvent() emits firstShown
 * once, on the first show, and closeEvent() asks for confirmation before emitting closeConfirmed.
 */
#include "FrmMain.h"

#include "FocusKeeper.h"

#include "BuildVersion.h"
#include "DlgHakkinda.h"
#include "MainMenu.h"
#include "Messages.h"
#include "ProgramWindows.h"
#include "WindowRegistry.h"
#include "WindowRights.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// The key of the exit action in m_actions; applyRights() skips this key, so rights never disable
// the exit entry.
const QString kExitKey = u"Çıkış"_s;

// Menu-bar items normally show either their icon or their caption; an item without a submenu
// ("Grafikler") shows both, like the entries of the menus.
class MenuBarStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override
    {
        // The cast gives null for an option of another type, so only menu-bar items with an icon
        // get the wider icon-plus-caption size.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuBarItem && item && !item->icon.isNull() && widget) {
            const QSize text = widget->fontMetrics().size(Qt::TextShowMnemonic, item->text);
            const int extent = pixelMetric(PM_SmallIconSize, option, widget);
            // Icon, gap and caption side by side, as tall as the taller of the two; for example a
            // 16 px icon, the 4 px gap and a 60 px caption give a content width of 80 before the
            // base style adds its margins.
            const QSize both(extent + kGap + text.width(), std::max(extent, text.height()));
            return QProxyStyle::sizeFromContents(type, option, both, widget);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Every element that is not a menu-bar item with an icon is drawn by the base style as
        // usual.
        if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const int extent = pixelMetric(PM_SmallIconSize, option, widget);
        const int textWidth = widget ? widget->fontMetrics().size(Qt::TextShowMnemonic, item->text).width() : 0;
        // The left edge that centres the whole icon, gap and caption group inside the item's
        // rectangle.
        const int left = item->rect.center().x() - (extent + kGap + textWidth) / 2;

        // The hover and press background is drawn first, with the icon and text removed, so the
        // base style paints only the panel the two pieces sit on.
        QStyleOptionMenuItem background(*item);
        background.icon = QIcon();
        background.text.clear();
        QProxyStyle::drawControl(element, &background, painter, widget);

        const bool enabled = item->state & State_Enabled;
        // A disabled item gets the icon's disabled mode, drawn at the device's pixel ratio so it
        // stays sharp on scaled screens.
        const QPixmap pm =
            item->icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(), enabled ? QIcon::Normal : QIcon::Disabled);
        drawItemPixmap(painter, QRect(left, item->rect.top(), extent, item->rect.height()), Qt::AlignCenter, pm);

        QStyleOptionMenuItem caption(*item);
        caption.icon = QIcon();
        // Clearing the selected and sunken bits stops the caption pass from painting the highlight
        // again over the icon that was already drawn.
        caption.state &= ~(State_Selected | State_Sunken);
        caption.rect = QRect(left + extent + kGap, item->rect.top(), textWidth, item->rect.height());
        QProxyStyle::drawControl(element, &caption, painter, widget);
    }

private:
    static constexpr int kGap = 4;
};

} // namespace

FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(u"FrmMain"_s);
    setWindowTitle(u"Tirsa - "_s + BuildVersionString());
    setWindowIcon(applicationIcon());

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"mdiArea"_s);
    m_mdi->setBackground(QColor(0, 98, 150));
    setCentralWidget(m_mdi);

    auto& registry = WindowRegistry::instance();
    registry.setMdiArea(m_mdi);
    // Registered only when there is no factory for the name yet, so a factory registered earlier
    // for DlgHakkinda is kept.
    if (!registry.hasFactory(u"DlgHakkinda"_s))
        registry.registerFactory(u"DlgHakkinda"_s, [](QWidget* parent) { return new DlgHakkinda(parent); });
    registerProgramWindows();

    buildMenu();
    // The FocusKeeper's QObject parent is this window, so it is deleted with it.
    new FocusKeeper(this);

    // F10 opens the first menu, as on every desktop; the arrows go on from there.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(u"scMenu"_s);
    connect(f10, &QShortcut::activated, this, [this] {
        const QList<QAction*> entries = menuBar()->actions();
        if (!entries.isEmpty()) menuBar()->setActiveAction(entries.first());
    });
}

void FrmMain::buildMenu()
{
    auto& registry = WindowRegistry::instance();
    QMenuBar* bar = menuBar();
    // The style is parented to the bar so it is deleted with the bar; QWidget::setStyle() does not
    // take ownership of the style.
    auto* barStyle = new MenuBarStyle;
    barStyle->setParent(bar);
    bar->setStyle(barStyle);
    QMenu* menu = nullptr;
    QString menuCaption;

    for (const MainMenuEntry& entry : mainMenuTable()) {
        // An entry with no caption that is not a separator becomes an action on the bar itself.
        // `menu` is reset, so a later entry naming the same menu opens a new submenu instead of
        // joining the previous one.
        if (entry.caption.isEmpty() && entry.how != OpenHow::Separator) {
            // A menu-bar item of its own, without a submenu.
            auto* act = bar->addAction(programIcon(entry.icon), entry.menu);
            act->setObjectName(u"act"_s + entry.windowClass);
            act->setEnabled(registry.hasFactory(entry.windowClass));
            const bool modal = entry.how == OpenHow::Modal;
            const QString cls = entry.windowClass;
            connect(act, &QAction::triggered, this, [this, cls, modal] { open(cls, modal); });
            m_actions.insert(entry.windowClass, act);
            menu = nullptr;
            menuCaption.clear();
            continue;
        }
        // Consecutive entries with the same menu caption share one submenu; if a caption comes
        // back after a different one, a second menu with that name is created.
        if (!menu || menuCaption != entry.menu) {
            menu = bar->addMenu(entry.menu);
            menu->setToolTipsVisible(true); // an entry the user may not open says why
            menuCaption = entry.menu;
        }
        switch (entry.how) {
        case OpenHow::Separator: menu->addSeparator(); break;
        case OpenHow::CloseMain: {
            auto* act = menu->addAction(programIcon(entry.icon), entry.caption);
            act->setObjectName(u"actExit"_s);
            // Exit goes through close(), so the confirmation in closeEvent() also applies to the
            // menu entry.
            connect(act, &QAction::triggered, this, &QWidget::close);
            m_actions.insert(kExitKey, act);
            break;
        }
        case OpenHow::Child:
        case OpenHow::Modal: {
            auto* act = menu->addAction(programIcon(entry.icon), entry.caption);
            act->setObjectName(u"act"_s + entry.windowClass);
            act->setEnabled(registry.hasFactory(entry.windowClass));
            const bool modal = entry.how == OpenHow::Modal;
            const QString cls = entry.windowClass;
            connect(act, &QAction::triggered, this, [this, cls, modal] { open(cls, modal); });
            m_actions.insert(entry.windowClass, act);
            break;
        }
        }
    }
}

void FrmMain::applyRights()
{
    auto& registry = WindowRegistry::instance();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it.key() == kExitKey) continue;
        QString why;
        const bool allowed = mayOpenWindow(it.key(), &why);
        // An entry needs both a factory and the right to be enabled. The tooltip gives the reason
        // only when the right is missing, and is cleared otherwise.
        it.value()->setEnabled(registry.hasFactory(it.key()) && allowed);
        it.value()->setToolTip(allowed ? QString() : why);
    }
}

void FrmMain::open(const QString& windowClass, bool modal)
{
    auto& registry = WindowRegistry::instance();
    const auto factory = registry.factory(windowClass);
    // A class with no factory opens nothing and shows no message.
    if (!factory) return;
    // A window the user may not see is not made, whatever reached this.
    if (QString why; !mayOpenWindow(windowClass, &why)) {
        Messages::error(this, why);
        return;
    }
    // A modal window is built with this window as its parent and must be a QDialog, otherwise the
    // cast gives null; a child window is built without a parent.
    if (modal)
        registry.showModal(windowClass, [this, factory] { return qobject_cast<QDialog*>(factory(this)); });
    else
        registry.showChild(windowClass, [factory] { return factory(nullptr); });
}

void FrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // m_shownOnce limits this to the first show; showing the window again later emits nothing.
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Let the window reach the screen before whatever follows (the login) takes over.
        QTimer::singleShot(0, this, &FrmMain::firstShown);
    }
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // On confirmation the event is accepted and closeConfirmed follows; on refusal the event is
    // ignored and the window stays open.
    if (Messages::confirm(this, u"Programdan çıkmak istediğinize eminmisiniz ?"_s)) {
        event->accept();
        Q_EMIT closeConfirmed();
    } else
        event->ignore();
}

} // namespace tirsa::app
