/*
 * Tests the audit command from end to end. Each test builds a fresh AuditFile, runs the command
 * through support::runCommand on that file, and checks its exit code and its text or JSON output.
 * Mistaken arguments must exit 2 and name the mistake. The verify subcommand must pass on
 * untouched history. It must report the exact row once the history has been edited outside the
 * program.
 */
#include "cli/AuditCommand.h"
#include "data/DatabaseFile.h"
#include "db/Database.h"
#include "db/HistoryFunctions.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

// A file with one person whose salary a clerk raised, and a vehicle's plate changed by a command.
struct AuditFile {
    // Owns the temporary directory, so the database file lasts exactly as long as the fixture.
    TempDir tmp;
    QString path = tmp.file("Personel.db");
    qint64 person = 0, vehicle = 0;
    // Counted before any change, so history row numbers can be derived. The person's insert and
    // update, then the vehicle insert, should give base + 3 rows in all.
    qint64 base = 0; // the rows a new database's history starts with

    AuditFile()
    {
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        db::Database& db = *opened.db;
        // Changes made through this connection are recorded under this name; the text output test
        // expects to find it.
        db.setHistoryUser(u"AYSE"_s);
        base = db.scalar(u"SELECT count(*) FROM Gecmis"_s).toLongLong();
        db.exec(u"INSERT INTO Personel (Adi, Soyadi, Maas, GirisTarih) VALUES ('Ali', 'Şahin', 1000, :G)"_s, {{u"G"_s, QDate(2024, 3, 1)}});
        person = db.scalar(u"SELECT max(ID) FROM Personel"_s).toLongLong();
        // The salary and the entry date both change, so the history holds a before and after value
        // for each field.
        db.exec(u"UPDATE Personel SET Maas = 1250.5, GirisTarih = :G WHERE ID = :ID"_s, {{u"G"_s, QDate(2024, 4, 15)}, {u"ID"_s, person}});
        // This second connection never calls setHistoryUser. Its insert must therefore be recorded
        // under the operating-system user, as the JSON check below expects.
        db::Database command(path); // another program, without a program user
        command.exec(u"INSERT INTO Araclar (FirmaID, PlakaNo) VALUES (1, '34 ABC 12')"_s);
        vehicle = command.scalar(u"SELECT max(ID) FROM Araclar"_s).toLongLong();
    }
};

// The sqlite3 tool must load the program's own extension before it can touch the history table;
// the build directory comes from the environment.
QString extensionPath() { return qEnvironmentVariable("TIRSA_TEST_BINARY_DIR") + u"/src/db/libtirsa_sqlite"_s; }

} // namespace

TEST(AuditCommand, ListsWhoChangedWhatWithOldAndNewValues)
{
    AuditFile f;
    const support::CommandResult text =
        support::runCommand({u"audit"_s, u"--person"_s, QString::number(f.person), u"--database"_s, f.path});
    // The text check filters by person, so the vehicle's plate must not appear.
    ASSERT_EQ(text.rc, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(u"AYSE"_s)) << text.out.toStdString();
    // Values are printed in Turkish form: 1000 becomes 1.000,00 and 1250.5 becomes 1.250,50.
    EXPECT_TRUE(text.out.contains(u"    Maas: 1.000,00 → 1.250,50\n"_s)) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(u"    GirisTarih: 01.03.2024 → 15.04.2024\n"_s)) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(u"34 ABC 12"_s)) << "another record's history";

    const support::CommandResult json =
        support::runCommand({u"audit"_s, u"--vehicle"_s, QString::number(f.vehicle), u"--format"_s, u"json"_s, u"--database"_s, f.path});
    ASSERT_EQ(json.rc, 0) << json.err.toStdString();
    // The vehicle was only inserted, so exactly one entry is expected; its PlakaNo has no before
    // value.
    const QJsonArray entries = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(entries.size(), 1) << json.out.toStdString();
    const QJsonObject e = entries.first().toObject();
    EXPECT_EQ(e[u"action"_s].toString(), u"Ekleme"_s);
    EXPECT_EQ(e[u"user"_s].toString(), db::operatingSystemUser()) << "a command records the operating-system user";
    bool plate = false;
    for (const QJsonValue& c : e[u"changes"_s].toArray())
        if (c[u"field"_s] == u"PlakaNo"_s) plate = c[u"before"_s].isNull() && c[u"after"_s] == u"34 ABC 12"_s;
    EXPECT_TRUE(plate) << json.out.toStdString();

    const support::CommandResult later =
        support::runCommand({u"audit"_s, u"--since"_s, QDate::currentDate().addDays(1).toString(u"dd.MM.yyyy"_s), u"--database"_s, f.path});
    EXPECT_EQ(later.rc, 0);
    EXPECT_TRUE(later.out.isEmpty()) << later.out.toStdString();
}

