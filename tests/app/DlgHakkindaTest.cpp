/*
 * Tests for the about dialog. Clicking its contact labels hands a mailto URL and a web URL to a
 * URL catcher instead of the desktop. The free function openExternalAddress refuses file and
 * script addresses. The flat close button and Escape both hide the dialog, and its labels neither
 * get squeezed nor run into its picture. The catcher must live for the whole test so that every
 * opened address is recorded in click order.
 */
#include "UrlCatcher.h"
#include "AppTestSupport.h"

#include "app/DlgHakkinda.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;
using namespace Qt::StringLiterals;

using test::UrlCatcher;

TEST(AboutBox, ContactLinesOpenMailWithSubjectAndTheWebAddress)
{
    UrlCatcher catcher;
    DlgHakkinda about;
    about.show();

    QTest::mouseClick(about.mailLine(), Qt::LeftButton);
    QTest::mouseClick(about.webLine(), Qt::LeftButton);

    // The mail line is clicked first, so index 0 holds the mailto URL and index 1 the web address.
    ASSERT_EQ(catcher.urls.size(), 2);
    const QUrl mail = catcher.urls[0];
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_EQ(mail.path(), u"destek@solvatrik.com.tr"_s);
    // Fully decoding the query gives back the "&" that the encoded form carries as %26.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Tirsa Personel & Araç Rudod Programı"_s);
    // "&" inside the subject must not split the query.
    EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).contains(u"%26"_s));
    EXPECT_EQ(catcher.urls[1], QUrl(u"https://www.solvatrik.com.tr"_s));
}

TEST(AboutBox, OnlyWebAndMailAddressesAreOpened)
{
    UrlCatcher catcher;
    // Both calls return false, and the catcher stays empty, so neither address is passed on.
    EXPECT_FALSE(openExternalAddress(QUrl(u"file:///etc/passwd"_s)));
    EXPECT_FALSE(openExternalAddress(QUrl(u"javascript:alert(1)"_s)));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST(AboutBox, FlatButtonAndEscapeClose)
{
    // The same check runs twice, once with the button and once with Escape, each time on a fresh
    // dialog.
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


// What a person sees: every text has its room and none runs into the picture beside it.
TEST(AboutBox, TextsKeepClearOfThePicture)
{
    DlgHakkinda box;
    box.show();
    EXPECT_EQ(tirsa::app::test::squeezedWidgets(&box).join(u"; "_s).toStdString(), "");
    QLabel* line = box.findChild<QLabel*>(u"subtitleLabel"_s);
    ASSERT_TRUE(line);
    // Measures the drawn text rather than the label, since a label can be wider than its words,
    // and moves it into the dialog's coordinates.
    const QRect text = line->fontMetrics().boundingRect(line->text()).translated(line->geometry().topLeft());
    for (QLabel* picture : box.findChildren<QLabel*>()) {
        // Only pixmap labels placed directly on the dialog count as the picture, and at least 8
        // pixels must stay between text and picture.
        if (picture->pixmap().isNull() || picture->parentWidget() != &box) continue;
        EXPECT_LT(text.right() + 8, picture->geometry().left()) << "\"Ravaveda Devur\" runs into the picture";
    }
}
