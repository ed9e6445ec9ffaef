/*
 * Writes pictures of the vehicle list, of each tab of a vehicle record, of the four entry dialogs
 * and of a new record's window into a folder, for looking at. The test is disabled and checks only
 * how many files were written and that the new record opened. RecordWatch catches the record
 * window that the list's Edit and New commands open and runs the picture-taking code on it while
 * it is up.
 */
#include "VehicleTestSupport.h"

#include "app/Messages.h"
#include "listview/ListGrid.h"

#include <QBuffer>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::vehicles;
using namespace tirsa::vehicles::test;

// Pictures of what a person sees, for looking at, not for comparing. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_vehicles_tests --gtest_also_run_disabled_tests --gtest_filter='*VehicleScreens*'
TEST(VehicleScreens, DISABLED_WriteListRecordTabsAndDialogs)
{
    // The folder comes from TIRSA_SHOTS_DIR, or else the system temp folder; mkpath creates it
    // together with any missing parent folders.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    // The Turkish translations are installed so the pictures show the Turkish texts of the
    // standard widgets.
    app::installTurkishTranslations(*qApp);
    app::MessageScript boxes;

    Program p(24, 12);
    // One vehicle with a photograph, so the list's panel and the first tab show one.
    p.db().exec(u"UPDATE Araclar SET Resim=:r WHERE ID=(SELECT MAX(ID) FROM Araclar)"_s, {{u"r"_s, [] {
                                                                                               QImage image(320, 220, QImage::Format_RGB32);
                                                                                               image.fill(QColor(30, 90, 160));
                                                                                               QByteArray bytes;
                                                                                               QBuffer b(&bytes);
                                                                                               b.open(QIODevice::WriteOnly);
                                                                                               image.save(&b, "JPEG");
                                                                                               return bytes;
                                                                                           }()}});
    FrmAraclar* w = p.openList();
    ASSERT_NE(w, nullptr);
    // The short wait lets the window lay itself out and paint before it is grabbed.
    QTest::qWait(30);
    ASSERT_TRUE(p.main->grab().save(dir + u"/arac_liste.png"_s));

    QStringList written;
    // Runs on the record window that the Edit command below opens.
    RecordWatch watch([&](FrmAraclarKayit* rw) {
        for (int i = 0; i < rw->tabs()->count(); ++i) {
            rw->tabs()->setCurrentIndex(i);
            QTest::qWait(20);
            const QString file = dir + u"/arac_kayit_%1.png"_s.arg(i + 1);
            // Only saves that succeed are counted, so a failed write lowers the final count.
            if (rw->grab().save(file)) written << file;
        }
        const struct {
            const char* dataset;
            int tab;
            const char* file;
        } dialogs[] = {{"AracHareket", 1, "arac_hareket_dlg"},
                       {"AracYakit", 2, "arac_yakit_dlg"},
                       {"AracBakim", 3, "arac_bakim_dlg"},
                       {"OGSHareket", 4, "arac_ogs_dlg"}};
        for (const auto& d : dialogs) {
            rw->tabs()->setCurrentIndex(d.tab);
            app::ListSection* s = rw->section(QString::fromLatin1(d.dataset));
            // If "Düzenle" opens no editor, that dialog is skipped and the count falls short of 9.
            s->button(u"Düzenle"_s)->click();
            if (!s->editor()) continue;
            QTest::qWait(20);
            if (s->editor()->grab().save(dir + u"/%1.png"_s.arg(QString::fromLatin1(d.file)))) written << d.file;
            // Closing and flushing deletions removes the editor before the next section opens its
            // own.
            s->editor()->closeButton()->click();
            app::test::flushDeletes();
        }
    });
    w->runCommand(app::ListCommand::Edit);
    // 9 is the record's five tabs plus the four dialogs.
    EXPECT_EQ(written.size(), 9);

    RecordWatch fresh([&](FrmAraclarKayit* rw) {
        QTest::qWait(20);
        rw->grab().save(dir + u"/arac_kayit_yeni.png"_s);
    });
    w->runCommand(app::ListCommand::New);
    // seen() proves that the New command opened a record window at all.
    EXPECT_TRUE(fresh.seen());
}
