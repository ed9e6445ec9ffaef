/*
 * Covers backups written by backupDatabase, sealed with a passphrase or plain, their restore by
 * restoreBackup, and removeExpiredBackups. The SealedBackups fixture gives a program database, a
 * temporary output folder and a fixed day, so backup names are predictable. The restore checks
 * cover several things. The sealed bytes contain none of the database's words. Any changed, cut or
 * lengthened file throws DbError and leaves the target folder untouched. An existing target is
 * moved aside under its modification time. Anything that is not a sound program database is
 * refused by reason.
 */
#include "DmFixture.h"

#include "data/Backup.h"
#include "data/BackupRestore.h"
#include "data/DatabaseFile.h"
#include "data/EncryptedFile.h"
#include "db/DbError.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tirsa;

namespace {

// Hidden and system files are listed too, so a leftover scratch file with a dot name would show up
// and fail the comparisons.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// An ASSERT here returns only from this helper, and the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Opened read-only so that reading the name does not write to the restored file. scalar returns
// the first row's AdSoyad.
QString personName(const QString& file)
{
    db::Database copy(file, db::Database::Mode::ReadOnly);
    return copy.scalar(u"Select AdSoyad From Personel"_s).toString();
}

// The wrong-passphrase case below differs from this one by a single letter, ı against i.
const QByteArray kPassphrase = "Yedek-Parolası 2007";

struct SealedBackups : ::testing::Test {
    dmtest::Modules m;
    TempDir out;
    // The fixed day gives every backup name the prefix 20070305.
    const QDate day{2007, 3, 5};

    QString folder() const { return out.file(u"TirsaYedek"_s); }
    QString sealedBackup(const QByteArray& passphrase = kPassphrase)
    {
        data::BackupChoices choices;
        choices.passphrase = passphrase;
        // Passing the choices with a passphrase is what makes the backup sealed. The plain backups
        // below call backupDatabase without choices.
        return data::backupDatabase(m.db, folder(), day, {}, choices);
    }
    void addPerson()
    {
        dmtest::insertRow(m.db, u"Personel"_s,
                          {{u"PersonelKod"_s, u"P001"_s},
                           {u"AdSoyad"_s, u"Şükriye Çağlayan"_s},
                           {u"Mernis"_s, u"31415926535"_s},
                           {u"Adres"_s, u"Gazi Mustafa Kemal Bulvarı No 17 Çankaya"_s}});
    }
};

} // namespace

// The sealed file holds none of the database's words, opens with its passphrase and is the
// database as it was.
TEST_F(SealedBackups, HoldsNoNameOrNumberAndRestoresWithItsPassphrase)
{
    addPerson();
    const QString path = sealedBackup();
    // The backup's name is the day as yyyyMMdd, a dash, the database's file name, and .db.enc for
    // a sealed file.
    EXPECT_EQ(path, folder() + u"/20070305-Personel.db.enc"_s);
    EXPECT_EQ(filesIn(folder()), QStringList{u"20070305-Personel.db.enc"_s});
    // No read or write bit is set for group or others, so only the owner can open the backup.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);

    const QByteArray bytes = support::fileBytes(path);
    // Each word is searched for in UTF-8, Latin-1 and UTF-16. The well-known "SQLite format" text
    // that opens every SQLite file must be absent too, so no page is stored as is.
    for (const QString& word : {u"Şükriye"_s, u"Çağlayan"_s, u"31415926535"_s, u"Mustafa Kemal"_s, u"Personel"_s, u"SQLite format"_s})
        for (const QByteArray& encoded :
             {word.toUtf8(), word.toLatin1(), QByteArray(reinterpret_cast<const char*>(word.utf16()), word.size() * 2)})
            EXPECT_FALSE(bytes.contains(encoded)) << word.toStdString();

    const QString target = out.file(u"geri/Personel.db"_s);
    // The target folder "geri" does not exist yet. Nothing is moved aside, so keptAside stays
    // empty.
    const data::RestoreResult restored = data::restoreBackup(path, target, kPassphrase);
    EXPECT_EQ(restored.target, target);
    EXPECT_TRUE(restored.keptAside.isEmpty());
    EXPECT_EQ(personName(target), u"Şükriye Çağlayan"_s);
    // The restored file opens as a program database and its upgrade reports no error.
    EXPECT_TRUE(data::openProgramDatabase(target).upgrade.error.isEmpty());
}

