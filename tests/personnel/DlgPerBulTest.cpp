/*
 * Tests DlgPerBul, the person finder that writes the picked person's PersonelID into the current
 * row of one dataset of dm1. The fixture inserts six persons whose names start with letters that
 * differ between Turkish and other alphabets, and remembers their ids by name. It also appends an
 * empty row to VizitePer, which the tests use with target 0, while YakinSaglik serves as target 2.
 * Each test sets a target, shows the dialog and checks what landed in that dataset.
 */
#include "PersonnelTestSupport.h"

#include "personnel/DlgPerBul.h"

#include "db/Dataset.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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
            p.db().exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values (:K, :N)"_s,
                        {{u"K"_s, QString::number(ids.size() + 1)}, {u"N"_s, name}});
            // The id is read with lastInsertId right after each insert and keyed by name for the
            // expectations.
            ids.insert(name, p.db().lastInsertId());
        }
        p.dm1->VizitePer.open();
        p.dm1->VizitePer.append();
    }
    void TearDown() override
    {
        // Cancels the rows the tests appended before closing each dataset.
        for (db::Dataset* ds : p.dm1->datasets()) {
            ds->cancel();
            ds->close();
        }
    }

    qint64 chosen(db::Dataset& ds) const { return ds.asInt(u"PersonelID"_s); }
};

TEST_F(FinderFixture, TypingWritesTheFirstNameThatBeginsWithTheTextTurkishCaseIgnored)
{
    struct Case {
        const char* typed;
        const char* expected;
    };
    // Name order: Cem, Çetin, Ilgaz, ibrahim/İsmail (i and İ are one letter), ömer.
    const Case cases[] = {
        {"ı", "Ilgaz Demir"},  {"I", "Ilgaz Demir"}, {"i", "ibrahim Tan"}, {"İS", "İsmail Kaya"},
        {"is", "İsmail Kaya"}, {"ç", "Çetin Ak"},    {"c", "Cem Yıldız"},  {"Ö", "ömer Faruk"},
    };
    // A new dialog for each case, so every search starts from an empty box; setText puts the whole
    // text in at once.
    for (const Case& c : cases) {
        DlgPerBul d(*p.dm1);
        d.setTarget(0);
        d.show();
        d.searchBox()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(QString::fromUtf8(c.expected))) << c.typed;
        // nameAt(currentRow()) shows that the list's current row moved to the same person.
        EXPECT_EQ(d.nameAt(d.currentRow()), QString::fromUtf8(c.expected)) << c.typed;
        d.reject();
    }
}

TEST_F(FinderFixture, NoMatchAndEmptyTextKeepTheEarlierChoice)
{
    DlgPerBul d(*p.dm1);
    d.setTarget(0);
    d.show();
    QTest::keyClicks(d.searchBox(), u"Ce"_s);
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(u"Cem Yıldız"_s));
    // Cex matches no one and clearing the box picks no one, so the Cem id written earlier stays.
    QTest::keyClicks(d.searchBox(), u"x"_s);
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(u"Cem Yıldız"_s));
    d.searchBox()->clear();
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(u"Cem Yıldız"_s));
    // The list shows everyone in name order under its one heading.
    EXPECT_EQ(d.rowCount(), 6);
    EXPECT_EQ(d.list()->horizontalHeaderItem(0)->text(), u"Personel İsmi"_s);
    EXPECT_EQ(d.windowTitle(), u"Personel Bul"_s);
}

TEST_F(FinderFixture, EveryWayOfPickingWritesOnlyIntoTheTargetsRow)
{
    p.dm1->YakinSaglik.open();
    p.dm1->YakinSaglik.append();
    DlgPerBul d(*p.dm1);
    d.setTarget(2);
    d.show();
    d.searchBox()->setText(u"ö"_s);
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(u"ömer Faruk"_s));

    // Click on a row.
    QTableWidget* list = d.list();
    const QRect r = list->visualItemRect(list->item(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // Row 1 in name order is Çetin Ak; it is read back by nameAt rather than written out.
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(d.nameAt(1)));

    // Down writes the row selected before the move.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(d.nameAt(1)));
    const QString third = d.nameAt(2);
    QTest::keyClick(list, Qt::Key_Return); // writes, then the default button closes the finder
    EXPECT_EQ(chosen(p.dm1->YakinSaglik), ids.value(third));
    EXPECT_FALSE(d.isVisible());

    // VizitePer also holds an appended row but was not the target, so its PersonelID stays null.
    EXPECT_TRUE(p.dm1->VizitePer.isNull(u"PersonelID"_s));
}

TEST_F(FinderFixture, ClosingWithoutPickingLeavesTheTargetAlone)
{
    p.dm1->VizitePer.setValue(u"PersonelID"_s, ids.value(u"Çetin Ak"_s));
    DlgPerBul d(*p.dm1);
    d.setTarget(0);
    d.show();
    // Escape rejects the dialog, which writes nothing, so the id set beforehand survives.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(chosen(p.dm1->VizitePer), ids.value(u"Çetin Ak"_s));
}

} // namespace
