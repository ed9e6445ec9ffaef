#include "RecordWindow.h"

#include "KeyTable.h"
#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"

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
