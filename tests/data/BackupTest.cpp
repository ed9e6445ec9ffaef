/*
 * Tests the daily backup of the database. Each day has one file in a chosen folder, named from the
 * date, and a copy that fails or is refused leaves the day's earlier backup as it was. The Backups
 * fixture gives each test the program's modules with their database, a temporary output folder and
 * a fixed day, and ServerBackups does the same over a server database. Several kinds of source are
 * tried against a backup that already exists: another program's file, a file without the program's
 * tables, a database without persons, a damaged file and a full disk. File bytes are compared
 * before and after each attempt to show that nothing changed.
 */
#include "DmFixture.h"

#include "data/Backup.h"
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/DbError.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

using namespace tirsa;

namespace {

// Hidden and system files are listed too, so a leftover temporary or partial file beside the
// backup would show up and fail the one-name checks.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

qint64 personCount(const QString& file)
{
    // The copy is opened read-only, so counting its persons never changes the backup being
    // checked.
    db::Database copy(file, db::Database::Mode::ReadOnly);
    return copy.scalar(u"Select count(*) From Personel"_s).toLongLong();
}

struct Backups : ::testing::Test {
    dmtest::Modules m;
    TempDir out;
    // Every backup in these tests is named after this day, which gives 20070305-Personel.db.
    const QDate day{2007, 3, 5};

    QString folder() const { return out.file(u"TirsaYedek"_s); }
    qint64 addPerson(const QString& name) const
    {
        // The person code is the first four letters of the name; for example, "Ayşe Yılmaz" gives
        // "Ayşe".
        return dmtest::insertRow(m.db, u"Personel"_s, {{u"PersonelKod"_s, name.left(4)}, {u"AdSoyad"_s, name}});
    }
};

} // namespace

TEST(BackupName, IsTheDayAsEightDigitsBeforePersonel)
{
    // The date is written as yyyyMMdd with zero padding, so 5 March 2007 gives 20070305.
    EXPECT_EQ(data::backupFileName(QDate(2007, 3, 5)), u"20070305-Personel.db"_s);
    EXPECT_EQ(data::backupFileName(QDate(2006, 10, 15)), u"20061015-Personel.db"_s);
}

// The copy is the database as saved: what a window still holds unsaved is not in it, and the
// copy opens as the program's database.
TEST_F(Backups, CopyIsSoundPrivateAndOpensAsTheProgramsDatabase)
{
    addPerson(u"Ayşe Yılmaz"_s);
    // This leaves an unsaved edit in the Personel dataset, so the test can show that the copy
    // holds only what was saved.
    m.dm1.Personel.open();
    m.dm1.Personel.edit();
    m.dm1.Personel.setValue(u"AdSoyad"_s, u"Kaydedilmemiş Ad"_s);

    qint64 lastDone = -1, lastTotal = -1;
    // The progress callback must never report less done than before, and its last call must report
    // done equal to total, with a total above zero.
    const QString path = data::backupDatabase(m.db, folder(), day, [&](qint64 done, qint64 total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    });
    EXPECT_EQ(path, folder() + u"/20070305-Personel.db"_s);
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s});
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_GT(lastTotal, 0);
    // None of the group or other read and write bits may be set on the copy.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);

    {
        db::Database copy(path, db::Database::Mode::ReadOnly);
        EXPECT_EQ(copy.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        EXPECT_EQ(copy.scalar(u"Select AdSoyad From Personel"_s).toString(), u"Ayşe Yılmaz"_s);
    }
    // Opening the copy as the program's database must neither create a new one nor report an
    // upgrade error.
    data::OpenedDatabase reopened = data::openProgramDatabase(path);
    EXPECT_FALSE(reopened.created);
    EXPECT_TRUE(reopened.upgrade.error.isEmpty()) << reopened.upgrade.error.toStdString();
    EXPECT_EQ(m.dm1.Personel.state(), db::Dataset::State::Edit); // the window's edit goes on
    // The backup did not disturb the window's edit, and cancel drops the unsaved name again.
    m.dm1.Personel.cancel();
}

TEST_F(Backups, SecondBackupOfTheDayReplacesTheFirst)
{
    addPerson(u"Ali Demir"_s);
    const QString first = data::backupDatabase(m.db, folder(), day);
    addPerson(u"Zeynep Kaya"_s);
    // The same day gives the same path, so the second copy replaces the first and holds both
    // persons.
    const QString second = data::backupDatabase(m.db, folder(), day);
    EXPECT_EQ(first, second);
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s});
    EXPECT_EQ(personCount(second), 2);
}

