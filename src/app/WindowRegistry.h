#pragma once

#include <QHash>
#include <QMdiArea>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
class QMdiArea;
class QMdiSubWindow;

namespace tirsa::app {

// The program-wide reference of each window, by window class name ("FrmPersonel",
// "DlgHakkinda", ...). A reference is empty while its window does not exist: the window is made on
// first use and the reference empties itself when the window is destroyed, so each window exists
// at most once and other code can ask whether it is open.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;
    using DialogFactory = std::function<QDialog*()>;
    // How the main menu makes a window of a class; `parent` is the main window for modal windows
    // and empty for child windows (the frame adopts them).
    using WindowFactory = std::function<QWidget*(QWidget* parent)>;

    static WindowRegistry& instance();

    // The main window's frame for child windows.
    void setMdiArea(QMdiArea* area) { m_mdiArea = area; }
    QMdiArea* mdiArea() const { return m_mdiArea; }

    QWidget* window(const QString& name) const;
    template <typename T>
    T* window(const QString& name) const
    {
        return qobject_cast<T*>(window(name));
    }
    bool isOpen(const QString& name) const { return window(name) != nullptr; }

    // Stores a reference made elsewhere; it empties itself when the window is destroyed.
    void set(const QString& name, QWidget* window);

    // A child window of the main window: made by `factory` when its reference is empty, shown
    // maximised and brought to the front. An open window is only brought to the front, its
    // contents stay as they are. The window is freed when it is closed.
    QWidget* showChild(const QString& name, const Factory& factory);

    // A modal window: made by `factory` when its reference is empty, then shown modally; the call
    // returns when it closes, with the dialog's result. The window is freed when it is closed.
    int showModal(const QString& name, const DialogFactory& factory);

    // The windows the program knows how to make, by class name. A menu entry whose window has no
    // factory yet stays disabled.
    void registerFactory(const QString& name, const WindowFactory& factory) { m_factories.insert(name, factory); }
    bool hasFactory(const QString& name) const { return m_factories.contains(name); }
    WindowFactory factory(const QString& name) const { return m_factories.value(name); }

private:
    QHash<QString, QPointer<QWidget>> m_windows;
    QHash<QString, WindowFactory> m_factories;
    QPointer<QMdiArea> m_mdiArea;
};

// Closes the window that `w` is, or that holds `w` as its child window in the main window's frame.
void closeWindow(QWidget* w);

} // namespace tirsa::app
