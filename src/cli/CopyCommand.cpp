/*
 * Handles `tirsa copy`: it moves the program's SQLite file into a PostgreSQL database that holds
 * no data. The words are checked first: both --from and --to must be given, --from must be a path
 * and --to a server address, and the file must exist. Then the source must have the program's
 * tables and the target must hold no data. data::copyProgramDatabase does the copy, and its
 * per-table counts are buffered and printed only after it returns. Exit codes: 0 after copying, 1
 * when a database or connection step fails or refuses, 2 for a usage mistake.
 */
#include "CopyCommand.h"

#include "CommandOptions.h"

#include "data/DatabaseCopy.h"
#include "data/DatabaseFile.h"
#include "db/Database.h"
#include "db/ServerAddress.h"
#include "legacy/LegacyImport.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

const char* const kCopyUsage = "Kullanım: tirsa copy --from DOSYA.db --to postgresql://…\n"
                               "  Programın SQLite dosyasını, kendi kaydı olmayan bir PostgreSQL veritabanına tek işlemde\n"
                               "  taşır; tablo tablo kopyalanan satırları yazar. Bir hata olursa sunucudaki veritabanı\n"
                               "  olduğu gibi kalır. Parola adrese yazılmaz (PGPASSFILE ya da ~/.pgpass).\n";

} // namespace

int runCopy(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Both options are marked as file names, so a value starting with '-' is refused; neither may
    // be given twice.
    CommandOptions options({{u"from"_s, u"DOSYA"_s, u"--from için bir dosya adı gerekli"_s, true},
                            {u"to"_s, u"ADRES"_s, u"--to için bir PostgreSQL adresi gerekli"_s, true}});
    switch (options.parse(args, err, QString::fromUtf8(kCopyUsage))) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << kCopyUsage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    if (!options.positional().isEmpty()) {
        err << "Fazla bağımsız değişken: " << options.positional().first() << '\n' << kCopyUsage;
        return 2;
    }
    const QString fromPath = options.value(u"from"_s);
    const QString toAddress = options.value(u"to"_s);
    // The parser does not require either option; a missing one leaves an empty value here.
    if (fromPath.isEmpty() || toAddress.isEmpty()) {
        err << "copy: --from ve --to birlikte verilmeli\n" << kCopyUsage;
        return 2;
    }
    // Checks only the shape of the two values, before anything is opened.
    if (db::isServerAddress(fromPath) || !db::isServerAddress(toAddress)) {
        err << "copy: --from bir SQLite dosyası, --to bir PostgreSQL adresi (postgresql://…) olmalı\n" << kCopyUsage;
        return 2;
    }
    // isFile also refuses a directory. The exit code is 1 because the words were correct.
    if (!QFileInfo(fromPath).isFile()) {
        err << "Veritabanı bulunamadı: " << fromPath << '\n';
        return 1;
    }

    try {
        const std::unique_ptr<db::Database> fromDb = data::openProgramDatabaseForReading(fromPath);
        db::Database& from = *fromDb;
        // A file without the program's tables has nothing to copy.
        if (data::fileKind(from) != data::FileKind::Program) {
            err << fromPath << " veritabanında programın tabloları yok; kopyalanacak bir şey yok. Veritabanına dokunulmadı.\n";
            return 1;
        }
        db::Database to(toAddress);
        // Refuses a target that already holds data.
        if (legacy::databaseHoldsData(to)) {
            err << toAddress << " veritabanında kayıtlar var; dosya yalnızca yeni ya da boş bir veritabanına kopyalanır. "
                << "Veritabanına dokunulmadı.\n";
            return 1;
        }
        // The rows per table are told once they are committed: a failure at the end writes none.
        QString perTable;
        const qint64 total =
            data::copyProgramDatabase(from, to, [&](const QString& table, qint64 n) { perTable += u"%1\t%2\n"_s.arg(table).arg(n); });
        // Prints one "table<TAB>count" line per table, then the total.
        out << perTable << "Kopyalandı: " << total << " satır, " << fromPath << " → " << toAddress << '\n';
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\nKopyalama yapılmadı; sunucudaki veritabanı olduğu gibi kaldı.\n";
        return 1;
    }
}

} // namespace tirsa::cli