TEST(AuditCommand, MistakesAreNamed)
{
    AuditFile f;
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{u"--person"_s, u"abc"_s}, "--person bir kayıt numarası"}, {{u"--since"_s, u"31.02.2024"_s}, "--since geçerli bir tarih değil"},
        {{u"--format"_s, u"xml"_s}, "Bilinmeyen biçim: xml"},       {{u"verify"_s, u"--person"_s, u"1"_s}, "verify başka seçenek almaz"},
        {{u"dogrula"_s}, "Fazla bağımsız değişken: dogrula"},
    };
    // Every case gets the same --database, so only the mistake itself differs; each must exit 2
    // and mention its message on stderr.
    for (const auto& c : cases) {
        const support::CommandResult r = support::runCommand(QStringList{u"audit"_s} + c.args + QStringList{u"--database"_s, f.path});
        EXPECT_EQ(r.rc, 2) << c.err;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
}

// Someone edits the history with the sqlite3 tool (the program's extension loaded, the refusing
// trigger dropped): verify names the row and exits 3; the records themselves are all still there.
TEST(AuditCommand, VerifyFindsAHistoryRowChangedWithTheSqliteTool)
{
#if defined(__SANITIZE_ADDRESS__)
    // The ASan build's extension needs the sanitizer runtime, which the plain tool does not have.
    GTEST_SKIP() << "a sanitized extension cannot load into the plain sqlite3 tool";
#endif
    const QString sqlite3 = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (sqlite3.isEmpty()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    AuditFile f;
    const support::CommandResult sound = support::runCommand({u"audit"_s, u"verify"_s, u"--database"_s, f.path});
    ASSERT_EQ(sound.rc, 0) << sound.err.toStdString();
    // base + 3 matches the two person rows plus the vehicle insert.
    EXPECT_TRUE(sound.out.startsWith(u"Değişiklik geçmişi sağlam: %1 kayıt"_s.arg(f.base + 3))) << sound.out.toStdString();

    QProcess tool;
    tool.start(sqlite3, {f.path});
    // The trigger is dropped first, or the UPDATE on Gecmis would be refused. The edit rewrites
    // the recorded new salary in the row the test takes to be the salary update, at ID base + 2.
    tool.write(
        u".load %1\nDROP TRIGGER Gecmis_degismez;\nUPDATE Gecmis SET Degisiklik = replace(Degisiklik, '1250.5', '9250.5') WHERE ID = %2;\n"_s
            .arg(extensionPath())
            .arg(f.base + 2)
            .toUtf8());
    tool.closeWriteChannel();
    // The wait is capped at 30 seconds so a hung tool fails the test instead of blocking it.
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const support::CommandResult broken = support::runCommand({u"audit"_s, u"verify"_s, u"--database"_s, f.path});
    // Verify must use its own exit code for broken history, distinct from success and from usage
    // errors.
    EXPECT_EQ(broken.rc, cli::kHistoryBroken);
    EXPECT_TRUE(broken.err.contains(u"Değişiklik geçmişi bozulmuş: %1 numaralı kayıt"_s.arg(f.base + 2))) << broken.err.toStdString();
    // The file is opened read-only afterwards to show that verify only reports. It deletes no
    // history rows and leaves the real salary at 1250.5.
    db::Database db(f.path, db::Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM Gecmis"_s).toInt(), f.base + 3);
    EXPECT_EQ(db.scalar(u"SELECT Maas FROM Personel WHERE ID = :ID"_s, {{u"ID"_s, f.person}}).toDouble(), 1250.5);
}