// A wrong passphrase, any changed byte (mark, parameters, salt, the stream's header, the first,
// a middle and the last chunk), a cut-off or lengthened file: refused, and the target and its
// folder stay exactly as they were.
TEST_F(SealedBackups, WrongPassphraseOrOneChangedByteIsRefusedAndNothingIsWritten)
{
    addPerson();
    // A picture of 3 MB makes several chunks.
    const qint64 firma = dmtest::insertRow(m.db, u"Firma"_s, {{u"Firma"_s, u"Tirsa"_s}});
    // The bytes vary with their index, so the 3,000,000-byte picture is not one repeated value.
    QByteArray picture(3'000'000, '\0');
    for (int i = 0; i < picture.size(); ++i) picture[i] = char((i * 131) >> 3);
    dmtest::insertRow(m.db, u"Araclar"_s, {{u"FirmaID"_s, firma}, {u"PlakaNo"_s, u"35 A 1"_s}, {u"Resim"_s, picture}});
    const QString path = sealedBackup();
    const QByteArray good = support::fileBytes(path);
    // The sealed file is larger than the picture alone, so the picture went into it.
    ASSERT_GT(good.size(), 3'000'000);

    const QString targetDir = out.file(u"hedef"_s);
    QDir().mkpath(targetDir);
    const QString target = targetDir + u"/Personel.db"_s;
    // The target holds a known text, so after each refused restore the test can show that it was
    // not replaced.
    writeBytes(target, "önceki veritabanı");
    const QStringList before = filesIn(targetDir);

    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        QByteArray passphrase;
    };
    // Copies the good bytes and flips the lowest bit of the one byte at offset at.
    auto flipped = [&good](qsizetype at) {
        QByteArray b = good;
        b[at] = char(b[at] ^ 0x01);
        return b;
    };
    // Each offset is the part of the file its case name labels. Every case writes to a separate
    // file, so the good backup stays intact for the last check.
    const Case cases[] = {
        {"wrong passphrase", [&] { return good; }, "Yedek-Parolasi 2007"},
        {"empty passphrase", [&] { return good; }, ""},
        {"mark", [&] { return flipped(3); }, kPassphrase},
        {"chunk size", [&] { return flipped(13); }, kPassphrase},
        {"unused byte", [&] { return flipped(10); }, kPassphrase},
        {"opslimit", [&] { return flipped(16); }, kPassphrase},
        {"salt", [&] { return flipped(40); }, kPassphrase},
        {"stream header", [&] { return flipped(60); }, kPassphrase},
        {"first chunk", [&] { return flipped(200); }, kPassphrase},
        {"middle chunk", [&] { return flipped(good.size() / 2); }, kPassphrase},
        {"last byte", [&] { return flipped(good.size() - 1); }, kPassphrase},
        {"last chunk missing", [&] { return good.left(72 + 2 * ((1 << 20) + 17)); }, kPassphrase},
        {"cut off", [&] { return good.left(good.size() - 5); }, kPassphrase},
        {"byte added", [&] { return good + 'x'; }, kPassphrase},
    };
    const QString changed = out.file(u"degismis.db.enc"_s);
    for (const Case& c : cases) {
        writeBytes(changed, c.bytes());
        // Each case must throw a DbError whose message says nothing was written. A restore that
        // returns is a failure.
        try {
            data::restoreBackup(changed, target, c.passphrase);
            ADD_FAILURE() << c.what << ": restored";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(u"Hiçbir şey yazılmadı"_s)) << c.what << ": " << e.message().toStdString();
        }
        // After every case the folder's listing and the target's bytes must equal those taken
        // before any case ran.
        EXPECT_EQ(filesIn(targetDir), before) << c.what;
        EXPECT_EQ(support::fileBytes(target), QByteArray("önceki veritabanı")) << c.what;
    }
    // The good file still restores: what was refused was the change.
    EXPECT_EQ(data::restoreBackup(path, target, kPassphrase).target, target);
}

