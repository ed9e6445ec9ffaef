/*
 * Tests the statistics tab of the list grid's side panel. There a person picks a date or number
 * field and a statistic and adds the pair to a list, and each added statistic then shows in the
 * text of every group row. StatsPanelTest opens the panel on tab 2 over the side panel fixture's
 * rows. It drives the panel as a person would: choosing a field with the keyboard, clicking a
 * radio button and pressing EkleButton. Group rows are read back through ListModel groupText and
 * data.
 */
#include "SidePanelFixture.h"

#include "listview/StatsPanel.h"

#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::SidePanelFixture;

namespace {

struct StatsPanelTest : SidePanelFixture {
    StatsPanelTest()
        : SidePanelFixture(2)
    {
        panel = grid->statsPanel();
    }

    void add(const QString& field, const QString& statistic)
    {
        // findText gives the field's index, which chooseItem reaches with Home and then Down
        // presses.
        chooseItem(panel->fieldList(), panel->fieldList()->findText(field));
        for (QRadioButton* r : panel->findChildren<QRadioButton*>())
            if (r->text() == statistic) QTest::mouseClick(r, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(u"EkleButton"_s), Qt::LeftButton);
    }
    QStringList entries() const
    {
        QStringList e;
        for (int i = 0; i < panel->statisticsList()->count(); ++i) e << panel->statisticsList()->item(i)->text();
        return e;
    }
    // The group row of the firm "Tirsa" (Zeki 7500, Cem 2000, İsmail 500).
    QString tirsaGroup() const
    {
        ListModel* m = grid->model();
        // Scans only the top-level rows and returns an empty string when no group text contains
        // the name.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->groupText(m->index(r, 0)).contains(u"Tirsa"_s)) return m->groupText(m->index(r, 0));
        return {};
    }

    StatsPanel* panel = nullptr;
};

} // namespace

TEST(StatsPanel, FieldListAndStatisticsByKind)
{
    StatsPanelTest f;
    ASSERT_NE(f.panel, nullptr);
    QStringList fields;
    for (int i = 0; i < f.panel->fieldList()->count(); ++i) fields << f.panel->fieldList()->itemText(i);
    EXPECT_EQ(fields, (QStringList{u"Doğum Tarihi"_s, u"Kota Miktarı (Gün)"_s, u"Maaş"_s}));

    SidePanelFixture::chooseItem(f.panel->fieldList(), 0);
    EXPECT_EQ(f.panel->offeredStatistics(), (QStringList{u"Minimum"_s, u"Maksimum"_s}));
    // Checks the first radio on the date field; switching to Maaş at index 2 must leave every
    // radio unchecked, as the loop below verifies.
    QTest::mouseClick(f.panel->findChildren<QRadioButton*>().first(), Qt::LeftButton);
    SidePanelFixture::chooseItem(f.panel->fieldList(), 2);
    // A number field adds Averaj and Toplam to the two statistics offered for dates.
    EXPECT_EQ(f.panel->offeredStatistics(), (QStringList{u"Minimum"_s, u"Maksimum"_s, u"Averaj"_s, u"Toplam"_s}));
    for (QRadioButton* r : f.panel->findChildren<QRadioButton*>()) EXPECT_FALSE(r->isChecked());
    // No statistic chosen: "Ekle" adds nothing.
    QTest::mouseClick(f.child<QPushButton>(u"EkleButton"_s), Qt::LeftButton);
    EXPECT_TRUE(f.entries().isEmpty());
}

