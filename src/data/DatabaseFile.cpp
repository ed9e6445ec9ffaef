#include "DatabaseFile.h"

#include "Backup.h"
#include "Rights.h"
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

void refuseForeign(db::Database& db, const QString& path)
{
    if (fileKind(db) == FileKind::Foreign) throw db::DbError(notOursMessage(path));
}

// Opens with `check`; a file the engine found broken already at the open is refused as damaged.
std::unique_ptr<db::Database> openChecked(const QString& path, db::Database::Mode mode, const db::OpenCheck& check)
{
    try {
        return std::make_unique<db::Database>(path, mode, check);
    } catch (const db::DbError& e) {
        if (e.cause() != db::DbError::Cause::Damaged || e.message().startsWith(path + u" veritabanı dosyası bozuk"_s)) throw;
        // The open's message names the file on its first line and gives the engine's text after it.
        throw db::DbError(damagedMessage(path, e.message().section(u'\n', 1, 1)), db::DbError::Cause::Damaged);
    }
}

} // namespace

bool isAnotherProgramsDatabase(const QStringList& tableNames)
{
    if (tableNames.isEmpty()) return false;
    // One table of a common name (another program's "Personel") is not enough: every version of
    // the program has had all of its base tables.
    for (const QString& table : baseTables())
        if (!tableNames.contains(table, Qt::CaseInsensitive)) return true;
    return false;
}

FileKind fileKind(db::Database& db)
{
    const qint32 mark = db.applicationId();
    if (mark == kProgramFileMark) return FileKind::Program;
    if (mark != 0) return FileKind::Foreign;
    const QStringList tables = db.tableNames();
    if (tables.isEmpty()) return FileKind::Empty;
    return isAnotherProgramsDatabase(tables) ? FileKind::Foreign : FileKind::Program;
}

QString notOursMessage(const QString& path)
{
    return u"%1 bir Tirsa veritabanı değil (programın tabloları yok; başka bir programın veritabanı olabilir). "
           "Veritabanına dokunulmadı."_s.arg(path);
}

QString damagedMessage(const QString& path, const QString& engineText)
{
    QString message = u"%1 veritabanı dosyası bozuk (%2); açılmadı, dosyaya dokunulmadı."_s.arg(path, engineText.section(u'\n', 0, 0));
    const QString backup = lastBackupPath();
    if (!backup.isEmpty())
        message += u"\nKurtarmak için: programı kapatın, bozuk dosyayı başka bir yere taşıyın ve son yedeği (%1) %2 adıyla "
                   "yerine kopyalayın."_s.arg(backup, path);
    else
        message += u"\nKurtarmak için: programı kapatın, bozuk dosyayı saklayın ve bir yedeğiniz varsa onu yerine kopyalayın; yedek "
                   "yoksa okunabilen kayıtlar sqlite3 aracının .recover komutuyla yeni bir dosyaya alınabilir."_s;
    return message;
}

void refuseWhenDamaged(db::Database& db, const QString& path, int budgetMs)
{
    const db::QuickCheckResult check = db.quickCheck(budgetMs);
    if (!check.sound()) throw db::DbError(damagedMessage(path, check.problems.first()), db::DbError::Cause::Damaged);
}

OpenedDatabase openProgramDatabase(const QString& path)
{
    // When the folder cannot be made, opening names the file in its message. A server's address
    // names no folder.
    if (!db::isServerAddress(path)) QDir().mkpath(QFileInfo(path).absolutePath());

    OpenedDatabase opened;
    opened.db = openChecked(path, db::Database::Mode::ReadWrite, [&path](db::Database& db) {
        // A server database is looked at under the upgrade's lock below.
        if (db.isServer() || db.createdNow()) return;
        refuseForeign(db, path);
        refuseWhenDamaged(db, path);
    });
    // Clerks starting at the same moment upgrade one after the other: the second finds nothing
    // left to do.
    opened.db->whileLocked(kUpgradeLock, [&] {
        // Another program's database is left as it is: the upgrade would add our tables to it.
        refuseForeign(*opened.db, path);
        // A database without any table (new, or left empty by an earlier start that failed) is a new one.
        if (opened.db->createdNow() || opened.db->tableNames().isEmpty()) {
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

std::unique_ptr<db::Database> openProgramDatabaseForReading(const QString& path)
{
    std::unique_ptr<db::Database> db =
        openChecked(path, db::Database::Mode::ReadOnly, [&path](db::Database& db) { refuseForeign(db, path); });
    // What a command reads is what its user may see.
    actAsCommandUser(*db);
    return db;
}

} // namespace tirsa::data
