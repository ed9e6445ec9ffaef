#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tirsa::db {
class Database;
}

namespace tirsa::settings {

// "Şifre Değiştir": the logged-in user changes their own password, the old one asked first and
// the new one typed twice. Open to every user, whatever their rights.
class DlgSifreDegistir : public QDialog {
    Q_OBJECT
public:
    DlgSifreDegistir(db::Database& db, qint64 userId, QWidget* parent = nullptr);

    QLineEdit* oldField() const { return m_old; }
    QLineEdit* newField() const { return m_new; }
    QLineEdit* repeatField() const { return m_repeat; }
    QPushButton* okButton() const { return m_ok; }

private:
    void change();

    db::Database& m_db;
    qint64 m_userId;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_repeat = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace tirsa::settings
