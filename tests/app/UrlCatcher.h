#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace tirsa::app::test {

// Stands in for the system's mail program and web browser: records every address the program
// asks the desktop to open, for the schemes a program might be tricked into opening too.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;

    UrlCatcher()
    {
        for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }

private:
    static constexpr const char* kSchemes[] = {"mailto", "http", "https", "file", "javascript"};
};

} // namespace tirsa::app::test
