#pragma once

#include "db/DbError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Putting a backup back as the program's database file.
namespace tirsa::data {

struct RestoreResult {
    QString target;    // the database file now holding the backup
    QString keptAside; // where the file that was there before went; empty when there was none
};

// Writes the backup `backupPath` (plain, or sealed with `passphrase`) as the database file
// `targetPath`. The backup is first written beside the target under a scratch name and checked
// (PRAGMA integrity_check, and that it holds the program's tables); only then does an existing
// target move aside, renamed with its date ("Personel-20070305-143000.db", with its -wal and
// -journal), and the restored file take the target's name.
//
// Throws SealRefused (a wrong passphrase, a changed byte) or db::DbError (not a backup, a damaged
// copy, a folder that cannot be written, a server address as the target); the target and the
// folder are then as they were.
RestoreResult restoreBackup(const QString& backupPath, const QString& targetPath, const QByteArray& passphrase);

// Whether the file needs a passphrase to be restored.
bool backupIsSealed(const QString& backupPath);

} // namespace tirsa::data
