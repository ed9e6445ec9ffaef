/*
 * Checks, through the Database facade and its helpers, that the Jet-style SQL dialect behaves as
 * the expected values state. It covers CINT rounding and range, Date() day numbers, Turkish
 * case-blind text comparison and sorting, Jet column types and their refusals, and ALTER TABLE. It
 * also covers qualified names from nested joins, named parameters, ORDER BY inside a UNION, and
 * the flattening of nested RIGHT JOINs. Most tests use the DialectTest fixture and its database;
 * the JetSelectRewrite tests call the rewrite function directly on strings. The last test runs
 * each query both through the dialect and as written on a second, read-only SQLite connection to
 * the same file, and compares the results.
 */
#include "db/Database.h"
#include "db/JetDate.h"
#include "db/JetFunctions.h"
#include "db/JetSelect.h"
#include "db/TurkishText.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

using namespace tirsa::db;

namespace {

// gtest constructs a new fixture object for every TEST_F, so the store and its database are set up
// again for each test.
struct DialectTest : ::testing::Test {
    tirsa::support::TestDatabase store{tirsa::support::TestDatabase::Plain{"t.db"}};
    // Refers to the store's own pointer, so db-> reaches the store's connection; it must be
    // declared after store because members initialise in declaration order.
    std::unique_ptr<Database>& db = store.db;

    DialectTest()
    {
        // A server database gets the dialect's functions with its first table, as every program
        // database has tables before its first query.
        if (tirsa::support::suiteOnServer()) db->exec("Create Table Bos (ID Integer)");
    }
};

} // namespace

