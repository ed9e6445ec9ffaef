/*
 * Asks for a backup passphrase with hidden input, with one field to open a backup and two to seal
 * one. check() runs on every keystroke, puts the reason for refusal in the hint label and enables
 * "Tamam" only when no reason is left. passphrase() returns the first field as UTF-8 bytes.
 */
#include "PassphraseDialog.h"

#include "data/EncryptedFile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

PassphraseDialog::PassphraseDialog(Purpose purpose, QWidget* parent)
    : QDialog(parent)
    , m_purpose(purpose)
{
    setObjectName(u"DlgYedekParola"_s);
    setWindowTitle(purpose == Purpose::Seal ? u"Şifreli yedek"_s : u"Yedekten Geri Yükle"_s);
    m_first = new QLineEdit(this);
    m_first->setObjectName(u"edParola"_s);
    m_first->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(u"Yedek parolası:"_s, m_first);
    // The second field exists only for sealing; for opening, m_second stays null and check() reads
    // it only in the Seal branch.
    if (purpose == Purpose::Seal) {
        m_second = new QLineEdit(this);
        m_second->setObjectName(u"edParolaTekrar"_s);
        m_second->setEchoMode(QLineEdit::Password);
        form->addRow(u"Parola (tekrar):"_s, m_second);
    }
    m_hint = new QLabel(this);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(u"Tamam"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Vazgeç"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(m_hint);
    l->addWidget(buttons);
    // The null second field of an open dialog is skipped, so only existing inputs trigger check().
    for (QLineEdit* e : {m_first, m_second})
        if (e) connect(e, &QLineEdit::textChanged, this, &PassphraseDialog::check);
    // Called once at the start, so the hint and the state of "Tamam" are right before anything is
    // typed.
    check();
}

// Only the first field is returned; the second field exists only for confirmation, and check() has
// already required it to match.
QByteArray PassphraseDialog::passphrase() const { return m_first->text().toUtf8(); }

void PassphraseDialog::check()
{
    QString hint;
    if (m_purpose == Purpose::Seal) {
        // Length is tested first and counted in UTF-16 code units (QString::size); the mismatch
        // hint appears only once the first entry is long enough.
        if (m_first->text().size() < data::kShortestPassphrase)
            hint = u"Parola en az %1 karakter olmalı. Parola kaybolursa yedek açılamaz; güvenli bir yerde saklayın."_s.arg(
                data::kShortestPassphrase);
        else if (m_second->text() != m_first->text())
            hint = u"İki parola aynı değil."_s;
    } else if (m_first->text().isEmpty()) {
        hint = u"Yedeğin alındığı parolayı yazın."_s;
    }
    m_hint->setText(hint);
    // "Tamam" is enabled exactly when no hint remains to show.
    m_ok->setEnabled(hint.isEmpty());
}

} // namespace tirsa::settings
