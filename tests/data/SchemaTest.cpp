/*
 * Tests how the program's database file is made, opened and refused. createBaseSchema lays down
 * the base tables and seed rows, and openProgramDatabase creates, reopens or refuses a file and
 * runs the upgrade on it. Each test works on its own file in a TempDir, so the tests share no
 * state; only the path test touches the process environment, and it puts the variable back before
 * it ends. The schema is checked through sqlite_master and the SchemaFixtures helpers, and
 * failures through the DbError message.
 */
#include "SchemaFixtures.h"

#include "data/AppSettings.h"
#include "data/DatabaseFile.h"
#include "data/Passwords.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "db/DbError.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace schema_fixtures;

TEST(Schema, NewFileHoldsTheBaseTablesInTheirOriginalFormAndTheSeeds)
{
    TempDir tmp;
    db::Database db(tmp.file("Personel.db"));
    data::createBaseSchema(db);

    QStringList tables;
    // Only real tables are listed, and SQLite's internal sqlite_ tables are left out, so the list
    // can be compared with baseTables alone.
    for (const QVariantList& r : db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'").rows)
        tables << r[0].toString();
    // Both lists are sorted because the query sets no order, and only the set of names matters.
    tables.sort();
    QStringList expected = data::baseTables();
    expected.sort();
    EXPECT_EQ(tables, expected);

    // The columns that later versions added are left to the upgrade.
    const QStringList personel = columnNames(db, "Personel");
    // Uytuk and PasaportAlinanYer are part of the base form, but the names in the loop below are
    // upgrade columns and must be missing from a fresh base.
    EXPECT_TRUE(personel.contains("Uytuk"));
    EXPECT_TRUE(personel.contains("PasaportAlinanYer"));
    for (const char* added : {"Nufus_SayfaNo", "FaxNo", "Sak_Derece", "BankaAdi", "MaasGun"})
        EXPECT_FALSE(personel.contains(added)) << added;
    EXPECT_FALSE(columnNames(db, "Firma").contains("TicSicilNo"));
    EXPECT_FALSE(columnNames(db, "Vize").contains("OdemeTur"));
    EXPECT_FALSE(columnNames(db, "VizitePuantaj").contains("EksikGun"));

    // Provinces by plate code, with Turkish spelling.
    EXPECT_EQ(rowCount(db, "Sehir"), 81);
    // Plate codes double as Sehir IDs, so ID 34 must read İstanbul with its dotted capital. The
    // expected names are decoded from UTF-8 before they are compared.
    const struct {
        int plate;
        const char* name;
    } provinces[] = {{1, "Adana"}, {6, "Ankara"}, {34, "İstanbul"}, {35, "İzmir"}, {63, "Şanlıurfa"}, {76, "Iğdır"}, {81, "Düzce"}};
    for (const auto& p : provinces)
        EXPECT_EQ(db.scalar("Select Sehir from Sehir where ID=:ID", {{"ID", p.plate}}).toString(), QString::fromUtf8(p.name));

    EXPECT_EQ(db.scalar("Select Ulke from Ulke where ID=1").toString(), QString::fromUtf8("Türkiye"));
    // Countries get only a lower bound, so more seed countries will not break the test; ID 1 is
    // checked exactly above.
    EXPECT_GE(rowCount(db, "Ulke"), 40);

    const db::ResultSet users = db.query("Select UserName, Password from Users");
    ASSERT_EQ(users.rows.size(), 1);
    EXPECT_EQ(users.rows[0][0].toString(), data::firstUserName());
    // The stored password is a hash, not the clear default, and verify must accept the clear
    // default against that hash.
    EXPECT_TRUE(data::Passwords::isHash(users.rows[0][1].toString()));
    EXPECT_TRUE(data::Passwords::verify(data::firstUserPassword(), users.rows[0][1].toString()));
}

TEST(Schema, AUserNeedsANameButNotAPassword)
{
    TempDir tmp;
    db::Database db(tmp.file("Personel.db"));
    data::createBaseSchema(db);
    // A user row without UserName must be rejected, and the failure must surface as DbError. An
    // empty Password string is accepted.
    EXPECT_THROW(db.exec("Insert Into Users (Password) Values ('x')"), db::DbError);
    EXPECT_NO_THROW(db.exec("Insert Into Users (UserName, Password) Values ('AYŞE', '')"));
}

TEST(Schema, OpeningAMissingFileMakesFolderBaseTablesAndUpgradeReadableByOwnerOnly)
{
    TempDir tmp;
    // Two folder levels are missing, so openProgramDatabase must create the whole directory path
    // before it creates the file.
    const QString path = tmp.file("yeni/klasor/Personel.db");
    {
        // The scope closes the first connection before the permission check and the second open.
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        EXPECT_TRUE(opened.created);
        EXPECT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
        // A new file runs every upgrade step once, so stepsRun has upgradeStepCount entries, and
        // PERHARCAMA, a table the upgrade makes, exists.
        EXPECT_EQ(opened.upgrade.stepsRun.size(), data::upgradeStepCount());
        EXPECT_TRUE(opened.db->tableExists("PERHARCAMA"));
    }
    const auto perms = QFileInfo(path).permissions();
    EXPECT_TRUE(perms & QFile::ReadOwner);
    // All group and other read and write bits must be clear.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));

    // Reopening creates nothing and runs no step, and the seeded user is not inserted a second
    // time.
    data::OpenedDatabase again = data::openProgramDatabase(path);
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(again.upgrade.ok());
    EXPECT_TRUE(again.upgrade.stepsRun.isEmpty()) << again.upgrade.stepsRun.join(", ").toStdString();
    EXPECT_EQ(rowCount(*again.db, "Users"), 1);
}

TEST(Schema, AnEmptyFileIsTakenAsANewOne)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    // A zero-byte file counts as created, so the base tables and seeds are written into it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    EXPECT_TRUE(opened.created);
    EXPECT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
    EXPECT_EQ(rowCount(*opened.db, "Sehir"), 81);
    EXPECT_EQ(rowCount(*opened.db, "Users"), 1);
}

