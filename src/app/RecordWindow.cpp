#include "RecordWindow.h"

#include "FieldForm.h"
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

namespace {

QString shown(const FieldForm* form, const QString& column, const QVariant& v)
{
    const QString text = form ? form->textOf(column, v) : (v.isNull() ? QString() : v.toString());
    return text.isEmpty() ? u"(boş)"_s : text;
}

} // namespace

bool RecordWindow::save()
{
    try {
        // What the window set while opening is not the clerk's change.
        m_shared.settleOpening();
        if (!beforeSave()) return false;
        if (m_shared.state() == db::Dataset::State::Browse) m_shared.edit();
        m_shared.post();
    } catch (const db::DbError& e) {
        // The row stays in its editing state with what was typed (or with the other clerk's
        // values where the clerk chose to load them).
        reportSaveError(e);
        return false;
    }
    try {
        // The saved row read again as stored (what rules and other clerks' saves made of it),
        // the other rows left as they are.
        const QString key = m_shared.keyField();
        if (!key.isEmpty() && m_shared.hasField(key) && !m_shared.isEmpty())
            m_shared.refreshRow(m_shared.value(key));
        else
            m_shared.requery();
        afterSave();
        if (!m_question.isEmpty() && Messages::confirm(this, m_question) && m_onYes) m_onYes();
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
    accept();
    return true;
}

void RecordWindow::reportSaveError(const db::DbError& error)
{
    const auto* reloaded = dynamic_cast<const db::RowReloaded*>(&error);
    if (!reloaded) {
        Messages::engineError(this, FieldForm::captioned(this, error.message()));
        return;
    }
    // The other clerk's values are in the row now; the window shows them and stays open for the
    // clerk's other changes.
    rowReloaded();
    const db::Dataset::RowConflict& c = reloaded->conflict();
    QString text = u"Başka bir kullanıcının kaydettiği değerler yüklendi:"_s;
    for (int i = 0; i < c.columns.size(); ++i) {
        const FieldForm* form = FieldForm::showing(m_shared, c.columns[i]);
        const QString caption = form ? form->caption(c.columns[i]) : c.fields.value(i);
        text += u"\n\n%1\n  Sizin yazdığınız: %2\n  Yüklenen: %3"_s.arg(caption, shown(form, c.columns[i], c.mine.value(i)),
                                                                        shown(form, c.columns[i], c.theirs.value(i)));
    }
    text += u"\n\nBu alanlara yazdıklarınız kaydedilmedi; diğer değişiklikleriniz pencerede duruyor ve \"Kaydet\" ile kaydedilir."_s;
    Messages::information(this, text, u"Kayıt Değişti"_s);
}

void RecordWindow::rowReloaded()
{
    for (FieldForm* form : findChildren<FieldForm*>())
        if (&form->row() == &m_shared) form->load();
}

void RecordWindow::done(int result)
{
    // Whatever is still pending is dropped; after a save nothing is.
    m_shared.cancel();
    QDialog::done(result);
}

} // namespace tirsa::app
