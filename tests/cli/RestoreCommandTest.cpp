/*
 * Runs backup and restore through the command dispatcher in-process. Each test starts from a demo
 * database built in a temporary folder, with Qt settings redirected into that folder. The first
 * test covers sealed backups: where the passphrase may come from, which source wins, what a wrong
 * passphrase leaves behind, and which mistakes are refused. The second test covers removing dated
 * backups past the kept days, and only after a backup that succeeds.
 */
#include "cli/Commands.h"
#include "data/AppSettings.h"
#include "data/Backup.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

using tirsa::cli::runCommand;

namespace {

struct Result {
    int rc;
    QString out, err;
};

// Captures the return code and both streams of one command; the flushing is needed because
// QTextStream buffers.
Result run(const QStringList& args)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = runCommand(args, out, err);
    out.flush();
    err.flush();
    return r;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The passphrase variable set for one test, removed afterwards.
struct PassphraseVariable {
    explicit PassphraseVariable(const QByteArray& value) { qputenv("TIRSA_BACKUP_PASSPHRASE", value); }
    ~PassphraseVariable() { qunsetenv("TIRSA_BACKUP_PASSPHRASE"); }
};

struct SealedBackupCommands : ::testing::Test {
    TempDir tmp;
    QString db = tmp.file(u"Personel.db"_s);
    QString folder = tmp.file(u"Yedek"_s);
    QString passFile = tmp.file(u"parola.txt"_s);
    // Backup names start with today's date as yyyyMMdd, as the expected paths below show.
    QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);

    void SetUp() override
    {
        // Points user-scope settings into the temp folder, so settings the tests write, such as
        // the kept days, stay out of the user's real ones.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.file(u"config"_s));
        ASSERT_EQ(run({u"demo"_s, u"--database"_s, db, u"--persons"_s, u"6"_s, u"--vehicles"_s, u"1"_s}).rc, 0);
        // The trailing newline is not part of the passphrase: the variable set to dogru parola 1
        // without it opens what this file sealed.
        writeBytes(passFile, "dogru parola 1\n");
    }
    QString firstPerson(const QString& file)
    {
        const Result r = run({u"sql"_s, u"Select AdSoyad From Personel Order By ID"_s, u"--database"_s, file});
        return r.out.section(u'\n', 1, 1);
    }
};

} // namespace

