#include "FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tirsa::app {

namespace {
// Long enough for the window manager's own choice to arrive, short enough not to be noticed.
constexpr int kSettleMs = 150;
} // namespace

FocusKeeper::FocusKeeper(QWidget* main)
    : QObject(main)
    , m_main(main)
{
    qApp->installEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Hide && type != QEvent::WindowDeactivate) || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    // Only a window closed while it had the focus: Qt takes the focus from it either just before
    // (it is then already hidden when it loses it) or just after it goes. One closed while the
    // clerk works elsewhere takes nothing.
    const bool closedActive = type == QEvent::WindowDeactivate ? w->isHidden() : QApplication::activeWindow() == w;
    if (!closedActive) return false;
    QPointer<QWidget> owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QTimer::singleShot(kSettleMs, this, [this, owner] { giveBack(owner); });
    return false;
}

void FocusKeeper::giveBack(QPointer<QWidget> owner)
{
    // Qt lets go of a lost focus only after a while, so a closed window may still count as active.
    const QWidget* active = QApplication::activeWindow();
    if ((active && active->isVisible()) || QApplication::activePopupWidget()) return;
    QWidget* target = QApplication::activeModalWidget();
    if (!target && owner && owner->isVisible()) target = owner;
    if (!target && m_main && m_main->isVisible()) target = m_main;
    if (!target) return;
    target->raise();
    target->activateWindow();
}

} // namespace tirsa::app
