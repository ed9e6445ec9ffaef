#pragma once

#include "db/Database.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace tirsa::support {

// A PostgreSQL database of the test's own, empty, on the server TIRSA_PG_URL names (as
// scripts/pg-cluster.sh prints it), dropped afterwards. Without a server the test is skipped.
struct ServerDatabaseTest : ::testing::Test {
    QString adminUrl;
    QString name = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    QString url; // the test's own database

    void SetUp() override
    {
        adminUrl = qEnvironmentVariable("TIRSA_PG_URL");
        if (adminUrl.isEmpty()) GTEST_SKIP() << "TIRSA_PG_URL is not set (scripts/pg-cluster.sh start DIR prints one)";
        db::Database(adminUrl).exec(QStringLiteral("CREATE DATABASE ") + name);
        QUrl u(adminUrl);
        u.setPath(u'/' + name);
        url = u.toString();
    }
    void TearDown() override
    {
        if (!url.isEmpty()) db::Database(adminUrl).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    }
};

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
