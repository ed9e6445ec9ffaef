#include "SettingsTestSupport.h"

#include "settings/BackupPage.h"

#include "data/Backup.h"
#include "data/Dm1.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

// "Yedek Al" pressed twice leaves one file of the day and says its name each time; the notes
// name the real folder and the real name.
TEST(BackupPage, TakesTheDaysBackupAndSaysWhichFile)
{
    Program p;
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    BackupPage* page = w->backupPage();
    const QString name = data::backupFileName(QDate::currentDate());
    EXPECT_TRUE(page->noteLine(0)->text().contains(p.backupFolder())) << page->noteLine(0)->text().toStdString();
    EXPECT_TRUE(page->noteLine(1)->text().endsWith(u"Örn : \"%1\""_s.arg(name))) << page->noteLine(1)->text().toStdString();
    EXPECT_EQ(page->backupButton()->toolTip(), u"Yedek Al"_s);

    app::MessageScript script;
    for (int i = 0; i < 2; ++i) {
        p.db().exec(u"Insert Into Departman (Departman) Values (:D)"_s, {{u"D"_s, u"Bölüm %1"_s.arg(i)}});
        QTest::mouseClick(page->backupButton(), Qt::LeftButton);
    }
    ASSERT_EQ(script.shown().size(), 2);
    for (const app::ShownBox& box : script.shown()) {
        EXPECT_EQ(box.kind, app::BoxKind::Information);
        EXPECT_EQ(box.text, u"Yedek alma işlemi tamamlandı. Dosya Adı : "_s + name);
    }
    EXPECT_EQ(QDir(p.backupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    db::Database copy(p.backupFolder() + u'/' + name, db::Database::Mode::ReadOnly);
    EXPECT_EQ(copy.scalar(u"Select count(*) From Departman Where Departman Like 'Bölüm%'"_s).toInt(), 2);
    w->closeButton()->click();
}

// A folder that cannot take the backup is named in an error; no success is claimed and the
// window stays usable.
TEST(BackupPage, AFolderThatCannotBeMadeIsNamed)
{
    Program p;
    QFile blocker(p.home.file(u"dosya"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = p.home.file(u"dosya/Yedek"_s);
    Program::setSetting(u"backup/folder"_s, folder);

    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    app::MessageScript script;
    QTest::mouseClick(w->backupPage()->backupButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(folder)) << script.shown()[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->backupPage()->backupButton()->isEnabled());
    w->closeButton()->click();
}

// "Yedek Al" on a database whose persons are all gone does not replace the day's backup of them:
// the clerk is told why and the backup stays byte for byte.
TEST(BackupPage, ADatabaseWithoutPersonsDoesNotReplaceTheDaysBackupOfThem)
{
    Program p;
    p.db().exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values ('AY01', 'Ayşe Yılmaz')"_s);
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    app::MessageScript script;
    QTest::mouseClick(w->backupPage()->backupButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 1);
    ASSERT_EQ(script.shown()[0].kind, app::BoxKind::Information);
    QFile backup(p.backupFolder() + u'/' + data::backupFileName(QDate::currentDate()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const QByteArray before = backup.readAll();
    backup.close();

    p.db().exec(u"Delete From Personel"_s);
    QTest::mouseClick(w->backupPage()->backupButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].kind, app::BoxKind::Error);
    EXPECT_TRUE(script.shown()[1].text.contains(u"hiç personel yok"_s)) << script.shown()[1].text.toStdString();
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), before);
    EXPECT_EQ(QDir(p.backupFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    w->closeButton()->click();
}
