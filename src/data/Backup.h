#pragma once

#include "db/DbError.h"

#include <QDate>
#include <QString>

#include <functional>

namespace tirsa::db {
class Database;
}

// Dated copies of the program's database: one file a day, "YYYYMMDD-Personel.db".
namespace tirsa::data {

// "20070305-Personel.db" for 5 March 2007.
QString backupFileName(const QDate& day);
// "20070305-Personel.db.enc": the same day's backup sealed with a passphrase.
QString encryptedBackupFileName(const QDate& day);

// Called between the steps of a copy with the pages copied so far and the pages in all.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// Copies the open database into `folder` (made when missing) under backupFileName(day), with
// SQLite's online backup, so the copy is consistent while the program keeps the file open and
// even while it writes to it. The copy is written under a temporary name in that folder, checked
// with PRAGMA integrity_check, made readable by its owner only and then renamed over an earlier
// backup of the same day. Returns the path written.
//
// A good backup is never replaced by nothing: a database that is not the program's (another
// program's, or one without any table) or a damaged one (a line saying so) is refused before
// anything is copied, and a copy without persons does not replace an earlier backup of the day
// that has some unless `replaceFuller` (EmptyBackupRefused otherwise).
//
// Throws db::DbError with a message that names the folder when the folder cannot be made or
// written, the disk is full or the copy fails its check; nothing is left behind then and an
// earlier backup of the day stays as it was.
QString backupDatabase(db::Database& source, const QString& folder, const QDate& day = QDate::currentDate(),
                       const BackupProgress& progress = {}, bool replaceFuller = false);

// What else a backup is asked for.
struct BackupChoices {
    bool replaceFuller = false;
    // The full integrity check of the copy even when the quick one finds nothing.
    bool fullCheck = false;
    // Not empty: the copy is sealed with it (EncryptedFile.h) and written under
    // encryptedBackupFileName(day); the plain copy lives only in a scratch folder meanwhile.
    QByteArray passphrase;
};
QString backupDatabase(db::Database& source, const QString& folder, const QDate& day, const BackupProgress& progress,
                       const BackupChoices& choices);

// Removes the dated backups (plain and sealed) in `folder` that are `keepDays` days old or
// older on `today`; 0 removes none. Other files are never touched. Returns the paths removed.
QStringList removeExpiredBackups(const QString& folder, const QDate& today, int keepDays);

// The copy held no persons where the day's earlier backup held some; that backup stays.
class EmptyBackupRefused : public db::DbError {
public:
    using db::DbError::DbError;
};

// The one line that says a damaged database was not backed up.
QString damagedSourceMessage(const QString& path, const QString& engineText);

// The newest backup in the backup folder of the settings, or an empty text when there is none.
QString lastBackupPath();

} // namespace tirsa::data
