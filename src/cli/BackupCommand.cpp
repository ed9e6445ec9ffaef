#include "BackupCommand.h"

#include "CommandOptions.h"

#include "data/AppSettings.h"
#include "data/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/Scratch.h"

using namespace Qt::StringLiterals;

namespace tirsa::cli {

int runBackup(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage = u"Kullanım: tirsa backup [--database DOSYA] [--to KLASÖR]\n"
                          "Veritabanının günün tarihli yedeğini (YYYYMMDD-Personel.db) klasöre yazar ve dosyanın yolunu "
                          "yazdırır.\nKlasör: --to, yoksa backup/folder ayarı, yoksa ~/TirsaYedek\n"_s;
    CommandOptions options({
        {u"database"_s, u"DOSYA"_s, u"--database için bir dosya adı gerekli"_s, true},
        {u"to"_s, u"KLASÖR"_s, u"--to için bir klasör adı gerekli"_s, true},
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
    try {
        db::Database db(data::resolveDatabasePath(options.value(u"database"_s)), db::Database::Mode::ReadOnly);
        exporting::sweepBackupScratch(folder);
        out << data::backupDatabase(db, folder) << "\n";
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

} // namespace tirsa::cli
