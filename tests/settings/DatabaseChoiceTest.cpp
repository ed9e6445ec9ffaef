#include "SettingsTestSupport.h"

#include "settings/BackupPage.h"
#include "settings/DatabaseChoice.h"

#include "data/AppSettings.h"
#include "support/FullDisk.h"
#include "support/ServerDatabase.h"

#include <QFile>
#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

DatabaseChoice* openChoice(Program& p)
{
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    return w->backupPage()->databaseChoice();
}

void typeAddress(DatabaseChoice* c, const QString& address)
{
    QLineEdit* box = c->addressBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    app::test::typeText(box, address);
}

} // namespace

// What the next start opens is kept only when it can be opened; a refusal says why and leaves
// the setting as it was, and no password is ever kept or shown.
TEST(DatabaseChoice, KeepsAnAddressOnlyWhenTheDatabaseCanBeOpened)
{
    Program p;
    QFile notADatabase(p.home.file(u"notlar.txt"_s));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("Bu bir veritabanı değil, yalnızca notlar.\n");
    notADatabase.close();
    const QString kept = p.home.file(u"yeni/Personel.db"_s);

    struct Case {
        const char* what;
        QString typed;
        bool saved;
        QString inMessage;
    };
    const Case cases[] = {
        {"a new file in a folder yet to be made", kept, true, kept},
        {"a file that is no database", notADatabase.fileName(), false, u"Ayar değiştirilmedi."_s},
        {"a password in the address", u"postgresql://katip:gizli@localhost/tirsa"_s, false, u"parola"_s},
        {"a server that is not there", u"postgresql:///tirsa?host=%1"_s.arg(p.home.file(u"yok"_s)), false, u"Ayar değiştirilmedi."_s},
    };
    DatabaseChoice* choice = openChoice(p);
    EXPECT_TRUE(choice->findChild<QLabel*>(u"lblAcikVeritabani"_s)->text().contains(p.db().path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = data::configuredDatabasePath();
        app::MessageScript script;
        typeAddress(choice, c.typed);
        EXPECT_EQ(choice->addressBox()->text(), c.typed);
        QTest::mouseClick(choice->saveButton(), Qt::LeftButton);
        ASSERT_EQ(script.shown().size(), 1);
        const app::ShownBox& box = script.shown().first();
        EXPECT_EQ(box.kind, c.saved ? app::BoxKind::Information : app::BoxKind::Error);
        EXPECT_TRUE(box.text.contains(c.inMessage, Qt::CaseInsensitive)) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(u"gizli"_s)) << box.text.toStdString();
        EXPECT_EQ(data::configuredDatabasePath(), c.saved ? c.typed : before);
    }
    EXPECT_EQ(data::resolveDatabasePath({}), qEnvironmentVariableIsSet("TIRSA_DATABASE") ? qEnvironmentVariable("TIRSA_DATABASE") : kept);

    // An empty box goes back to the default file; Enter saves as the button does.
    app::MessageScript script;
    typeAddress(choice, {});
    QTest::keyClick(choice->addressBox(), Qt::Key_Return);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(data::configuredDatabasePath().isEmpty());
    EXPECT_TRUE(script.shown().first().text.endsWith(data::defaultDatabasePath()));
}

// A settings file that cannot be written whole (its disk is full) is left as it was, and the
// clerk hears why.
TEST(DatabaseChoice, AFullDiskLeavesTheSettingsFileAsItWas)
{
    Program p;
    const QString first = p.home.file(u"ilk/Personel.db"_s);
    ASSERT_TRUE(data::setConfiguredDatabasePath(first).isEmpty());
    const QString file = QSettings(u"Solvatrik"_s, u"Tirsa"_s).fileName();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    FullDisk disk("64k", QFileInfo(file).absolutePath());
    SKIP_WITHOUT_FULL_DISK(disk);
    disk.put(QFileInfo(file).fileName(), before);
    disk.fill();

    DatabaseChoice* choice = openChoice(p);
    app::MessageScript script;
    typeAddress(choice, p.home.file(u"ikinci/Personel.db"_s));
    QTest::mouseClick(choice->saveButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().kind, app::BoxKind::Error);
    const QString said = script.shown().first().text;
    EXPECT_TRUE(said.contains(u"Diskte yer kalmadı"_s)) << said.toStdString();
    EXPECT_TRUE(said.endsWith(u"Ayar değiştirilmedi."_s)) << said.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(data::configuredDatabasePath(), first);
    EXPECT_EQ(disk.files(), QStringList{QFileInfo(file).fileName()});
}

// A server that answers is kept, and "Dene" says it was reached.
TEST(DatabaseChoice, KeepsAServerThatAnswers)
{
    const QString server = support::serverUrl();
    if (server.isEmpty()) GTEST_SKIP() << "TIRSA_PG_URL is not set";
    Program p;
    DatabaseChoice* choice = openChoice(p);
    typeAddress(choice, server);
    app::MessageScript script;
    QTest::mouseClick(choice->tryButton(), Qt::LeftButton);
    QTest::mouseClick(choice->saveButton(), Qt::LeftButton);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].text, u"Veritabanına ulaşıldı: "_s + server);
    EXPECT_EQ(script.shown()[1].kind, app::BoxKind::Information);
    EXPECT_EQ(data::configuredDatabasePath(), server);
}
