// The network library: one GET through Qt Network.

#include "app/HttpGetter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tirsa::app {

namespace {

// Runs one GET at a time. get refuses while a reply is outstanding, and success, error, the size
// cap, the timer and abort all end in the reply's finished handler, which calls done once.
class NetworkGetter final : public HttpGetter {
public:
    NetworkGetter() { m_timer.setSingleShot(true); }

    ~NetworkGetter() override
    {
        // The reply is disconnected before it is aborted, so its finished handler never runs
        // against an object being destroyed.
        if (m_reply) {
            m_reply->disconnect();
            m_reply->abort();
            delete m_reply.data();
        }
    }

    bool get(const QUrl& url, const QByteArray& userAgent, int timeoutMs, qint64 maxSize,
             std::function<void(bool, const QByteArray&)> done) override
    {
        if (m_reply) return false;
        m_abandoned = false;
        m_done = std::move(done);
        QNetworkRequest request(url);
        // The transfer timeout applies to a request whose transfer stalls, while m_timer below
        // caps the whole request at the same number of milliseconds.
        request.setTransferTimeout(timeoutMs);
        request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromUtf8(userAgent));
        m_reply = m_network.get(request);
        QNetworkReply* reply = m_reply;
        // A file larger than it can be is not read on: given up as soon as it says so or grows
        // past the cap.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply, maxSize] {
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxSize) abort();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, maxSize](qint64 received, qint64) {
            if (received > maxSize) abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, maxSize] {
            m_timer.stop();
            m_reply = nullptr;
            reply->deleteLater();
            QByteArray body;
            const bool ok = !m_abandoned && reply->error() == QNetworkReply::NoError;
            // Reading one byte past maxSize lets the check below tell a body of exactly maxSize
            // from a larger one: with maxSize 100, a 150-byte body reads 101 bytes and reports
            // failure.
            if (ok) body = reply->read(maxSize + 1);
            // done is moved out and cleared, and m_reply is already null, before it is called, so
            // the handler may start a new get from inside it.
            const auto done = std::move(m_done);
            m_done = nullptr;
            if (done) done(ok && body.size() <= maxSize, body);
        });
        // The timeout connection from an earlier request is dropped first, so one timeout calls
        // abort once.
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { abort(); });
        m_timer.start(timeoutMs);
        return true;
    }

    void abort() override
    {
        // Set first, so a reply that still finishes without an error is reported as failed.
        m_abandoned = true;
        if (m_reply) m_reply->abort(); // finishes the reply, which calls the handler
    }

private:
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    bool m_abandoned = false;
    std::function<void(bool, const QByteArray&)> m_done;
};

} // namespace

} // namespace tirsa::app

extern "C" Q_DECL_EXPORT tirsa::app::HttpGetter* tirsaCreateHttpGetter() { return new tirsa::app::NetworkGetter; }
