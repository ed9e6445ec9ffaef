#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QWidget;

namespace tirsa::app {

class HttpGetter;

// Whether the maker has published another build: one GET of a small version file, read into
// memory (line 1 the published build as BuildVersionString() writes it, line 2 the page to
// open). When the builds differ the user is told so and the page is opened. It runs on the event
// loop, so nobody waits for it; every failure (no network, server error, time-out, a file too
// large, not text, or naming no web page) ends it silently. The network library is loaded by the
// first check, so the start of the program does not load Qt Network.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static inline const QString newBuildText =
        u"Programınızın yeni bir versiyonu tespit edildi, program ana sayfasına gitmek için tamam ı tıklayın !!!"_s;
    static constexpr qint64 maxFileSize = 64 * 1024;
    static constexpr int defaultTimeoutMs = 10000;

    // The message is shown over `window`.
    explicit UpdateCheck(QWidget* window, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // The whole check, download included, ends after this long.
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Asks for the version file; false (and no finished()) when the address is not http or https,
    // or the network library is missing.
    bool start(const QUrl& versionFile);

    // The page a version file offers for `ownBuild`: empty when the builds are the same or the
    // file is not two lines of text with an http or https address on the second.
    static QUrl offeredPage(const QByteArray& file, const QString& ownBuild);

Q_SIGNALS:
    // The check is over; `shown` tells whether the message was shown.
    void finished(bool shown);

private:
    void received(bool ok, const QByteArray& file);

    QPointer<QWidget> m_window;
    std::unique_ptr<HttpGetter> m_getter;
    int m_timeoutMs = defaultTimeoutMs;
    bool m_running = false;
};

// Starts the check once the user has logged in, against the address of the update/url setting,
// as a child of `mainWindow`; returns it, or null when the setting is empty (the check is off).
UpdateCheck* startUpdateCheck(QWidget* mainWindow);

} // namespace tirsa::app