// An existing database is kept aside under its date with its journal, never overwritten; the
// backup taken over it is the one restored.
TEST_F(SealedBackups, AnExistingTargetIsKeptAsideWithItsDate)
{
    addPerson();
    // A plain backup, taken before the second person is added, is copied in as the existing
    // target, so it holds one person.
    const QString plain = data::backupDatabase(m.db, folder(), day);
    const QString targetDir = out.file(u"hedef"_s);
    QDir().mkpath(targetDir);
    const QString target = targetDir + u"/Personel.db"_s;
    ASSERT_TRUE(QFile::copy(plain, target));
    // The sealed backup taken next holds two persons while the target holds one, so a count shows
    // which copy ended up as the target.
    dmtest::insertRow(m.db, u"Personel"_s, {{u"PersonelKod"_s, u"P002"_s}, {u"AdSoyad"_s, u"İkinci Kişi"_s}});
    // A file with SQLite's write-ahead journal name sits beside the target, and the restore must
    // move it along with the database.
    writeBytes(target + u"-wal"_s, "günlük");
    // The name kept aside is built from this time in yyyyMMdd-HHmmss form.
    const QDateTime written = QFileInfo(target).lastModified();
    const QByteArray earlier = support::fileBytes(target);

    const data::RestoreResult first = data::restoreBackup(sealedBackup(), target, kPassphrase);
    EXPECT_EQ(first.keptAside, targetDir + u"/Personel-"_s + written.toString(u"yyyyMMdd-HHmmss"_s) + u".db"_s);
    EXPECT_EQ(support::fileBytes(first.keptAside), earlier);
    EXPECT_EQ(support::fileBytes(first.keptAside + u"-wal"_s), QByteArray("günlük"));
    // No journal is left beside the restored target, so the new file is not paired with the old
    // one's journal.
    EXPECT_FALSE(QFileInfo::exists(target + u"-wal"_s));
    {
        db::Database restored(target, db::Database::Mode::ReadOnly);
        EXPECT_EQ(restored.scalar(u"Select count(*) From Personel"_s).toInt(), 2);
    }

    // A second restore over a file of the same second keeps both earlier files.
    const QByteArray second = support::fileBytes(target);
    {
        QFile restored(target);
        ASSERT_TRUE(restored.open(QIODevice::ReadWrite));
        ASSERT_TRUE(restored.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // The plain backup restores with an empty passphrase and holds only the first person.
    const data::RestoreResult again = data::restoreBackup(plain, target, {});
    EXPECT_NE(again.keptAside, first.keptAside);
    EXPECT_EQ(support::fileBytes(again.keptAside), second);
    EXPECT_EQ(support::fileBytes(first.keptAside), earlier);
    EXPECT_EQ(personName(target), u"Şükriye Çağlayan"_s);
}

// What is not a sound backup of the program never takes the target's name, and leaves no
// scratch behind: another program's database, a damaged copy, a text file, a missing file.
TEST_F(SealedBackups, OnlyASoundProgramDatabaseIsRestored)
{
    addPerson();
    const QString good = data::backupDatabase(m.db, folder(), day);
    const QString damaged = out.file(u"bozuk.db"_s);
    ASSERT_TRUE(QFile::copy(good, damaged));
    QFile::setPermissions(damaged, QFile::ReadOwner | QFile::WriteOwner);
    // The copy is made writable by its owner, and then its last two pages are damaged.
    support::garbleLastPages(damaged, 2);

    const QString targetDir = out.file(u"hedef"_s);
    QDir().mkpath(targetDir);
    const QString target = targetDir + u"/Personel.db"_s;
    ASSERT_TRUE(QFile::copy(good, target));
    const QByteArray before = support::fileBytes(target);

    // Each case gives a file name, an optional maker, and the text the refusal must contain.
    // bozuk.db is made above and yok.db is never created.
    const struct {
        const char* file;
        std::function<void(const QString&)> make;
        const char* reason;
    } backups[] = {
        {"places.sqlite", support::browserHistory, "programın veritabanı değil"},
        {"personel.sqlite", support::otherStaffFile, "programın veritabanı değil"},
        {"bozuk.db", {}, "bozuk"},
        {"not.txt", [](const QString& p) { writeBytes(p, "Ali Veli 12345678901\n"); }, "bir yedek değil"},
        {"yok.db", {}, "bulunamadı"},
    };
    for (const auto& b : backups) {
        const QString path = out.file(QString::fromLatin1(b.file));
        if (b.make) b.make(path);
        try {
            data::restoreBackup(path, target, kPassphrase);
            ADD_FAILURE() << b.file << " restored";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.reason))) << b.file << ": " << e.message().toStdString();
        }
        // Only Personel.db remains in the folder after each case: nothing is renamed and no
        // scratch file is left.
        EXPECT_EQ(filesIn(targetDir), QStringList{u"Personel.db"_s}) << b.file;
        EXPECT_EQ(support::fileBytes(target), before) << b.file;
    }
}