TEST_F(DialectTest, CIntRoundsHalfToEvenAndRefusesWhatIsNoSixteenBitNumber)
{
    // One expression and its outcome. An invalid QVariant marks both the NULL case and the error
    // cases; the loop tells them apart by the expression text.
    struct Case {
        const char* expr;
        QVariant expected; // invalid = error expected
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text is
    // trimmed and parsed, so '003' is 3 and ' 12 ' is 12. -32768.6 rounds to -32769, which is
    // below the 16-bit range, so it fails like 32768.
    const Case cases[] = {
        {"CINT(2.5)", 2},           {"CINT(3.5)", 4},
        {"CINT(-2.5)", -2},         {"CINT('003')", 3},
        {"CINT(' 12 ')", 12},       {"CINT(32767)", 32767},
        {"CINT(-32768)", -32768},   {"CINT(1.4)", 1},
        {"CINT(NULL)", QVariant()}, {"CINT(32768)", QVariant()},
        {"CINT('A5')", QVariant()}, {"CINT(-32768.6)", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        // Each expression runs as a bare SELECT with no table.
        const QString sql = u"SELECT %1"_s.arg(QLatin1String(c.expr));
        if (c.expected.isValid()) {
            EXPECT_EQ(db->scalar(sql).toInt(), c.expected.toInt());
        } else if (QLatin1String(c.expr) == "CINT(NULL)"_L1) {
            // CINT(NULL) yields NULL rather than an error; it is the one invalid-marked case that
            // must not throw.
            EXPECT_TRUE(db->scalar(sql).isNull());
        } else {
            // Every other invalid-marked case must raise DbError out of scalar.
            EXPECT_THROW(db->scalar(sql), DbError);
        }
    }
    // The personnel code rule leans on this: one bad code makes the whole maximum fail.
    db->exec("Create Table P (ID COUNTER CONSTRAINT PKEY Primary Key, Kod Text(20))");
    db->exec("INSERT INTO P (Kod) VALUES ('7'), ('12'), ('003')");
    // The codes convert to 7, 12 and 3, so the maximum is 12 and the result is 13. Compared as
    // text, '7' would have been the maximum.
    EXPECT_EQ(db->scalar("Select Max(CINT(Kod)) + 1 From P").toInt(), 13);
    db->exec("INSERT INTO P (Kod) VALUES ('A5')");
    // Once 'A5' is present, converting that row fails and the whole aggregate throws instead of
    // skipping it.
    EXPECT_THROW(db->scalar("Select Max(CINT(Kod)) From P"), DbError);
}

TEST_F(DialectTest, DateIsTodaysDayNumberAndComparesWithDateColumns)
{
    // Date() must equal this whole day number, so it carries no time of day.
    const double today = JetDate::fromDate(QDate::currentDate());
    EXPECT_EQ(db->scalar("SELECT Date()").toDouble(), today);
    // With an argument, SQLite's own date() still returns ISO text beside the dialect's Date().
    // This is checked only on a file database.
    if (!tirsa::support::suiteOnServer())
        EXPECT_EQ(db->scalar("SELECT date('2024-01-02')").toString(), u"2024-01-02"_s); // SQLite's own stays
    db->exec("Create Table A (ID COUNTER CONSTRAINT PKEY Primary Key, TrafikSig Date)");
    // Key D1 binds :d1, since parameter names match regardless of case. The rows hold today+5 and
    // today+30.
    db->exec("INSERT INTO A (TrafikSig) VALUES (:d1), (:d2)",
             {{"D1", QDate::currentDate().addDays(5)}, {"d2", QDate::currentDate().addDays(30)}});
    // Date()+10 is ten days ahead in day numbers, so only the +5 row qualifies, giving a count of
    // 1.
    EXPECT_EQ(db->scalar("select count(*) from A where TrafikSig <= Date()+10").toInt(), 1);
    EXPECT_EQ(JetDate::toDate(JetDate::fromDate(QDate(2009, 3, 1))), QDate(2009, 3, 1));
    // Day 1 is 31 December 1899, so day 0 falls on 30 December 1899.
    EXPECT_EQ(JetDate::fromDate(QDate(1899, 12, 31)), 1.0);
}

TEST_F(DialectTest, TextColumnsCompareAndSortTheTurkishWayWithoutRegardToCase)
{
    db->exec("Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50))");
    for (const char* n : {"Dora", "çelik", "Cam", "ılık", "İnci", "Işık", "ikiz", "Zeren", "şeker", "Su"})
        db->exec("INSERT INTO Firma (Firma) VALUES (:n)", {{"n", QString::fromUtf8(n)}});
    QStringList order;
    // Sorting by the Text column uses the dialect's ordering, read back row by row.
    for (const QVariantList& r : db->query("Select Firma From Firma Order By Firma").rows) order << r[0].toString();
    EXPECT_EQ(order.join(u','), QString::fromUtf8("Cam,çelik,Dora,ılık,Işık,ikiz,İnci,Su,şeker,Zeren"));

    db->exec("INSERT INTO Firma (Firma) VALUES (:n)", {{"n", QString::fromUtf8("TİRSA A.Ş.")}});
    // In Turkish, İ is the capital of i, so TİRSA equals tirsa.
    EXPECT_EQ(db->scalar("Select count(*) From Firma Where Firma=:FR", {{"FR", QString::fromUtf8("tirsa a.ş.")}}).toInt(), 1);
    EXPECT_EQ(db->scalar("Select count(*) From Firma Where Firma=:FR", {{"FR", QString::fromUtf8("TIRSA A.Ş.")}}).toInt(), 0);
    EXPECT_TRUE(TurkishText::equals(QString::fromUtf8("ılık"), QString::fromUtf8("ILIK")));
    // i maps to İ and ş to Ş, while j, w and q, which are outside the Turkish alphabet, still
    // upper-case as usual.
    EXPECT_EQ(TurkishText::upper(QString::fromUtf8("jawq iş")), QString::fromUtf8("JAWQ İŞ"));
}

TEST_F(DialectTest, JetTypesKeepTheirKindWidthAndRange)
{
    // Leading and repeated spaces in the DDL are accepted. Each Jet type name must map to the
    // FieldKind checked below.
    db->exec(" Create Table T  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  Ad Text(5),"
             "  Notlar Memo, Bayrak Byte, Kisa Short, Tarih Date, Tutar Currency, Miktar Single, Resim OleObject) ");
    QHash<QString, FieldKind> kinds;
    // The lower-case table name still finds T.
    for (const ColumnInfo& c : db->tableColumns("t")) kinds.insert(c.name, c.type.kind);
    EXPECT_EQ(kinds["ID"], FieldKind::Counter);
    // Integer maps to Long, while Short is its own kind.
    EXPECT_EQ(kinds["PersonelID"], FieldKind::Long);
    EXPECT_EQ(kinds["Ad"], FieldKind::Text);
    EXPECT_EQ(kinds["Notlar"], FieldKind::Memo);
    EXPECT_EQ(kinds["Bayrak"], FieldKind::Byte);
    EXPECT_EQ(kinds["Kisa"], FieldKind::Short);
    EXPECT_EQ(kinds["Tarih"], FieldKind::Date);
    EXPECT_EQ(kinds["Tutar"], FieldKind::Currency);
    EXPECT_EQ(kinds["Miktar"], FieldKind::Single);
    EXPECT_EQ(kinds["Resim"], FieldKind::Blob);

    db->exec("INSERT INTO T (PersonelID, Notlar) VALUES (1, '0123')");
    db->exec("INSERT INTO T (PersonelID) VALUES (1)");
    // The two rows get IDs 1 and 2, so min*10+max is 1*10+2 = 12.
    EXPECT_EQ(db->scalar("SELECT min(ID) * 10 + max(ID) FROM T").toInt(), 12);       // counter numbers rows
    // '0123' is read back as text with its leading zero, not as the number 123.
    EXPECT_EQ(db->scalar("SELECT Notlar FROM T WHERE ID = 1").toString(), u"0123"_s); // memo stays text

    struct Bad {
        const char* sql;
        const char* message;
    };
    // Each statement must throw DbError with exactly this message naming table.column. 'altılı'
    // has six characters against Text(5), 256 is above Byte, and 40000 is above Short. 'x' is not
    // an integer, 'dün' is not a date, and the NOT NULL column PersonelID is left out.
    const Bad refused[] = {
        {"INSERT INTO T (PersonelID, Ad) VALUES (1, 'altılı')", "T.Ad alanı en fazla 5 karakter olabilir"},
        {"INSERT INTO T (PersonelID, Bayrak) VALUES (1, 256)", "T.Bayrak alanına 0 ile 255 arasında bir tam sayı girilmelidir"},
        {"INSERT INTO T (PersonelID, Kisa) VALUES (1, 40000)", "T.Kisa alanına -32768 ile 32767 arasında bir tam sayı girilmelidir"},
        {"INSERT INTO T (PersonelID, Bayrak) VALUES (1, 'x')", "T.Bayrak alanına 0 ile 255 arasında bir tam sayı girilmelidir"},
        {"INSERT INTO T (PersonelID, Tarih) VALUES (1, 'dün')", "T.Tarih alanına geçerli bir tarih girilmelidir"},
        {"INSERT INTO T (Ad) VALUES ('a')", "T.PersonelID alanı boş bırakılamaz"},
    };
    for (const Bad& b : refused) {
        SCOPED_TRACE(b.sql);
        try {
            db->exec(QString::fromUtf8(b.sql));
            // This is reached only if exec accepted the bad row.
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(b.message));
        }
    }
}

TEST_F(DialectTest, AlterTableAddSplitsColumnsAndAlterColumnRebuildsKeepingRowsAndIndexes)
{
    db->exec(
        " Create Table AracYakit  (ID COUNTER CONSTRAINT PKEY Primary Key,   AracID Integer NOT NULL,  Miktar Integer,  Tutar Currency) ");
    // The index exists before the column change so the test can check that it survives.
    db->exec(" Create Index AracYakit_AracIDX  On AracYakit (AracID)");
    db->exec("INSERT INTO AracYakit (AracID, Miktar, Tutar) VALUES (3, 40, 1200.5)");
    // One ADD lists three comma-separated columns; the 4 existing columns plus 3 give the 7
    // counted below.
    db->exec(" Alter Table AracYakit  Add OGSTur Byte,      OGSSifre Text(12),      OGSBanka Text(50) ");
    EXPECT_EQ(db->tableColumns("AracYakit").size(), 7);

    // The bracketed table name is accepted. The type change rebuilds the table, which must carry
    // over the row and the index checked below.
    db->exec("Alter Table [AracYakit] Alter Column Miktar Single");
    const auto cols = db->tableColumns("AracYakit");
    const auto miktar = std::find_if(cols.begin(), cols.end(), [](const ColumnInfo& c) { return c.name == "Miktar"; });
    ASSERT_NE(miktar, cols.end());
    EXPECT_EQ(miktar->type.kind, FieldKind::Single);
    // The stored 40 survives the rebuild.
    EXPECT_EQ(db->scalar("SELECT Miktar FROM AracYakit").toInt(), 40);
    const QList<IndexInfo> indexes = db->tableIndexes("AracYakit");
    // The index name is matched without regard to case.
    EXPECT_TRUE(std::any_of(indexes.begin(), indexes.end(),
                            [](const IndexInfo& i) { return i.name.compare(u"AracYakit_AracIDX"_s, Qt::CaseInsensitive) == 0; }));
    db->exec("UPDATE AracYakit SET Miktar = 40.25");
    // 40.25 comes back unrounded, so the new Single type governs what is stored.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Miktar FROM AracYakit").toDouble(), 40.25);

    // Re-applying the type it already has changes nothing.
    const QString before = db->schemaFingerprint();
    db->exec("Alter Table [AracYakit] Alter Column Miktar Single");
    // An unchanged fingerprint shows that repeating the same type left the schema as it was.
    EXPECT_EQ(db->schemaFingerprint(), before);
    // A new row still gets the next number.
    db->exec("INSERT INTO AracYakit (AracID) VALUES (4)");
    // The counter continues after the surviving row's ID 1, so the new row gets 2.
    EXPECT_EQ(db->scalar("SELECT max(ID) FROM AracYakit").toInt(), 2);
}

TEST_F(DialectTest, RepeatedColumnsOfNestedRightJoinsKeepTheirQualifiedNames)
{
    db->exec("Create Table Sehir (ID COUNTER CONSTRAINT PKEY Primary Key, Sehir Text(50))");
    db->exec("Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50), Adres Text(100), SehirID Integer)");
    db->exec(
        "Create Table Personel (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(50), Adres Memo, FirmaID Integer, Nufus_Il Integer)");
    db->exec("INSERT INTO Sehir (Sehir) VALUES ('Adana'), ('Ankara')");
    db->exec("INSERT INTO Firma (Firma, Adres, SehirID) VALUES ('Tirsa', 'Kızılay', 2)");
    db->exec(
        "INSERT INTO Personel (AdSoyad, Adres, FirmaID, Nufus_Il) VALUES ('Ayşe Yılmaz', 'Seyhan', 1, 1), ('Ali Veli', NULL, 9, NULL)");
    // Sehir joins twice, once under the alias Sehir_Firma. Nufus_Il 1 leads to Adana and
    // Firma.SehirID 2 leads to Ankara. Key perid binds :PerID.
    const ResultSet rs = db->query(
        "SELECT Personel.*, Firma.*, Sehir.Sehir, Sehir_Firma.Sehir FROM Sehir AS Sehir_Firma RIGHT JOIN (Firma RIGHT JOIN "
        "(Sehir RIGHT JOIN Personel ON Sehir.ID = Personel.Nufus_Il) ON Firma.ID = Personel.FirmaID) ON Sehir_Firma.ID = Firma.SehirID "
        "WHERE Personel.ID=:PerID",
        {{"perid", 1}});
    ASSERT_EQ(rs.rows.size(), 1);
    // Adres exists in both Personel and Firma, so each is read by its table-qualified name.
    EXPECT_EQ(rs.value(0, "Personel.Adres").toString(), u"Seyhan"_s);
    EXPECT_EQ(rs.value(0, "Firma.Adres").toString(), QString::fromUtf8("Kızılay"));
    EXPECT_EQ(rs.value(0, "Sehir.Sehir").toString(), u"Adana"_s);
    EXPECT_EQ(rs.value(0, "Sehir_Firma.Sehir").toString(), u"Ankara"_s);
    // AdSoyad appears in only one joined table, so its bare name still resolves.
    EXPECT_EQ(rs.value(0, "AdSoyad").toString(), QString::fromUtf8("Ayşe Yılmaz"));
    EXPECT_EQ(rs.value(0, "Personel.ID").toInt(), 1);
    EXPECT_EQ(rs.columnIndex("ID"), -1); // repeated: only the qualified names stand

    // A person whose company is missing still shows.
    EXPECT_EQ(db->query("SELECT Personel.AdSoyad, Firma.Firma FROM Firma RIGHT JOIN Personel ON Firma.ID = Personel.FirmaID").rows.size(),
              2);
}

TEST_F(DialectTest, NamedParametersMatchWithoutRegardToCaseAndMissingOnesAreNamed)
{
    db->exec("Create Table Users (ID COUNTER CONSTRAINT PKEY Primary Key, UserName Text(50) NOT NULL, Password Text(50))");
    // Keys U and P bind :u and :p.
    db->exec("INSERT INTO Users (UserName, Password) VALUES (:u, :p)", {{"U", "ayşe"}, {"P", "Gizli"}});
    // The stored ayşe matches AYŞE through the Turkish case-blind comparison, while the lower-case
    // key userx binds :UserX.
    EXPECT_EQ(db->scalar(" Select Count(*) as CounterX from Users  where UserName=:UserX", {{"userx", QString::fromUtf8("AYŞE")}}).toInt(),
              1);
    try {
        // No value is given for :PERID1, so the call must throw with a message that names the
        // parameter.
        db->scalar("Select * from Users where ID=:PERID1");
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("PERID1"));
    }
    // queryReadOnly refuses a DELETE, and the count afterwards shows that no row was removed.
    EXPECT_THROW(db->queryReadOnly("DELETE FROM Users"), DbError);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Users").toInt(), 1);
}

