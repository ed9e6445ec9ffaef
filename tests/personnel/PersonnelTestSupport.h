#pragma once

#include "app/AppTestSupport.h"

#include "personnel/FrmPersonel.h"
#include "personnel/FrmPersonelKayit.h"
#include "personnel/PerListTabs.h"
#include "personnel/PersonnelWindows.h"

#include "app/FieldForm.h"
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

using namespace Qt::StringLiterals;

// The program over a real database file (with demo persons when asked), its data modules and
// its main window, as the running program has them.
struct Program : app::test::ProgramFixture {
    explicit Program(int persons = 0)
        : ProgramFixture(
              {persons, 2, 7}, [] { registerPersonnelWindows(); }, QSize(1400, 860))
    {
    }

    FrmPersonel* openList()
    {
        main->action(u"FrmPersonel"_s)->trigger();
        return app::WindowRegistry::instance().window<FrmPersonel>(u"FrmPersonel"_s);
    }
};

// The record window on person `id` (0: a new person), opened the way the navigator opens it (no
// list window); `before` runs first, e.g. to put the lines a test needs in place.
struct Record {
    Program& p;
    FrmPersonelKayit* w = nullptr;

    Record(Program& program, qint64 id, const std::function<void()>& before = {})
        : p(program)
    {
        if (before) before();
        db::Dataset& per = p.dm1->Personel;
        per.open();
        if (id > 0) {
            per.locate(u"ID"_s, id);
            per.edit();
        } else {
            per.append();
        }
        w = new FrmPersonelKayit(*p.dm1);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    ~Record()
    {
        if (w) w->reject();
        app::test::flushDeletes();
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    app::FieldForm& form() const { return w->form(); }
    PerListTabs& lists() const { return *w->lists(); }
    int count(const QString& sql) const { return p.scalar(sql).toInt(); }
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
            auto* w = app::WindowRegistry::instance().window<FrmPersonelKayit>(u"FrmPersonelKayit"_s);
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
