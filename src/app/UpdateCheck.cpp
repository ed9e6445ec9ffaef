#include "UpdateCheck.h"

#include "BuildVersion.h"
#include "Messages.h"

#include "data/AppSettings.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
}

// Text as a person writes it: no control characters but line ends and tabs.
bool isPlainText(const QString& text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t') return false;
    return true;
}

} // namespace

UpdateCheck::UpdateCheck(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdateCheck::abandon);
}

UpdateCheck::~UpdateCheck()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool UpdateCheck::start(const QUrl& versionFile)
{
    if (!isWebAddress(versionFile) || m_reply) return false;
    QNetworkRequest request(versionFile);
    request.setTransferTimeout(m_timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Tirsa/"_s + BuildVersionString().section(u' ', 1));
    m_reply = m_network->get(request);
    // A file larger than a version file can be is not read on: abandoned as soon as it says so
    // or grows past the cap.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply && m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxFileSize) abandon();
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > maxFileSize) abandon();
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::received);
    m_timer->start(m_timeoutMs);
    return true;
}

void UpdateCheck::abandon()
{
    m_abandoned = true;
    if (m_reply) m_reply->abort(); // finishes the reply, which ends the check
}

void UpdateCheck::received()
{
    m_timer->stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    QUrl page;
    if (!m_abandoned && reply->error() == QNetworkReply::NoError) {
        const QByteArray file = reply->read(maxFileSize + 1);
        if (file.size() <= maxFileSize) page = offeredPage(file, BuildVersionString());
    }
    if (page.isEmpty()) {
        Q_EMIT finished(false);
        return;
    }
    Messages::information(m_window, newBuildText);
    // However the box was closed; a page that cannot be opened is left at that.
    QDesktopServices::openUrl(page);
    Q_EMIT finished(true);
}

QUrl UpdateCheck::offeredPage(const QByteArray& file, const QString& ownBuild)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file);
    if (utf8.hasError() || !isPlainText(text)) return {};
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    if (lines.size() < 2 || lines[0].isEmpty()) return {};
    // Compared exactly: a trailing blank, or an older build, is another build.
    if (lines[0] == ownBuild) return {};
    const QUrl page(lines[1].trimmed(), QUrl::StrictMode);
    return isWebAddress(page) ? page : QUrl();
}

UpdateCheck* startUpdateCheck(QWidget* mainWindow)
{
    const QString address = data::updateUrl();
    if (address.isEmpty()) return nullptr;
    auto* check = new UpdateCheck(mainWindow, mainWindow);
    QObject::connect(check, &UpdateCheck::finished, check, &QObject::deleteLater);
    if (!check->start(QUrl(address, QUrl::StrictMode))) {
        delete check;
        return nullptr;
    }
    return check;
}

} // namespace tirsa::app
