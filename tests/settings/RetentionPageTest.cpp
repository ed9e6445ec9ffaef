/*
 * Tests the retention page of the settings window. Two persons are seeded, and only EK01 has a
 * leaving date and an address. The page is driven through its own buttons while a MessageScript
 * answers the confirmation boxes in order. The listing must find EK01 alone, and the erase must
 * stop at any No. After two Yes answers, EK01 must be renamed and blanked, and one PDF record and
 * one history line must be written. CA02 must be left as it was.
 */
#include "SettingsTestSupport.h"

#include "settings/RetentionPage.h"

#include "data/Retention.h"

#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

// "Süresi Dolanları Göster" lists the leaver whose periods are over; "İmha Et" asks twice: a "no"
// erases nothing, two "yes" erase and write the destruction record.
TEST(RetentionPage, ListsTheDueAndErasesOnlyAfterTwoYes)
{
    Program p;
    // 2004-07-01 plus the 10-year default is 2014-07-01, which is already past, so EK01 is due;
    // CA02 has no leaving date and must never be listed.
    p.db().exec(u"Insert Into Personel (PersonelKod, Adi, Soyadi, AdSoyad, Adres, IstenAyrilisTarihi) "
                "Values ('EK01', 'Emine', 'Kaplan', 'Emine Kaplan', 'Yalı Mahallesi 3', :D)"_s,
                {{u"D"_s, QDate(2004, 7, 1)}});
    p.db().exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values ('CA02', 'Cem Aslan')"_s);
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Saklama ve İmha"_s);
    auto* page = qobject_cast<RetentionPage*>(w->pages()->currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->yearsBox(u"kimlik"_s)->value(), 10);
    // Erasing is enabled only after a listing has found someone, and it is disabled again once the
    // list is empty.
    EXPECT_FALSE(page->eraseButton()->isEnabled());

    QTest::mouseClick(page->showButton(), Qt::LeftButton);
    ASSERT_EQ(page->table()->rowCount(), 1);
    EXPECT_EQ(page->table()->item(0, 1)->text(), u"Emine Kaplan"_s);
    EXPECT_EQ(page->table()->item(0, 2)->text(), u"01.07.2004"_s);
    ASSERT_TRUE(page->eraseButton()->isEnabled());

    app::MessageScript script;
    // The answers are Yes and then No: the second confirmation refuses, so both boxes appear and
    // Emine's row stays.
    script.answerYes().answerNo();
    QTest::mouseClick(page->eraseButton(), Qt::LeftButton);
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_EQ(p.db().scalar(u"Select count(*) From Personel Where AdSoyad = 'Emine Kaplan'"_s).toInt(), 1);

    script.clear();
    script.answerYes().answerYes();
    QTest::mouseClick(page->eraseButton(), Qt::LeftButton);
    // Two confirmations plus the closing information box give three boxes, and the third names the
    // record's folder.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown()[2].kind, app::BoxKind::Information);
    EXPECT_TRUE(script.shown()[2].text.contains(u"İmha tutanağı: "_s + data::destructionRecordFolder()))
        << script.shown()[2].text.toStdString();
    // The person is not deleted but kept under a "Silinmiş kişi #" name, with the address nulled.
    EXPECT_EQ(p.db().scalar(u"Select count(*) From Personel Where AdSoyad Like 'Silinmiş kişi #%'"_s).toInt(), 1);
    EXPECT_TRUE(p.db().scalar(u"Select Adres From Personel Where PersonelKod = 'EK01'"_s).isNull());
    EXPECT_EQ(p.db().scalar(u"Select AdSoyad From Personel Where PersonelKod = 'CA02'"_s).toString(), u"Cem Aslan"_s);
    EXPECT_EQ(QDir(data::destructionRecordFolder()).entryList({u"ImhaTutanagi-*.pdf"_s}, QDir::Files).size(), 1);
    // The destruction is in the history, and no value of the erased person is left there.
    EXPECT_TRUE(p.db()
                    .scalar(u"Select Aciklama From Gecmis Where Islem = 'İmha' And PersonelID Is Null"_s)
                    .toString()
                    .startsWith(u"İmha Tutanağı: 1 kişi"_s));
    // Every change text in the history is checked for the surname and for the address word.
    for (const QVariantList& row : p.db().query(u"Select Degisiklik From Gecmis Where Degisiklik Is Not Null"_s).rows)
        EXPECT_FALSE(row[0].toString().contains(u"Kaplan"_s) || row[0].toString().contains(u"Yalı"_s)) << row[0].toString().toStdString();
    EXPECT_EQ(page->table()->rowCount(), 0);
    EXPECT_FALSE(page->eraseButton()->isEnabled());
    w->closeButton()->click();
}
