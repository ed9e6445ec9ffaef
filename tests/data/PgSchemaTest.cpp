#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/JetDate.h"
#include "support/ServerDatabase.h"
#include "support/TempDir.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

// The program's schema, upgrade and demo data on a PostgreSQL server, compared with a SQLite file
// made from the same seed. The server comes from TIRSA_PG_URL, as scripts/pg-cluster.sh prints it;
// each test works in a database of its own, dropped afterwards.

namespace {

struct PgSchemaTest : support::ServerDatabaseTest {
    TempDir dir;
};

using support::rowTexts;

} // namespace

TEST_F(PgSchemaTest, TheSchemaAndTheWholeUpgradeRunOnAnEmptyServerDatabaseAndASecondUpgradeRunsNothing)
{
    data::OpenedDatabase pg = data::openProgramDatabase(url);
    EXPECT_TRUE(pg.created);
    EXPECT_EQ(pg.upgrade.error.toStdString(), "");
    EXPECT_EQ(pg.upgrade.stepsRun.size(), data::upgradeStepCount());
    const data::UpgradeReport again = data::runUpgrade(*pg.db);
    EXPECT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(again.stepsRun, QStringList()) << again.stepsRun.join(u", "_s).toStdString();
    pg.db.reset();

    // Opened again, the database is neither new nor behind.
    const data::OpenedDatabase reopened = data::openProgramDatabase(url);
    EXPECT_FALSE(reopened.created);
    EXPECT_EQ(reopened.upgrade.stepsRun, QStringList());

    // Every table and column as on the SQLite file: same names, spelling and kinds.
    const data::OpenedDatabase file = data::openProgramDatabase(dir.file(u"tirsa.db"_s));
    const QStringList tables = file.db->tableNames();
    QStringList serverTables = reopened.db->tableNames();
    EXPECT_EQ(serverTables.size(), tables.size());
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QList<db::ColumnInfo> want = file.db->tableColumns(table);
        const QList<db::ColumnInfo> got = reopened.db->tableColumns(table);
        ASSERT_EQ(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].name.toStdString());
            EXPECT_EQ(got[i].name, want[i].name);
            EXPECT_EQ(got[i].type.kind, want[i].type.kind);
            EXPECT_EQ(got[i].type.width, want[i].type.width);
            EXPECT_EQ(got[i].primaryKey, want[i].primaryKey);
            if (!want[i].primaryKey) EXPECT_EQ(got[i].notNull, want[i].notNull); // a key is never empty on the server
        }
        QStringList wantIndexes, gotIndexes;
        for (const db::IndexInfo& i : file.db->tableIndexes(table)) wantIndexes << i.name.toLower();
        for (const db::IndexInfo& i : reopened.db->tableIndexes(table)) gotIndexes << i.name.toLower();
        wantIndexes.sort();
        gotIndexes.sort();
        EXPECT_EQ(gotIndexes, wantIndexes);
    }
}

