#include "BackupCommand.h"

#include "CommandOptions.h"

#include "data/AppSettings.h"
#include "data/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/Scratch.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

int runBackup(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage = u"Kullanım: tirsa backup [--database DOSYA] [--to KLASÖR] [--force]\n"
                          "Veritabanının günün tarihli yedeğini (YYYYMMDD-Personel.db) klasöre yazar ve dosyanın yolunu "
                          "yazdırır.\nKlasör: --to, yoksa backup/folder ayarı, yoksa ~/TirsaYedek\n"
                          "  --force  personeli olmayan bir veritabanının yedeği, günün personeli olan yedeğinin yerine de yazılır\n"_s;
    CommandOptions options({
        {u"database"_s, u"DOSYA"_s, u"--database için bir dosya adı gerekli"_s, true},
        {u"to"_s, u"KLASÖR"_s, u"--to için bir klasör adı gerekli"_s, true},
        {u"force"_s},
    });
    switch (options.parse(args, err, usage)) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    const QStringList positional = options.positional();
    if (positional.size() > 1) {
        err << "Fazla bağımsız değişken: " << positional[1] << "\n" << usage;
        return 2;
    }
    const QString folder = options.isSet(u"to"_s) ? options.value(u"to"_s) : data::backupFolder();
    std::unique_ptr<db::Database> opened;
    try {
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
        out << data::backupDatabase(db, folder, QDate::currentDate(), {}, options.isSet(u"force"_s)) << "\n";
        return 0;
    } catch (const data::EmptyBackupRefused& e) {
        err << e.message() << "\nBoş veritabanının yedeği yine de yazılsın isteniyorsa: tirsa backup --force\n";
        return 1;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

} // namespace tirsa::cli
