#include "RecordWindow.h"

#include "KeyTable.h"
#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"

#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace tirsa::app {

RecordWindow::RecordWindow(db::Dataset& shared, const QString& windowClass, QWidget* parent)
    : ButtonDialog(parent)
    , m_shared(shared)
{
    setObjectName(windowClass);
    setModal(true);
    new WindowKeys(this, keyBindings(windowClass), [this](WindowKey k) {
        if (k == WindowKey::Escape) reject();
    });

    // Ctrl+Tab / Ctrl+PgDn (and back) change the window's tab wherever the focus is, and put the
    // focus on the new page's first control.
    const auto turn = [this](int step) {
        auto* tabs = findChild<QTabWidget*>();
        if (!tabs || tabs->count() < 2) return;
        int page = tabs->currentIndex();
        for (int tries = 0; tries < tabs->count(); ++tries) {
            page = (page + step + tabs->count()) % tabs->count();
            if (tabs->isTabEnabled(page)) break;
        }
        tabs->setCurrentIndex(page);
        QWidget* shown = tabs->currentWidget();
        int left = 10000; // the focus chain is a ring through the whole window
        for (QWidget* w = shown->nextInFocusChain(); w && w != shown && left-- > 0; w = w->nextInFocusChain()) {
            if (shown->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
    };
    const struct {
        QKeySequence keys;
        int step;
    } turns[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                 {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                 {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& t : turns) {
        const int step = t.step;
        connect(new QShortcut(t.keys, this), &QShortcut::activated, this, [turn, step] { turn(step); });
    }
}

void RecordWindow::setSaveQuestion(const QString& question, std::function<void()> onYes)
{
    m_question = question;
    m_onYes = std::move(onYes);
}

bool RecordWindow::save()
{
    try {
        if (!beforeSave()) return false;
        if (m_shared.state() == db::Dataset::State::Browse) m_shared.edit();
        m_shared.post();
    } catch (const db::DbError& e) {
        // The row stays in its editing state with what was typed.
        Messages::engineError(this, e);
        return false;
    }
    try {
        m_shared.requery();
        afterSave();
        if (!m_question.isEmpty() && Messages::confirm(this, m_question) && m_onYes) m_onYes();
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
    accept();
    return true;
}

void RecordWindow::done(int result)
{
    // Whatever is still pending is dropped; after a save nothing is.
    m_shared.cancel();
    QDialog::done(result);
}

} // namespace tirsa::app
