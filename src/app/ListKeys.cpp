/*
 * Turns Insert, Enter or F2, and Delete pressed in a list widget into WindowKey actions through an
 * event filter on that widget. A key the action handles is consumed; any key held with Ctrl, Alt
 * or Shift passes by untouched.
 */
#include "ListKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace tirsa::app {

ListKeys::ListKeys(QWidget* list, std::function<void(WindowKey)> action, QList<WindowKey> keys)
    : QObject(list)
    , m_action(std::move(action))
    , m_keys(std::move(keys))
{
    list->installEventFilter(this);
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
    WindowKey what;
    switch (key->key()) {
    case Qt::Key_Insert: what = WindowKey::Insert; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: what = WindowKey::Enter; break;
    case Qt::Key_Delete: what = WindowKey::Delete; break;
    default: return false;
    }
    // A key not named in m_keys returns false, so it travels on to the window's own key handling.
    if (!m_keys.contains(what)) return false;
    m_action(what);
    return true;
}

} // namespace tirsa::app
