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

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

struct CompanyFixture : ::testing::Test {
    Program p;
    QHash<QString, qint64> ids;

    void SetUp() override
    {
        p.db().exec(QStringLiteral("Delete From Firma"));
        for (const char* n : {"Işık Tekstil", "İnci Gıda", "Çınar Yapı", "Cevher Metal"}) {
            const QString name = QString::fromUtf8(n);
            p.db().exec(QStringLiteral("Insert Into Firma (Firma) Values (:F)"), {{QStringLiteral("F"), name}});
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
    const Case cases[] = {{0, &data::Dm1::IseGiris}, {1, &data::Dm1::IAB}, {2, &data::Dm1::IsAkit}, {3, &data::Dm1::SSKEk7}};
    for (const Case& c : cases) {
        db::Dataset& target = (*p.dm1).*c.dataset;
        target.open();
        target.append();
        DlgFirmaBul d(*p.dm1);
        d.setTarget(c.target);
        d.show();
        ASSERT_EQ(d.rowCount(), 4);
        EXPECT_EQ(d.nameAt(0), QStringLiteral("Cevher Metal")); // by name, Turkish order
        d.searchBox()->setText(QStringLiteral("ı"));
        EXPECT_EQ(target.asInt(QStringLiteral("FirmaID")), ids.value(QStringLiteral("Işık Tekstil"))) << c.target;
        d.searchBox()->setText(QStringLiteral("ıx"));
        EXPECT_EQ(target.asInt(QStringLiteral("FirmaID")), ids.value(QStringLiteral("Işık Tekstil"))) << c.target;

        QTableWidget* list = d.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
        EXPECT_EQ(target.asInt(QStringLiteral("FirmaID")), ids.value(d.nameAt(1))) << c.target;
        const qint64 clicked = target.asInt(QStringLiteral("FirmaID"));
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(target.asInt(QStringLiteral("FirmaID")), clicked) << c.target;
        d.reject();
        target.cancel();
        target.close();
    }
}

TEST_F(CompanyFixture, CompanyRecordSavesAndKapatDiscards)
{
    p.dm1->Firma.open();
    ASSERT_TRUE(p.dm1->Firma.locate(QStringLiteral("Firma"), QStringLiteral("Çınar Yapı")));
    p.dm1->Firma.edit();
    {
        FrmFirmaKayit w(*p.dm1);
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Firma Kayıt Formu"));
        w.fields().enter(QStringLiteral("Ilce"), QStringLiteral("Kadıköy"));
        w.closeButton()->click();
    }
    EXPECT_TRUE(p.scalar(QStringLiteral("Select Ilce From Firma Where Firma='Çınar Yapı'")).isNull());

    p.dm1->Firma.append();
    {
        FrmFirmaKayit w(*p.dm1);
        w.show();
        w.fields().enter(QStringLiteral("Firma"), QStringLiteral("Deniz Lojistik"));
        w.fields().enter(QStringLiteral("Kapsam"), QStringLiteral("Özel"));
        w.fields().enter(QStringLiteral("SehirID"), p.dm1->Sehir.text(QStringLiteral("Sehir")));
        EXPECT_TRUE(w.saveCompany());
    }
    EXPECT_EQ(p.scalar(QStringLiteral("Select Kapsam From Firma Where Firma='Deniz Lojistik'")).toLongLong(), 2);
    EXPECT_FALSE(p.scalar(QStringLiteral("Select SehirID From Firma Where Firma='Deniz Lojistik'")).isNull());
}

} // namespace