TEST_F(DialectTest, AnOrderByInsideTheFirstPartOfAUnionGivesWayToTheOuterOne)
{
    db->exec("Create Table A (ID COUNTER CONSTRAINT PKEY Primary Key, Tarih Date, Tutar Currency)");
    db->exec("Create Table B (ID COUNTER CONSTRAINT PKEY Primary Key, Tarih Date, Tutar Currency)");
    // Tarih holds plain day numbers here; both A rows fall between T1 = 0 and T2 = 10.
    db->exec("INSERT INTO A (Tarih, Tutar) VALUES (3, 30), (1, 10)");
    db->exec("INSERT INTO B (Tarih, Tutar) VALUES (2, 20)");
    // The ORDER BY before UNION ALL gives way. The outer Order By 3, 1 sorts by Tarih, the third
    // column after TUR and ID, and then by TUR.
    const ResultSet rs = db->query("Select 'AVANS' as TUR, A.* From A Where Tarih Between :T1 and :T2 Order By Tarih, 1  UNION ALL "
                                   "Select 'HARCAMA' as TUR, B.* From B  Order By 3, 1",
                                   {{"T1", 0}, {"T2", 10}});
    QStringList order;
    // r[3] is Tutar, so each row reads like AVANS10.
    for (const QVariantList& r : rs.rows) order << r[0].toString() + r[3].toString();
    // Sorted by Tarih 1, 2, 3, the rows are A's 10, B's 20 and A's 30.
    EXPECT_EQ(order.join(u','), u"AVANS10,HARCAMA20,AVANS30"_s);
    // A parameter named like a keyword is a parameter.
    const QString named = u"SELECT Tutar FROM A WHERE Tarih = :Order UNION ALL SELECT Tutar FROM B ORDER BY 1"_s;
    // The text has no inner ORDER BY, only a parameter named :Order, so the function returns it
    // unchanged.
    EXPECT_EQ(tirsa::db::JetSelect::dropOrderByInsideUnion(named), named);
    // An ORDER BY inside a subquery is left alone.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM (SELECT Tutar FROM A ORDER BY Tutar) AS S UNION ALL SELECT 5").toInt(), 2);
}

