// The update check's version file as the server sends it, read for this build.

#include "FuzzSupport.h"

#include "app/BuildVersion.h"
#include "app/UpdateCheck.h"

#include <QUrl>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tirsa::fuzz::ensureApplication();
    static const QString ownBuild = tirsa::app::BuildVersionString();
    const QByteArray file = tirsa::fuzz::bytes(data, size);
    for (const QString& build : {ownBuild, u"2.0.0.204"_s}) {
        const QUrl page = tirsa::app::UpdateCheck::offeredPage(file, build);
        // Only a web page is ever opened.
        tirsa::fuzz::require(page.isEmpty() || page.scheme() == "http"_L1 || page.scheme() == "https"_L1);
    }
    return 0;
}
