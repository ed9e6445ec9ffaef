#pragma once

#include <QString>

namespace tirsa::app {

// What a window does with its keys, which it sees before the focused control does.
struct KeyBindings {
    bool handlesKeys = true;    // false: the window has no key handling of its own
    bool enterEdits = false;    // Enter = "&Düzenle"
    bool escapeCloses = true;   // Escape = close
    bool insertNew = false;     // Insert = "Yeni Kayıt"
    bool deleteDeletes = false; // Delete = "&Sil", even from a text box of the window
    bool swallowEscape = false; // the Escape key reaches no control after it was handled
};

// The bindings of a window class ("FrmVizitePer", "FrmNavigator", ...). A class not in the table
// (record windows, dialogs, finders) closes with Escape.
KeyBindings keyBindings(const QString& windowClass);

} // namespace tirsa::app

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tirsa::app {

enum class WindowKey { Enter, Escape, Insert, Delete };

// Gives a window its keys before the focused control sees them, wherever the focus is inside the
// window. `action` runs for each bound key; the key then still reaches the control, except
// Escape, which has closed the window.
class WindowKeys : public QObject {
public:
    WindowKeys(QWidget* window, const KeyBindings& bindings, std::function<void(WindowKey)> action);
    ~WindowKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void later(WindowKey key);

    QPointer<QWidget> m_window;
    KeyBindings m_bindings;
    std::function<void(WindowKey)> m_action;
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace tirsa::app
