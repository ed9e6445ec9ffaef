#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tirsa::settings {

// Asks for the passphrase of a sealed backup, its characters hidden: twice for a new backup (the
// two must agree and be long enough before "Tamam" takes them), once for opening one.
class PassphraseDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Seal, Open };
    PassphraseDialog(Purpose purpose, QWidget* parent = nullptr);

    QByteArray passphrase() const;

    QLineEdit* firstEdit() const { return m_first; }
    QLineEdit* secondEdit() const { return m_second; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* hint() const { return m_hint; }

private:
    void check();

    Purpose m_purpose;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_second = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace tirsa::settings
