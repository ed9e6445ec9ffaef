#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "forms/FormPrintouts.h"
#include "report/Registry.h"
#include "support/ServerDatabase.h"
#include "support/TempDir.h"


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

// The official forms' print queries on a PostgreSQL server (TIRSA_PG_URL, as scripts/pg-cluster.sh
// prints it) give the rows they give on a SQLite file made from the same demo seed.

namespace {

// The forms list their rows in no asked order, so rows are compared as sets.
QStringList sortedRowTexts(const db::ResultSet& rs)
{
    QStringList rows = support::rowTexts(rs);
    rows.sort();
    return rows;
}

struct PgFormQueries : support::ServerDatabaseTest {};

} // namespace

TEST_F(PgFormQueries, EachFormsPrintQueryGivesTheRowsOfTheSqliteFile)
{
    {
        TempDir dir;
        const data::DemoOptions demo{.persons = 30, .vehicles = 4, .seed = 3};
        data::OpenedDatabase pg = data::openProgramDatabase(url);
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
                EXPECT_EQ(sortedRowTexts(got), sortedRowTexts(want));
            }
        }
    }
}
