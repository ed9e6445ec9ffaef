#pragma once

#include <QString>
#include <QVariant>

// Program settings kept with QSettings (organisation "Solvatrik", application "Tirsa").
// Every value has a default, so a machine without a settings file behaves the same.
namespace tirsa::data {

// The user row a new database starts with; the login fills both fields in while this row is the
// only one and still carries its first password.
QString firstUserName();
QString firstUserPassword();

// The password of the old Access file. SQLite here has no encryption; the value is kept so that
// a tool converting an old file finds it in one place.
QString legacyDatabasePassword();

// ~/.local/share/tirsa/Personel.db (the XDG data folder), unless the settings name another file.
QString defaultDatabasePath();

// The database the settings name (database/path: a file or a postgresql:// address), or empty.
QString configuredDatabasePath();
// Names the database the program opens from its next start on; empty goes back to the default file.
// Empty when the settings were written; else the message saying why not (they stay as they were).
// Writes one setting (an invalid value removes it) into the settings file, whole or not at all;
// the Turkish reason when it could not be written, empty when written.
QString writeSetting(const QString& key, const QVariant& value);
QString setConfiguredDatabasePath(const QString& path);

// Whether `path` can serve as the program's database: a server that answers, a file that is a
// database or a missing file in a folder that can be made. Empty when it can; else why not, in
// the words of the message the program would give at its start.
QString databaseProblem(const QString& path);

// The --database value when given, else the variable TIRSA_DATABASE, else the default.
QString resolveDatabasePath(const QString& cliValue);

// Where "Yedek Al" and `tirsa backup` write the day's copy: backup/folder, else ~/TirsaYedek.
QString backupFolder();

// How many days the backups in the backup folder are kept (backup/keepDays): after each backup,
// the dated backups older than that are removed. 0 keeps them all (the default).
int backupKeepDays();
// Empty when the setting was written; else why not (the settings stay as they were).
QString setBackupKeepDays(int days);

// The address of the published version file (update/url); empty turns the update check off.
QString updateUrl();

} // namespace tirsa::data
