#include "PersonnelTestSupport.h"

#include "app/Messages.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QDir>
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
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    app::installTurkishTranslations(*qApp);
    app::MessageScript boxes;

    Program p(24);
    FrmPersonel* w = p.openList();
    ASSERT_NE(w, nullptr);
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(1));
    QTest::qWait(30);
    ASSERT_TRUE(p.main->grab().save(dir + "/personel_liste.png"));

    w->grid()->groupBy(u"DEPARTMANADI"_s);
    QTest::qWait(30);
    ASSERT_TRUE(p.main->grab().save(dir + "/personel_liste_gruplu.png"));
    w->grid()->ungroup(u"DEPARTMANADI"_s);

    // A foreign man with a deferment, so every rule leaves its inputs enabled, and one with
    // every rule closed.
    const QVariant country = p.scalar(u"SELECT MAX(ID) FROM Ulke"_s);
    p.db().exec(u"UPDATE Personel SET Cinsiyet='Erkek', AskerlikDurum='Tecilli', TecilTarih=47000, Uyruk=:u, "
                "UlkeID=:c, Sak_Dilim=2, Evrak_HepatitB_Anti=1, Evrak_HepatitB_Anti_Sonuc=0 WHERE ID=1"_s,
                {{u"u"_s, u"Yabancı"_s}, {u"c"_s, country}});
    p.dm1->Personel.requery();
    w->requeryList();
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(0));
    QStringList written;
    auto watch = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        for (int i = 0; i < rw->tabs()->count(); ++i) {
            rw->tabs()->setCurrentIndex(i);
            QTest::qWait(20);
            const QString file = dir + u"/personel_kayit_%1.png"_s.arg(i + 1);
            if (rw->grab().save(file)) written << file;
        }
    });
    w->runCommand(app::ListCommand::Edit);
    EXPECT_EQ(written.size(), 9);

    p.db().exec(u"UPDATE Personel SET Cinsiyet='Kadın', Uyruk='TC' WHERE ID=2"_s);
    p.dm1->Personel.requery();
    w->requeryList();
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(1));
    watch = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        QTest::qWait(20);
        rw->grab().save(dir + u"/personel_kayit_1_kadin.png"_s);
    });
    w->runCommand(app::ListCommand::Edit);
    watch = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        QTest::qWait(20);
        rw->grab().save(dir + u"/personel_kayit_yeni.png"_s);
    });
    w->runCommand(app::ListCommand::New);
}
