#include "SettingsTestSupport.h"

#include "settings/BackupPage.h"
#include "settings/PassphraseDialog.h"

#include "data/AppSettings.h"
#include "data/Backup.h"
#include "support/ForeignFiles.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

// Answers the next passphrase dialog as a person does: types into its boxes, then clicks "Tamam"
// (or "Vazgeç" when `accept` is false). Records whether "Tamam" could be clicked.
std::shared_ptr<bool> typePassphrase(const QString& first, const QString& second, bool accept = true)
{
    auto okEnabled = std::make_shared<bool>(false);
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<PassphraseDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        support::typeText(d->firstEdit(), first);
        if (d->secondEdit()) support::typeText(d->secondEdit(), second);
        *okEnabled = d->okButton()->isEnabled();
        if (accept && *okEnabled)
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        else
            d->reject();
    });
    return okEnabled;
}

} // namespace

// "Şifreli yedek" ticked: the passphrase typed twice, a sealed file without the person's name;
// "Yedekten Geri Yükle" takes it back with the passphrase in place of the database, keeping the
// database that was there aside.
TEST(SealedBackupPage, SealsTheBackupAndRestoresItInPlaceOfTheDatabase)
{
    Program p;
    p.db().exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values ('GK01', 'Gülizar Karaağaç')"_s);
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    BackupPage* page = w->backupPage();
    const QString name = data::encryptedBackupFileName(QDate::currentDate());

    QTest::mouseClick(page->sealedChoice(), Qt::LeftButton, {}, QPoint(5, page->sealedChoice()->height() / 2));
    ASSERT_TRUE(page->sealedChoice()->isChecked());
    app::MessageScript script;
    // Two passphrases that differ cannot be taken; nothing is written.
    auto mismatch = typePassphrase(u"ofis parolası"_s, u"ofis parolasi"_s);
    QTest::mouseClick(page->backupButton(), Qt::LeftButton);
    EXPECT_FALSE(*mismatch);
    EXPECT_TRUE(QDir(p.backupFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());

    auto agreed = typePassphrase(u"ofis parolası"_s, u"ofis parolası"_s);
    QTest::mouseClick(page->backupButton(), Qt::LeftButton);
    EXPECT_TRUE(*agreed);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"Yedek alma işlemi tamamlandı. Dosya Adı : "_s + name);
    const QString sealed = p.backupFolder() + u'/' + name;
    EXPECT_EQ(QDir(p.backupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    EXPECT_FALSE(support::fileBytes(sealed).contains(u"Karaağaç"_s.toUtf8()));

    // After the backup the person changes; the restore brings the name of the backup back.
    p.db().exec(u"Update Personel Set AdSoyad = 'Sonradan Değişti'"_s);
    const QString target = p.db().path();
    script.clear();
    app::DialogScript files;
    files.answerFile(sealed).answerFile(sealed);
    script.answerYes();
    // A wrong passphrase first: refused, the database untouched.
    typePassphrase(u"yanlış parola"_s, {});
    QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].kind, app::BoxKind::Error);
    EXPECT_TRUE(script.shown()[1].text.contains(u"parola yanlış"_s)) << script.shown()[1].text.toStdString();
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList({u"*.db"_s}, QDir::Files), QStringList{QFileInfo(target).fileName()});

    script.clear();
    script.answerYes();
    typePassphrase(u"ofis parolası"_s, {});
    QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].kind, app::BoxKind::Information);
    EXPECT_TRUE(script.shown()[1].text.startsWith(u"Yedek geri yüklendi: "_s + target)) << script.shown()[1].text.toStdString();
    {
        db::Database restored(target, db::Database::Mode::ReadOnly);
        EXPECT_EQ(restored.scalar(u"Select AdSoyad From Personel"_s).toString(), u"Gülizar Karaağaç"_s);
    }
    const QStringList aside = QDir(QFileInfo(target).path()).entryList({QFileInfo(target).completeBaseName() + u"-*.db"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    EXPECT_TRUE(script.shown()[1].text.contains(aside[0]));
    w->closeButton()->click();
}

// The days backups are kept, typed into the page, are the setting the next backup applies.
TEST(SealedBackupPage, TheKeptDaysTypedAreKept)
{
    Program p;
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    app::MessageScript script;
    QSpinBox* days = w->backupPage()->keepDaysBox();
    EXPECT_EQ(days->value(), 0);
    EXPECT_EQ(days->text(), u"Hepsi saklanır"_s);
    QApplication::setActiveWindow(w);
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(days, u"30"_s);
    QTest::keyClick(days, Qt::Key_Tab);
    EXPECT_EQ(data::backupKeepDays(), 30);
    for (const app::ShownBox& box : script.shown()) ADD_FAILURE() << box.text.toStdString();
    script.clear();

    QDir().mkpath(p.backupFolder());
    const QString old = p.backupFolder() + u'/' + data::backupFileName(QDate::currentDate().addDays(-30));
    const QString kept = p.backupFolder() + u'/' + data::backupFileName(QDate::currentDate().addDays(-29));
    for (const QString& f : {old, kept}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTest::mouseClick(w->backupPage()->backupButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Information);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(kept));
    w->closeButton()->click();
}
