#pragma once

#include "app/AppTestSupport.h"

#include "forms/FormPrint.h"
#include "forms/FormWindows.h"
#include "forms/FrmOfficialList.h"
#include "forms/FrmOfficialRecord.h"
#include "forms/OfficialForm.h"

#include "app/FrmMain.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Demo.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "report/Registry.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace tirsa::forms::test {

using namespace Qt::StringLiterals;

// What the print procedure handed to the viewer.
struct Printed {
    std::vector<report::Report> reports;
    FormViewer previous;

    Printed()
    {
        previous = setFormViewer([this](report::Report& r, QWidget*) { reports.push_back(r); });
    }
    ~Printed() { setFormViewer(previous); }

    // The value of `column` in the first row of the last form shown; invalid when it had no row.
    QVariant last(const QString& column) const
    {
        if (reports.empty() || reports.back().data.rows.isEmpty()) return {};
        const int c = report::findColumn(reports.back().data, reports.back().alias, column);
        return c < 0 ? QVariant() : reports.back().data.rows.first().value(c);
    }
    int lastRowCount() const { return reports.empty() ? -1 : int(reports.back().data.rows.size()); }
};

// The program over a real database file, its data modules and main window.
struct Program : app::test::ProgramFixture {
    explicit Program(int persons = 0)
        : ProgramFixture(
              {persons, 1, 11}, [] { registerFormWindows(); }, QSize(1300, 820)) // with the forms' printouts
    {
    }
    qint64 addPerson(const QString& name) const
    {
        store.db->exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values (:K, :N)"_s,
                       {{u"K"_s, QString::number(qHash(name) % 100000)}, {u"N"_s, name}});
        return store.db->lastInsertId();
    }

    FrmOfficialList* openList(const QString& windowClass)
    {
        main->action(windowClass)->trigger();
        return app::WindowRegistry::instance().window<FrmOfficialList>(windowClass);
    }
};

// Types as a keyboard would, Turkish letters included.
inline void typeInto(QWidget* input, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(input, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Runs `inside` once the record window of `recordClass` is up (the call that opens it returns
// only when it closes); the window is closed with "Kapat" afterwards if `inside` left it open.
inline std::shared_ptr<bool> whenRecordOpens(const QString& recordClass, std::function<void(FrmOfficialRecord*)> inside)
{
    return app::test::whenOpen<FrmOfficialRecord>(recordClass, std::move(inside));
}

} // namespace tirsa::forms::test