// Only names that begin with a yyyyMMdd date and end in Personel.db or Personel.db.enc are
// candidates. On day 2007-03-05, keepDays 0 removes nothing and 1 keeps only that day. With 3,
// days 05 to 03 stay. With 8, days back to 02-26 stay (05 minus 7 days), so only 20061231 goes.
// The .bak file, the dot-named file and the notlar name are never removed.
TEST(BackupKeeping, RemovesOnlyDatedBackupsOlderThanTheDaysKept)
{
    TempDir dir;
    const QStringList names = {u"20070305-Personel.db"_s,     u"20070304-Personel.db.enc"_s,    u"20070303-Personel.db"_s,
                               u"20070226-Personel.db.enc"_s, u"20061231-Personel.db"_s,        u"notlar-Personel.db"_s,
                               u"20060101-Personel.db.bak"_s, u".20060101-Personel.db.Ab12Cd"_s};
    const struct {
        int keepDays;
        QStringList left;
    } cases[] = {
        {0, names},
        {1, {u"20070305-Personel.db"_s, u"notlar-Personel.db"_s, u"20060101-Personel.db.bak"_s, u".20060101-Personel.db.Ab12Cd"_s}},
        {3,
         {u"20070305-Personel.db"_s, u"20070304-Personel.db.enc"_s, u"20070303-Personel.db"_s, u"notlar-Personel.db"_s,
          u"20060101-Personel.db.bak"_s, u".20060101-Personel.db.Ab12Cd"_s}},
        {8, {names[0], names[1], names[2], names[3], names[5], names[6], names[7]}},
    };
    for (const auto& c : cases) {
        // All files are written again at the start of each case, because the previous case removed
        // some of them.
        for (const QString& n : names) writeBytes(dir.file(n), "x");
        const QStringList removed = data::removeExpiredBackups(dir.dir.path(), QDate(2007, 3, 5), c.keepDays);
        QStringList left = filesIn(dir.dir.path()), expected = c.left;
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected) << c.keepDays;
        // One path is returned for each file removed, and no returned path still exists.
        EXPECT_EQ(removed.size(), names.size() - c.left.size()) << c.keepDays;
        for (const QString& r : removed) EXPECT_FALSE(QFileInfo::exists(r));
    }
}