TEST(JetSelectRewrite, RightNestedRightJoinsBecomeALeftJoinChainFromTheInnermostTable)
{
    using tirsa::db::JetSelect::flattenRightJoins;
    // Three right joins nest to the right with Personel innermost. The expected text starts FROM
    // Personel and left-joins Sehir, then Sehir_1, then Firma, working outward and keeping each ON
    // clause.
    const QString nav = "SELECT Personel.AdSoyad, Sehir.Sehir AS DOGUMSEHIR FROM Firma RIGHT JOIN (Sehir AS Sehir_1 RIGHT JOIN "
                        "(Sehir RIGHT JOIN Personel ON Sehir.ID = Personel.DogumYeri) ON Sehir_1.ID = Personel.Nufus_Il) "
                        "ON Firma.ID = Personel.FirmaID WHERE Personel.ID=:PerID;";
    // simplified() collapses whitespace before the texts are compared.
    EXPECT_EQ(flattenRightJoins(nav).simplified(),
              u"SELECT Personel.AdSoyad, Sehir.Sehir AS DOGUMSEHIR FROM Personel LEFT JOIN Sehir ON Sehir.ID = "
              "Personel.DogumYeri LEFT JOIN Sehir AS Sehir_1 ON Sehir_1.ID = Personel.Nufus_Il LEFT JOIN Firma ON "
              "Firma.ID = Personel.FirmaID WHERE Personel.ID=:PerID;"_s);
    // Other shapes are left as written.
    const QString mixed = "SELECT * FROM A RIGHT JOIN (B INNER JOIN C ON B.ID = C.BID) ON A.ID = B.AID";
    // With SELECT *, this shape stays as written; the same shape selecting A.X is flattened in the
    // case table below.
    EXPECT_EQ(flattenRightJoins(mixed), mixed);
    const QString left = "SELECT A.ID FROM A RIGHT JOIN (B LEFT JOIN C ON B.ID = C.BID) ON A.ID = B.AID";
    // A LEFT JOIN inside the nesting also leaves the query as written.
    EXPECT_EQ(flattenRightJoins(left), left);
}

