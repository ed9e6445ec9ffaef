#pragma once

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

// Called between the steps of a copy with the pages copied so far and the pages in all.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// Copies the open database into `folder` (made when missing) under backupFileName(day), with
// SQLite's online backup, so the copy is consistent while the program keeps the file open and
// even while it writes to it. The copy is written under a temporary name in that folder, checked
// with PRAGMA integrity_check, made readable by its owner only and then renamed over an earlier
// backup of the same day. Returns the path written.
//
// Throws db::DbError with a message that names the folder when the folder cannot be made or
// written, the disk is full or the copy fails its check; nothing is left behind then and an
// earlier backup of the day stays as it was.
QString backupDatabase(db::Database& source, const QString& folder, const QDate& day = QDate::currentDate(),
                       const BackupProgress& progress = {});

} // namespace tirsa::data
