#include "cli/Commands.h"
#include "data/DatabaseFile.h"
#include "db/Database.h"
#include "support/CommandRun.h"
#include "support/ServerDatabase.h"
#include "support/TempDir.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

// `tirsa copy` from a demo file to a PostgreSQL server. The server comes from TIRSA_PG_URL, as
// scripts/pg-cluster.sh prints it; each test copies into a database of its own, dropped afterwards.

namespace {

using support::CommandResult;

CommandResult run(const QStringList& args) { return support::runCommand(args); }

struct CopyCommandTest : support::ServerDatabaseTest {
    TempDir tmp;
};

qint64 rowCount(db::Database& db, const QString& table) { return db.scalar(u"SELECT COUNT(*) FROM [%1]"_s.arg(table)).toLongLong(); }

} // namespace

TEST_F(CopyCommandTest, EveryRowAndPhotoArrivesAndASecondCopyIsRefused)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "12", "--vehicles", "3"}).rc, 0);

    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    ASSERT_EQ(copy.rc, 0) << copy.err.toStdString();
    EXPECT_TRUE(copy.out.contains(u"Personel\t12"_s)) << copy.out.toStdString();

    db::Database from(file, db::Database::Mode::ReadOnly);
    db::Database to(url);
    qint64 tablesWithRows = 0;
    for (const QString& table : from.tableNames()) {
        if (table == u"Gecmis") continue;
        EXPECT_EQ(rowCount(to, table), rowCount(from, table)) << table.toStdString();
        if (rowCount(from, table) > 0) ++tablesWithRows;
    }
    // The file's history comes along, and the copy adds one entry a table ("Aktarma").
    EXPECT_EQ(rowCount(to, u"Gecmis"_s), rowCount(from, u"Gecmis"_s) + tablesWithRows);
    EXPECT_EQ(to.scalar(u"SELECT count(*) FROM Gecmis WHERE Islem = 'Aktarma' AND ID > :Son"_s,
                        {{u"Son"_s, from.scalar(u"SELECT max(ID) FROM Gecmis"_s)}})
                  .toLongLong(),
              tablesWithRows);

    const QString photos = u"SELECT ID, Resim FROM Personel ORDER BY ID"_s;
    const db::ResultSet a = from.query(photos), b = to.query(photos);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    qsizetype photographs = 0;
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        if (!a.rows[i][1].toByteArray().isEmpty()) ++photographs;
        EXPECT_EQ(b.rows[i][0].toLongLong(), a.rows[i][0].toLongLong());
        EXPECT_EQ(b.rows[i][1].toByteArray(), a.rows[i][1].toByteArray()) << "ID " << a.rows[i][0].toLongLong();
    }
    EXPECT_GT(photographs, 0) << "the demo data holds photographs";
    // Keys were kept, so the next new row follows the highest.
    const qint64 highest = from.scalar(u"SELECT MAX(ID) FROM Personel"_s).toLongLong();
    to.exec(u"INSERT INTO Personel (Adi, Soyadi) VALUES ('Yeni', 'Kişi')"_s);
    EXPECT_GT(to.lastInsertId(), highest);

    // The commands that read it run on the copy.
    QList<QStringList> commands{{"due", "--days", "400"}, {"sql", "Select count(*) as N from Personel"}};
    for (const char* list : {"pasaport-kontrol", "vize-kontrol", "arac-kontrol", "maas-kontrol"})
        commands.append({"export", list, "--format", "txt", "--out", tmp.file(u"%1.txt"_s.arg(QLatin1StringView(list)))});
    // A whole period: no range of pay days.
    commands.append({"export", "maas-kontrol", "--param", "Secim=2", "--format", "txt", "--out", tmp.file("donem.txt")});
    for (const QStringList& command : commands) {
        const CommandResult r = run(command + QStringList{u"--database"_s, url});
        EXPECT_EQ(r.rc, 0) << command.join(u' ').toStdString() << ": " << r.err.toStdString();
    }

    const CommandResult again = run({"copy", "--from", file, "--to", url});
    EXPECT_EQ(again.rc, 1);
    EXPECT_TRUE(again.err.contains(u"kayıtlar var"_s)) << again.err.toStdString();
    EXPECT_EQ(rowCount(to, u"Personel"_s), 13);
}

