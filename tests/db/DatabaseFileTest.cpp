#include "db/Database.h"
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
