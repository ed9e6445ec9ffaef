#include "PersonnelTestSupport.h"

#include "personnel/DlgPerBul.h"

#include "db/Dataset.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tirsa;
using tirsa::personnel::DlgPerBul;

namespace {

// Persons whose names begin with the letters that differ between Turkish and other alphabets.
struct FinderFixture : ::testing::Test {
    personnel::test::Program p;
    QHash<QString, qint64> ids;

    void SetUp() override
    {
        for (const char* n : {"Ilgaz Demir", "İsmail Kaya", "Çetin Ak", "Cem Yıldız", "ömer Faruk", "ibrahim Tan"}) {
            const QString name = QString::fromUtf8(n);
            p.db().exec(QStringLiteral("Insert Into Personel (PersonelKod, AdSoyad) Values (:K, :N)"),
                        {{QStringLiteral("K"), QString::number(ids.size() + 1)}, {QStringLiteral("N"), name}});
            ids.insert(name, p.db().lastInsertId());
        }
        p.dm1->VizitePer.open();
        p.dm1->VizitePer.append();
    }
    void TearDown() override
    {
        for (db::Dataset* ds : p.dm1->datasets()) {
            ds->cancel();
            ds->close();
        }
    }

    qint64 chosen(db::Dataset& ds) const { return ds.asInt(QStringLiteral("PersonelID")); }
};

TEST_F(FinderFixture, TypingWritesTheFirstNameThatBeginsWithTheTextTurkishCaseIgnored)
{
    struct Case {
        const char* typed;
        const char* expected;
    };
    // Name order: Cem, Çetin, Ilgaz, ibrahim/İsmail (i and İ are one letter), ömer.
    const Case cases[] = {
        {"ı", "Ilgaz Demir"}, {"I", "Ilgaz Demir"},  {"i", "ibrahim Tan"}, {"İS", "İsmail Kaya"},
        {"is", "İsmail Kaya"}, {"ç", "Çetin Ak"},    {"c", "Cem Yıldız"},  {"Ö", "ömer Faruk"},
    };
    for (const Case& c : cases) {
        DlgPerBul d(*p.dm1);
        d.setTarget(0);
        d.show();
        d.searchBox()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(QString::fromUtf8(c.expected))) << c.typed;
        EXPECT_EQ(d.nameAt(d.currentRow()), QString::fromUtf8(c.expected)) << c.typed;
        d.reject();
    }
}

TEST_F(FinderFixture, NoMatchAndEmptyTextKeepTheEarlierChoice)
{
    DlgPerBul d(*p.dm1);
    d.setTarget(0);
    d.show();
    QTest::keyClicks(d.searchBox(), QStringLiteral("Ce"));
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(QStringLiteral("Cem Yıldız")));
    QTest::keyClicks(d.searchBox(), QStringLiteral("x"));
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(QStringLiteral("Cem Yıldız")));
    d.searchBox()->clear();
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(QStringLiteral("Cem Yıldız")));
    // The list shows everyone in name order under its one heading.
    EXPECT_EQ(d.rowCount(), 6);
    EXPECT_EQ(d.list()->horizontalHeaderItem(0)->text(), QStringLiteral("Personel İsmi"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Personel Bul"));
}

TEST_F(FinderFixture, EveryWayOfPickingWritesOnlyIntoTheTargetsRow)
{
    p.dm1->YakinSaglik.open();
    p.dm1->YakinSaglik.append();
    DlgPerBul d(*p.dm1);
    d.setTarget(2);
    d.show();
    d.searchBox()->setText(QStringLiteral("ö"));
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(QStringLiteral("ömer Faruk")));

    // Click on a row.
    QTableWidget* list = d.list();
    const QRect r = list->visualItemRect(list->item(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(d.nameAt(1)));

    // Down writes the row selected before the move.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(d.nameAt(1)));
    const QString third = d.nameAt(2);
    QTest::keyClick(list, Qt::Key_Return); // writes, then the default button closes the finder
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(third));
    EXPECT_FALSE(d.isVisible());

    EXPECT_TRUE(p.dm1->VizitePer.isNull(QStringLiteral("PersonelID")));
}

TEST_F(FinderFixture, ClosingWithoutPickingLeavesTheTargetAlone)
{
    p.dm1->VizitePer.setValue(QStringLiteral("PersonelID"), ids.value(QStringLiteral("Çetin Ak")));
    DlgPerBul d(*p.dm1);
    d.setTarget(0);
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(QStringLiteral("Çetin Ak")));
}

} // namespace
