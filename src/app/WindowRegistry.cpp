/*
 * Keeps one guarded pointer per window name, so a name's entry reads null once its widget is
 * destroyed, and shows windows through it. showChild reuses or makes a widget and, when an MDI
 * area is set, wraps it in a sub-window; showModal reuses or makes a dialog and runs it with exec.
 * Both set the object name and delete-on-close on new windows, so closing a window empties its
 * entry and the next call builds it again.
 */
#include "WindowRegistry.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tirsa::app {

WindowRegistry& WindowRegistry::instance()
{
    // A function-local static: made on the first call and shared for the rest of the program.
    static WindowRegistry registry;
    return registry;
}

QWidget* WindowRegistry::window(const QString& name) const { return m_windows.value(name).data(); }

void WindowRegistry::set(const QString& name, QWidget* window) { m_windows.insert(name, QPointer<QWidget>(window)); }

QWidget* WindowRegistry::showChild(const QString& name, const Factory& factory)
{
    QWidget* content = window(name);
    QMdiSubWindow* sub = nullptr;
    if (!content) {
        content = factory();
        if (!content) return nullptr;
        content->setObjectName(name);
        set(name, content);
        if (m_mdiArea) {
            sub = m_mdiArea->addSubWindow(content);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setWindowIcon(content->windowIcon());
            // A window that frees itself takes its frame along.
            QObject::connect(content, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
        } else {
            content->setAttribute(Qt::WA_DeleteOnClose);
        }
    } else {
        // For an open window the frame is its parent widget; this gives null when the window was
        // made without an MDI area.
        sub = qobject_cast<QMdiSubWindow*>(content->parentWidget());
    }

    if (sub) {
        sub->showMaximized();
        m_mdiArea->setActiveSubWindow(sub);
        sub->raise();
    } else {
        content->showMaximized();
        content->raise();
        content->activateWindow();
    }
    // A window's keys and letters ("&Kapat") work at once: when nothing inside it has the focus,
    // its first control that takes Tab gets it.
    if (!content->focusWidget()) {
        // If the chain never comes back to content, the walk stops after 10000 widgets.
        int left = 10000; // the focus chain is a ring through the whole main window
        for (QWidget* w = content->nextInFocusChain(); w && w != content && left-- > 0; w = w->nextInFocusChain()) {
            if (content->isAncestorOf(w) && w->isVisibleTo(content) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return content;
}

int WindowRegistry::showModal(const QString& name, const DialogFactory& factory)
{
    QDialog* dialog = qobject_cast<QDialog*>(window(name));
    if (!dialog) {
        dialog = factory();
        if (!dialog) return QDialog::Rejected;
        dialog->setObjectName(name);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        set(name, dialog);
    }
    return dialog->exec();
}

void closeWindow(QWidget* w)
{
    if (!w) return;
    // A child window is closed through its sub-window, which deletes itself on close and so
    // deletes the widget it holds as its child.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->close();
        return;
    }
    w->window()->close();
}

} // namespace tirsa::app