TEST_F(Backups, FolderThatCannotBeMadeIsNamedAndNothingIsWritten)
{
    // A plain file named "dosya" stands where a folder would have to be made, so "dosya/Yedek"
    // cannot be created.
    QFile blocker(out.file(u"dosya"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString inside = out.file(u"dosya/Yedek"_s);
    // The empty folder name is tried as well. For it only the throw is checked; for the blocked
    // folder, the message must name the path.
    for (const QString& folder : {inside, QString()}) {
        try {
            data::backupDatabase(m.db, folder, day);
            ADD_FAILURE() << "no error for " << folder.toStdString();
        } catch (const db::DbError& e) {
            if (!folder.isEmpty()) EXPECT_TRUE(e.message().contains(inside)) << e.message().toStdString();
        }
    }
    // Only the blocking file is left in the output directory, so no folder or backup was made.
    EXPECT_EQ(filesIn(out.dir.path()), QStringList{u"dosya"_s});
}

// A disk that fills during the copy: the copy is thrown away and the day's earlier backup stays.
TEST_F(Backups, FullDiskLeavesTheEarlierBackupAndNoPartialFile)
{
    addPerson(u"Ali Demir"_s);
    const QString path = data::backupDatabase(m.db, folder(), day);
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    // A vehicle's picture of 4 MB.
    const qint64 firma = dmtest::insertRow(m.db, u"Firma"_s, {{u"Firma"_s, u"Tirsa"_s}});
    // The picture makes the database grow well past the earlier copy, so the new copy goes over
    // the file size limit set below.
    dmtest::insertRow(m.db, u"Araclar"_s, {{u"FirmaID"_s, firma}, {u"PlakaNo"_s, u"35 A 1"_s}, {u"Resim"_s, QByteArray(4000000, '\0')}});

    // Files of this process may not grow past twice the earlier copy: the new copy does not fit.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. While the
    // signal is ignored, the write fails with an error instead, and the backup has to report that
    // error.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The limit is twice the earlier copy's size. For example, with a 100 KB earlier copy, no file
    // may grow past 200 KB, and the 4 MB picture cannot fit.
    small.rlim_cur = rlim_t(before.size() * 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        data::backupDatabase(m.db, folder(), day);
    } catch (const db::DbError& e) {
        message = e.message();
    }
    // The limit and the handler are put back before the checks, so a failing check cannot leave
    // the process writing under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(message.contains(folder())) << message.toStdString();
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s});
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
}

namespace {

// A database file as `tirsa backup` opens it.
std::unique_ptr<db::Database> sourceFile(const QString& path) { return std::make_unique<db::Database>(path, db::Database::Mode::ReadOnly); }

QString emptyProgramFile(const QString& path)
{
    // Opening the program's database on a new path lays down its tables with no persons in them,
    // and the path is returned so the call can be used inline.
    data::openProgramDatabase(path);
    return path;
}

} // namespace

// What would replace a backup of persons with nothing is refused, and the backup stays byte for
// byte: another program's file, an empty file, the program's database without persons.
TEST_F(Backups, NothingReplacesTheDaysBackupOfPersons)
{
    addPerson(u"Ali Demir"_s);
    const QString target = data::backupDatabase(m.db, folder(), day);
    const QByteArray earlier = support::fileBytes(target);

    // Each source gives a file name in the output folder, a way to make that file, words the
    // refusal message must contain, and whether a forced backup may replace the day's copy.
    const struct {
        const char* file;
        std::function<void(const QString&)> make;
        const char* reason;
        bool forceReplaces;
    } sources[] = {
        {"places.sqlite", support::browserHistory, "bir Tirsa veritabanı değil", false},
        {"personel.sqlite", support::otherStaffFile, "bir Tirsa veritabanı değil", false},
        {"sifir.db", [](const QString& p) { QFile(p).open(QIODevice::WriteOnly); }, "programın tabloları yok", false},
        {"bos.db", [](const QString& p) { emptyProgramFile(p); }, "hiç personel yok", true},
    };
    for (const auto& s : sources) {
        const QString path = out.file(QString::fromLatin1(s.file));
        // The fourth source is the program's own database without persons; it is refused with
        // EmptyBackupRefused, while the other three are refused with DbError.
        s.make(path);
        const QByteArray source = support::fileBytes(path);
        std::unique_ptr<db::Database> db = sourceFile(path);
        try {
            data::backupDatabase(*db, folder(), day);
            ADD_FAILURE() << s.file << " replaced the backup";
        } catch (const data::EmptyBackupRefused& e) {
            EXPECT_TRUE(s.forceReplaces) << s.file;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(s.reason))) << e.message().toStdString();
        } catch (const db::DbError& e) {
            EXPECT_FALSE(s.forceReplaces) << s.file;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(s.reason))) << e.message().toStdString();
        }
        EXPECT_EQ(support::fileBytes(target), earlier) << s.file;
        EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s}) << s.file;
        // The source is closed before its bytes are compared, which shows that a refused backup
        // also wrote nothing into the source.
        db.reset();
        EXPECT_EQ(support::fileBytes(path), source) << s.file;

        if (!s.forceReplaces) continue;
        db = sourceFile(path);
        // Only the empty program database may be forced. The empty braces leave out the progress
        // callback, and passing true replaces the backup, which then holds 0 persons.
        EXPECT_EQ(data::backupDatabase(*db, folder(), day, {}, true), target);
        EXPECT_EQ(personCount(target), 0);
    }
}

