#include "RecordWindow.h"

#include "KeyTable.h"
#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

RecordWindow::RecordWindow(db::Dataset& shared, const QString& windowClass, QWidget* parent)
    : QDialog(parent)
    , m_shared(shared)
{
    setObjectName(windowClass);
    setModal(true);
    m_body = new QWidget(this);
    m_save = new QPushButton(u"Kaydet"_s, this);
    m_save->setObjectName(u"btnKaydet"_s);
    m_save->setAutoDefault(false);
    m_close = new QPushButton(u"Kapat"_s, this);
    m_close->setObjectName(u"btnKapat"_s);
    m_close->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_body, 1);
    layout->addLayout(buttons);

    new WindowKeys(this, keyBindings(windowClass), [this](WindowKey k) {
        if (k == WindowKey::Escape) reject();
    });
}

bool RecordWindow::save()
{
    try {
        if (m_shared.state() == db::Dataset::State::Browse) m_shared.edit();
        m_shared.post();
    } catch (const db::DbError& e) {
        // The row stays in its editing state with what was typed.
        Messages::engineError(this, e);
        return false;
    }
    try {
        m_shared.requery();
        if (m_afterSave) m_afterSave();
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
