#include "DatabaseFile.h"

#include "Schema.h"

#include "db/DbError.h"
#include "db/ServerAddress.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The server-wide lock the start-up upgrade holds ("TIRSAUPG").
constexpr qint64 kUpgradeLock = 0x5449525341555047;

} // namespace

bool isAnotherProgramsDatabase(const QStringList& tableNames)
{
    return !tableNames.isEmpty() && !tableNames.contains(u"Personel"_s, Qt::CaseInsensitive);
}

QString notOursMessage(const QString& path)
{
    return u"%1 bir Tirsa veritabanı değil (Personel tablosu yok; başka bir programın veritabanı olabilir). "
           "Veritabanına dokunulmadı."_s.arg(path);
}

OpenedDatabase openProgramDatabase(const QString& path)
{
    // When the folder cannot be made, opening names the file in its message. A server's address
    // names no folder.
    if (!db::isServerAddress(path)) QDir().mkpath(QFileInfo(path).absolutePath());

    OpenedDatabase opened;
    opened.db = std::make_unique<db::Database>(path);
    // Clerks starting at the same moment upgrade one after the other: the second finds nothing
    // left to do.
    opened.db->whileLocked(kUpgradeLock, [&] {
        const QStringList tables = opened.db->tableNames();
        // Another program's database is left as it is: the upgrade would add our tables to it.
        if (isAnotherProgramsDatabase(tables)) throw db::DbError(notOursMessage(path));
        // A database without any table (new, or left empty by an earlier start that failed) is a new one.
        if (opened.db->createdNow() || tables.isEmpty()) {
            createBaseSchema(*opened.db);
            opened.created = true;
        }
        opened.upgrade = runUpgrade(*opened.db);
        // Every table tells the other clerks' lists when it changed. A clerk whose server account
        // may not make triggers works on without: the lists show what they read.
        if (opened.upgrade.ok()) {
            try {
                opened.db->announceChanges();
            } catch (const db::DbError&) {
            }
        }
    });
    return opened;
}

} // namespace tirsa::data
