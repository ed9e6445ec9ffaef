/*
 * Tests how opening a SQLite file tells the program's own files from others. Files made by other
 * tools are refused by every open and left byte for byte as they were. Files the program makes or
 * upgrades receive its application_id mark, while an older unmarked file is still recognised by
 * its tables. A garbled file is refused with a message naming the newest backup. The helpers read
 * the mark and look for sidecar files through the raw sqlite3 API, outside the program's own open
 * path.
 */
#include "SchemaFixtures.h"

#include "data/AppSettings.h"
#include "data/Backup.h"
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/DbError.h"
#include "support/ForeignFiles.h"
#include "support/ServerDatabase.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace schema_fixtures;
using support::fileBytes;

namespace {

qint32 markOf(const QString& path)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    qint32 mark = -1;
    if (sqlite3_prepare_v2(raw, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        mark = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return mark;
}

// Lists which of the WAL, shared-memory and rollback-journal files exist beside the database.
QStringList sidecars(const QString& path)
{
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix))) found << QLatin1String(suffix);
    return found;
}

// A program file with sample persons, closed.
void demoFile(const QString& path, int persons)
{
    // The options are persons, two vehicles and seed 5. The connection closes when opened goes out
    // of scope.
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    data::fillDemo(*opened.db, {persons, 2, 5});
}

} // namespace

// Files of other programs, down to one with a table named Personel or the program's own tables
// under another program's mark, are refused by every open before anything is written to them.
TEST(ProgramFile, AnotherProgramsFileIsRefusedAndStaysByteForByte)
{
    // The test compares raw file bytes, which a server database has none of.
    TIRSA_SKIP_ON_SERVER("a file's bytes");
    TempDir tmp;
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } files[] = {
        {"places.sqlite", support::browserHistory},
        {"personel.sqlite", support::otherStaffFile},
        {"isaretli.db",
         [](const QString& path) {
             QStringList statements = anotherToolsBaseTables();
             statements << u"PRAGMA application_id = 1297040194"_s; // another program's mark
             support::sqliteFile(path, statements);
         }},
    };
    // Each file must be refused by the writing open, the reading open and databaseProblem alike,
    // with no byte changed and no sidecar left behind.
    for (const auto& f : files) {
        const QString path = tmp.file(QString::fromLatin1(f.name));
        f.make(path);
        const QByteArray before = fileBytes(path);
        try {
            data::openProgramDatabase(path);
            ADD_FAILURE() << f.name << " opened";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), data::notOursMessage(path)) << f.name;
        }
        EXPECT_THROW(data::openProgramDatabaseForReading(path), db::DbError) << f.name;
        EXPECT_EQ(data::databaseProblem(path), data::notOursMessage(path)) << f.name;
        EXPECT_EQ(fileBytes(path), before) << f.name;
        EXPECT_TRUE(sidecars(path).isEmpty()) << f.name << sidecars(path).join(' ').toStdString();
    }
}

// The mark goes into every file the program makes or upgrades; an older file without it is still
// the program's by its tables.
TEST(ProgramFile, NewAndOlderFilesAreTheProgramsAndGetItsMark)
{
    TIRSA_SKIP_ON_SERVER("a file's header");
    TempDir tmp;
    const QString fresh = tmp.file("yeni.db");
    data::openProgramDatabase(fresh);
    EXPECT_EQ(markOf(fresh), data::kProgramFileMark);

    const QString older = tmp.file("eski.db");
    plainSql(older, anotherToolsBaseTables() << u"INSERT INTO Personel (Adi, AdSoyad) VALUES ('Ali', 'Ali Kaya')"_s);
    // An unmarked file reads as 0, the SQLite default.
    ASSERT_EQ(markOf(older), 0);
    {
        // The scope closes the reading connection before the mark is checked again.
        std::unique_ptr<db::Database> reading = data::openProgramDatabaseForReading(older);
        EXPECT_EQ(data::fileKind(*reading), data::FileKind::Program);
    }
    EXPECT_EQ(markOf(older), 0); // reading marks nothing
    data::OpenedDatabase opened = data::openProgramDatabase(older);
    EXPECT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
    EXPECT_FALSE(opened.created);
    EXPECT_EQ(rowCount(*opened.db, u"Personel"_s), 1);
    // Closing the connection comes before the mark is read from the file.
    opened.db.reset();
    EXPECT_EQ(markOf(older), data::kProgramFileMark);
}

// A file with garbled pages is refused at open with the way back, the newest backup named; the
// file is left as it was for whoever tries to rescue it.
TEST(ProgramFile, AGarbledFileIsRefusedAtOpenNamingTheLastBackup)
{
    TIRSA_SKIP_ON_SERVER("a file's pages");
    TempDir tmp;
    // Settings are redirected into the temporary folder, so the user's real settings stay
    // untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.file(u"ayarlar"_s));
    const QString backups = tmp.file(u"Yedek"_s);
    QSettings(u"Solvatrik"_s, u"Tirsa"_s).setValue(u"backup/folder"_s, backups);

    const QString path = tmp.file(u"Personel.db"_s);
    demoFile(path, 80);
    support::garbleLastPages(path, 20);
    const QByteArray before = fileBytes(path);

    // Returns the refusal message, or an empty string if the open succeeds.
    const auto refusal = [&path] {
        try {
            data::openProgramDatabase(path);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QString();
    };
    // With no backup folder yet, the message names the file and points to a .recover way out.
    const QString withoutBackup = refusal();
    EXPECT_TRUE(withoutBackup.startsWith(path + u" veritabanı dosyası bozuk"_s)) << withoutBackup.toStdString();
    EXPECT_TRUE(withoutBackup.contains(u".recover"_s)) << withoutBackup.toStdString();

    QDir().mkpath(backups);
    // The files are empty because only their names matter. The later of the two dated names must
    // be named, and the text file is not taken as a backup.
    for (const char* name : {"20260301-Personel.db", "20260302-Personel.db", "notlar.txt"}) {
        QFile f(backups + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString withBackup = refusal();
    EXPECT_TRUE(withBackup.contains(u"son yedeği (%1)"_s.arg(backups + u"/20260302-Personel.db"_s))) << withBackup.toStdString();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_TRUE(sidecars(path).isEmpty());
    // Removes the backup folder setting so later tests do not see it.
    QSettings(u"Solvatrik"_s, u"Tirsa"_s).remove(u"backup/folder"_s);
}
