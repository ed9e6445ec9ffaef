#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tirsa::settings {

// Which database the program opens: the one open now, and the file or PostgreSQL server address
// the next start opens, tried before it is kept so that a mistyped address cannot lock the
// program out at its next start.
class DatabaseChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit DatabaseChoice(const QString& openNow, QWidget* parent = nullptr);

    QLineEdit* addressBox() const { return m_address; }
    QPushButton* tryButton() const { return m_try; }
    QPushButton* saveButton() const { return m_save; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryAddress();
    void save();

    QLabel* m_openNow = nullptr;
    QLineEdit* m_address = nullptr;
    QPushButton* m_try = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace tirsa::settings