// Sealed with the passphrase from a file or from the variable, restored with it; a wrong one is
// refused with nothing written; the passphrase is never taken from the command line.
TEST_F(SealedBackupCommands, BackupAndRestoreWithThePassphraseFromAFileOrTheVariable)
{
    const QString name = firstPerson(db);
    ASSERT_FALSE(name.isEmpty());
    const Result backup = run({u"backup"_s, u"--database"_s, db, u"--to"_s, folder, u"--encrypt"_s, u"--passphrase-file"_s, passFile});
    ASSERT_EQ(backup.rc, 0) << backup.err.toStdString();
    const QString sealed = folder + u'/' + today + u"-Personel.db.enc"_s;
    EXPECT_EQ(backup.out, sealed + u'\n');
    // The sealed bytes must not hold the name in plain form.
    EXPECT_FALSE(tirsa::support::fileBytes(sealed).contains(name.toUtf8()));
    // Hidden files included, the folder holds the sealed backup and nothing else.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{today + u"-Personel.db.enc"_s});

    const QString target = tmp.file(u"geri/Personel.db"_s);
    {
        PassphraseVariable wrong("yanlis parola");
        const Result refused = run({u"restore"_s, sealed, u"--to"_s, target});
        EXPECT_EQ(refused.rc, 1);
        EXPECT_TRUE(refused.err.contains(u"parola yanlış"_s)) << refused.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        // Not even a hidden partial file may appear under geri.
        EXPECT_TRUE(QDir(tmp.file(u"geri"_s)).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    {
        PassphraseVariable right("dogru parola 1");
        const Result restored = run({u"restore"_s, sealed, u"--to"_s, target});
        ASSERT_EQ(restored.rc, 0) << restored.err.toStdString();
        EXPECT_EQ(restored.out, u"Geri yüklendi: "_s + target + u'\n');
        EXPECT_EQ(firstPerson(target), name);

        // The variable seals too; the file given wins over it.
        writeBytes(passFile, "baska bir parola\n");
        // Same day, same name, so this backup replaces sealed. It is sealed with the variable,
        // because no file is given.
        ASSERT_EQ(run({u"backup"_s, u"--database"_s, db, u"--to"_s, folder, u"--encrypt"_s}).rc, 0);
        // The file's new passphrase wins over the variable and is wrong, so the restore fails.
        const Result overVariable = run({u"restore"_s, sealed, u"--to"_s, target, u"--passphrase-file"_s, passFile});
        EXPECT_EQ(overVariable.rc, 1) << overVariable.out.toStdString();
        const Result again = run({u"restore"_s, sealed, u"--to"_s, target});
        ASSERT_EQ(again.rc, 0) << again.err.toStdString();
        // The target already exists from the first restore, so it is set aside under a name
        // starting with Personel-.
        EXPECT_TRUE(again.out.contains(u"Önceki veritabanı kenara alındı: "_s + tmp.file(u"geri/Personel-"_s))) << again.out.toStdString();
    }

    // Code 2 marks usage errors, including any --passphrase option, which is never accepted; code
    // 1 marks a backup file that isn't there.
    const struct {
        QStringList args;
        int rc;
        const char* err;
    } mistakes[] = {
        {{u"backup"_s, u"--database"_s, db, u"--to"_s, folder, u"--encrypt"_s, u"--passphrase"_s, u"dogru parola 1"_s},
         2,
         "Bilinmeyen seçenek: --passphrase"},
        {{u"backup"_s, u"--database"_s, db, u"--to"_s, folder, u"--passphrase-file"_s, passFile}, 2, "yalnızca --encrypt ile"},
        {{u"backup"_s, u"--database"_s, db, u"--to"_s, folder, u"--encrypt"_s, u"--passphrase-file"_s, tmp.file(u"yok.txt"_s)},
         2,
         "Parola dosyası okunamadı"},
        {{u"restore"_s, sealed}, 2, "Kullanım: tirsa restore"},
        {{u"restore"_s, sealed, u"--to"_s, target, u"--passphrase"_s, u"x"_s}, 2, "Bilinmeyen seçenek: --passphrase"},
        {{u"restore"_s, tmp.file(u"yok.db.enc"_s), u"--to"_s, target}, 1, "Yedek dosyası bulunamadı"},
    };
    for (const auto& m : mistakes) {
        const Result r = run(m.args);
        EXPECT_EQ(r.rc, m.rc) << m.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(m.err))) << r.err.toStdString();
    }
    // With neither a file nor the variable and no terminal to ask on, nothing is sealed.
    if (!::isatty(0)) {
        // The variable's scope ended above, so no passphrase source is left.
        const Result noPassphrase = run({u"backup"_s, u"--database"_s, db, u"--to"_s, tmp.file(u"Yedek2"_s), u"--encrypt"_s});
        EXPECT_EQ(noPassphrase.rc, 2);
        EXPECT_TRUE(noPassphrase.err.contains(u"Parola verilmedi"_s)) << noPassphrase.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(tmp.file(u"Yedek2"_s)));
    }
}

// After a good backup the dated backups past the kept days go; a failed backup removes none.
TEST_F(SealedBackupCommands, BackupsPastTheKeptDaysGoAfterAGoodBackupOnly)
{
    QDir().mkpath(folder);
    const QDate day = QDate::currentDate();
    const QStringList old = {folder + u'/' + tirsa::data::backupFileName(day.addDays(-2)),
                             folder + u'/' + tirsa::data::encryptedBackupFileName(day.addDays(-5))};
    const QString recent = folder + u'/' + tirsa::data::backupFileName(day.addDays(-1));
    const QString other = folder + u"/notlar.txt"_s;
    for (const QString& f : old + QStringList{recent, other}) writeBytes(f, "x");
    // An empty error text means the setting was taken.
    ASSERT_TRUE(tirsa::data::setBackupKeepDays(2).isEmpty());
    EXPECT_EQ(tirsa::data::backupKeepDays(), 2);

    // A database that is not the program's: refused, nothing removed.
    const QString foreign = tmp.file(u"places.sqlite"_s);
    tirsa::support::browserHistory(foreign);
    EXPECT_EQ(run({u"backup"_s, u"--database"_s, foreign, u"--to"_s, folder}).rc, 1);
    for (const QString& f : old + QStringList{recent, other}) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    const Result good = run({u"backup"_s, u"--database"_s, db, u"--to"_s, folder});
    ASSERT_EQ(good.rc, 0) << good.err.toStdString();
    // With two kept days, the backup from two days ago and the sealed one from five days ago are
    // removed. Yesterday's backup stays, and notlar.txt, which isn't a backup name, is never
    // touched.
    for (const QString& f : old) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_TRUE(good.out.contains(u"Saklama süresi geçen yedek silindi: "_s + f)) << good.out.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_TRUE(QFileInfo::exists(other));
    // The new backup's path is the first line of output, before any removal notes.
    EXPECT_TRUE(good.out.startsWith(folder + u'/' + tirsa::data::backupFileName(day) + u'\n'));
}