TEST(Schema, AFileThatIsNoDatabaseIsNamedInTheError)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three hundred lines of text make the file clearly non-empty, but it has no SQLite header.
    f.write(QByteArray("kayıt değil\n").repeated(300));
    f.close();
    try {
        data::openProgramDatabase(path);
        // Reaching this line means the file opened, and that is the failure.
        ADD_FAILURE() << "opened";
    } catch (const db::DbError& e) {
        // The message must contain the file's path so the user can tell which file is at fault.
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

TEST(Schema, DatabasePathComesFromTheOptionThenTheVariableThenTheDefault)
{
    // Both the value and whether the variable was set are kept, because an empty value and an
    // unset variable are different.
    const QByteArray saved = qgetenv("TIRSA_DATABASE");
    const bool had = qEnvironmentVariableIsSet("TIRSA_DATABASE");

    qputenv("TIRSA_DATABASE", "/tmp/ortam.db");
    // An explicit option wins over the environment variable, and with no option the variable is
    // used.
    EXPECT_EQ(data::resolveDatabasePath("/tmp/secenek.db"), "/tmp/secenek.db");
    EXPECT_EQ(data::resolveDatabasePath(QString()), "/tmp/ortam.db");
    qunsetenv("TIRSA_DATABASE");
    // With neither an option nor the variable, the default path is used; it ends in a tirsa folder
    // that holds Personel.db.
    EXPECT_EQ(data::resolveDatabasePath(QString()), data::defaultDatabasePath());
    EXPECT_TRUE(data::defaultDatabasePath().endsWith("/tirsa/Personel.db")) << data::defaultDatabasePath().toStdString();

    // The value is put back only if it was set before; otherwise the qunsetenv above already left
    // it as it was.
    if (had) qputenv("TIRSA_DATABASE", saved);
}

TEST(Schema, SettingsDefaultsAreThoseOfTheFirstInstallation)
{
    EXPECT_EQ(data::firstUserName(), "JAWQ");
    EXPECT_EQ(data::firstUserPassword(), "JAWQ");
}

// A database of another program is refused as it is: nothing of the program's is added to it.
TEST(ProgramDatabase, AnotherProgramsDatabaseIsRefusedUntouched)
{
    // A Plain TestDatabase holds none of the program's tables, so it stands for another program's
    // file.
    tirsa::support::TestDatabase other{tirsa::support::TestDatabase::Plain{"baska.db"}};
    // The table is made with Jet-style DDL (COUNTER, Text(50)) through the Database layer, so
    // Musteri is the file's only table.
    other.db->exec(u"Create Table Musteri (ID COUNTER CONSTRAINT PKEY Primary Key, Unvan Text(50))"_s);
    try {
        tirsa::data::openProgramDatabase(other.path);
        ADD_FAILURE() << "opened another program's database";
    } catch (const tirsa::db::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"bir Tirsa veritabanı değil"_s)) << e.message().toStdString();
    }
    // The refusal must leave the file unchanged: Musteri is still its only table, with no base
    // tables and no upgrade tables added.
    EXPECT_EQ(other.db->tableNames(), QStringList{u"Musteri"_s});
    // databaseProblem must report the same text that notOursMessage builds for this path.
    EXPECT_EQ(tirsa::data::databaseProblem(other.path), tirsa::data::notOursMessage(other.path));
}