TEST_F(PgSchemaTest, TheDemoDataGoesInAndTheProgramsListsGiveTheRowsOfTheSqliteFile)
{
    const data::DemoOptions demo{.persons = 40, .vehicles = 6, .seed = 7};
    data::OpenedDatabase pg = data::openProgramDatabase(url);
    ASSERT_TRUE(pg.upgrade.ok()) << pg.upgrade.error.toStdString();
    data::fillDemo(*pg.db, demo);
    data::OpenedDatabase file = data::openProgramDatabase(dir.file(u"tirsa.db"_s));
    data::fillDemo(*file.db, demo);

    for (const QString& table : file.db->tableNames()) {
        SCOPED_TRACE(table.toStdString());
        // A server records every row of a load in its history, a file one entry per table.
        if (table == u"Gecmis") continue;
        const QString count = u"SELECT count(*) FROM "_s + table;
        EXPECT_EQ(pg.db->scalar(count).toLongLong(), file.db->scalar(count).toLongLong());
    }

    // The lists the record windows choose from and the navigator, as the program opens them.
    data::Dm1 dm1File(*file.db), dm1Pg(*pg.db);
    data::Dm2 dm2File(*file.db, dm1File), dm2Pg(*pg.db, dm1Pg);
    QStringList sqls;
    for (db::Dataset* ds : dm2File.datasets()) sqls << ds->sql();
    ASSERT_TRUE(sqls.contains(data::Dm2::navSql()));
    for (const QString& sql : std::as_const(sqls)) {
        SCOPED_TRACE(sql.toStdString());
        const db::ResultSet want = file.db->query(sql);
        if (sql == data::Dm2::navSql() || sql.contains(u"From Personel Order By AdSoyad"_s)) EXPECT_GE(want.rows.size(), demo.persons);
        db::ResultSet got;
        try {
            got = pg.db->query(sql);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        ASSERT_EQ(got.columns.size(), want.columns.size());
        for (int c = 0; c < want.columns.size(); ++c) EXPECT_EQ(got.columns[c].name, want.columns[c].name);
        QStringList wantRows = rowTexts(want), gotRows = rowTexts(got);
        // Rows tied on the order asked for may come in another order; the order itself is the same.
        if (const int key = want.columnIndex(u"AdSoyad"_s); key >= 0 && sql.contains(u"Order By AdSoyad"_s, Qt::CaseInsensitive)) {
            QStringList wantKeys, gotKeys;
            for (const QVariantList& r : want.rows) wantKeys << r[key].toString();
            for (const QVariantList& r : got.rows) gotKeys << r[key].toString();
            EXPECT_EQ(gotKeys, wantKeys);
        }
        wantRows.sort();
        gotRows.sort();
        EXPECT_EQ(gotRows, wantRows);
    }
}

TEST_F(PgSchemaTest, TheSalaryPeriodsBackFillGivesTheFirstDayOfEachPeriodAndStopsAtOneWithoutADate)
{
    const struct {
        const char* name;
        QList<std::pair<int, int>> periods; // month, year
        QList<QDate> expected;              // null: left empty
        bool ok;
    } cases[] = {
        {"well formed",
         {{3, 2009}, {12, 2010}, {6, 1850}, {1, 1}, {12, 9999}},
         {QDate(2009, 3, 1), QDate(2010, 12, 1), QDate(1850, 6, 1), QDate(1, 1, 1), QDate(9999, 12, 1)},
         true},
        {"a month 13", {{3, 2009}, {13, 2009}, {5, 2009}}, {QDate(2009, 3, 1), QDate(), QDate()}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database admin(adminUrl);
        admin.exec(u"DROP DATABASE IF EXISTS "_s + scratch->name);
        admin.exec(u"CREATE DATABASE "_s + scratch->name);
        db::Database db(url);
        data::createBaseSchema(db);
        // The shape of a database from before the period dates.
        data::runUpgradeSteps(db, [](const QString& probe) { return !probe.contains(u"AUTOTarih"_s); });
        int id = 0;
        for (const auto& [month, year] : c.periods)
            db.exec(u"INSERT INTO PerMaas (ID, PersonelID, MaasDonemAy, MaasDonemYil) VALUES (:ID, 1, :M, :Y)"_s,
                    {{u"ID"_s, ++id}, {u"M"_s, month}, {u"Y"_s, year}});
        const data::UpgradeReport r = data::runUpgrade(db);
        EXPECT_EQ(r.ok(), c.ok) << r.error.toStdString();
        for (int i = 0; i < c.expected.size(); ++i) {
            const QVariant v = db.scalar(u"SELECT AUTOTarih FROM PerMaas WHERE ID = :ID"_s, {{u"ID"_s, i + 1}});
            EXPECT_EQ(v.isNull() ? QDate() : db::JetDate::toDate(v.toDouble()), c.expected[i]) << i + 1;
        }
    }
}
