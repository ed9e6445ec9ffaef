#include "WindowRegistry.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tirsa::app {

WindowRegistry& WindowRegistry::instance()
{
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
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->close();
        return;
    }
    w->window()->close();
}

} // namespace tirsa::app
