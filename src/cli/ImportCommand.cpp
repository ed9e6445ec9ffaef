/*
 * Implements the import command. It reads its options, takes exactly one .mdb path as a free word
 * after the command word, picks the password and the target database, and refuses a PostgreSQL
 * target whose address carries a password. It then hands everything to importLegacyFile. The
 * formatted report goes to `out` on success and to `err` otherwise, with exit 0 or 1. Command-line
 * mistakes return 2 before anything is read.
 */
#include "ImportCommand.h"

#include "CommandOptions.h"

#include "data/AppSettings.h"
#include "db/ServerAddress.h"
#include "legacy/LegacyImport.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

int runImport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage = u"Kullanım: tirsa import ESKİ.mdb [--database DOSYA] [--dry-run] [--truncate-long-texts] [--password PAROLA]\n"
                          "Eski kurulumun Access (.mdb) dosyasını yeni ya da boş bir veritabanına aktarır ve tablo tablo okunan ve "
                          "yazılan satırları, bütün sorunları yazdırır.\n"
                          "  --dry-run              yalnızca okur, dönüştürür ve raporlar; hiçbir şey yazmaz\n"
                          "  --truncate-long-texts  sütununa sığmayan metinleri kısaltarak aktarır (her kısaltma listelenir)\n"
                          "  --password PAROLA      eski dosyanın veritabanı parolası (yoksa database/legacyPassword ayarı)\n"_s;
    // --dry-run and --truncate-long-texts are plain switches with no value; only isSet is asked
    // about them.
    CommandOptions options({
        {u"database"_s, u"DOSYA"_s, u"--database için bir dosya adı gerekli"_s, true},
        {u"password"_s, u"PAROLA"_s, u"--password için bir parola gerekli"_s, false},
        {u"dry-run"_s, {}, {}, false},
        {u"truncate-long-texts"_s, {}, {}, false},
    });
    switch (options.parse(args, err, usage)) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    // The first word is the command itself.
    const QStringList positional = options.positional().mid(1);
    // Without a source file nothing can run, so the command stops here.
    if (positional.isEmpty()) {
        err << "Aktarılacak .mdb dosyası belirtilmedi\n" << usage;
        return 2;
    }
    if (positional.size() > 1) {
        err << "Fazla bağımsız değişken: " << positional[1] << "\n" << usage;
        return 2;
    }

    legacy::ImportOptions o;
    o.source = positional[0];
    // A --password given on the command line wins over the stored setting, even when it is empty.
    o.password = options.isSet(u"password"_s) ? options.value(u"password"_s) : data::legacyDatabasePassword();
    // With no --database, resolveDatabasePath receives an empty string.
    o.target = data::resolveDatabasePath(options.value(u"database"_s));
    // The report names the target; a password in a server's address would be printed with it.
    if (db::isServerAddress(o.target)) {
        QUrl address(o.target);
        // A password can sit either in the address's user part or in a "password" query item.
        // Either one refuses the import.
        const bool inQuery = QUrlQuery(address).hasQueryItem(u"password"_s);
        if (!address.password().isEmpty() || inQuery) {
            // Both forms are stripped before printing, so the message never repeats the password.
            // The command returns 2 before anything is imported.
            address.setPassword({});
            QUrlQuery query(address);
            query.removeAllQueryItems(u"password"_s);
            address.setQuery(query);
            err << "PostgreSQL bağlantı adresine parola yazılmaz: " << address.toString()
                << "\nParolayı PostgreSQL parola dosyasına (PGPASSFILE ya da ~/.pgpass) koyup adresi parolasız verin. Hiçbir şey "
                   "aktarılmadı.\n";
            return 2;
        }
    }
    o.dryRun = options.isSet(u"dry-run"_s);
    o.truncateLongTexts = options.isSet(u"truncate-long-texts"_s);
    const legacy::ImportReport report = legacy::importLegacyFile(o);
    (report.ok() ? out : err) << legacy::formatReport(report);
    return report.ok() ? 0 : 1;
}

} // namespace tirsa::cli
