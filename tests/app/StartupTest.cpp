#include "AppTestSupport.h"

#include "app/FrmMain.h"
#include "app/FrmUserX.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Startup.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;

namespace {

// Waits for the login to come up, lets `act` drive it, and stops the program if nothing else did.
void whenLoginShows(const std::function<void(FrmUserX&)>& act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* login = qobject_cast<FrmUserX*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*login);
        }
    });
    poll->start();
}

} // namespace

TEST(Startup, AnUnreadableDatabaseEndsTheProgramWithTheEngineMessage)
{
    TempDir dir;
    const QString path = dir.file(u"Personel.db"_s);
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    MessageScript script;
    EXPECT_EQ(runDesktop(*qApp, path), 1);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, BoxKind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(path)) << script.shown()[0].text.toStdString();
    EXPECT_EQ(context().db, nullptr);
}

TEST(Startup, LeavingTheLoginEndsTheProgramWithoutAsking)
{
    TempDir dir;
    MessageScript script;
    setLoggedIn(false);
    bool mainWasUp = false;
    QString mainCaption, loginCaption;
    whenLoginShows([&](FrmUserX& login) {
        auto* main = qobject_cast<FrmMain*>(login.parentWidget());
        mainWasUp = main && main->isVisible() && main->windowState().testFlag(Qt::WindowMaximized);
        mainCaption = main ? main->windowTitle() : QString();
        loginCaption = login.windowTitle();
        QTest::mouseClick(login.exitButton(), Qt::LeftButton);
    });
    EXPECT_EQ(runDesktop(*qApp, dir.file(u"Personel.db"_s)), 0);
    EXPECT_TRUE(mainWasUp);
    // Captions are exactly the program's own: a display name would be appended to each by the desktop.
    EXPECT_EQ(mainCaption, u"Tirsa - Build 2.0.0.204"_s);
    EXPECT_EQ(loginCaption, u"Kullanıcı giriş"_s);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(QGuiApplication::desktopFileName(), u"tr.com.solvatrik.tirsa"_s); // the installed desktop entry
    EXPECT_FALSE(isLoggedIn());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.file(u"Personel.db"_s)));
}

TEST(Startup, AfterLoginTheMainWindowRunsUntilTheCloseIsConfirmed)
{
    TempDir dir;
    MessageScript script;
    script.answerNo().answerYes();
    setLoggedIn(false);
    bool stayedAfterNo = false;
    whenLoginShows([&](FrmUserX& login) {
        auto* main = qobject_cast<FrmMain*>(login.parentWidget());
        QTest::keyClick(login.userField(), Qt::Key_Return); // a new installation: fields already filled
        QTimer::singleShot(0, main, [&, main] {
            main->close();
            stayedAfterNo = main->isVisible();
            main->close();
        });
    });
    EXPECT_EQ(runDesktop(*qApp, dir.file(u"Personel.db"_s)), 0);
    EXPECT_TRUE(isLoggedIn());
    EXPECT_TRUE(stayedAfterNo);
    EXPECT_EQ(script.shown().size(), 2);
    setLoggedIn(false);
}
