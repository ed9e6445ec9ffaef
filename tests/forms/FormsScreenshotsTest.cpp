/*
 * Saves PNG pictures of windows for a person to look at, and compares none of them. The first test
 * opens each official form's list window and grabs the main window with the first row selected. It
 * then opens the record window with Edit and grabs every tab. The second test grabs the person
 * finder, the company finder and the company record window.
 */
#include "FormsTestSupport.h"

#include "forms/DlgFirmaBul.h"
#include "forms/FrmFirmaKayit.h"
#include "personnel/DlgPerBul.h"

#include "app/FieldForm.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

// Pictures of what a user sees, for a person to look at; nothing is compared.
QString shot(const QString& name)
{
    // The file name is shotsDir()/forms_<name>.png.
    return tirsa::app::test::shotsDir() + u"/forms_"_s + name + u".png"_s;
}

TEST(FormsScreenshots, ListAndRecordWindowsOfEveryForm)
{
    Program p(12);
    for (const OfficialForm& f : officialForms()) {
        FrmOfficialList* w = p.openList(f.list.windowClass);
        ASSERT_TRUE(w);
        w->grid()->setCurrentPos(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(p.main->grab().save(shot(f.key + u"_list"_s)));
        // The callback is registered before Edit runs, because that call returns only when the
        // record window closes. seen becomes true only if the callback ran.
        auto seen = whenRecordOpens(f.recordClass, [&](FrmOfficialRecord* r) {
            QCoreApplication::processEvents();
            for (int i = 0; i < r->tabs()->count(); ++i) {
                r->tabs()->setCurrentIndex(i);
                QCoreApplication::processEvents();
                EXPECT_TRUE(r->grab().save(shot(f.key + u"_record_tab%1"_s.arg(i + 1))));
            }
        });
        w->runCommand(app::ListCommand::Edit);
        EXPECT_TRUE(*seen);
        w->runCommand(app::ListCommand::Close);
        // Closed windows are deleted now, before the next form's list opens.
        app::test::flushDeletes();
    }
}

TEST(FormsScreenshots, FindersAndCompanyRecord)
{
    Program p(12);
    p.dm1->VizitePer.open();
    p.dm1->VizitePer.append();
    {
        personnel::DlgPerBul d(*p.dm1);
        d.show();
        d.searchBox()->setText(u"a"_s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.grab().save(shot(u"personel_bul"_s)));
        d.reject();
    }
    p.dm1->IseGiris.open();
    p.dm1->IseGiris.append();
    {
        DlgFirmaBul d(*p.dm1);
        d.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.grab().save(shot(u"firma_bul"_s)));
        d.reject();
    }
    p.dm1->Firma.open();
    p.dm1->Firma.edit();
    {
        FrmFirmaKayit w(*p.dm1);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(shot(u"firma_kayit"_s)));
        w.reject();
    }
    // Each dataset is cancelled and then closed, which drops the pending append and edit from
    // above.
    for (db::Dataset* ds : p.dm1->datasets()) {
        ds->cancel();
        ds->close();
    }
}

} // namespace
