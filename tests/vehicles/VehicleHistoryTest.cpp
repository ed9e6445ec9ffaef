/*
 * Checks the history dialog opened from a vehicle's record window. Under the history user FILO,
 * both vehicles get a plate change and vehicle 1 gets a maintenance row. The dialog's tree is read
 * while it is modal. The rows must hold vehicle 1's own change and its list's insert, and nothing
 * from vehicle 2.
 */
#include "VehicleTestSupport.h"

#include "app/HistoryWindows.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::vehicles;
using namespace tirsa::vehicles::test;

// "Geçmiş" in the vehicle's record window: the vehicle's own changes and its lists', in the
// window's captions; another vehicle's stay out.
TEST(VehicleHistory, TheRecordWindowShowsTheVehiclesChanges)
{
    Program p(2, 2);
    p.db().setHistoryUser(u"FILO"_s);
    p.db().exec(u"UPDATE Araclar SET PlakaNo = '06 TR 1923' WHERE ID = 1"_s);
    p.db().exec(u"UPDATE Araclar SET PlakaNo = '35 XX 35' WHERE ID = 2"_s);
    p.db().exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, Tutar) VALUES (1, :T, 'Oto Usta', 1500)"_s,
                {{u"T"_s, QDate(2026, 3, 2)}});

    Record r(p, 1);
    QPushButton* history = r.w->findChild<QPushButton*>(u"btnGecmis"_s);
    ASSERT_NE(history, nullptr);

    QStringList rows;
    // The dialog is modal, so the click below blocks until it closes. This zero-delay timer runs
    // inside the dialog's event loop, reads the tree, then presses Escape so the click can return.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<app::DlgGecmis*>(QApplication::activeModalWidget());
        if (!dlg) return;
        for (int i = 0; i < dlg->tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* e = dlg->tree()->topLevelItem(i);
            for (int c = 0; c < e->childCount(); ++c)
                rows << QStringList{e->text(1), e->text(3), e->child(c)->text(4), e->child(c)->text(6)}.join(u'|');
        }
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    QTest::mouseClick(history, Qt::LeftButton);

    EXPECT_TRUE(rows.contains(u"FILO|Değişiklik|Araç Plakası|06 TR 1923"_s)) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(u"FILO|Ekleme|BakimFirma|Oto Usta"_s)) << "the vehicle's lists belong to its history";
    EXPECT_TRUE(rows.filter(u"35 XX 35"_s).isEmpty()) << "another vehicle's change";
}
