#pragma once

#include "app/AppTestSupport.h"

#include "personnel/FrmPersonel.h"
#include "personnel/FrmPersonelKayit.h"
#include "personnel/PersonnelWindows.h"

#include "app/FrmMain.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Demo.h"
#include "data/Dm1.h"
#include "data/Dm2.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace tirsa::personnel::test {

// The program over a real database file (with demo persons when asked), its data modules and
// its main window, as the running program has them.
struct Program {
    app::test::ProgramDatabase store;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;
    std::unique_ptr<app::FrmMain> main;

    explicit Program(int persons = 0)
    {
        if (persons > 0) data::fillDemo(*store.db, {persons, 2, 7});
        dm1 = std::make_unique<data::Dm1>(*store.db);
        dm2 = std::make_unique<data::Dm2>(*store.db, *dm1);
        app::context() = {store.db.get(), dm1.get(), dm2.get()};
        registerPersonnelWindows();
        main = std::make_unique<app::FrmMain>();
        main->resize(1400, 860);
        main->show();
    }

    ~Program()
    {
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
        app::test::flushDeletes();
        main.reset();
        app::context() = {};
    }

    db::Database& db() const { return *store.db; }
    QVariant scalar(const QString& sql, const db::Params& p = {}) const { return store.db->scalar(sql, p); }

    FrmPersonel* openList()
    {
        main->action(QStringLiteral("FrmPersonel"))->trigger();
        return app::WindowRegistry::instance().window<FrmPersonel>(QStringLiteral("FrmPersonel"));
    }
};

// Runs `inside` once the record window is up (it is modal, so the call that opens it returns only
// when it closes); the window is closed with "Kapa&t" afterwards if `inside` left it open. Looks
// on each turn of the event loop for as long as the watch lives: a key opens the window only once
// the key has been delivered.
class RecordWatch {
public:
    explicit RecordWatch(std::function<void(FrmPersonelKayit*)> inside)
        : m_inside(std::move(inside))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = app::WindowRegistry::instance().window<FrmPersonelKayit>(QStringLiteral("FrmPersonelKayit"));
            if (!w || !w->isVisible()) return;
            m_timer.stop();
            m_seen = true;
            QPointer<FrmPersonelKayit> guard(w);
            m_inside(w);
            if (guard && guard->isVisible()) guard->reject();
        });
        m_timer.start();
    }
    operator bool() const { return m_seen; }

private:
    std::function<void(FrmPersonelKayit*)> m_inside;
    QTimer m_timer;
    bool m_seen = false;
};

inline std::unique_ptr<RecordWatch> whenRecordWindowOpens(std::function<void(FrmPersonelKayit*)> inside)
{
    return std::make_unique<RecordWatch>(std::move(inside));
}

} // namespace tirsa::personnel::test