TEST_F(CopyCommandTest, AFailureHalfwayLeavesTheServerDatabaseAsItWas)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "3", "--vehicles", "1"}).rc, 0);
    // A table of another tool's has no place on the server; it is met after the schema was made
    // and other tables' rows went in.
    db::Database(file).exec(u"CREATE TABLE Zzz_Baska (ID INTEGER PRIMARY KEY, Ad TEXT)"_s);

    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    EXPECT_EQ(copy.rc, 1);
    EXPECT_TRUE(copy.err.contains(u"Zzz_Baska"_s)) << copy.err.toStdString();
    EXPECT_TRUE(copy.err.contains(u"olduğu gibi kaldı"_s)) << copy.err.toStdString();
    EXPECT_EQ(db::Database(url).tableNames(), QStringList());
}

// Keys are made after the rows: a file whose table holds one key twice (another tool wrote it
// without its key) is refused whole, and the server database stays empty.
TEST_F(CopyCommandTest, AKeyTwiceInTheFileLeavesTheServerDatabaseAsItWas)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "3", "--vehicles", "1"}).rc, 0);
    {
        db::Database f(file);
        f.exec(u"CREATE TABLE Sehir2 AS SELECT * FROM Sehir"_s);
        f.exec(u"INSERT INTO Sehir2 SELECT * FROM Sehir WHERE ID = 6"_s);
        f.exec(u"DROP TABLE Sehir"_s);
        f.exec(u"ALTER TABLE Sehir2 RENAME TO Sehir"_s);
    }

    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    EXPECT_EQ(copy.rc, 1);
    EXPECT_TRUE(copy.err.contains(u"sehir tablosunda aynı anahtar birden çok satırda var"_s)) << copy.err.toStdString();
    EXPECT_TRUE(copy.err.contains(u"(id)=(6)"_s)) << copy.err.toStdString();
    EXPECT_TRUE(copy.err.contains(u"olduğu gibi kaldı"_s)) << copy.err.toStdString();
    EXPECT_EQ(db::Database(url).tableNames(), QStringList());
}

// A text longer than its column allows, which another tool wrote past the file's own checks: the
// copy names the table, the row and the column, and leaves the server database empty.
TEST_F(CopyCommandTest, ATextTooLongForItsColumnLeavesTheServerDatabaseAsItWas)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "3", "--vehicles", "1"}).rc, 0);
    {
        db::Database f(file);
        f.exec(u"PRAGMA ignore_check_constraints = 1"_s);
        f.exec(u"UPDATE Personel SET Adi = :a WHERE ID = 2"_s, {{u"a"_s, QString(60, u'ş')}});
    }

    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    EXPECT_EQ(copy.rc, 1);
    EXPECT_TRUE(copy.err.contains(u"Personel tablosuna yüklenen bir değer sütununa sığmıyor"_s)) << copy.err.toStdString();
    EXPECT_TRUE(copy.err.contains(u"column adi"_s)) << copy.err.toStdString();
    EXPECT_TRUE(copy.err.contains(u"olduğu gibi kaldı"_s)) << copy.err.toStdString();
    EXPECT_EQ(db::Database(url).tableNames(), QStringList());
}

// A file damaged inside a table, where only reading the rows meets it (the read runs beside the
// sending): the copy stops with the damaged file's message and the server database stays empty.
TEST_F(CopyCommandTest, AFileDamagedInsideATableLeavesTheServerDatabaseAsItWas)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "2050", "--vehicles", "1"}).rc, 0);
    qint64 page = 0, pageSize = 0;
    {
        // A photograph of a person past the first chunks, on pages of its own that only reading
        // the row reaches (counting the rows does not).
        db::Database f(file);
        f.exec(u"UPDATE Personel SET Resim = randomblob(20000) WHERE ID = 1500"_s);
        page = f.scalar(u"SELECT min(pageno) FROM dbstat WHERE name = 'Personel' AND pagetype = 'overflow'"_s).toLongLong();
        pageSize = f.scalar(u"PRAGMA page_size"_s).toLongLong();
    }
    ASSERT_GT(page, 1);
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(damaged.seek((page - 1) * pageSize));
        ASSERT_EQ(damaged.write(QByteArray(pageSize, '\xff')), pageSize);
    }

    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    EXPECT_EQ(copy.rc, 1);
    EXPECT_TRUE(copy.err.contains(u"bozuk"_s)) << copy.err.toStdString();
    EXPECT_TRUE(copy.err.contains(u"olduğu gibi kaldı"_s)) << copy.err.toStdString();
    EXPECT_EQ(db::Database(url).tableNames(), QStringList());
}

