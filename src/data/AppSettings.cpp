#include "AppSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

QVariant setting(const QString& key, const QVariant& fallback)
{
    const QSettings s(u"Solvatrik"_s, u"Tirsa"_s);
    return s.value(key, fallback);
}

} // namespace

QString firstUserName() { return setting(u"firstUser/name"_s, u"JAWQ"_s).toString(); }

QString firstUserPassword() { return setting(u"firstUser/password"_s, u"JAWQ"_s).toString(); }

QString legacyDatabasePassword() { return setting(u"database/legacyPassword"_s, u"kovrantelimazuxeg"_s).toString(); }

QString defaultDatabasePath()
{
    const QString configured = setting(u"database/path"_s, QString()).toString();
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

QString updateUrl() { return setting(u"update/url"_s, QString()).toString().trimmed(); }

} // namespace tirsa::data
