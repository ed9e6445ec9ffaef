#pragma once

#include "support/TestDatabase.h"

#include "app/FrmMain.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Demo.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

namespace tirsa::app::test {

using namespace Qt::StringLiterals;

// A new program database in its own folder, for windows: closing the last one does not end the
// tests.
struct ProgramDatabase : tirsa::support::TestDatabase {
    explicit ProgramDatabase(const std::optional<data::DemoOptions>& demo = std::nullopt)
        : TestDatabase(demo)
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

// Types into `w` as a keyboard would, Turkish letters included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Runs `inside` with the modal window of `windowClass` once it is up (the call that opens it
// returns only when it closes); rejects it afterwards if `inside` left it open. The flag tells
// whether the window came up.
template <typename Window = QDialog>
std::shared_ptr<bool> whenOpen(const QString& windowClass, std::type_identity_t<std::function<void(Window*)>> inside)
{
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [windowClass, inside, seen] {
        auto* w = WindowRegistry::instance().window<Window>(windowClass);
        if (!w) return;
        *seen = true;
        QPointer<Window> guard(w);
        inside(w);
        if (guard && guard->isVisible()) guard->reject();
    });
    return seen;
}

// Where the screenshot tests write their pictures: TIRSA_SHOTS_DIR, else the temporary folder.
inline QString shotsDir()
{
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    return dir;
}

// Runs the deletions that closed windows asked for.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program over a real database file (with demo data when asked), its data modules and its
// main window, as the running program has them; `registerWindows` registers the windows under test.
struct ProgramFixture {
    ProgramDatabase store;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;
    std::unique_ptr<FrmMain> main;

    ProgramFixture(const data::DemoOptions& demo, const std::function<void()>& registerWindows, QSize size)
        : store(demo.persons > 0 ? std::optional(demo) : std::nullopt)
    {
        dm1 = std::make_unique<data::Dm1>(*store.db);
        dm2 = std::make_unique<data::Dm2>(*store.db, *dm1);
        context() = {store.db.get(), dm1.get(), dm2.get()};
        if (registerWindows) registerWindows();
        main = std::make_unique<FrmMain>();
        main->resize(size);
        main->show();
    }

    ~ProgramFixture()
    {
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
        flushDeletes();
        main.reset();
        context() = {};
    }

    db::Database& db() const { return *store.db; }
    QVariant scalar(const QString& sql, const db::Params& p = {}) const { return store.db->scalar(sql, p); }
};

} // namespace tirsa::app::test