// A database of the program without persons yet is backed up where no backup of the day holds any.
TEST_F(Backups, AnEmptyProgramDatabaseIsBackedUpOverNothingBetter)
{
    std::unique_ptr<db::Database> empty = sourceFile(emptyProgramFile(out.file(u"bos.db"_s)));
    // No backup of the day exists yet, so the empty database is accepted; a second run replaces
    // that backup, because it holds no persons either.
    const QString first = data::backupDatabase(*empty, folder(), day);
    EXPECT_EQ(personCount(first), 0);
    EXPECT_EQ(data::backupDatabase(*empty, folder(), day), first);
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s});
}

// A damaged database is refused before anything is copied, in one line, and the day's earlier
// backup stays.
TEST_F(Backups, ADamagedFileIsRefusedInOneLine)
{
    TempDir files;
    const QString path = files.file(u"Personel.db"_s);
    {
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        // The demo fill gives 80 persons, 2 vehicles and seed 5, so the earlier backup holds real
        // rows.
        data::fillDemo(*opened.db, {80, 2, 5});
        data::backupDatabase(*opened.db, folder(), day);
    }
    const QString target = folder() + u"/20070305-Personel.db"_s;
    const QByteArray earlier = support::fileBytes(target);
    // The last 20 pages of the source are garbled after its good backup was taken.
    support::garbleLastPages(path, 20);

    std::unique_ptr<db::Database> damaged = sourceFile(path);
    QString message;
    try {
        data::backupDatabase(*damaged, folder(), day);
    } catch (const db::DbError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(u"veritabanı dosyası bozuk"_s)) << message.toStdString();
    // The refusal must fit on one line, with no newline in the message.
    EXPECT_FALSE(message.contains(u'\n')) << message.toStdString();
    EXPECT_EQ(support::fileBytes(target), earlier);
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s});
}

namespace {

struct ServerBackups : support::ServerDatabaseTest {
    TempDir out;
    const QDate day{2007, 3, 5};
    // This uses the same output folder and day as Backups, over the server database reached by
    // url.
    QString folder() const { return out.file(u"TirsaYedek"_s); }
};

} // namespace

// A server database that is empty, or the program's without persons, does not replace the day's
// backup of persons taken from it before.
TEST_F(ServerBackups, AnEmptyServerDatabaseDoesNotReplaceTheDaysBackup)
{
    {
        // The server database does not have the program's tables yet, so it is refused and no file
        // is written.
        db::Database empty(url);
        try {
            data::backupDatabase(empty, folder(), day);
            ADD_FAILURE() << "an empty server database was backed up";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(u"programın tabloları yok"_s)) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(filesIn(folder()).isEmpty());

    // Opening the server database as the program's database lays down the tables. One person is
    // inserted so that the first backup holds persons; after all persons are deleted, the next
    // backup must be refused.
    data::OpenedDatabase server = data::openProgramDatabase(url);
    server.db->exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values ('AD01', 'Ali Demir')"_s);
    const QString target = data::backupDatabase(*server.db, folder(), day);
    const QByteArray earlier = support::fileBytes(target);
    server.db->exec(u"Delete From Personel"_s);
    EXPECT_THROW(data::backupDatabase(*server.db, folder(), day), data::EmptyBackupRefused);
    EXPECT_EQ(support::fileBytes(target), earlier);
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db"_s});
}
