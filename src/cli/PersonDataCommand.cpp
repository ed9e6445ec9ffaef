/*
 * Implements the person-data command. It checks that exactly one of --pdf and --json is given with
 * a positive --id, then opens the resolved database for reading and collects everything stored
 * about that person. The collected data is written to the chosen file, and the read connection is
 * closed before the export is logged by path. Command-line mistakes return 2, and missing
 * databases and write or database failures return 1.
 */
#include "PersonDataCommand.h"

#include "CommandOptions.h"

#include "data/AppSettings.h"
#include "data/DatabaseFile.h"
#include "data/PersonData.h"
#include "db/Database.h"
#include "db/DbError.h"

using namespace Qt::StringLiterals;

namespace tirsa::cli {

int runPersonData(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage = u"Kullanım: tirsa person-data --id N (--pdf DOSYA | --json DOSYA) [--database DOSYA]\n"
                          "Programın N numaralı kişi hakkında tuttuğu her kaydı (kişi kaydı, listeleri, formları, araç\n"
                          "kullanımları, fotoğrafı) okunur bir PDF'e ya da JSON dosyasına yazar.\n"_s;
    CommandOptions options({
        {u"database"_s, u"DOSYA"_s, u"--database için bir dosya adı gerekli"_s, true},
        {u"id"_s, u"N"_s, u"--id için bir kayıt numarası gerekli"_s},
        {u"pdf"_s, u"DOSYA"_s, u"--pdf için bir dosya adı gerekli"_s, true},
        {u"json"_s, u"DOSYA"_s, u"--json için bir dosya adı gerekli"_s, true},
    });
    switch (options.parse(args, err, usage)) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    bool ok = false;
    const qint64 id = options.value(u"id"_s).toLongLong(&ok);
    // A single free word (the command word) is allowed. "0", "-3" and "abc" are refused as ids,
    // and giving both --pdf and --json, or neither, is a mistake.
    if (options.positional().size() > 1 || !ok || id <= 0 || options.isSet(u"pdf"_s) == options.isSet(u"json"_s)) {
        err << usage;
        return 2;
    }
    // With no --database, resolveDatabasePath receives an empty string.
    const QString path = data::resolveDatabasePath(options.value(u"database"_s));
    if (!databaseFound(path, err)) return 1;
    try {
        std::unique_ptr<db::Database> db = data::openProgramDatabaseForReading(path);
        const data::PersonData person = data::collectPersonData(*db, id);
        const bool pdf = options.isSet(u"pdf"_s);
        const QString file = options.value(pdf ? u"pdf"_s : u"json"_s);
        const QDateTime when = QDateTime::currentDateTime();
        // Each writer returns an empty string on success, or a message saying what went wrong.
        const QString problem = pdf ? data::writePersonDataPdf(file, person, when) : data::writePersonDataJson(file, person, when);
        if (!problem.isEmpty()) {
            err << problem << "\n";
            return 1;
        }
        db.reset(); // the export is logged through a connection that may write
        // A DbError thrown here is caught below and returns 1, even though the file has already
        // been written.
        data::logPersonDataExport(path, id, pdf ? u"pdf"_s : u"json"_s, file);
        out << file << "\n";
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

} // namespace tirsa::cli
