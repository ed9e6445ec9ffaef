#include "AppSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace tirsa::data {

namespace {

QVariant setting(const QString& key, const QVariant& fallback)
{
    const QSettings s(QStringLiteral("Solvatrik"), QStringLiteral("Tirsa"));
    return s.value(key, fallback);
}

} // namespace

QString firstUserName() { return setting(QStringLiteral("firstUser/name"), QStringLiteral("JAWQ")).toString(); }

QString firstUserPassword()
{
    return setting(QStringLiteral("firstUser/password"), QStringLiteral("JAWQ")).toString();
}

QString legacyDatabasePassword()
{
    return setting(QStringLiteral("database/legacyPassword"), QStringLiteral("kovrantelimazuxeg")).toString();
}

QString defaultDatabasePath()
{
    const QString configured = setting(QStringLiteral("database/path"), QString()).toString();
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tirsa/Personel.db");
}

QString resolveDatabasePath(const QString& cliValue)
{
    if (!cliValue.isEmpty()) return cliValue;
    const QString env = qEnvironmentVariable("TIRSA_DATABASE");
    if (!env.isEmpty()) return env;
    return defaultDatabasePath();
}

} // namespace tirsa::data
