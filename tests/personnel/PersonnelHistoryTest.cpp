/*
 * Checks the history view of a person's record window. Person 1 and person 2 are changed under a
 * set history user, and a line is added to person 1's lists. Opening person 1's record then logs
 * an opening, and the "Geçmiş" button shows a modal window. shownChanges flattens that window's
 * tree into rows, and the test checks those rows for person 1's changes only.
 */
#include "PersonnelTestSupport.h"

#include "app/HistoryWindows.h"
#include "data/History.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;

namespace {

// The rows of the "Geçmiş" window as "action|caption|old|new", one per changed field.
QStringList shownChanges(const QTreeWidget* tree)
{
    // Each top-level item is one event, with its action in column 3. Each child is one changed
    // field, with its caption, old value and new value in columns 4 to 6. An event without
    // children adds no row.
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* event = tree->topLevelItem(i);
        for (int c = 0; c < event->childCount(); ++c)
            rows << QStringList{event->text(3), event->child(c)->text(4), event->child(c)->text(5), event->child(c)->text(6)}.join(u'|');
    }
    return rows;
}

} // namespace

// Opening a person's record is logged; "Geçmiş" shows who changed what, in the window's captions,
// with the values as the window shows them; "Kapat" closes it.
TEST(PersonnelHistory, TheRecordWindowShowsWhoChangedWhatInItsCaptions)
{
    Program p(2);
    p.db().setHistoryUser(u"MUHASEBE"_s, u"ofis-2"_s);
    p.db().exec(u"UPDATE Personel SET Maas = 2500, Adi = 'Gülşen' WHERE ID = 1"_s);
    p.db().exec(u"UPDATE Personel SET Maas = 9999 WHERE ID = 2"_s);
    p.db().exec(u"INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, MaasTur, Maas) VALUES (1, 4, 2026, 'Prim', 750)"_s);

    Record r(p, 1);
    EXPECT_EQ(p.scalar(u"SELECT count(*) FROM Gecmis WHERE Islem = 'Açma' AND PersonelID = 1"_s).toInt(), 1);

    QPushButton* history = r.w->findChild<QPushButton*>(u"btnGecmis"_s);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->text(), u"Geç&miş"_s);

    QStringList seen;
    QString title;
    bool closed = false;
    // The history window is modal, so the click below waits inside the dialog's own event loop. A
    // zero timer fires inside that loop, reads the window and closes it with "Kapat". If no modal
    // DlgGecmis is active, the lambda returns and closed stays false.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<app::DlgGecmis*>(QApplication::activeModalWidget());
        if (!dlg) return;
        title = dlg->windowTitle();
        seen = shownChanges(dlg->tree());
        QTest::mouseClick(dlg->findChild<QPushButton*>(u"btnKapat"_s), Qt::LeftButton);
        closed = !dlg->isVisible();
    });
    QTest::mouseClick(history, Qt::LeftButton);

    EXPECT_TRUE(closed);
    // The expected title comes from the stored AdSoyad, because the update above changed Adi and
    // left AdSoyad as it was.
    EXPECT_EQ(title, u"Geçmiş: "_s + p.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = 1"_s).toString());
    const QStringList salary = seen.filter(u"Değişiklik|Maaş|"_s);
    ASSERT_EQ(salary.size(), 1) << seen.join(u'\n').toStdString();
    // The stored 2500 is shown with a dot for thousands and a comma for decimals, as "2.500,00".
    EXPECT_TRUE(salary.first().endsWith(u"|2.500,00"_s)) << salary.first().toStdString();
    EXPECT_FALSE(seen.filter(u"|Adı|"_s).isEmpty()) << "the caption, not the column's name";
    // An inserted line has no old value, so the field between the caption and 750,00 is empty.
    EXPECT_TRUE(seen.contains(u"Ekleme|Hakediş Tutarı||750,00"_s)) << "a line of the person's lists, in its entry dialog's caption";
    EXPECT_TRUE(seen.filter(u"9.999"_s).isEmpty()) << "another person's change";
    EXPECT_TRUE(r.w->isVisible()) << "the record window stays open";
}
