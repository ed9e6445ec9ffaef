#pragma once

#include <QDialog>
#include <QUrl>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QLabel;
class QPushButton;

namespace tirsa::app {

// Opens an address with the system's default program; only web and mail addresses are passed on.
bool openExternalAddress(const QUrl& url);

// The about box.
class DlgHakkinda : public QDialog {
    Q_OBJECT
public:
    static inline const QString mailAddress = u"destek@solvatrik.com.tr"_s;
    static inline const QString webAddress = u"https://www.solvatrik.com.tr"_s;
    static inline const QString mailSubject = u"Tirsa Personel & Araç Rudod Programı"_s;

    explicit DlgHakkinda(QWidget* parent = nullptr);

    // The address the e-mail line opens: a new message to the maker with the program's subject.
    static QUrl mailUrl();

    QLabel* mailLine() const { return m_mail; }
    QLabel* webLine() const { return m_web; }
    QLabel* versionLine() const { return m_version; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_mail = nullptr;
    QLabel* m_web = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace tirsa::app
