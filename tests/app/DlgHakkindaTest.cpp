#include "app/DlgHakkinda.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tirsa::app;

namespace {

// Stands in for the system's mail program and browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    UrlCatcher()
    {
        for (const char* scheme : {"mailto", "http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"mailto", "http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

TEST(AboutBox, ContactLinesOpenMailWithSubjectAndTheWebAddress)
{
    UrlCatcher catcher;
    DlgHakkinda about;
    about.show();

    QTest::mouseClick(about.mailLine(), Qt::LeftButton);
    QTest::mouseClick(about.webLine(), Qt::LeftButton);

    ASSERT_EQ(catcher.urls.size(), 2);
    const QUrl mail = catcher.urls[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("destek@solvatrik.com.tr"));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Tirsa Personel & Araç Rudod Programı"));
    // "&" inside the subject must not split the query.
    EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).contains(QStringLiteral("%26")));
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("https://www.solvatrik.com.tr")));
}

TEST(AboutBox, OnlyWebAndMailAddressesAreOpened)
{
    UrlCatcher catcher;
    EXPECT_FALSE(openExternalAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(openExternalAddress(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST(AboutBox, FlatButtonAndEscapeClose)
{
    for (bool useEscape : {false, true}) {
        DlgHakkinda about;
        about.show();
        ASSERT_TRUE(about.isVisible());
        if (useEscape)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::mouseClick(about.closeButton(), Qt::LeftButton);
        EXPECT_FALSE(about.isVisible()) << useEscape;
        EXPECT_TRUE(about.closeButton()->isFlat());
    }
}

#include "DlgHakkindaTest.moc"
