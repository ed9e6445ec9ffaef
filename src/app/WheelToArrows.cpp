/*
 * Turns each mouse-wheel event the application receives into an Up or Down key press and release.
 * The keys go to the focused widget of an open popup, else to the focused widget, else to the
 * watched object. WheelToArrows objects share a file-wide count of users: the first one made
 * installs one filter on the application, and the last one destroyed removes and deletes it.
 */
#include "WheelToArrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace tirsa::app {

namespace {

class Converter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Vertical movement wins, and a purely horizontal turn uses x. A delta of 0 on both axes
        // is not above 0, so it becomes Key_Down.
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        const int key = delta > 0 ? Qt::Key_Up : Qt::Key_Down;

        // The key goes where keys go: an open drop-down list first, else the focused control.
        QWidget* target = nullptr;
        if (QWidget* popup = QApplication::activePopupWidget()) target = popup->focusWidget() ? popup->focusWidget() : popup;
        if (!target) target = QApplication::focusWidget();
        if (!target) target = qobject_cast<QWidget*>(watched);
        if (!target) return false;

        // The press can end with the target destroyed, so the release is only sent while the guard
        // still points at it.
        QPointer<QWidget> guard(target);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        if (guard) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(guard, &release);
        }
        // Once converted the wheel turn is gone, so nothing scrolls it a second time.
        return true;
    }
};

int g_users = 0;
Converter* g_converter = nullptr;

} // namespace

WheelToArrows::WheelToArrows()
{
    // The count rises even without qApp, which keeps the destructor's decrement balanced; in that
    // case no filter exists and the destructor has nothing to remove.
    if (g_users++ == 0 && qApp) {
        g_converter = new Converter;
        qApp->installEventFilter(g_converter);
    }
}

WheelToArrows::~WheelToArrows()
{
    if (--g_users == 0 && g_converter) {
        if (qApp) qApp->removeEventFilter(g_converter);
        delete g_converter;
        g_converter = nullptr;
    }
}

bool WheelToArrows::active() { return g_users > 0; }

} // namespace tirsa::app
