/*
 * A modal dialog for changing one's own password. The three hidden fields are read only when
 * "Tamam" calls change(), which checks that the two new copies agree and then passes the old and
 * new text to data::changeOwnPassword. A refusal keeps the dialog open, clears the field to be
 * typed again and focuses it, and only a successful change closes the dialog as accepted.
 */
#include "DlgSifreDegistir.h"

#include "app/Messages.h"
#include "app/PasswordBox.h"
#include "data/Users.h"
#include "db/DbError.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

DlgSifreDegistir::DlgSifreDegistir(db::Database& db, qint64 userId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_userId(userId)
{
    setObjectName(u"DlgSifreDegistir"_s);
    setWindowTitle(u"Şifre Değiştir"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Builds one hidden input with a 50-character limit and adds it as the next form row, so the
    // rows come out in call order: old, new, repeat.
    const auto field = [&](const QString& name, const QString& label) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setMaxLength(50);
        app::hideTypedAsStars(box);
        form->addRow(label, box);
        return box;
    };
    m_old = field(u"EskiSifre"_s, u"Eski şifre :"_s);
    m_new = field(u"YeniSifre"_s, u"Yeni şifre :"_s);
    m_repeat = field(u"YeniSifreTekrar"_s, u"Yeni şifre (tekrar) :"_s);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(u"&Tamam"_s, QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"&İptal"_s, QDialogButtonBox::RejectRole);
    // "Tamam" runs change() rather than accept(), so a failed attempt leaves the dialog open;
    // change() calls accept() itself only after success.
    connect(m_ok, &QPushButton::clicked, this, &DlgSifreDegistir::change);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_old->setFocus();
}

void DlgSifreDegistir::change()
{
    // A non-null `again` marks a failure and names the field to be retyped, while `why` carries
    // the message shown with it.
    QString why;
    QLineEdit* again = nullptr;
    // The two copies are compared before the database is touched, so changeOwnPassword never sees
    // a new password typed two different ways.
    if (m_new->text() != m_repeat->text()) {
        why = u"Yeni şifre ile tekrarı aynı değil."_s;
        again = m_new;
    } else {
        try {
            data::changeOwnPassword(m_db, m_userId, m_old->text(), m_new->text());
        } catch (const db::DbError& e) {
            why = e.message();
            // With an empty new password the new pair is cleared; any other refusal is laid on the
            // old password, so with a wrong old one and a new "abc", only the old field is
            // emptied.
            again = m_new->text().isEmpty() ? m_new : m_old;
        }
    }
    if (again) {
        app::Messages::error(this, why + u" Şifre değiştirilmedi."_s);
        // What was mistyped is typed again: the old password, or the new one twice.
        again->clear();
        // The repeat is cleared along with the new password so that the pair is typed again
        // together and cannot disagree.
        if (again == m_new) m_repeat->clear();
        again->setFocus();
        return;
    }
    app::Messages::information(this, u"Şifreniz değiştirildi."_s);
    accept();
}

} // namespace tirsa::settings
