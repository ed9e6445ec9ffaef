/*
 * start checks the address, looks up the getter factory in the network module once and sends one
 * GET whose reply goes to received. received asks offeredPage whether the file names another
 * build; if so, it shows the notice and opens the page. Either way it emits finished.
 * startUpdateCheck manages the object's lifetime: it is deleted after finished, or at once if it
 * cannot start.
 */
#include "UpdateCheck.h"

#include "BuildVersion.h"
#include "HttpGetter.h"
#include "Messages.h"
#include "modules/Modules.h"

#include "data/AppSettings.h"

#include <QDesktopServices>
#include <QStringDecoder>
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
{
}

// The getter abandons a running request without calling back.
UpdateCheck::~UpdateCheck() = default;

bool UpdateCheck::start(const QUrl& versionFile)
{
    if (!isWebAddress(versionFile) || m_running) return false;
    // The lookup runs once per process; if the module or function is missing, every later start
    // returns false without looking again.
    static const auto create = reinterpret_cast<CreateHttpGetter>(modules::moduleFunction(kNetworkLibrary, kCreateHttpGetter));
    if (!create) return false;
    // The getter is made by the first start and reused by later ones.
    if (!m_getter) m_getter.reset(create());
    // The user agent takes the second space-separated word of the build string: for a build string
    // "A 2.1 B" it is "Tirsa/2.1".
    const QByteArray userAgent = (u"Tirsa/"_s + BuildVersionString().section(u' ', 1)).toUtf8();
    m_running =
        m_getter->get(versionFile, userAgent, m_timeoutMs, maxFileSize, [this](bool ok, const QByteArray& file) { received(ok, file); });
    return m_running;
}

void UpdateCheck::received(bool ok, const QByteArray& file)
{
    m_running = false;
    const QUrl page = ok ? offeredPage(file, BuildVersionString()) : QUrl();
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
    // Line ends of CR LF are cut to plain lines, so a file written with them compares like one
    // written with LF only.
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
    // A check that cannot start never emits finished, so deleteLater would never run; it is
    // deleted here instead.
    if (!check->start(QUrl(address, QUrl::StrictMode))) {
        delete check;
        return nullptr;
    }
    return check;
}

} // namespace tirsa::app
