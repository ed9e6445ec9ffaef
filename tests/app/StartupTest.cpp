#include "AppTestSupport.h"

#include "app/FrmMain.h"
#include "app/FrmUserX.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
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

// The start removes what killed imports left beside the database, but not the scratch of an
// import another program is running there.
TEST(Startup, RemovesWhatKilledImportsLeftBesideTheDatabase)
{
    TempDir dir;
    MessageScript script;
    setLoggedIn(false);
    const QString killedFile = dir.file(u".Personel.db.import-Ab12Cd"_s), killedDir = dir.file(u".tirsa-aktar-Ef34Gh"_s);
    const QString running = dir.file(u".Personel.db.import-Ij56Kl"_s);
    for (const QString& f : {killedFile, killedFile + u"-journal"_s, running}) QFile(f).open(QIODevice::WriteOnly);
    QDir().mkpath(killedDir);
    QFile(killedDir + u"/Personel.db"_s).open(QIODevice::WriteOnly);
    // A run killed while holding its lock leaves the file as these are; one still running holds it.
    QProcess holder;
    holder.start(u"sh"_s, {u"-c"_s, u"exec 9<\"$0\" && flock 9 && exec sleep 60"_s, running});
    ASSERT_TRUE(holder.waitForStarted());
    QThread::msleep(300);

    whenLoginShows([](FrmUserX& login) { QTest::mouseClick(login.exitButton(), Qt::LeftButton); });
    EXPECT_EQ(runDesktop(*qApp, dir.file(u"Personel.db"_s)), 0);
    EXPECT_FALSE(QFileInfo::exists(killedFile));
    EXPECT_FALSE(QFileInfo::exists(killedFile + u"-journal"_s));
    EXPECT_FALSE(QFileInfo::exists(killedDir));
    EXPECT_TRUE(QFileInfo::exists(running));
    holder.kill();
    holder.waitForFinished();
}
