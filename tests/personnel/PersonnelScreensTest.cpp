/*
 * Drives the personnel list and record windows through a Program fixture and looks at how they are
 * drawn. The disabled test saves pictures of the plain and grouped list and of every record tab
 * into the folder named by TIRSA_SHOTS_DIR, opening the modal record window with the Edit and New
 * commands while a RecordWatch grabs it from inside that window's event loop. The other test
 * checks that the record window fits a small screen, that no tab, line editor or dialog reports
 * squeezed widgets, and that the instalment dialog's inputs carry the editable colour. Each editor
 * or dialog is rejected and pending deletes are flushed before the next one opens.
 */
#include "PersonnelTestSupport.h"

#include "personnel/DlgHarcirahRP.h"
#include "personnel/DlgKesTaksit.h"
#include "personnel/DlgPerBul.h"

#include "app/FieldForm.h"
#include "app/ListTab.h"
#include "app/Messages.h"
#include "input/DateInput.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;

// Pictures of what a person sees, for looking at, not for comparing. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_personnel_tests --gtest_also_run_disabled_tests --gtest_filter='*PersonnelScreens*'
TEST(PersonnelScreens, DISABLED_WriteListAndRecordTabs)
{
    // Without the variable the pictures go to the system temp folder; mkpath creates the folder
    // and any missing parents so the saves below can succeed.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    // Installed before any window is built, so the captured captions are the translated ones.
    app::installTurkishTranslations(*qApp);
    // Collects any message box raised while windows open for the whole test, so none waits for a
    // person.
    app::MessageScript boxes;

    // Twenty-four demo persons give the list enough rows to fill the picture.
    Program p(24);
    FrmPersonel* w = p.openList();
    ASSERT_NE(w, nullptr);
    // Ordinal 1 makes the second row current, so the picture shows a highlighted row that is not
    // simply the first.
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(1));
    // The short wait lets pending paint events run before the window is grabbed.
    QTest::qWait(30);
    ASSERT_TRUE(p.main->grab().save(dir + "/personel_liste.png"));

    w->grid()->groupBy(u"DEPARTMANADI"_s);
    QTest::qWait(30);
    ASSERT_TRUE(p.main->grab().save(dir + "/personel_liste_gruplu.png"));
    // The grouping is removed again so the ordinals used below count plain person rows.
    w->grid()->ungroup(u"DEPARTMANADI"_s);

    // A foreign man with a deferment, so every rule leaves its inputs enabled, and one with
    // every rule closed.
    const QVariant country = p.scalar(u"SELECT MAX(ID) FROM Ulke"_s);
    // The update goes straight to the database; the named parameters :u and :c are bound from the
    // list that follows.
    p.db().exec(u"UPDATE Personel SET Cinsiyet='Erkek', AskerlikDurum='Tecilli', TecilTarih=47000, Uyruk=:u, "
                "UlkeID=:c, Sak_Dilim=2, Evrak_HepatitB_Anti=1, Evrak_HepatitB_Anti_Sonuc=0 WHERE ID=1"_s,
                {{u"u"_s, u"Yabancı"_s}, {u"c"_s, country}});
    // The dataset and the list are both requeried because the update bypassed them; otherwise the
    // record window would open on the old field values.
    p.dm1->Personel.requery();
    w->requeryList();
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(0));
    QStringList written;
    // The watch has to exist before runCommand, because the record window is modal: runCommand
    // returns only after it closes, and the watch's zero-interval timer runs the callback inside
    // that modal loop.
    auto watch = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        for (int i = 0; i < rw->tabs()->count(); ++i) {
            rw->tabs()->setCurrentIndex(i);
            QTest::qWait(20);
            const QString file = dir + u"/personel_kayit_%1.png"_s.arg(i + 1);
            // Only files that were actually written are counted, so a failed grab shows up in the
            // count check below.
            if (rw->grab().save(file)) written << file;
        }
    });
    w->runCommand(app::ListCommand::Edit);
    // One file is expected per tab, so this is the record window's tab count.
    EXPECT_EQ(written.size(), 9);

    p.db().exec(u"UPDATE Personel SET Cinsiyet='Kadın', Uyruk='TC' WHERE ID=2"_s);
    p.dm1->Personel.requery();
    w->requeryList();
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(1));
    // Assigning a new watch destroys the previous one and stops its timer, so only one watch is
    // looking for the window at a time.
    watch = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        QTest::qWait(20);
        rw->grab().save(dir + u"/personel_kayit_1_kadin.png"_s);
    });
    w->runCommand(app::ListCommand::Edit);
    watch = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        QTest::qWait(20);
        rw->grab().save(dir + u"/personel_kayit_yeni.png"_s);
    });
    // New opens the record window on an empty person, the case Record covers with id 0.
    w->runCommand(app::ListCommand::New);
}

