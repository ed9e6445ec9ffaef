/*
 * Tests the update check against a local HTTP server that answers each request with a chosen body,
 * status and framing. Each `check` builds a fresh `UpdateCheck` over a throwaway window, runs a
 * nested event loop until `finished` is emitted or a time limit passes, and then collects what
 * `MessageScript` caught as message boxes and what `UrlCatcher` caught as opened addresses. The
 * cases cover which version files lead to the information box and an opened page, how server
 * errors, silence and closed ports end with nothing shown, and how `startUpdateCheck` depends on
 * the `update/url` setting.
 */
#include "app/UpdateCheck.h"
#include "UrlCatcher.h"

#include "app/BuildVersion.h"
#include "app/Messages.h"
#include "support/TempDir.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa::app;

namespace {

// Serves one version file over HTTP on 127.0.0.1, the way the maker's web server would.
class VersionServer : public QObject {
    Q_OBJECT
public:
    // What the server sends back once a request's headers are complete; the defaults give a 200
    // reply that states its length.
    struct Answer {
        QByteArray body;
        QByteArray status = "200 OK";
        bool sayLength = true; // without Content-Length the end of the file is the end of the connection
        bool silent = false;   // reads the request and never answers
    };

    explicit VersionServer(Answer answer)
        : m_answer(std::move(answer))
    {
        // Listening on port 0 of the loopback address lets the system pick a free port, which
        // `url()` reads back, so tests running side by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One `newConnection` can stand for several waiting sockets, so the loop drains them
            // all; each socket is parented to the server, which frees it.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces, so bytes are gathered in `m_request` until
                    // the blank line that ends the headers; `m_request` is shared by every
                    // connection to this server.
                    m_request += s->readAll();
                    // A silent server returns here on every read, so the client can only end
                    // through its own timeout.
                    if (!m_request.contains("\r\n\r\n") || m_answer.silent) return;
                    QByteArray head = "HTTP/1.1 " + m_answer.status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
                    if (m_answer.sayLength) head += "Content-Length: " + QByteArray::number(m_answer.body.size()) + "\r\n";
                    // `Connection: close` and the disconnect that follows let the client see the
                    // end of the body when no `Content-Length` was sent.
                    s->write(head + "\r\n" + m_answer.body);
                    s->disconnectFromHost();
                });
            }
        });
    }

    // The path is fixed and only the port varies, so every test can check the request line against
    // `/Tirsa/versiyon.txt`.
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/Tirsa/versiyon.txt"_s.arg(m_server.serverPort())); }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    Answer m_answer;
    QByteArray m_request;
};

// `finished` stays false when the limit ran out before the check ended, or when `start` refused
// the address.
struct Outcome {
    bool finished = false;
    bool shown = false;
    QList<ShownBox> boxes;
    QList<QUrl> opened;
};

// Runs one check against `server` until it ends (or `limitMs` passes without an end).
Outcome check(const QUrl& versionFile, int timeoutMs = UpdateCheck::defaultTimeoutMs, int limitMs = 20000)
{
    // The catchers exist before `UpdateCheck` is built, so whatever it shows or opens is caught;
    // they are read back just before the function returns.
    test::UrlCatcher browser;
    MessageScript script;
    QWidget window;
    UpdateCheck update(&window);
    update.setTimeout(timeoutMs);
    Outcome o;
    QEventLoop loop;
    // The loop is quit from the signal, so a check that ends at once still leaves the loop after
    // its first pass.
    QObject::connect(&update, &UpdateCheck::finished, &loop, [&](bool shown) {
        o.finished = true;
        o.shown = shown;
        loop.quit();
    });
    // When `start` returns false no loop is run, so the returned `Outcome` reports nothing
    // finished and nothing shown.
    if (update.start(versionFile)) {
        // The limit only guards against a hang; with the default 20000 ms it lies far above
        // `defaultTimeoutMs`.
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    o.boxes = script.shown();
    o.opened = browser.urls;
    return o;
}

// The running build's own version string, so the "same build" cases match it byte for byte.
QByteArray own() { return BuildVersionString().toUtf8(); }

} // namespace

