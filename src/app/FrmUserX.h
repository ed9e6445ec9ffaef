#pragma once

#include <QDialog>
#include <QPixmap>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QLineEdit;
class QPushButton;

namespace tirsa::db {
class Database;
}

namespace tirsa::app {

// The login dialog that guards the whole program. It is made before the database is open; the
// database is handed over with setDatabase() before the dialog is shown.
class FrmUserX : public QDialog {
    Q_OBJECT
public:
    static inline const QString wrongLoginText = u"Girdiğiniz kullanıcı adı veya şifre yanlış lütfen kontrol edip tekrar deneyin !!!"_s;

    // The size of the banner's picture.
    static constexpr QSize kBannerPictureSize{120, 60};

    // `bannerPicture`, when given, is the banner's picture already drawn (fleetImage() at
    // kBannerPictureSize); otherwise the dialog draws it.
    explicit FrmUserX(QWidget* parent = nullptr, const QPixmap& bannerPicture = {});

    void setDatabase(db::Database* db) { m_db = db; }

    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tryLogin();
    void fillFirstUserOnFreshInstall();

    db::Database* m_db = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
};

} // namespace tirsa::app
