/*
 * Tests the company finder dialog and the company record window against a Program database seeded
 * with four companies. The fixture empties Firma, inserts the four names and records their IDs. On
 * teardown it cancels and closes every dataset of dm1, so no pending edit or append carries into
 * the next test. The finder test runs once per target dataset: typing and clicking must set that
 * dataset's FirmaID, and moving with the keyboard must not. The record test checks that closing
 * discards an edit and that saving stores a new row.
 */
#include "FormsTestSupport.h"

#include "forms/DlgFirmaBul.h"
#include "forms/FrmFirmaKayit.h"

#include "app/FieldForm.h"
#include "db/Dataset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

struct CompanyFixture : ::testing::Test {
    Program p;
    // Maps each company name to the ID from lastInsertId, so a test can check which company a
    // dataset now points at.
    QHash<QString, qint64> ids;

    void SetUp() override
    {
        p.db().exec(u"Delete From Firma"_s);
        for (const char* n : {"Işık Tekstil", "İnci Gıda", "Çınar Yapı", "Cevher Metal"}) {
            const QString name = QString::fromUtf8(n);
            p.db().exec(u"Insert Into Firma (Firma) Values (:F)"_s, {{u"F"_s, name}});
            ids.insert(name, p.db().lastInsertId());
        }
    }
    void TearDown() override
    {
        for (db::Dataset* ds : p.dm1->datasets()) {
            ds->cancel();
            ds->close();
        }
    }
};

TEST_F(CompanyFixture, TypingAndClickingWriteTheCompanyKeysDoNot)
{
    struct Case {
        int target;
        db::Dataset data::Dm1::*dataset;
    };
    // Each finder target number is paired with the dm1 dataset whose FirmaID it should fill; the
    // member pointer lets one loop cover all four.
    const Case cases[] = {{0, &data::Dm1::IseGiris}, {1, &data::Dm1::IAB}, {2, &data::Dm1::IsAkit}, {3, &data::Dm1::SSKEk7}};
    for (const Case& c : cases) {
        db::Dataset& target = (*p.dm1).*c.dataset;
        target.open();
        // The appended row gives the finder a record to write FirmaID into.
        target.append();
        DlgFirmaBul d(*p.dm1);
        d.setTarget(c.target);
        d.show();
        ASSERT_EQ(d.rowCount(), 4);
        EXPECT_EQ(d.nameAt(0), u"Cevher Metal"_s); // by name, Turkish order
        // Typing ı must pick the company whose name starts with capital I, not one that merely
        // contains ı, so matching is on the start of the name with Turkish case pairs.
        d.searchBox()->setText(u"ı"_s);
        EXPECT_EQ(target.asInt(u"FirmaID"_s), ids.value(u"Işık Tekstil"_s)) << c.target;
        // When the search stops matching, FirmaID keeps the last match instead of being cleared.
        d.searchBox()->setText(u"ıx"_s);
        EXPECT_EQ(target.asInt(u"FirmaID"_s), ids.value(u"Işık Tekstil"_s)) << c.target;

        QTableWidget* list = d.list();
        // Clicks the centre of the second row's cell, and the click must write that row's company
        // ID.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
        EXPECT_EQ(target.asInt(u"FirmaID"_s), ids.value(d.nameAt(1))) << c.target;
        const qint64 clicked = target.asInt(u"FirmaID"_s);
        // Moving the current row with the keyboard must not change FirmaID.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(target.asInt(u"FirmaID"_s), clicked) << c.target;
        d.reject();
        target.cancel();
        target.close();
    }
}

TEST_F(CompanyFixture, CompanyRecordSavesAndKapatDiscards)
{
    p.dm1->Firma.open();
    // The edit starts on an existing company, so Kapat has to drop the changed field rather than
    // store it.
    ASSERT_TRUE(p.dm1->Firma.locate(u"Firma"_s, u"Çınar Yapı"_s));
    p.dm1->Firma.edit();
    {
        FrmFirmaKayit w(*p.dm1);
        w.show();
        EXPECT_EQ(w.windowTitle(), u"Firma Kayıt Formu"_s);
        w.fields().enter(u"Ilce"_s, u"Kadıköy"_s);
        w.closeButton()->click();
    }
    // Ilce is still null in the database after Kapat.
    EXPECT_TRUE(p.scalar(u"Select Ilce From Firma Where Firma='Çınar Yapı'"_s).isNull());

    p.dm1->Firma.append();
    {
        FrmFirmaKayit w(*p.dm1);
        w.show();
        w.fields().enter(u"Firma"_s, u"Deniz Lojistik"_s);
        w.fields().enter(u"Kapsam"_s, u"Özel"_s);
        // SehirID is entered as the city text of Sehir's current row, and the window stores the
        // matching key.
        w.fields().enter(u"SehirID"_s, p.dm1->Sehir.text(u"Sehir"_s));
        EXPECT_TRUE(w.save());
    }
    // The Kapsam choice entered as text is stored as the number 2.
    EXPECT_EQ(p.scalar(u"Select Kapsam From Firma Where Firma='Deniz Lojistik'"_s).toLongLong(), 2);
    EXPECT_FALSE(p.scalar(u"Select SehirID From Firma Where Firma='Deniz Lojistik'"_s).isNull());
}

} // namespace