TEST(UpdateCheck, AnotherBuildIsToldAndItsPageOpenedTheSameBuildIsNot)
{
    struct Case {
        const char* what;
        QByteArray file;
        QUrl page; // empty: nothing shown
    };
    const QUrl home(u"https://www.solvatrik.com.tr/tirsa"_s);
    // The last case starts with a valid newer build but runs `maxFileSize` bytes past the first
    // two lines, so the whole file is over the cap and must be ignored.
    const Case cases[] = {
        {"newer build", "Build 2.0.0.205\nhttps://www.solvatrik.com.tr/tirsa\n", home},
        {"older build", "Build 1.9.0.100\nhttps://www.solvatrik.com.tr/tirsa", home},
        {"trailing blank", own() + " \nhttps://www.solvatrik.com.tr/tirsa\n", home},
        {"third line ignored", "Build 3.0.0.1\r\nhttps://www.solvatrik.com.tr/tirsa\r\nhttp://elsewhere.example/\r\n", home},
        {"same build", own() + "\nhttps://www.solvatrik.com.tr/tirsa\n", {}},
        {"same build, Windows line ends", own() + "\r\nhttps://www.solvatrik.com.tr/tirsa\r\n", {}},
        {"one line", "Build 3.0.0.1", {}},
        {"one line and its end", "Build 3.0.0.1\n", {}},
        {"empty file", "", {}},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe", 18) + "\nhttps://www.solvatrik.com.tr/tirsa", {}},
        {"not UTF-8", "Build 3.0.0.1 \xfe\xff\nhttps://www.solvatrik.com.tr/tirsa", {}},
        {"file: page", "Build 3.0.0.1\nfile:///etc/passwd\n", {}},
        {"javascript: page", "Build 3.0.0.1\njavascript:alert(1)\n", {}},
        {"page without scheme", "Build 3.0.0.1\nwww.solvatrik.com.tr\n", {}},
        {"larger than the cap", "Build 3.0.0.1\nhttps://www.solvatrik.com.tr/tirsa\n" + QByteArray(UpdateCheck::maxFileSize, 'x'), {}},
    };
    for (const Case& c : cases) {
        // Each case is served twice: once with `Content-Length`, once ended only by the closed
        // connection.
        for (bool sayLength : {true, false}) {
            VersionServer server({c.file, "200 OK", sayLength});
            const Outcome o = check(server.url());
            const std::string what = std::string(c.what) + (sayLength ? "" : " (no length)");
            EXPECT_TRUE(o.finished) << what;
            EXPECT_TRUE(server.request().startsWith("GET /Tirsa/versiyon.txt ")) << what;
            EXPECT_EQ(o.shown, !c.page.isEmpty()) << what;
            // A shown box always comes with exactly the second line opened, never the third.
            EXPECT_EQ(o.opened, c.page.isEmpty() ? QList<QUrl>() : QList<QUrl>{c.page}) << what;
            if (c.page.isEmpty()) {
                EXPECT_TRUE(o.boxes.isEmpty()) << what;
                continue;
            }
            ASSERT_EQ(o.boxes.size(), 1) << what;
            EXPECT_EQ(o.boxes[0].kind, BoxKind::Information);
            EXPECT_EQ(o.boxes[0].text, UpdateCheck::newBuildText);
            // Only an Ok button: the box informs and asks nothing.
            EXPECT_EQ(o.boxes[0].buttons, QMessageBox::Ok);
        }
    }
}

TEST(UpdateCheck, FailuresEndSilently)
{
    const QByteArray newer = "Build 9.0.0.1\nhttps://www.solvatrik.com.tr/tirsa\n";
    {
        VersionServer server({newer, "404 Not Found"});
        const Outcome o = check(server.url());
        EXPECT_TRUE(o.finished && !o.shown && o.boxes.isEmpty() && o.opened.isEmpty()) << "server error";
    }
    {
        // A server that never answers, with a 300 ms timeout: the check must give up by itself
        // well before the 20 s limit.
        VersionServer server({newer, "200 OK", true, true});
        const Outcome o = check(server.url(), 300);
        EXPECT_TRUE(o.finished && !o.shown && o.boxes.isEmpty()) << "no answer in time";
    }
    {
        QUrl closed;
        {
            VersionServer gone({newer});
            // The server is destroyed when this scope ends, so its port no longer listens when the
            // check connects to it.
            closed = gone.url();
        }
        const Outcome o = check(closed);
        EXPECT_TRUE(o.finished && !o.shown && o.boxes.isEmpty()) << "nobody listening";
    }
    // A version file that is not on a web server is not asked for.
    EXPECT_FALSE(UpdateCheck(nullptr).start(QUrl(u"file:///etc/hostname"_s)));
}

// The check is off until update/url names the version file.
TEST(UpdateCheck, RunsAfterTheLoginOnlyWithAnAddressSet)
{
    TempDir config;
    // Settings are sent to a temporary folder, so this test neither reads nor changes the user's
    // own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.dir.path());
    QSettings settings(u"Solvatrik"_s, u"Tirsa"_s);
    QWidget main;
    // With no `update/url` set, no check object is made.
    EXPECT_EQ(startUpdateCheck(&main), nullptr);

    VersionServer server({"Build 9.0.0.1\nhttps://www.solvatrik.com.tr/tirsa\n"});
    settings.setValue(u"update/url"_s, server.url().toString());
    // Written to disk so the `QSettings` that `startUpdateCheck` opens finds the address.
    settings.sync();
    test::UrlCatcher browser;
    MessageScript script;
    UpdateCheck* update = startUpdateCheck(&main);
    ASSERT_NE(update, nullptr);
    QSignalSpy ended(update, &UpdateCheck::finished);
    // Up to 20 s for the single box and the opened page that follow.
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(u"https://www.solvatrik.com.tr/tirsa"_s)});
}

#include "UpdateCheckTest.moc"
