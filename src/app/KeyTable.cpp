#include "KeyTable.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tirsa::app {

KeyBindings keyBindings(const QString& windowClass)
{
    static const QHash<QString, KeyBindings> table = [] {
        QHash<QString, KeyBindings> t;
        // The standard list windows.
        const KeyBindings standard{true, true, true, true, true, false};
        for (const char* cls :
             {"FrmVizitePer", "FrmIseGiris", "FrmSSKEk7", "FrmIAB", "FrmIABDil", "FrmHizmetAkdi", "FrmYakinSaglik", "FrmAraclar"})
            t.insert(QString::fromLatin1(cls), standard);
        t.insert(u"FrmPersonel"_s, KeyBindings{true, true, true, true, false, true});
        t.insert(u"FrmViziteYakin"_s, KeyBindings{true, false, true, true, true, false});
        // The passport and visa control lists open the listed person's record with Enter.
        for (const char* cls : {"FrmPasKontrol", "FrmVizeKontrol"})
            t.insert(QString::fromLatin1(cls), KeyBindings{true, true, true, false, false, false});
        // Escape closes and is swallowed.
        for (const char* cls : {"FrmServis", "DlgKamera"})
            t.insert(QString::fromLatin1(cls), KeyBindings{true, false, true, false, false, true});
        // No key handling of their own.
        for (const char* cls : {"DlgServis_KB", "DlgServis_ST", "DlgServis_UT", "DlgServis_DT", "DlgServis_GT", "FrmGrafik"})
            t.insert(QString::fromLatin1(cls), KeyBindings{false, false, false, false, false, false});
        return t;
    }();
    return table.value(windowClass, KeyBindings{});
}

} // namespace tirsa::app

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tirsa::app {

WindowKeys::WindowKeys(QWidget* window, const KeyBindings& bindings, std::function<void(WindowKey)> action)
    : QObject(window)
    , m_window(window)
    , m_bindings(bindings)
    , m_action(std::move(action))
{
    if (m_bindings.handlesKeys && qApp) qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys()
{
    if (qApp) qApp->removeEventFilter(this);
}

void WindowKeys::later(WindowKey key)
{
    // Record windows are modal: they open once the key has been delivered, not inside its
    // delivery.
    QMetaObject::invokeMethod(
        this, [this, key] { m_action(key); }, Qt::QueuedConnection);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_window) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != m_window && !m_window->isAncestorOf(w))) return false;
    // A key a control ignored travels on to its parents; it counts once.
    if (event == m_lastEvent && m_lastReceiver && w != m_lastReceiver && w->isAncestorOf(m_lastReceiver)) return false;
    m_lastEvent = event;
    m_lastReceiver = w;

    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: // edits, as on every desktop
        if (m_bindings.enterEdits) later(WindowKey::Enter);
        return false;
    case Qt::Key_Escape:
        if (!m_bindings.escapeCloses) return false;
        m_action(WindowKey::Escape);
        return true;
    case Qt::Key_Insert:
        if (m_bindings.insertNew) later(WindowKey::Insert);
        return false;
    case Qt::Key_Delete:
        if (m_bindings.deleteDeletes) m_action(WindowKey::Delete);
        return false;
    default: return false;
    }
}

} // namespace tirsa::app
