/*
 * Checks that an access guard hiding the Maas column keeps the amounts out of every place the grid
 * shows or writes them: cells, header sorting, group totals, the text export and the filter panel.
 * It also checks that refusing the print right stops the export with the guard's message. The
 * guard is attached to the database before the dataset opens, and the later steps change its
 * mayPrint field on the same shared object.
 */
#include "GridFixture.h"

#include "db/AccessGuard.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::listview;
using namespace tirsa::listview::test;

namespace {

// A user who may not see the list's amounts, and may or may not print it.
struct NoAmounts : db::AccessGuard {
    // Read on every export, so flipping it during a test takes effect on the next one.
    bool mayPrint = true;
    // No rights at all on a column named Maas in any letter case; every right on any other column.
    int allowed(const QString&, const QString& column) const override
    {
        return column.compare(u"Maas"_s, Qt::CaseInsensitive) == 0 ? 0 : See | Add | Change | Delete;
    }
    QString areaTitle(const QString&, const QString&) const override { return u"Maaş ve ödemeler"_s; }
    // Hides names for any query that mentions Maas, in any case.
    bool namesHidden(const QString& sql) const override { return sql.contains(u"Maas"_s, Qt::CaseInsensitive); }
    // An empty string means printing is allowed; any other text is the refusal shown to the user.
    QString printRefusal(const QString&) const override
    {
        return mayPrint ? QString() : u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (Personel kayıtları)."_s;
    }
};

// Chooses an entry of the grid's context menu with the mouse, as a person does.
void chooseFromMenu(GridFixture& f, const QString& text)
{
    // The menu is popped up at (20, 20) in grid coordinates, and the test waits until it is shown
    // so the click lands on a drawn item.
    QMenu* menu = f.grid->contextMenu();
    menu->popup(f.grid->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* a : menu->actions())
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    // Reached only when no entry has that exact text.
    FAIL() << text.toStdString();
}

} // namespace

TEST(HiddenFields, AnAmountTheUserMayNotSeeIsInNoCellSortGroupTotalOrExport)
{
    GridFixture f;
    auto guard = std::make_shared<NoAmounts>();
    f.db->setAccessGuard(guard);
    // A sum over Maas per group. With the amount hidden, its total must not appear in the group
    // text.
    f.grid->setGroupSummaries({{u"Maas"_s, SummaryKind::Sum, u"Toplam : "_s, u"#,###0.00"_s}});
    f.ds->open();
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    const QStringList asRead = f.names();

    // A click on the amount's header orders nothing.
    QHeaderView* header = f.grid->view()->header();
    // Index 6 is the seventh column, Maaş.
    const int column = 6;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    // The order must stay as read, so the click on the hidden column sorted nothing.
    EXPECT_EQ(f.names(), asRead);
    ListModel* m = f.grid->model();
    for (int i = 0; i < m->leafCount(); ++i) EXPECT_TRUE(m->cellText(m->posAtOrdinal(i), column).isEmpty());

    // Grouped, the totals hold no amount.
    f.grid->groupBy(u"Firma"_s);
    const QString group = m->data(m->index(0, 0)).toString();
    EXPECT_TRUE(group.startsWith(u"Firma : Ağaç (Kayıt Sayısı : 2"_s)) << group.toStdString();
    // Ağaç holds Irmak at 3000 and Deniz at 250, so a total shown would read 3.250.
    EXPECT_FALSE(group.contains(u"3.250"_s)) << group.toStdString();
    f.grid->ungroup(u"Firma"_s);

    const QString target = f.dir.file(u"liste.txt"_s);
    gridServices().saveFileName = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };
    chooseFromMenu(f, u"Text e çevir"_s);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.boxes.join(u'\n').toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"Zeki"_s));
    // Both the plain and the thousands-dot forms are checked. 1000 is ismet's salary, and no other
    // column holds such a value.
    for (const char* amount : {"7500", "7.500", "3.250", "1000", "1.000"}) EXPECT_FALSE(text.contains(QString::fromLatin1(amount))) << amount;

    // The filter panel offers no condition on the amount.
    QTest::mouseClick(f.grid->button(ListGrid::Button::Filter), Qt::LeftButton);
    QTabBar* tabs = f.grid->sideTabs()->tabBar();
    // Tab 1 of the side panel holds the filter rows.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    auto* amountCheck = f.grid->sidePanel()->findChild<QCheckBox*>(u"FCheck7"_s);
    auto* nameCheck = f.grid->sidePanel()->findChild<QCheckBox*>(u"FCheck1"_s);
    ASSERT_TRUE(amountCheck && nameCheck);
    EXPECT_FALSE(amountCheck->isEnabled());
    EXPECT_EQ(amountCheck->toolTip(), u"Bu alanı görme yetkiniz yok."_s);
    EXPECT_TRUE(nameCheck->isEnabled());

    // Without the print right nothing is written and the user is told why.
    file.close();
    // Removed first, so that the existence check below shows whether the refused export wrote
    // anything.
    QFile::remove(target);
    guard->mayPrint = false;
    chooseFromMenu(f, u"Text e çevir"_s);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(f.boxes.contains(u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (Personel kayıtları)."_s)) << f.boxes.join(u'\n').toStdString();
}