// Every window and dialog of the person gets at least the room its contents need and fits a
// 1366×768 screen: no caption runs into its box, no row is squeezed, no text loses its accents.
TEST(PersonnelScreens, EveryWindowLaysOutFromItsContents)
{
    app::MessageScript boxes;
    Program p(3);
    // Opens the window on person 1 straight through the dataset, with no list window behind it.
    test::Record r(p, 1);
    r.w->activateWindow();
    // On failure the frame's width and height are printed.
    EXPECT_TRUE(app::test::fitsSmallScreen(r.w)) << r.w->frameGeometry().width() << "x" << r.w->frameGeometry().height();
    // Each tab is made current before its widgets are checked, and a failure names the tab.
    for (int i = 0; i < r.w->tabs()->count(); ++i) {
        r.w->tabs()->setCurrentIndex(i);
        EXPECT_EQ(app::test::squeezedWidgets(r.w).join(u"; "_s).toStdString(), "") << r.w->tabs()->tabText(i).toStdString();
    }
    // For every ListSection a new-line editor is opened, checked and cancelled; flushDeletes
    // removes it before the next section opens its own.
    for (app::ListSection* s : r.w->findChildren<app::ListSection*>()) {
        app::ListEditor* e = s->newLine();
        ASSERT_NE(e, nullptr) << s->objectName().toStdString();
        EXPECT_EQ(app::test::squeezedWidgets(e).join(u"; "_s).toStdString(), "") << e->windowTitle().toStdString();
        e->reject();
        app::test::flushDeletes();
    }
    DlgKesTaksit* instalments = r.lists().openInstalments();
    ASSERT_NE(instalments, nullptr);
    EXPECT_EQ(app::test::squeezedWidgets(instalments).join(u"; "_s).toStdString(), "") << "Taksitli kesinti";
    // Its inputs are pale yellow like every other input.
    const QList<QWidget*> typed{instalments->monthBox(), instalments->yearBox(),  instalments->kindBox(), instalments->dateBox(),
                                instalments->totalBox(), instalments->countBox(), instalments->noteBox()};
    for (QWidget* in : typed) {
        // Both Base and Button are compared, because which role paints an input's background
        // depends on the kind of widget.
        EXPECT_EQ(in->palette().color(QPalette::Active, QPalette::Base), app::FieldForm::editableColour()) << in->metaObject()->className();
        EXPECT_EQ(in->palette().color(QPalette::Active, QPalette::Button), app::FieldForm::editableColour())
            << in->metaObject()->className();
    }
    instalments->reject();
    app::test::flushDeletes();

    // The travel report dialog is built on the database and person 1 and shown without a parent.
    auto* travel = new DlgHarcirahRP(p.db(), 1);
    travel->show();
    EXPECT_EQ(app::test::squeezedWidgets(travel).join(u"; "_s).toStdString(), "") << "Harcırah Raporu";
    travel->reject();
    auto* finder = new DlgPerBul(*p.dm1);
    finder->show();
    EXPECT_EQ(app::test::squeezedWidgets(finder).join(u"; "_s).toStdString(), "") << "Personel Bul";
    finder->reject();
    delete finder;
    app::test::flushDeletes();
}
