#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "forms/FormPrintouts.h"
#include "report/Registry.h"
#include "support/TempDir.h"

#include <QRandomGenerator>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

// The official forms' print queries on a PostgreSQL server (TIRSA_PG_URL, as scripts/pg-cluster.sh
// prints it) give the rows they give on a SQLite file made from the same demo seed.

namespace {

QStringList rowTexts(const db::ResultSet& rs)
{
    QStringList rows;
    for (const QVariantList& r : rs.rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? u"∅"_s : v.toString());
        rows << cells.join(u'|');
    }
    rows.sort();
    return rows;
}

} // namespace

TEST(PgFormQueries, EachFormsPrintQueryGivesTheRowsOfTheSqliteFile)
{
    const QString adminUrl = qEnvironmentVariable("TIRSA_PG_URL");
    if (adminUrl.isEmpty()) GTEST_SKIP() << "TIRSA_PG_URL is not set (scripts/pg-cluster.sh start DIR prints one)";
    const QString name = u"t_%1"_s.arg(QRandomGenerator::global()->generate64(), 0, 36);
    db::Database(adminUrl).exec(u"CREATE DATABASE "_s + name);
    QUrl u(adminUrl);
    u.setPath(u'/' + name);
    {
        TempDir dir;
        const data::DemoOptions demo{.persons = 30, .vehicles = 4, .seed = 3};
        data::OpenedDatabase pg = data::openProgramDatabase(u.toString());
        data::fillDemo(*pg.db, demo);
        data::OpenedDatabase file = data::openProgramDatabase(dir.file(u"tirsa.db"_s));
        data::fillDemo(*file.db, demo);

        auto& registry = report::Registry::instance();
        forms::registerFormPrintouts(registry);
        const struct {
            const char* kind;
            const char* table; // whose rows the form prints
        } forms[] = {{"ek4", "VizitePer"}, {"ek5", "ViziteYakin"}, {"ek6", "YakinSaglik"}, {"ek2", "IseGiris"}, {"ek7", "SSKEK7"}};
        for (const auto& f : forms) {
            SCOPED_TRACE(f.kind);
            const report::PrintoutDef* def = registry.find(QString::fromLatin1(f.kind));
            ASSERT_NE(def, nullptr);
            const db::ResultSet ids = file.db->query(u"SELECT ID FROM %1 ORDER BY ID"_s.arg(QLatin1StringView(f.table)));
            ASSERT_GT(ids.rows.size(), 0);
            for (const QVariantList& id : ids.rows) {
                SCOPED_TRACE(id[0].toLongLong());
                const db::Params params{{def->idParam, id[0]}};
                const db::ResultSet want = file.db->query(def->sql, params);
                db::ResultSet got;
                try {
                    got = pg.db->query(def->sql, params);
                } catch (const db::DbError& e) {
                    ADD_FAILURE() << e.message().toStdString();
                    break;
                }
                ASSERT_EQ(got.columns.size(), want.columns.size());
                for (int c = 0; c < want.columns.size(); ++c) EXPECT_EQ(got.columns[c].name, want.columns[c].name);
                EXPECT_EQ(rowTexts(got), rowTexts(want));
            }
        }
    }
    db::Database(adminUrl).exec(u"DROP DATABASE IF EXISTS "_s + name);
}
