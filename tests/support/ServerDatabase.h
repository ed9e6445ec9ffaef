#pragma once

#include "db/Database.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>

#include <memory>

#include <gtest/gtest.h>

namespace tirsa::support {

// The server TIRSA_PG_URL names (as scripts/pg-cluster.sh prints it), or empty.
inline QString serverUrl()
{
    return qEnvironmentVariable("TIRSA_PG_URL");
}

// True when the suite is run against the server instead of files (TIRSA_TEST_BACKEND=postgresql):
// every program database a test makes is then a server database of its own.
inline bool suiteOnServer()
{
    return qEnvironmentVariable("TIRSA_TEST_BACKEND") == QLatin1String("postgresql");
}

// An empty database of its own on the server, dropped with this object (connections still open
// to it are closed by the server).
struct ScratchServerDatabase {
    QString adminUrl;
    QString name = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    QString url;

    explicit ScratchServerDatabase(const QString& admin)
        : adminUrl(admin)
    {
        db::Database(adminUrl).exec(QStringLiteral("CREATE DATABASE ") + name);
        QUrl u(adminUrl);
        u.setPath(u'/' + name);
        url = u.toString();
    }
    ~ScratchServerDatabase()
    {
        try {
            db::Database(adminUrl).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (...) {
            // A server gone away takes its databases with it.
        }
    }
    ScratchServerDatabase(const ScratchServerDatabase&) = delete;
    ScratchServerDatabase& operator=(const ScratchServerDatabase&) = delete;
};

// A test with a PostgreSQL database of its own, empty. Without a server the test is skipped.
struct ServerDatabaseTest : ::testing::Test {
    QString adminUrl;
    std::unique_ptr<ScratchServerDatabase> scratch;
    QString url; // the test's own database

    void SetUp() override
    {
        adminUrl = serverUrl();
        if (adminUrl.isEmpty()) GTEST_SKIP() << "TIRSA_PG_URL is not set (scripts/pg-cluster.sh start DIR prints one)";
        // These compare the server with a file; the file run already did.
        if (suiteOnServer()) GTEST_SKIP() << "compares the server with a file";
        scratch = std::make_unique<ScratchServerDatabase>(adminUrl);
        url = scratch->url;
    }
};

// Skips a test of what only a database file has (its bytes, its folder, SQLite's own checks)
// when the suite runs against the server.
#define TIRSA_SKIP_ON_SERVER(why)                                                                                      \
    do {                                                                                                               \
        if (::tirsa::support::suiteOnServer()) GTEST_SKIP() << "a database file's own: " << (why);                    \
    } while (0)

// A result's rows as lines of text ("∅" for a null), for comparing what two backends give.
inline QStringList rowTexts(const db::ResultSet& rs)
{
    QStringList rows;
    for (const QVariantList& r : rs.rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("∅") : v.toString());
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace tirsa::support
