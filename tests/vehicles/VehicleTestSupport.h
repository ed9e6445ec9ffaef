#pragma once

#include "app/AppTestSupport.h"

#include "vehicles/FrmAraclar.h"
#include "vehicles/FrmAraclarKayit.h"
#include "vehicles/VehicleWindows.h"

#include "app/FieldForm.h"
#include "app/FrmMain.h"
#include "app/ListTab.h"
#include "app/PrintReport.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/JetDate.h"
#include "report/Layout.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tirsa::vehicles::test {

using namespace Qt::StringLiterals;

inline double day(int y, int m, int d) { return db::JetDate::fromDate(QDate(y, m, d)); }

// Types `text` into `w` key by key, Turkish letters too (QTest's own typing knows ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Puts the keyboard into `w` the way a click does: its window becomes the active one.
inline void focusOn(QWidget* w)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus();
}

// The program over a real database file (with demo data when asked: persons and vehicles with
// their entries), its data modules and its main window, as the running program has them.
struct Program : app::test::ProgramFixture {
    explicit Program(int persons = 0, int vehicles = 0)
        : ProgramFixture(
              {persons, vehicles, 7}, [] { registerVehicleWindows(); }, QSize(1366, 768))
    {
    }

    FrmAraclar* openList()
    {
        main->action(u"FrmAraclar"_s)->trigger();
        return app::WindowRegistry::instance().window<FrmAraclar>(u"FrmAraclar"_s);
    }

    // A person of its own (the demo's are not needed), returning the key.
    qint64 addPerson(const QString& name)
    {
        db().exec(u"INSERT INTO Personel (AdSoyad) VALUES (:n)"_s, {{u"n"_s, name}});
        return db().lastInsertId();
    }
    qint64 addVehicle(const QString& plate, const QString& model = u"Transit"_s)
    {
        db().exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, ModelYili, PlakaNo) VALUES (1, 'Ford', :m, 2020, :p)"_s,
                  {{u"m"_s, model}, {u"p"_s, plate}});
        return db().lastInsertId();
    }
    qint64 addMovement(qint64 vehicle, qint64 person, double taken, qint64 takenKm, double returned, qint64 returnedKm)
    {
        db().exec(u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN) "
                  "VALUES (:a, :p, :t, :r, :tk, :rk, 'Ankara', 'Toplantı')"_s,
                  {{u"a"_s, vehicle}, {u"p"_s, person}, {u"t"_s, taken}, {u"r"_s, returned}, {u"tk"_s, takenKm}, {u"rk"_s, returnedKm}});
        return db().lastInsertId();
    }
    int count(const QString& sql, const db::Params& p = {}) const { return scalar(sql, p).toInt(); }
};

// The record window on vehicle `id` (0: a new vehicle), opened the way the list window opens it,
// without the list window.
struct Record {
    Program& p;
    QPointer<FrmAraclarKayit> w;

    Record(Program& program, qint64 id)
        : p(program)
    {
        db::Dataset& ds = p.dm1->Araclar;
        ds.open();
        if (id > 0) {
            ds.locate(u"ID"_s, id);
            ds.edit();
        } else {
            ds.append();
        }
        w = new FrmAraclarKayit(*p.dm1, *p.dm2);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    ~Record()
    {
        if (w) w->reject();
        app::test::flushDeletes();
        p.dm1->Araclar.close();
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    app::FieldForm& form() const { return w->form(); }
    app::ListSection& section(const char* dataset) const { return *w->section(QString::fromLatin1(dataset)); }
};

// Runs `inside` once the modal record window is up (the call that opens it returns only when it
// closes); closes it with "Kapat" afterwards if `inside` left it open.
class RecordWatch {
public:
    explicit RecordWatch(std::function<void(FrmAraclarKayit*)> inside)
        : m_inside(std::move(inside))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = app::WindowRegistry::instance().window<FrmAraclarKayit>(u"FrmAraclarKayit"_s);
            if (!w || !w->isVisible()) return;
            m_timer.stop();
            m_seen = true;
            QPointer<FrmAraclarKayit> guard(w);
            m_inside(w);
            if (guard && guard->isVisible()) guard->reject();
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(FrmAraclarKayit*)> m_inside;
    QTimer m_timer;
    bool m_seen = false;
};

// Keeps each report the windows show (kind by title, rows) instead of opening the preview.
struct CapturedReports {
    struct Shown {
        QString title;
        db::ResultSet data;
    };
    QList<Shown> shown;
    app::ReportViewer previous;

    CapturedReports()
    {
        previous = app::setReportViewer([this](report::Report& r, QWidget*) { shown.append({r.tpl.name, r.data}); });
    }
    ~CapturedReports() { app::setReportViewer(std::move(previous)); }
};

} // namespace tirsa::vehicles::test
