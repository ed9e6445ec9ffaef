/*
 * Reads program settings through QSettings, each with a fallback, and changes one key by writing a
 * complete new settings file beside the old one and renaming it into place. resolveDatabasePath
 * tries the command-line value, then TIRSA_DATABASE, then the configured path, then a file in the
 * data location. databaseProblem checks a candidate path without changing any settings.
 */
#include "AppSettings.h"

#include "DatabaseFile.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServerAddress.h"
#include "export/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// A fresh QSettings is opened for each read, so a value written by writeSetting is seen at once.
QVariant setting(const QString& key, const QVariant& fallback)
{
    const QSettings s(u"Solvatrik"_s, u"Tirsa"_s);
    return s.value(key, fallback);
}

} // namespace

QString firstUserName() { return setting(u"firstUser/name"_s, u"JAWQ"_s).toString(); }

QString firstUserPassword() { return setting(u"firstUser/password"_s, u"JAWQ"_s).toString(); }

QString legacyDatabasePassword() { return setting(u"database/legacyPassword"_s, u"kovrantelimazuxeg"_s).toString(); }

QString configuredDatabasePath() { return setting(u"database/path"_s, QString()).toString().trimmed(); }

QString writeSetting(const QString& key, const QVariant& value)
{
    const QSettings current(u"Solvatrik"_s, u"Tirsa"_s);
    const QString file = current.fileName();
    // When the settings folder cannot be made, the reason is given as an access-denied text, and
    // nothing is written.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return exporting::writeFailureText(u"Ayar dosyası"_s, file, exporting::diskErrorText(EACCES)) + u" Ayar değiştirilmedi."_s;
    // Written whole beside the settings file and renamed over it, so a full disk never leaves half
    // a settings file.
    QString reason;
    const bool written = exporting::writeViaTemporary(
        file,
        [&](const QString& scratch) {
            // The scratch file is written in INI format; every current key is copied over before
            // the one change is applied.
            QSettings next(scratch, QSettings::IniFormat);
            for (const QString& k : current.allKeys()) next.setValue(k, current.value(k));
            if (value.isValid())
                next.setValue(key, value);
            else
                next.remove(key);
            next.sync();
            // sync() then status() makes a failed write, such as a full disk, return false, so the
            // old file stays in place.
            return next.status() == QSettings::NoError;
        },
        &reason);
    if (!written) return exporting::writeFailureText(u"Ayar dosyası"_s, file, reason) + u" Ayar değiştirilmedi."_s;
    return {};
}

QString setConfiguredDatabasePath(const QString& path)
{
    // A blank or whitespace-only path removes the key, so defaultDatabasePath falls back to the
    // data-location file.
    return writeSetting(u"database/path"_s, path.trimmed().isEmpty() ? QVariant() : QVariant(path.trimmed()));
}

QString databaseProblem(const QString& path)
{
    const QString p = path.trimmed();
    if (p.isEmpty()) return u"Veritabanı belirtilmemiş."_s;
    // A missing file is made at the start, with its folder.
    if (!db::isServerAddress(p) && !QFileInfo::exists(p)) {
        // The loop climbs from the file's folder to the nearest existing ancestor: for /d/a/b/x.db
        // with only /d present, /d is tested for writing, since mkpath would create a and b there.
        const QFileInfo folder(QFileInfo(p).absolutePath());
        QDir probe(folder.absoluteFilePath());
        while (!probe.exists() && probe.cdUp()) {
        }
        return QFileInfo(probe.absolutePath()).isWritable() ? QString() : u"Klasöre yazılamıyor: %1"_s.arg(folder.absoluteFilePath());
    }
    try {
        // An existing file or a server address is opened for reading only, and its DbError text
        // becomes the answer.
        openProgramDatabaseForReading(p);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

QString defaultDatabasePath()
{
    const QString configured = configuredDatabasePath();
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/tirsa/Personel.db"_s;
}

QString resolveDatabasePath(const QString& cliValue)
{
    if (!cliValue.isEmpty()) return cliValue;
    const QString env = qEnvironmentVariable("TIRSA_DATABASE");
    if (!env.isEmpty()) return env;
    return defaultDatabasePath();
}

QString backupFolder()
{
    const QString configured = setting(u"backup/folder"_s, QString()).toString();
    return configured.isEmpty() ? QDir::homePath() + u"/TirsaYedek"_s : configured;
}

// A negative stored value counts as 0, which keeps every backup.
int backupKeepDays() { return qMax(0, setting(u"backup/keepDays"_s, 0).toInt()); }

QString setBackupKeepDays(int days) { return writeSetting(u"backup/keepDays"_s, qMax(0, days)); }

QString updateUrl() { return setting(u"update/url"_s, QString()).toString().trimmed(); }

} // namespace tirsa::data