// The flattened chain keeps the rows of the nested joins: a form without its person never shows,
// one without its company shows where the company is right-joined and not where it is inner-joined.
TEST_F(DialectTest, NestedInnerAndRightJoinsKeepTheirRows)
{
    db->exec("Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50))");
    db->exec("Create Table Personel (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(50), FirmaID Integer)");
    db->exec("Create Table Form (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer, FirmaID Integer)");
    db->exec("INSERT INTO Firma (Firma) VALUES ('Tirsa')");
    db->exec("INSERT INTO Personel (AdSoyad, FirmaID) VALUES ('Ayşe', 1), ('Ali', NULL)");
    // Form 3 points to person 9, who does not exist; form 2 points to company 0, which does not
    // exist.
    db->exec("INSERT INTO Form (PersonelID, FirmaID) VALUES (1, 1), (2, 0), (9, 1)");
    // Collects the first column of each row, in the order returned.
    const auto names = [this](const char* sql) {
        QStringList out;
        for (const QVariantList& row : db->query(QString::fromUtf8(sql)).rows) out << row.value(0).toString();
        return out;
    };
    // The inner join drops form 3. The right join to Firma keeps form 2 without a company, so Ali
    // shows.
    EXPECT_EQ(names("SELECT Personel.AdSoyad FROM Firma RIGHT JOIN (Personel INNER JOIN Form ON Personel.ID = Form.PersonelID) ON "
                    "Firma.ID = Form.FirmaID ORDER BY Form.ID"),
              (QStringList{QString::fromUtf8("Ayşe"), u"Ali"_s}));
    // The inner join with Firma drops form 2 before WHERE runs, so the Is Null alternative cannot
    // bring Ali back.
    EXPECT_EQ(names("SELECT Personel.AdSoyad FROM Firma INNER JOIN (Personel INNER JOIN Form ON Personel.ID = Form.PersonelID) ON "
                    "Firma.ID = Form.FirmaID Where Firma.Firma='Tirsa' or Firma.Firma Is Null ORDER BY Form.ID"),
              QStringList{QString::fromUtf8("Ayşe")});
}

