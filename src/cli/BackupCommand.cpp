/*
 * Implements the backup and restore commands. runBackup checks its options and reads a passphrase
 * when encrypting. It then opens the database read-only, sweeps scratch files from the target
 * folder, writes the dated backup and prints its path, and only then removes backups past their
 * keeping time. runRestore takes exactly one backup path and a --to target, asks for a passphrase
 * only when the backup is sealed, and prints the restored target and any copy kept aside. Both
 * exit with 0 on success, 2 on a usage mistake or an unusable passphrase, and 1 on a database
 * failure.
 */
#include "BackupCommand.h"

#include "CommandOptions.h"
#include "Passphrase.h"

#include "data/AppSettings.h"
#include "data/Backup.h"
#include "data/BackupRestore.h"
#include "data/EncryptedFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/Scratch.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

int runBackup(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage =
        u"Kullanım: tirsa backup [--database DOSYA] [--to KLASÖR] [--force] [--full-check] [--encrypt [--passphrase-file DOSYA]]\n"
        "Veritabanının günün tarihli yedeğini (YYYYMMDD-Personel.db) klasöre yazar ve dosyanın yolunu "
        "yazdırır.\nKlasör: --to, yoksa backup/folder ayarı, yoksa ~/TirsaYedek\n"
        "  --force       personeli olmayan bir veritabanının yedeği, günün personeli olan yedeğinin yerine de yazılır\n"
        "  --full-check  kopya hızlı denetimin yanında tam bütünlük denetiminden de geçer\n"
        "  --encrypt     yedek parolayla şifrelenir (YYYYMMDD-Personel.db.enc); parola --passphrase-file DOSYA'nın ilk\n"
        "                satırından, yoksa TIRSA_BACKUP_PASSPHRASE değişkeninden, yoksa uçbirimden sorularak alınır\n"
        "Başarılı bir yedekten sonra backup/keepDays ayarından eski tarihli yedekler silinir (0: hiçbiri).\n"_s;
    CommandOptions options({
        {u"database"_s, u"DOSYA"_s, u"--database için bir dosya adı gerekli"_s, true},
        {u"to"_s, u"KLASÖR"_s, u"--to için bir klasör adı gerekli"_s, true},
        {u"force"_s},
        {u"full-check"_s},
        {u"encrypt"_s},
        {u"passphrase-file"_s, u"DOSYA"_s, u"--passphrase-file için bir dosya adı gerekli"_s, true},
    });
    switch (options.parse(args, err, usage)) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    const QStringList positional = options.positional();
    // At most one bare word is let through; a second one is named in the error.
    if (positional.size() > 1) {
        err << "Fazla bağımsız değişken: " << positional[1] << "\n" << usage;
        return 2;
    }
    // --passphrase-file without --encrypt is refused rather than ignored.
    if (options.isSet(u"passphrase-file"_s) && !options.isSet(u"encrypt"_s)) {
        err << "--passphrase-file yalnızca --encrypt ile verilir\n" << usage;
        return 2;
    }
    // --to wins; otherwise backupFolder supplies the folder from the settings or its default.
    const QString folder = options.isSet(u"to"_s) ? options.value(u"to"_s) : data::backupFolder();
    data::BackupChoices choices;
    choices.replaceFuller = options.isSet(u"force"_s);
    choices.fullCheck = options.isSet(u"full-check"_s);
    if (options.isSet(u"encrypt"_s)) {
        // Without a passphrase the command stops with 2 before the database is opened.
        const std::optional<QByteArray> passphrase = readPassphrase(options.value(u"passphrase-file"_s), true, err);
        if (!passphrase) return 2;
        // The length is counted in bytes of the QByteArray, so a character taking several bytes
        // counts more than once.
        if (passphrase->size() < data::kShortestPassphrase) {
            err << "Parola en az " << data::kShortestPassphrase << " karakter olmalı; yedek alınmadı.\n";
            return 2;
        }
        choices.passphrase = *passphrase;
    }
    std::unique_ptr<db::Database> opened;
    try {
        // For a damaged file, damagedSourceMessage gets only the second line of the error text
        // (section 1 to 1). Other errors have their line breaks turned into spaces.
        opened = std::make_unique<db::Database>(data::resolveDatabasePath(options.value(u"database"_s)), db::Database::Mode::ReadOnly);
    } catch (const db::DbError& e) {
        // For a cron job's mail: one line.
        if (e.cause() == db::DbError::Cause::Damaged)
            err << data::damagedSourceMessage(data::resolveDatabasePath(options.value(u"database"_s)), e.message().section(u'\n', 1, 1))
                << "\n";
        else
            err << "Yedek alınamadı: " << QString(e.message()).replace(u'\n', u' ') << "\n";
        return 1;
    }
    db::Database& db = *opened;
    try {
        exporting::sweepBackupScratch(folder);
        // One date serves both the backup's name and the expiry reckoning, so both see the same
        // day even if the run crosses midnight.
        const QDate today = QDate::currentDate();
        out << data::backupDatabase(db, folder, today, {}, choices) << "\n";
        // Only after a good backup: a failing one never leaves the folder with fewer copies.
        for (const QString& removed : data::removeExpiredBackups(folder, today, data::backupKeepDays()))
            out << "Saklama süresi geçen yedek silindi: " << removed << "\n";
        return 0;
    } catch (const data::EmptyBackupRefused& e) {
        err << e.message() << "\nBoş veritabanının yedeği yine de yazılsın isteniyorsa: tirsa backup --force\n";
        return 1;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

int runRestore(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage = u"Kullanım: tirsa restore YEDEK --to VERİTABANI [--passphrase-file DOSYA]\n"
                          "Yedeği (düz ya da şifreli) veritabanı dosyası olarak geri yükler. Kopya önce denetlenir; var olan\n"
                          "veritabanı silinmez, tarihiyle yeniden adlandırılıp kenara alınır.\n"
                          "Şifreli yedeğin parolası --passphrase-file DOSYA'nın ilk satırından, yoksa TIRSA_BACKUP_PASSPHRASE\n"
                          "değişkeninden, yoksa uçbirimden sorularak alınır.\n"_s;
    CommandOptions options({
        {u"to"_s, u"VERİTABANI"_s, u"--to için bir dosya adı gerekli"_s, true},
        {u"passphrase-file"_s, u"DOSYA"_s, u"--passphrase-file için bir dosya adı gerekli"_s, true},
    });
    // The words may still begin with "restore"; it is dropped so that it is not taken as the
    // backup path.
    QStringList words = args;
    if (!words.isEmpty() && words.first() == u"restore") words.removeFirst();
    switch (options.parse(words, err, usage)) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    const QStringList positional = options.positional();
    // Exactly one backup and --to are both required. A missing one prints only the usage, while an
    // extra word is also named.
    if (positional.size() != 1 || !options.isSet(u"to"_s)) {
        err << (positional.size() > 1 ? u"Fazla bağımsız değişken: "_s + positional[1] + u'\n' : QString()) << usage;
        return 2;
    }
    const QString backup = positional.first();
    QByteArray passphrase;
    // A plain backup never prompts and is restored with an empty passphrase.
    if (data::backupIsSealed(backup)) {
        const std::optional<QByteArray> read = readPassphrase(options.value(u"passphrase-file"_s), false, err);
        if (!read) return 2;
        passphrase = *read;
    }
    try {
        const data::RestoreResult result = data::restoreBackup(backup, options.value(u"to"_s), passphrase);
        out << "Geri yüklendi: " << result.target << "\n";
        // keptAside is empty when no database stood at the target, and then nothing more is
        // printed.
        if (!result.keptAside.isEmpty()) out << "Önceki veritabanı kenara alındı: " << result.keptAside << "\n";
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

} // namespace tirsa::cli
