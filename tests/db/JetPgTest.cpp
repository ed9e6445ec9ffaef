#include "db/JetPg.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa::db;

namespace {

struct Case {
    const char* jet;
    const char* pg;          // blanks collapsed before comparing
    const char* params = ""; // the names behind $1, $2, … joined by commas
};

} // namespace

TEST(JetPgTest, StatementsBecomePostgreSqlWithTheOriginalEnginesNamesAndResults)
{
    const Case cases[] = {
        // One number per parameter name, whatever its case; casts, texts and quoted names keep their colons.
        {"DELETE FROM T WHERE A = :P1 AND B = :p1 OR C = :X", "DELETE FROM T WHERE A = $1 AND B = $1 OR C = $2", "P1,X"},
        {"UPDATE T SET A = ':no', B = \"a:b\", C = D::int WHERE E = :Ölçü", "UPDATE T SET A = ':no', B = \"a:b\", C = D::int WHERE E = $1",
         "Ölçü"},
        {"DELETE FROM T WHERE A = 'it''s :x' AND B = :y", "DELETE FROM T WHERE A = 'it''s :x' AND B = $1", "y"},
        // Quoted names are names without regard to case, as in the SQLite file: they name what an
        // unquoted name would, ASCII letters folded, blanks kept.
        {"INSERT INTO \"Personel\" (\"AdSoyad\", \"Ölçü\") VALUES (:p1, :p2)",
         "INSERT INTO \"personel\" (\"adsoyad\", \"Ölçü\") VALUES ($1, $2)", "p1,p2"},
        {"SELECT \"AdSoyad\", \"P\".\"Kod\" FROM \"Personel\" AS \"P\"",
         "SELECT \"adsoyad\" AS \"AdSoyad\" , \"p\".\"kod\" AS \"Kod\" FROM \"personel\" AS \"p\""},
        {"SELECT A AS [Sütun \"1\"] FROM T", "SELECT A AS \"Sütun \"\"1\"\"\" FROM T"},
        {"DELETE FROM [AracYakit] WHERE [Ad Soyad] = :A", "DELETE FROM \"aracyakit\" WHERE \"ad soyad\" = $1", "A"},
        {"DELETE FROM [Şube] WHERE [Order] = 1", "DELETE FROM \"Şube\" WHERE \"order\" = 1"},
        // Output names keep their spelling; a name that repeats is Table.Column.
        {"SELECT P.AdSoyad, Count(*) AS Sayi, Kod FROM Personel AS P",
         "SELECT P.AdSoyad AS \"AdSoyad\" , Count(*) AS \"Sayi\" , Kod AS \"Kod\" FROM Personel AS P"},
        {"SELECT P.ID, K.ID, K.Ad FROM P INNER JOIN K ON P.ID = K.PerID",
         "SELECT P.ID AS \"P.ID\" , K.ID AS \"K.ID\" , K.Ad AS \"Ad\" FROM P INNER JOIN K ON P.ID = K.PerID"},
        {"SELECT [Ad Soyad], X AS [Kalan Gün], Ad AS Açıklama FROM T",
         "SELECT \"ad soyad\" AS \"Ad Soyad\" , X AS \"Kalan Gün\" , Ad AS \"Açıklama\" FROM T"},
        // Nothing to name: stars, expressions without an alias, constants.
        {"SELECT *, T.*, A + 1, NULL FROM T", "SELECT *, T.*, A + 1, NULL FROM T"},
        {"SELECT CAST(A AS int), IIF(B, 1, 2) FROM T", "SELECT CAST(A AS int), IIF(B, 1, 2) FROM T"},
        // The outer ORDER BY names the quoted outputs; a qualified key stays an input column.
        {"SELECT IIF(A > 0, 'E', 'H') AS Durum, T.ID FROM T ORDER BY Durum DESC, T.ID",
         "SELECT IIF(A > 0, 'E', 'H') AS \"Durum\" , T.ID AS \"ID\" FROM T ORDER BY \"Durum\" DESC, T.ID"},
        {"SELECT Ad FROM T ORDER BY ad, Soyad", "SELECT Ad AS \"Ad\" FROM T ORDER BY \"Ad\", Soyad"},
        // UNION: the inner ORDER BY goes, the outer one names outputs only.
        {"SELECT ARC.MODEL, ARC.Marka, ARC.PlakaNo FROM Araclar AS ARC WHERE ARC.ID = :ID ORDER BY ARC.MODEL "
         "UNION ALL SELECT X.MODEL, X.Marka, X.PlakaNo FROM Eski AS X ORDER BY ARC.MODEL, marka DESC, [PlakaNo]",
         "SELECT ARC.MODEL AS \"MODEL\" , ARC.Marka AS \"Marka\" , ARC.PlakaNo AS \"PlakaNo\" FROM Araclar AS ARC WHERE ARC.ID = $1 "
         "UNION ALL SELECT X.MODEL, X.Marka, X.PlakaNo FROM Eski AS X ORDER BY \"MODEL\", \"Marka\" DESC, \"PlakaNo\"",
         "ID"},
        {"SELECT A FROM T UNION SELECT B FROM U ORDER BY Q.Z", "SELECT A AS \"A\" FROM T UNION SELECT B FROM U ORDER BY \"Z\""},
        // Statements other than a SELECT keep their names.
        {"INSERT INTO Kisi (Ad, Soyad) VALUES (:Ad, :Soyad)", "INSERT INTO Kisi (Ad, Soyad) VALUES ($1, $2)", "Ad,Soyad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jet);
        const JetPg::Statement st = JetPg::translate(QString::fromUtf8(c.jet));
        EXPECT_EQ(st.text.simplified(), QString::fromUtf8(c.pg).simplified());
        EXPECT_EQ(st.params.join(u','), QString::fromUtf8(c.params));
    }
}

TEST(JetPgTest, PositionalParametersAreNumberedInOrderOutsideTexts)
{
    int count = 0;
    EXPECT_EQ(JetPg::numberPositional(u"INSERT INTO T (A, B, C) VALUES (?, '?', ?)"_s, &count),
              u"INSERT INTO T (A, B, C) VALUES ($1, '?', $2)"_s);
    EXPECT_EQ(count, 2);
}

TEST(JetPgTest, APlainInsertNamesItsTableAndAnythingElseNone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO Kisi (Ad) VALUES ($1)", "Kisi"},
        {"  insert into \"arac yakit\" (Ad) SELECT Ad FROM X", "\"arac yakit\""},
        {"INSERT INTO s.Kisi (Ad) VALUES (1)", "s.Kisi"},
        {"INSERT INTO Kisi (Ad) VALUES (1) RETURNING ID", ""},
        {"UPDATE Kisi SET Ad = 1", ""},
        {"SELECT 'INSERT INTO Kisi'", ""},
    };
    for (const auto& [sql, table] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(JetPg::insertTarget(QString::fromUtf8(sql)), QString::fromUtf8(table));
    }
}

TEST(JetPgTest, OnlyQueriesCountAsReading)
{
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM T", true},
        {" select a from t where b in (select c from u)", true},
        {"WITH x AS (SELECT 1) SELECT * FROM x", true},
        {"VALUES (1), (2)", true},
        {"WITH x AS (DELETE FROM T RETURNING *) SELECT * FROM x", false},
        {"WITH x AS (SELECT 1) DELETE FROM T", false},
        {"SELECT * INTO Kopya FROM T", false},
        {"DELETE FROM T", false},
        {"UPDATE T SET A = 1", false},
        {"CREATE TABLE X (A int)", false},
        {"", false},
    };
    for (const auto& [sql, reads] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(JetPg::readsOnly(QString::fromUtf8(sql)), reads);
    }
}

TEST(JetPgTest, FoldingLowersAsciiLettersOnlyAsTheServerDoes)
{
    EXPECT_EQ(JetPg::foldIdentifier(u"AracYakit"_s), u"aracyakit"_s);
    EXPECT_EQ(JetPg::foldIdentifier(u"ŞubeAdı İL"_s), u"Şubeadı İl"_s);
}
