#include "ControlFixture.h"

#include "app/DlgAracUyari.h"
#include "app/FrmMain.h"
#include "app/FrmUserX.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Startup.h"
#include "app/WindowRegistry.h"
#include "control/ControlWindows.h"
#include "control/FrmKontrol.h"
#include "data/Demo.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

// Pictures of what a person sees, for looking at, not for comparing. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_control_tests --gtest_also_run_disabled_tests --gtest_filter='*ControlScreens*'
// The program over the demo data, from the login on: each start-up warning drawn over the main
// window, then each control window with one of its criteria chosen.
TEST(ControlScreens, DISABLED_WriteWarningsAndControlWindows)
{
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    app::installTurkishTranslations(*qApp);
    control::test::Store s;
    data::fillDemo(*s.db, {60, 12, 1});
    s.db.reset();
    control::registerControlWindows();
    QApplication::setQuitOnLastWindowClosed(false);
    app::setLoggedIn(false);
    app::MessageScript boxes;
    boxes.answerYes(); // the close question at the end

    int warnings = 0;
    bool finished = false;
    app::FrmMain* main = nullptr;
    QTimer poll;
    poll.setInterval(20);
    QPointer<QWidget> last;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last) return;
        last = modal;
        if (auto* login = qobject_cast<app::FrmUserX*>(modal)) {
            main = qobject_cast<app::FrmMain*>(login->parentWidget());
            // The demo adds a second user, so the first one types the name and password.
            QTest::keyClicks(login->userField(), u"jawq"_s);
            QTest::keyClicks(login->passwordField(), u"JAWQ"_s);
            QTest::keyClick(login->passwordField(), Qt::Key_Return);
            return;
        }
        auto* d = qobject_cast<app::DlgAracUyari*>(modal);
        if (!d) return;
        QTest::qWait(30);
        QPixmap shot = main->grab();
        QPainter p(&shot);
        const QPixmap dialog = d->grab();
        p.drawPixmap((shot.width() - dialog.width()) / 2, (shot.height() - dialog.height()) / 2, dialog);
        p.end();
        shot.save(dir + u"/uyari_%1.png"_s.arg(++warnings));
        d->grab().save(dir + u"/uyari_%1_pencere.png"_s.arg(warnings));
        QTest::keyClick(d, Qt::Key_Escape);
        // After the last warning: the control windows, then the end.
        QTimer::singleShot(300, main, [&] {
            if (QApplication::activeModalWidget() || finished) return;
            finished = true;
            main->resize(1366, 768);
            const struct {
                const char* cls;
                int criterion;
            } windows[] = {
                {"FrmMaasKontrol", 2}, {"FrmPasKontrol", 3}, {"FrmVizeKontrol", 3}, {"FrmAracKontrol", 8}, {"FrmYaklasanlar", -1}};
            for (const auto& w : windows) {
                main->action(QString::fromLatin1(w.cls))->trigger();
                auto* win = app::WindowRegistry::instance().window<control::FrmKontrol>(QString::fromLatin1(w.cls));
                if (w.criterion >= 0) win->criterionButton(w.criterion)->click();
                QTest::qWait(50);
                main->grab().save(dir + u"/"_s + QString::fromLatin1(w.cls) + u".png"_s);
            }
            main->close();
        });
    });
    poll.start();
    EXPECT_EQ(app::runDesktop(*qApp, s.path), 0);
    EXPECT_GT(warnings, 0);
    app::setLoggedIn(false);
}