TEST(JetSelectRewrite, InnerJoinsInsideTheNestingJoinTheChainWhereTheResultStaysTheSame)
{
    using tirsa::db::JetSelect::flattenRightJoins;
    struct Case {
        const char* sql;
        const char* flat; // empty: left as written
    };
    // In the first three cases the inner join joins the chain where it stands, and the chain
    // starts from the table whose rows are all kept. In the first, B INNER JOIN C comes first and
    // A is then left-joined.
    const Case cases[] = {
        {"SELECT A.X FROM A RIGHT JOIN (B INNER JOIN C ON B.ID = C.BID) ON A.ID = B.AID",
         "SELECT A.X FROM B INNER JOIN C ON B.ID = C.BID LEFT JOIN A ON A.ID = B.AID"},
        {"SELECT A.X FROM A INNER JOIN (B RIGHT JOIN C ON B.ID = C.BID) ON A.ID = C.AID WHERE C.ID=:K",
         "SELECT A.X FROM C LEFT JOIN B ON B.ID = C.BID INNER JOIN A ON A.ID = C.AID WHERE C.ID=:K"},
        {"SELECT A.X FROM (B RIGHT JOIN C ON B.ID = C.BID) INNER JOIN A AS Z ON Z.ID = C.AID ORDER BY C.ID",
         "SELECT A.X FROM C LEFT JOIN B ON B.ID = C.BID INNER JOIN A AS Z ON Z.ID = C.AID ORDER BY C.ID"},
        // A left join inside keeps the order of its rows only as written (the maintenance report has
        // no ORDER BY).
        {"SELECT Araclar.PlakaNo FROM Firma RIGHT JOIN (AracBakim LEFT JOIN Araclar ON AracBakim.AracID = Araclar.ID) ON "
         "Firma.ID = Araclar.FirmaID",
         ""},
        // A bare "*" keeps its column order only as written; so does a nested join on the outer side.
        {"SELECT * FROM A RIGHT JOIN B ON A.ID = B.AID", ""},
        {"SELECT A.X FROM (A RIGHT JOIN B ON A.ID = B.AID) RIGHT JOIN C ON B.ID = C.BID", ""},
        {"SELECT A.X FROM (A INNER JOIN B ON A.ID = B.AID) INNER JOIN (C RIGHT JOIN D ON C.ID = D.CID) ON B.ID = C.BID", ""},
        // An unqualified name could meet a second column of that name among the joined tables.
        {"SELECT A.X FROM A RIGHT JOIN (B INNER JOIN C ON B.ID = BID) ON A.ID = B.AID", ""},
        {"SELECT A.X FROM A RIGHT JOIN (SELECT ID FROM B) AS Q ON A.ID = Q.ID", ""},
        {"SELECT A.X FROM A RIGHT JOIN B ON A.ID = B.AID, C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Whitespace is collapsed so that only the wording is compared.
        const QString flat = flattenRightJoins(QString::fromUtf8(c.sql)).simplified();
        // An empty flat string means the input must come back unchanged.
        EXPECT_EQ(flat, QString::fromUtf8(*c.flat ? c.flat : c.sql));
    }
}

// Each printout's join shape, run as written by SQLite itself and as rewritten, over rows where
// every link may be missing: the rows are the same, in the same order.
TEST_F(DialectTest, FlattenedJoinsGiveTheRowsOfTheJoinsAsWritten)
{
    // Skipped on a server, since the comparison opens the local file directly.
    TIRSA_SKIP_ON_SERVER("compared with SQLite reading the same file");
    for (const char* ddl : {"Create Table Sehir (ID COUNTER CONSTRAINT PKEY Primary Key, Sehir Text(50))",
                            "Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50), SehirID Integer)",
                            "Create Table Personel (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(50), FirmaID Integer, "
                            "DogumYeri Integer)",
                            "Create Table Form (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer, FirmaID Integer)",
                            "Create Table Puantaj (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer, Gun Integer)"})
        db->exec(QString::fromUtf8(ddl));
    db->exec("INSERT INTO Sehir (Sehir) VALUES ('Adana'), ('Ankara')");
    // Kuzey's city 7, Ali's company 9 and Ece's birthplace 5 do not exist, and other links are
    // NULL, so every join meets missing rows.
    db->exec("INSERT INTO Firma (Firma, SehirID) VALUES ('Tirsa', 2), ('Kuzey', 7), ('Güney', NULL)");
    db->exec("INSERT INTO Personel (AdSoyad, FirmaID, DogumYeri) VALUES ('Ayşe', 1, 1), ('Ali', 9, NULL), ('Can', 2, 2), "
             "('Ece', NULL, 5)");
    // Form 2's company 3 has no city, form 3 has no person, and form 4 has a person without a
    // company. Person 1 has three day lines, so one form can yield several rows.
    db->exec("INSERT INTO Form (PersonelID, FirmaID) VALUES (1, 1), (2, 3), (9, 1), (3, NULL), (4, 2), (1, 2)");
    db->exec("INSERT INTO Puantaj (PersonelID, Gun) VALUES (1, 30), (3, 12), (1, 28), (8, 1), (1, 31), (3, 5)");
    // SQLite's own answer comes from a connection of its own, with the dialect's collation.
    sqlite3* raw = nullptr;
    // The raw connection opens the same file the dialect connection wrote, so it reads the rows
    // inserted above.
    ASSERT_EQ(sqlite3_open_v2(store.path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Closes the raw handle on every exit, including early returns from a failed ASSERT.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closeRaw(raw, sqlite3_close);
    // Returns an SQLite result code; anything but SQLITE_OK stops the test.
    ASSERT_EQ(registerJetFunctions(raw), SQLITE_OK);

    const char* const shapes[] = {
        // The visit form: inner join at the bottom, right joins above, the day lines on top.
        "SELECT Form.ID, Personel.AdSoyad, Firma.Firma, Sehir.Sehir, Sehir_Firma.Sehir, Puantaj.Gun FROM Puantaj RIGHT JOIN "
        "(Sehir AS Sehir_Firma RIGHT JOIN (Sehir RIGHT JOIN (Firma RIGHT JOIN (Personel INNER JOIN Form ON Personel.ID = "
        "Form.PersonelID) ON Firma.ID = Personel.FirmaID) ON Sehir.ID = Personel.DogumYeri) ON Sehir_Firma.ID = Firma.SehirID) "
        "ON Puantaj.PersonelID = Personel.ID WHERE Form.ID=:K",
        // The entry forms: an inner join with the company in the middle.
        "SELECT Form.ID, Personel.AdSoyad, Firma.Firma, Sehir.Sehir, Firma_Sehir.Sehir FROM Sehir AS Firma_Sehir RIGHT JOIN "
        "(Firma INNER JOIN (Sehir RIGHT JOIN (Personel INNER JOIN Form ON Personel.ID = Form.PersonelID) ON Sehir.ID = "
        "Personel.DogumYeri) ON Firma.ID = Form.FirmaID) ON Firma_Sehir.ID = Firma.SehirID WHERE Form.ID=:K",
        // The petition: a right join inside an inner join.
        "SELECT Form.ID, Personel.AdSoyad, Puantaj.Gun, Sehir.Sehir FROM Sehir RIGHT JOIN (Personel INNER JOIN (Puantaj "
        "RIGHT JOIN Form ON Puantaj.PersonelID = Form.PersonelID) ON Personel.ID = Form.PersonelID) ON Sehir.ID = "
        "Personel.DogumYeri WHERE Form.ID=:K",
    };
    for (const char* shape : shapes) {
        const QString sql = QString::fromUtf8(shape);
        // The rewrite must change each shape, otherwise both runs would execute the same text.
        ASSERT_NE(JetSelect::flattenRightJoins(sql), sql) << shape;
        // Keys 1 to 6 cover every Form row.
        for (int key = 1; key <= 6; ++key) {
            SCOPED_TRACE(u"%1 / %2"_s.arg(sql).arg(key).toStdString());
            // As written, straight to SQLite.
            QStringList written;
            sqlite3_stmt* st = nullptr;
            // :K is replaced by the number because the raw statement binds no parameters. The copy
            // leaves sql intact for the dialect run.
            const QByteArray utf8 = QString(sql).replace(u":K"_s, QString::number(key)).toUtf8();
            ASSERT_EQ(sqlite3_prepare_v2(raw, utf8.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList row;
                // Reads every column of the current row as text.
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    row << (sqlite3_column_type(st, c) == SQLITE_NULL
                                ? u"∅"_s
                                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                // NULL cells are shown as ∅ so they differ from empty text.
                written << row.join(u'|');
            }
            sqlite3_finalize(st);
            QStringList rewritten;
            // The dialect gets the unrewritten text with K bound, so whatever rewrite it applies
            // is what gets compared.
            for (const QVariantList& r : db->query(sql, {{"K", key}}).rows) {
                QStringList row;
                for (const QVariant& v : r) row << (v.isNull() ? u"∅"_s : v.toString());
                rewritten << row.join(u'|');
            }
            // The lists compare in order, so both row contents and row order must match.
            EXPECT_EQ(rewritten, written);
        }
    }
}
