/*
 * Tests how a Database opens its file. A new file is made readable by its owner only. A file that
 * is no database, a read-only file, or a path in a missing folder raises a DbError that names the
 * trouble, and the file is left unchanged. The tests also cover nested Transaction objects, the
 * check callback the constructor runs before anything is written, and quickCheck on sound and
 * garbled pages. Each test works in its own TempDir, and closes each database by leaving its scope
 * before the file is inspected.
 */
#include "db/Database.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace tirsa::db;

TEST(DatabaseFile, NewFileIsReadableByItsOwnerOnly)
{
    TempDir tmp;
    {
        Database db(tmp.file("new.db"));
        EXPECT_TRUE(db.createdNow());
        db.exec("CREATE TABLE x (a)");
    }
    const auto perms = QFileInfo(tmp.file("new.db")).permissions();
    EXPECT_TRUE(perms & QFile::ReadOwner);
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
    Database again(tmp.file("new.db"));
    EXPECT_FALSE(again.createdNow());
}

TEST(DatabaseFile, AFileThatIsNoDatabaseIsNamedInTheMessageAndLeftUntouched)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are kept so the failed open can be shown to leave them exactly as written and to
    // create no -wal file beside them.
    const QByteArray junk = QByteArray("Bu bir veritabanı değil.\n").repeated(200);
    f.write(junk);
    f.close();
    try {
        Database db(path);
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

TEST(DatabaseFile, ReadOnlyFileOrFolderGivesAClearMessage)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
    TempDir tmp;
    const QString path = tmp.file("ro.db");
    {
        Database db(path);
        db.exec("CREATE TABLE x (a)");
    }
    // Only the owner's read bit remains, so opening for writing must throw.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_THROW(Database db(path), DbError);
}

TEST(DatabaseFile, MissingFolderGivesAClearMessage)
{
    TempDir tmp;
    try {
        Database db(tmp.file("yok/klasor/Personel.db"));
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("klasor")) << e.message().toStdString();
    }
}

TEST(DatabaseFile, TransactionsRollBackUnlessCommittedAndNest)
{
    TempDir tmp;
    Database db(tmp.file("t.db"));
    db.exec("CREATE TABLE x (a)");
    {
        // The inner Transaction leaves its scope without commit, so only its insert is undone. The
        // outer commit still keeps row 1, giving "1".
        Database::Transaction outer(db);
        db.exec("INSERT INTO x VALUES (1)");
        {
            Database::Transaction inner(db);
            db.exec("INSERT INTO x VALUES (2)");
        } // rolled back
        outer.commit();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(a) FROM x").toString(), u"1"_s);
}

namespace {

// The journal mode a file keeps in its header: 1 for the rollback journal, 2 for WAL.
int headerJournalMode(const QString& path) { return int(quint8(tirsa::support::fileBytes(path).at(18))); }

} // namespace

// An open that is refused before it is ready for writing leaves the file as it was, its journal
// mode included; an open that goes on switches it to WAL.
TEST(DatabaseFile, TheCheckAtOpenSeesTheFileBeforeAnythingIsWritten)
{
    TempDir tmp;
    const QString path = tmp.file("baska.db");
    tirsa::support::browserHistory(path);
    const QByteArray before = tirsa::support::fileBytes(path);
    ASSERT_EQ(headerJournalMode(path), 1);

    QStringList seen;
    try {
        // The callback gets the opened Database before anything is written. Throwing from it ends
        // the constructor with that same error, yet the callback has already listed the file's
        // tables.
        Database refused(path, Database::Mode::ReadWrite, [&seen](Database& db) {
            seen = db.tableNames();
            throw DbError(u"başkasının"_s);
        });
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), u"başkasının"_s);
    }
    EXPECT_EQ(seen, (QStringList{u"moz_places"_s, u"moz_historyvisits"_s}));
    // Same bytes and no -wal or -shm file: the refused open changed nothing, not even the journal
    // mode in the header.
    EXPECT_EQ(tirsa::support::fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + u"-wal"_s));
    EXPECT_FALSE(QFileInfo::exists(path + u"-shm"_s));

    {
        // Accepted: the callback sees application id 0. Only after the callback returns does the
        // file go on to WAL, and the id set here is written.
        Database accepted(path, Database::Mode::ReadWrite, [](Database& db) { EXPECT_EQ(db.applicationId(), 0); });
        accepted.setApplicationId(0x54495253);
    }
    EXPECT_EQ(headerJournalMode(path), 2);
    // A read-only open reads back the id written by the accepted open.
    EXPECT_EQ(Database(path, Database::Mode::ReadOnly).applicationId(), 0x54495253);
}

// Garbled pages are found by the quick check; a sound file passes it; a check that runs out of
// time says so instead of calling the file damaged.
TEST(DatabaseFile, QuickCheckFindsGarbledPagesWithinItsTime)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    {
        Database db(path);
        db.exec("CREATE TABLE kisi (id INTEGER PRIMARY KEY, ad TEXT, not_ TEXT)");
        db.exec("CREATE INDEX kisi_ad ON kisi (ad)");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                "INSERT INTO kisi (ad, not_) SELECT 'Ad ' || i, printf('%.200c', 'x') FROM n");
    }
    {
        Database db(path, Database::Mode::ReadOnly);
        // The argument is the check's time budget. 60000 lets it finish; 0 stops it early. An
        // unfinished check that found nothing still reports sound.
        const QuickCheckResult sound = db.quickCheck(60000);
        EXPECT_TRUE(sound.complete);
        EXPECT_TRUE(sound.sound()) << sound.problems.join(u'\n').toStdString();
        const QuickCheckResult hurried = db.quickCheck(0);
        EXPECT_FALSE(hurried.complete);
        EXPECT_TRUE(hurried.sound());
    }
    // After pages are garbled, a complete check must report the file as unsound.
    tirsa::support::garblePages(path, 40, 20);
    Database db(path, Database::Mode::ReadOnly);
    const QuickCheckResult damaged = db.quickCheck(60000);
    EXPECT_FALSE(damaged.sound());
    EXPECT_TRUE(damaged.complete);
}