TEST(StatsPanel, AddingAndRemovingUpdatesTheGroupRows)
{
    StatsPanelTest f;
    f.grid->groupBy(u"Firma"_s);
    f.add(u"Maaş"_s, u"Maksimum"_s);
    f.add(u"Maaş"_s, u"Toplam"_s);
    f.add(u"Maaş"_s, u"Toplam"_s); // the same twice adds nothing
    f.add(u"Doğum Tarihi"_s, u"Minimum"_s);
    // The repeated Toplam is dropped, so three entries remain in the order they were added.
    EXPECT_EQ(f.entries(), (QStringList{u"[Maaş](Max)"_s, u"[Maaş](Toplam)"_s, u"[Doğum Tarihi](Min)"_s}));
    QString g = f.tirsaGroup();
    EXPECT_TRUE(g.contains(u"Kayıt Sayısı"_s)) << g.toStdString();
    // From the fixture's salaries: 7500 + 2000 + 500 = 10.000 for the sum and 7.500 for the
    // maximum, printed with dots as thousands separators.
    EXPECT_TRUE(g.contains(u"   [Maaş] Max : 7.500"_s)) << g.toStdString();
    EXPECT_TRUE(g.contains(u"   [Maaş] Toplam : 10.000"_s)) << g.toStdString();
    EXPECT_TRUE(g.contains(u"   [Doğum Tarihi] Min : 18.02.1982"_s)) << g.toStdString();

    // Nothing selected: "Çıkar" removes nothing; removing the first keeps the others and the count.
    QTest::mouseClick(f.child<QPushButton>(u"CikarButton"_s), Qt::LeftButton);
    EXPECT_EQ(f.entries().size(), 3);
    QListWidget* list = f.panel->statisticsList();
    // Clicking the first entry's centre selects it, so the next Çıkar removes only [Maaş](Max).
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(f.child<QPushButton>(u"CikarButton"_s), Qt::LeftButton);
    EXPECT_EQ(f.entries(), (QStringList{u"[Maaş](Toplam)"_s, u"[Doğum Tarihi](Min)"_s}));
    g = f.tirsaGroup();
    EXPECT_FALSE(g.contains(u"Max"_s)) << g.toStdString();
    EXPECT_TRUE(g.contains(u"   [Maaş] Toplam : 10.000"_s)) << g.toStdString();
    EXPECT_TRUE(g.contains(u"Kayıt Sayısı"_s)) << g.toStdString();
}

TEST(StatsPanel, FieldListHasOnlyShownNumberAndDateColumnsBoundToAField)
{
    // Columns: 0 Ad Soyad, 1 Firma, 2 Doğum Tarihi, 3 Kota, 4 Cinsiyet Kodu, 5 Kod, 6 Maaş, and
    // 7 "Prim" bound to no field of the list.
    struct Case {
        const char* name;
        QList<int> hidden;
        QStringList fields;
    };
    const Case cases[] = {
        {"all shown", {}, {u"Doğum Tarihi"_s, u"Kota Miktarı (Gün)"_s, u"Maaş"_s}},
        {"a hidden number column", {3}, {u"Doğum Tarihi"_s, u"Maaş"_s}},
        {"hidden date and number columns", {2, 6}, {u"Kota Miktarı (Gün)"_s}},
        {"hidden text columns change nothing", {0, 1}, {u"Doğum Tarihi"_s, u"Kota Miktarı (Gün)"_s, u"Maaş"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GridFixture f;
        // Adds an eighth column, Prim, bound to no field, which must never be listed.
        f.grid->setColumns(test::GridFixture::columns() + QList<ListColumn>{{u"Prim"_s, u"Prim"_s, 80}});
        // Hiding column 3 drops Kota, and hiding 2 and 6 drops Doğum Tarihi and Maaş; text columns
        // are never listed, so hiding them changes nothing.
        for (int column : c.hidden) f.grid->view()->setColumnHidden(column, true);
        f.ds->open(); // the field list is made at the first opening
        QStringList fields;
        for (int i = 0; i < f.grid->statsPanel()->fieldList()->count(); ++i) fields << f.grid->statsPanel()->fieldList()->itemText(i);
        EXPECT_EQ(fields, c.fields);
    }
}

TEST(StatsPanel, GroupsStayOpenAndInPlaceWhenAStatisticIsAdded)
{
    StatsPanelTest f;
    f.grid->groupBy(u"Firma"_s);
    ListModel* m = f.grid->model();
    // Collapses the first group before adding, to check that rebuilding the group texts keeps each
    // group's expanded state and position.
    f.grid->view()->collapse(m->index(0, 0));
    f.add(u"Maaş"_s, u"Toplam"_s);
    ASSERT_EQ(m->rowCount(), 5);
    // What the person sees: the collapsed group stays collapsed, the others open; every group
    // row shows its new sum on one line across the columns.
    EXPECT_FALSE(f.grid->view()->isExpanded(m->index(0, 0)));
    EXPECT_TRUE(f.grid->view()->isExpanded(m->index(1, 0)));
    EXPECT_TRUE(f.grid->view()->isFirstColumnSpanned(1, {}));
    // The group with the SQL characters holds one record with Maas 50. Its text is the firm value,
    // then the count and the sum in parentheses, with the quotes and dashes printed as they are.
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), u"Firma : %5 ' OR 1=1 --\\ (Kayıt Sayısı : 1;    [Maaş] Toplam : 50)"_s);
    EXPECT_TRUE(f.tirsaGroup().endsWith(u"   [Maaş] Toplam : 10.000)"_s)) << f.tirsaGroup().toStdString();
}