// What the stream's text format gives a meaning to (tab, line ends, backslash, its null mark) arrives
// as it was written; a null stays apart from an empty text; the indexes are built again after the
// rows, the same as a new server database has them, and the planner has figures for the tables.
TEST_F(CopyCommandTest, EveryTextArrivesAsWrittenAndTheIndexesStandAsOnANewDatabase)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "6", "--vehicles", "1"}).rc, 0);
    const QStringList texts{u"sekme\tvar"_s, u"iki\nsatır\r\nbir"_s, u"ters \\ eğik \\N \\t"_s, u"ŞİĞÜÖÇ ıi"_s, QString(), u""_s};
    {
        db::Database f(file);
        const db::ResultSet ids = f.query(u"SELECT ID FROM Personel ORDER BY ID"_s);
        for (qsizetype i = 0; i < texts.size(); ++i)
            f.exec(u"UPDATE Personel SET Adres = :a WHERE ID = :id"_s, {{u"a"_s, texts[i]}, {u"id"_s, ids.rows[i][0]}});
    }

    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    ASSERT_EQ(copy.rc, 0) << copy.err.toStdString();

    db::Database from(file, db::Database::Mode::ReadOnly);
    db::Database to(url);
    const QString addresses = u"SELECT ID, Adres, DogumTarih FROM Personel ORDER BY ID"_s;
    const db::ResultSet a = from.query(addresses), b = to.query(addresses);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.rows[i][1].isNull(), a.rows[i][1].isNull());
        EXPECT_EQ(b.rows[i][1].toString(), a.rows[i][1].toString());
        EXPECT_EQ(b.rows[i][2].toDouble(), a.rows[i][2].toDouble());
    }

    support::ScratchServerDatabase fresh(adminUrl);
    {
        db::Database made(fresh.url);
        data::openProgramDatabase(fresh.url);
        for (const QString& table : made.tableNames()) {
            QStringList want, got;
            for (const db::IndexInfo& i : made.tableIndexes(table)) want << i.definition;
            for (const db::IndexInfo& i : to.tableIndexes(table)) got << i.definition;
            EXPECT_EQ(got, want) << table.toStdString();
        }
    }
    EXPECT_TRUE(to.hasStatistics());
}

// A table read from the file in several chunks arrives whole and in order: 2,050 persons with
// photographs are chunks of 50, 200, 800 and 1,000 rows, each read while the one before is sent,
// and an empty one.
TEST_F(CopyCommandTest, TablesOfSeveralChunksArriveWholeAndInOrder)
{
    const QString file = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", file, "--persons", "2050", "--vehicles", "2"}).rc, 0);
    const CommandResult copy = run({"copy", "--from", file, "--to", url});
    ASSERT_EQ(copy.rc, 0) << copy.err.toStdString();

    db::Database from(file, db::Database::Mode::ReadOnly);
    db::Database to(url);
    for (const QString& table : from.tableNames()) {
        // The history comes along and gets one entry for each table the copy filled.
        if (table == u"Gecmis"_s)
            EXPECT_GT(rowCount(to, table), rowCount(from, table));
        else
            EXPECT_EQ(rowCount(to, table), rowCount(from, table)) << table.toStdString();
    }
    const QString persons = u"SELECT ID, AdSoyad, DogumTarih, Resim FROM Personel ORDER BY ID"_s;
    const db::ResultSet a = from.query(persons), b = to.query(persons);
    ASSERT_EQ(a.rows.size(), 2050);
    ASSERT_EQ(b.rows.size(), a.rows.size());
    for (qsizetype i = 0; i < a.rows.size(); ++i)
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(b.rows[i][c].toString() + QString::fromLatin1(b.rows[i][c].toByteArray().toHex()),
                      a.rows[i][c].toString() + QString::fromLatin1(a.rows[i][c].toByteArray().toHex()))
                << "row " << i << " column " << c;
}

TEST(CopyCommand, WrongWordsEndWithAMessage)
{
    TempDir tmp;
    const struct {
        QStringList args;
        int rc;
        const char* err;
    } cases[] = {
        {{"copy", "--from", "a.db"}, 2, "--to"},
        {{"copy", "--from", "a.db", "--to", "b.db"}, 2, "PostgreSQL adresi"},
        {{"copy", "--from", "postgresql:///x", "--to", "postgresql:///y"}, 2, "SQLite dosyası"},
        {{"copy", "--from", "yok.db", "--to", "postgresql:///tirsa?host=/yok"}, 1, "bulunamadı"},
        {{"copy", "--database", "a.db", "--from", "a.db", "--to", "postgresql:///y"}, 2, "--from ve --to"},
    };
    for (const auto& c : cases) {
        const CommandResult r = run(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
}
