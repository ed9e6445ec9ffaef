#include "PersonnelTestSupport.h"

#include "app/Messages.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;

// "Kişisel Veri Dökümü" in the person's window writes what the file name asks for: JSON with the
// person's record and rows, or a PDF; cancelling the file dialog writes nothing.
TEST(PersonDataButton, WritesThePersonsDataAsTheChosenFile)
{
    Program p(3);
    Record r(p, 2);
    TempDir out;
    const QString json = out.file(u"kisi.json"_s), pdf = out.file(u"kisi.pdf"_s);
    const QString name = p.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = 2"_s).toString();

    app::DialogScript files;
    app::MessageScript messages;
    files.cancel().answerFile(json).answerFile(pdf);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(r.w->personDataButton(), Qt::LeftButton);
    ASSERT_EQ(files.shown().size(), 3);
    EXPECT_EQ(files.shown()[0].caption, u"Kişisel Veri Dökümü"_s);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, u"Kişisel veri dökümü yazıldı: "_s + json);
    const QJsonObject doc = QJsonDocument::fromJson(support::fileBytes(json)).object();
    EXPECT_EQ(doc.value(u"kisi"_s).toInteger(), 2);
    EXPECT_EQ(doc.value(u"adSoyad"_s).toString(), name);
    EXPECT_TRUE(doc.value(u"tablolar"_s).toObject().contains(u"Personel"_s));
    EXPECT_TRUE(support::fileBytes(pdf).startsWith("%PDF"));
    // Both exports are in the person's history; the cancelled one is not.
    EXPECT_EQ(p.scalar(u"SELECT count(*) FROM Gecmis WHERE PersonelID = 2 AND Islem = 'Dışa aktarma' AND Tablo = 'Personel'"_s).toInt(), 2);
}
