#include "db/Database.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::db;

namespace {

struct BulkLoadTest : ::testing::Test {
    tirsa::support::TestDatabase store{tirsa::support::TestDatabase::Plain{"t.db"}};
    std::unique_ptr<Database>& db = store.db;

    void SetUp() override
    {
        db->exec("Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(5) NOT NULL, Yas Byte, Foto LongBinary)");
        db->exec("Create Unique Index Kisi_Ad On Kisi (Ad)");
        db->exec("Create Index Kisi_Yas On Kisi (Yas)");
    }
};

const QString kInsert = u"INSERT INTO Kisi (Ad, Yas, Foto) VALUES (?, ?, ?)"_s;

} // namespace

// A refused row is told apart from a failing file, and the statement, kept for the next row, takes
// it as if nothing had happened.
TEST_F(BulkLoadTest, ARefusedRowLeavesTheStatementReadyForTheNext)
{
    struct Case {
        const char* what;
        QVariantList values;
        bool refused;
    };
    const Case cases[] = {
        {"a row", {u"Ayşe"_s, 30, QByteArray("\xff\xd8", 2)}, false},
        {"too wide for its column", {u"Abdullah"_s, 30, {}}, true},
        {"out of its column's range", {u"Can"_s, 300, {}}, true},
        {"no name", {QVariant(), 30, {}}, true},
        {"a name given twice", {u"Ayşe"_s, 31, {}}, true},
        {"the next row", {u"Ece"_s, QVariant(), {}}, false},
    };
    qint64 lastKey = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const qint64 key = db->insertRow(kInsert, c.values);
            EXPECT_FALSE(c.refused);
            EXPECT_GT(key, lastKey);
            EXPECT_EQ(key, db->lastInsertId());
            lastKey = key;
        } catch (const DbError& e) {
            EXPECT_TRUE(c.refused) << e.message().toStdString();
            EXPECT_EQ(e.cause(), DbError::Cause::Constraint);
        }
    }
    const ResultSet rs = db->query("SELECT Ad, Yas, length(Foto) AS n FROM Kisi ORDER BY ID");
    ASSERT_EQ(rs.rows.size(), 2);
    EXPECT_EQ(rs.rows[0], (QVariantList{u"Ayşe"_s, 30, 2}));
    EXPECT_EQ(rs.rows[1], (QVariantList{u"Ece"_s, QVariant(), QVariant()}));

    EXPECT_THROW(db->insertRow(kInsert, {u"Ali"_s}), DbError) << "one value for three columns";
    try {
        db->insertRow(u"INSERT INTO Yok (Ad) VALUES (?)"_s, {u"Ali"_s});
        ADD_FAILURE() << "a missing table";
    } catch (const DbError& e) {
        EXPECT_EQ(e.cause(), DbError::Cause::Other);
    }
}

// What an import asks of the file: its tables without the engine's own, the indexes it may drop and
// make again, a load without the journal and the usual file again afterwards.
TEST_F(BulkLoadTest, ALoadSeesTheSchemaAndLeavesTheUsualFileBehind)
{
    TIRSA_SKIP_ON_SERVER("journal, integrity check and unchecked rows");
    db->exec("ANALYZE");
    EXPECT_EQ(db->tableNames(), QStringList{u"Kisi"_s});
    QStringList indexes;
    for (const IndexInfo& i : db->tableIndexes(u"Kisi"_s)) indexes << u"%1 %2"_s.arg(i.name).arg(i.unique);
    indexes.sort();
    EXPECT_EQ(indexes, (QStringList{u"Kisi_Ad 1"_s, u"Kisi_Yas 0"_s}));
    const QString before = db->schemaFingerprint();

    db->setBulkLoadMode(true);
    {
        Database::Transaction t(*db);
        for (int i = 0; i < 200; ++i) db->insertRow(kInsert, {u"K%1"_s.arg(i), i % 100, {}});
        t.commit();
    }
    db->setCheckConstraints(false);
    db->exec("UPDATE Kisi SET Yas = 999 WHERE Ad = 'K1'");
    db->setCheckConstraints(true);
    EXPECT_THROW(db->exec("UPDATE Kisi SET Yas = 999 WHERE Ad = 'K2'"), DbError) << "the rules hold again";
    db->setBulkLoadMode(false);

    EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), u"wal"_s);
    EXPECT_NE(db->integrityCheck(), QStringList{u"ok"_s}) << "the check finds what came in while the rules were off";
    db->exec("UPDATE Kisi SET Yas = 1 WHERE Ad = 'K1'");
    EXPECT_EQ(db->integrityCheck(), QStringList{u"ok"_s});
    EXPECT_EQ(db->schemaFingerprint(), before);
    db->exec("Create Index Kisi_Foto On Kisi (Foto)");
    EXPECT_NE(db->schemaFingerprint(), before);
}

// A statement from outside that would run without end is stopped; the count starts afresh with
// each call, and the limit goes when lifted.
TEST_F(BulkLoadTest, AStatementBudgetStopsWhatWouldRunWithoutEnd)
{
    TIRSA_SKIP_ON_SERVER("the engine's step count");
    const QString endless = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"_s;
    const QString counted = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) SELECT count(*) FROM n"_s;
    db->setStatementBudget(200);
    EXPECT_THROW(db->queryReadOnly(endless), DbError);
    // The statement takes some 1,700 thousand steps: twice would be over.
    for (int i = 0; i < 3; ++i) {
        db->setStatementBudget(3'000);
        EXPECT_EQ(db->queryReadOnly(counted).rows.value(0).value(0).toInt(), 100000);
    }
    db->setStatementBudget(0);
    EXPECT_EQ(db->scalar(counted).toInt(), 100000);
}

// Whether a statement runs: what the start-up upgrade asks of each step before it changes anything.
TEST_F(BulkLoadTest, StatementRunsTellsAMissingTableOrColumn)
{
    EXPECT_TRUE(db->statementRuns(u"Select Ad, Yas From Kisi"_s));
    EXPECT_FALSE(db->statementRuns(u"Select Boy From Kisi"_s));
    EXPECT_FALSE(db->statementRuns(u"Select * From Yok"_s));
    if (tirsa::support::suiteOnServer()) return; // the server has no index hints
    EXPECT_FALSE(db->statementRuns(u"Select 1 From Kisi Indexed By Yok Where ID = 0"_s));
    EXPECT_TRUE(db->statementRuns(u"Select 1 From Kisi Indexed By Kisi_Yas Where Yas = 0"_s));
}
