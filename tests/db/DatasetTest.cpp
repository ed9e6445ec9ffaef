/*
 * Tests Dataset, which reads a SELECT into rows that can be browsed and changed. The fixture makes
 * three persons, two companies and three Vize rows. A dataset is opened and moved over with next,
 * first, last, locate and moveTo. It is changed through edit or append and setValue, then post,
 * cancel or remove, which write back by key and fire hooks registered with on or subscribe.
 * setSort, setFilter, lookup and calculated fields shape what it shows, while refreshRow,
 * openFirst and fetchMore keep its rows in step with the table. DisplayFormat and JetDate, which
 * write numbers and dates as Turkish text, are checked alongside.
 */
#include "db/Dataset.h"
#include "db/Database.h"
#include "db/DisplayFormat.h"
#include "db/JetDate.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace tirsa::db;

namespace {

// Each test gets its own database from TestDatabase, on a file or on a server as the suite runs.
// Tests needing the file engine's own features skip on the server.
struct DatasetTest : ::testing::Test {
    tirsa::support::TestDatabase store{tirsa::support::TestDatabase::Plain{"d.db"}};
    Database& db = *store.db;

    void SetUp() override
    {
        db.exec("Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50))");
        db.exec("Create Table Personel (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(10), FirmaID Integer,"
                " Maas Currency, GirisTarih Date, CocukSayi Byte)");
        db.exec("Create Table Vize (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer NOT NULL)");
        db.exec("INSERT INTO Firma (Firma) VALUES ('Tirsa'), ('Çelik')");
        // The third person has company 9, which no Firma row holds, and a NULL salary: the cases
        // for an empty lookup and an empty sum.
        db.exec("INSERT INTO Personel (AdSoyad, FirmaID, Maas) VALUES ('Zeki', 1, 7500), ('ayşe', 2, 1000.5), ('Cem', 9, NULL)");
        db.exec("INSERT INTO Vize (PersonelID) VALUES (1), (1), (2)");
    }
};

} // namespace

TEST_F(DatasetTest, OpensNavigatesAndReadsFieldsWithLookupsAndFormats)
{
    Dataset firma(db, "Firma", "Select * from Firma Order by ID");
    Dataset per(db, "Personel", "Select * from Personel order by ID");
    // FIRMAADI shows the Firma column of the firma row whose ID equals this row's FirmaID.
    per.addLookupField("FIRMAADI", "FirmaID", &firma, "ID", "Firma");
    per.addCalcField(
        "UZUN", [](const Dataset& d) { return d.text("AdSoyad").size(); }, FieldKind::Long);
    // Thousands are grouped with "." and decimals follow ",", so 7500 shows as 7.500,00 and 1000.5
    // as 1.000,50.
    per.setDisplayFormat("Maas", "#,###0.00");
    firma.open();
    per.open();
    ASSERT_EQ(per.recordCount(), 3);
    EXPECT_TRUE(per.bof());
    EXPECT_EQ(per.text("FIRMAADI"), u"Tirsa"_s);
    EXPECT_EQ(per.displayText("Maas"), u"7.500,00"_s);
    EXPECT_EQ(per.value("UZUN").toInt(), 4);
    per.next();
    EXPECT_EQ(per.text("FIRMAADI"), QString::fromUtf8("Çelik"));
    EXPECT_EQ(per.displayText("Maas"), u"1.000,50"_s);
    per.next();
    EXPECT_TRUE(per.text("FIRMAADI").isEmpty()); // no company 9
    EXPECT_EQ(per.asDouble("Maas"), 0.0);        // an empty sum counts as 0
    per.next();
    EXPECT_TRUE(per.eof());
    // locate ignores Turkish case, so "AYŞE" finds "ayşe". It moves the current row there even
    // from past the end.
    EXPECT_TRUE(per.locate("AdSoyad", QString::fromUtf8("AYŞE")));
    EXPECT_EQ(per.asInt("ID"), 2);
    // displayTextAt reads by position without moving. Row 0's calculated field is 4, the length of
    // its four-letter name.
    EXPECT_EQ(per.displayTextAt(0, "UZUN"), u"4"_s);
}

TEST_F(DatasetTest, PostWritesBackByKeyAndANewRowGetsItsNumber)
{
    Dataset per(db, "Personel", "Select * from Personel order by ID");
    int afterPost = 0;
    // on registers a hook with no handle. It fires once for each successful post, the edit and the
    // append, giving 2.
    per.on(Dataset::Event::AfterPost, [&](Dataset&) { ++afterPost; });
    per.open();
    per.edit();
    per.setValue("Maas", 1234.56789);
    per.setValue("GirisTarih", QDate(2024, 11, 1));
    per.post();
    EXPECT_EQ(db.scalar("SELECT Maas FROM Personel WHERE ID = 1").toDouble(), 1234.5679); // four decimals
    // Dates are stored as JetDate numbers, read back as QDate and shown as dd.mm.yyyy.
    EXPECT_EQ(db.scalar("SELECT GirisTarih FROM Personel WHERE ID = 1").toDouble(), JetDate::fromDate(QDate(2024, 11, 1)));
    EXPECT_EQ(per.asDate("GirisTarih"), QDate(2024, 11, 1));
    EXPECT_EQ(per.displayText("GirisTarih"), u"01.11.2024"_s);

    per.append();
    per.setValue("AdSoyad", "Deniz");
    // setValue converts text for a Byte column: "2" is taken here, while "iki" is refused in the
    // next test.
    per.setValue("CocukSayi", "2");
    per.post();
    EXPECT_EQ(per.state(), Dataset::State::Browse);
    // After posting an append, the dataset stays on the new row, which carries the key the
    // database gave it: 4, after three rows.
    EXPECT_EQ(per.asInt("ID"), 4);
    EXPECT_EQ(per.recordCount(), 4);
    EXPECT_EQ(db.scalar("SELECT AdSoyad FROM Personel WHERE ID = 4").toString(), u"Deniz"_s);
    EXPECT_EQ(afterPost, 2);
}

TEST_F(DatasetTest, ARefusedPostKeepsTheRowInEditingWithWhatWasTyped)
{
    Dataset per(db, "Personel", "Select * from Personel order by ID");
    per.open();
    per.append();
    // 21 characters for a Text(10) column. The post fails with a Turkish message naming the table,
    // the field and the limit, and the row stays in Insert with the typed text.
    per.setValue("AdSoyad", "Çok uzun bir ad soyad");
    try {
        per.post();
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Personel.AdSoyad alanı en fazla 10 karakter olabilir"));
    }
    EXPECT_EQ(per.state(), Dataset::State::Insert);
    EXPECT_EQ(per.text("AdSoyad"), u"Çok uzun bir ad soyad"_s);
    EXPECT_EQ(per.recordCount(), 3);
    EXPECT_THROW(per.setValue("CocukSayi", "iki"), DbError); // letters in a number: refused before posting
    per.setValue("AdSoyad", "Kısa");
    per.post();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Personel").toInt(), 4);

    // A before-post rule that refuses stops the write; an after-post rule that fails leaves it saved.
    bool refuse = true;
    // A throwing BeforePost hook stops the write and leaves the state in Edit. A throwing
    // AfterPost hook still throws out of post, but by then the row is written and the state is
    // back to Browse.
    per.on(Dataset::Event::BeforePost, [&](Dataset&) {
        if (refuse) throw DbError("kural hatası");
    });
    per.on(Dataset::Event::AfterPost, [](Dataset&) { throw DbError("liste yenilenemedi"); });
    per.edit();
    per.setValue("AdSoyad", "Yeni");
    EXPECT_THROW(per.post(), DbError);
    EXPECT_EQ(per.state(), Dataset::State::Edit);
    EXPECT_EQ(db.scalar("SELECT AdSoyad FROM Personel WHERE ID = 4").toString(), QString::fromUtf8("Kısa"));
    refuse = false;
    EXPECT_THROW(per.post(), DbError);
    EXPECT_EQ(per.state(), Dataset::State::Browse);
    EXPECT_EQ(db.scalar("SELECT AdSoyad FROM Personel WHERE ID = 4").toString(), u"Yeni"_s);
}

TEST_F(DatasetTest, DeleteHooksRunInTheDeletesTransaction)
{
    Dataset per(db, "Personel", "Select * from Personel order by ID");
    qint64 kept = 0;
    // BeforeDelete records the key so the AfterDelete hook can remove that person's Vize rows by
    // it.
    per.on(Dataset::Event::BeforeDelete, [&](Dataset& d) { kept = d.asInt("ID"); });
    bool failCascade = true;
    per.on(Dataset::Event::AfterDelete, [&](Dataset& d) {
        d.database().exec(" Delete From Vize  Where PersonelID=:PerID ", {{"PerID", kept}});
        if (failCascade) throw DbError("zincir hatası");
    });
    per.open();
    // The AfterDelete hook throws, so the person, the Vize rows the hook deleted and the dataset's
    // row all come back: the hook runs inside the delete's transaction.
    EXPECT_THROW(per.remove(), DbError);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Personel").toInt(), 3);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Vize").toInt(), 3);
    EXPECT_EQ(per.recordCount(), 3);
    failCascade = false;
    // With the hook passing, the person and two of the three Vize rows go, and the current row
    // moves on to ID 2.
    per.remove();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Personel").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Vize").toInt(), 1);
    EXPECT_EQ(per.recordCount(), 2);
    EXPECT_EQ(per.asInt("ID"), 2);
}

TEST_F(DatasetTest, SortsTheTurkishWayAndFiltersByExpressionTree)
{
    Dataset per(db, "Personel", "Select * from Personel order by ID");
    per.open();
    // The bool in a SortKey asks for descending order. Ascending names ignore case, so "ayşe"
    // comes before "Cem".
    per.setSort({{"AdSoyad", false}});
    QStringList names;
    for (int i = 0; i < per.recordCount(); ++i) names << per.valueAt(i, "AdSoyad").toString();
    EXPECT_EQ(names.join(u','), QString::fromUtf8("ayşe,Cem,Zeki"));
    per.setSort({{"Maas", true}});
    EXPECT_EQ(per.valueAt(0, "AdSoyad").toString(), u"Zeki"_s);
    EXPECT_TRUE(per.valueAt(2, "Maas").isNull()); // empty last when descending

    using Op = FilterExpr::Op;
    // any joins its leaves with OR. "A%" matches "ayşe" regardless of case, and the other kept row
    // is the 7500 salary: two rows.
    per.setFilter(FilterExpr::any({FilterExpr::leaf(Op::Like, "AdSoyad", "A%"), FilterExpr::leaf(Op::Greater, "Maas", 5000)}));
    EXPECT_EQ(per.recordCount(), 2);
    // A typed value is only ever a constant: quotes and SQL do nothing.
    per.setFilter(FilterExpr::leaf(Op::Equal, "AdSoyad", "x' OR '1'='1"));
    EXPECT_EQ(per.recordCount(), 0);
    per.setFilter(FilterExpr::leaf(Op::IsNull, "Maas"));
    EXPECT_EQ(per.recordCount(), 1);
    // A list column the query lacks shows empty cells; its filter sees them so instead of failing.
    per.setFilter(FilterExpr::leaf(Op::IsNull, "Yok"));
    EXPECT_EQ(per.recordCount(), 3);
    per.setFilter(FilterExpr::leaf(Op::StartsWith, "Yok", "Z"));
    EXPECT_EQ(per.recordCount(), 0);
    // A null filter removes filtering, and all three rows show again.
    per.setFilter(nullptr);
    EXPECT_EQ(per.recordCount(), 3);
}

TEST_F(DatasetTest, ParametersAndRequeryStayOnTheSameRow)
{
    Dataset vize(db, "Vize", "Select * From Vize Where PersonelID=:PerID Order by ID Desc");
    // Parameter names match without regard to case: "perid" binds :PerID.
    vize.setParam("perid", 1);
    vize.open();
    EXPECT_EQ(vize.recordCount(), 2);
    // In ID-descending order the last row has the smallest ID. requery keeps that same row current
    // although a new row was read in before it.
    vize.last();
    const qint64 id = vize.asInt("ID");
    db.exec("INSERT INTO Vize (PersonelID) VALUES (1)");
    vize.requery();
    EXPECT_EQ(vize.recordCount(), 3);
    EXPECT_EQ(vize.asInt("ID"), id);
    // A failed open throws and leaves the dataset closed.
    Dataset bad(db, "Bad", "Select * From Yok");
    EXPECT_THROW(bad.open(), DbError);
    EXPECT_FALSE(bad.isOpen());
}

TEST(DisplayFormats, TurkishNumbersAndDates)
{
    struct Case {
        double v;
        const char* fmt;
        const char* out;
    };
    const Case cases[] = {
        {7500, "#,###0.00", "7.500,00"},
        {11500, "#,###0.00", "11.500,00"},
        {0, "#,###0.00", "0,00"},
        {1234567.891, "#,###0.00", "1.234.567,89"},
        {-2500, "#,###0.00", "-2.500,00"},
        {1500, "#,###", "1.500"},
        {0, "#,###", ""},
        {40.25, "#,###0.00", "40,25"},
    };
    // "#,###" shows zero as empty text, while "#,###0.00" shows it as 0,00.
    for (const Case& c : cases) EXPECT_EQ(DisplayFormat::number(c.v, QString::fromLatin1(c.fmt)), QString::fromLatin1(c.out)) << c.fmt;
    const double d = JetDate::fromDateTime(QDateTime(QDate(2009, 3, 1), QTime(14, 5)));
    // mm means the month, but after hh it means minutes, as the "hh:mm:ss" format in the next test
    // shows. nn is always minutes.
    EXPECT_EQ(DisplayFormat::date(d, "dd.mm.yyyy"), u"01.03.2009"_s);
    EXPECT_EQ(DisplayFormat::date(d, "hh:nn"), u"14:05"_s);
    // A value made from a time alone shows as 09:30, without a date.
    EXPECT_EQ(DisplayFormat::value(JetDate::fromTime(QTime(9, 30)), FieldKind::Date), u"09:30"_s);
}

// Dates are written by calendar arithmetic; each must read as Qt's Turkish locale writes the same
// date and time, across leap days, centuries, the epoch, times near midnight and named months.
TEST(DisplayFormatDate, WritesWhatTheTurkishLocaleWrites)
{
    struct Format {
        const char* ours;
        const char* qt;
    };
    const Format formats[] = {
        {"dd.mm.yyyy", "dd.MM.yyyy"}, {"d.m.yy", "d.M.yy"},
        {"hh:nn", "HH:mm"},           {"dd.mm.yyyy hh:nn", "dd.MM.yyyy HH:mm"},
        {"h:n:s", "H:m:s"},           {"yyyy-mm-dd hh:mm:ss", "yyyy-MM-dd HH:mm:ss"},
        {"mmmm yyyy", "MMMM yyyy"},   {"dddd dd.mm.yyyy", "dddd dd.MM.yyyy"},
    };
    // The days lie on both sides of 30 December 1899, which is day 0 of the JetDate count, and
    // include century years with and without 29 February.
    const QList<QDate> days{QDate(1899, 12, 30), QDate(1899, 12, 29), QDate(1900, 2, 28),  QDate(1900, 3, 1),
                            QDate(1850, 7, 4),   QDate(1970, 1, 1),   QDate(2000, 2, 29),  QDate(2000, 12, 31),
                            QDate(2024, 2, 29),  QDate(2100, 3, 1),   QDate(1066, 10, 14), QDate(9999, 12, 31)};
    // The last millisecond of a day is included, where rounding could carry a time into the next
    // day.
    const QList<QTime> times{QTime(0, 0), QTime(0, 0, 59), QTime(12, 30), QTime(23, 59, 59, 999)};
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (const Format& f : formats)
        for (const QDate& day : days)
            for (const QTime& time : times) {
                const double d = JetDate::fromDateTime(QDateTime(day, time));
                // The expected text is formatted from the date and time JetDate reads back, so
                // this checks the formatting alone, not JetDate's conversion.
                EXPECT_EQ(DisplayFormat::date(d, QString::fromLatin1(f.ours)),
                          turkish.toString(QDateTime(JetDate::toDate(d), JetDate::toTime(d)), QString::fromLatin1(f.qt)))
                    << f.ours << " " << day.toString(Qt::ISODate).toStdString() << " " << time.toString().toStdString();
            }
    // 36585 days after 30 December 1899: 1 January 2000 is day 36526, and 31 January days plus 28
    // February days more give 29 February 2000.
    EXPECT_EQ(DisplayFormat::date(36585, u"dd.mm.yyyy"_s), u"29.02.2000"_s);
    // -1.25 is read as a plain count, a day and a quarter before the start: 30 December minus 1.25
    // days is 28 December at 18:00.
    EXPECT_EQ(DisplayFormat::date(-1.25, u"dd.mm.yyyy hh:nn"_s), u"28.12.1899 18:00"_s);
}

TEST_F(DatasetTest, ASubscribedHookLastsAsLongAsItsHandle)
{
    auto per = std::make_unique<Dataset>(db, "Personel", "Select * from Personel order by ID");
    QStringList heard;
    // subscribe returns a handle that keeps the hook only while it lives. The field is subscribed
    // as "ADSOYAD", yet the hook is passed "AdSoyad", the field's own spelling.
    Dataset::Subscription scroll = per->subscribe(Dataset::Event::AfterScroll, [&](Dataset&) { heard << u"scroll"_s; });
    Dataset::Subscription name = per->subscribeField("ADSOYAD", [&](Dataset&, const QString& f) { heard << f; });
    per->open();
    per->next();
    per->edit();
    per->setValue("AdSoyad", "Naz");
    // open and next each fire AfterScroll, and setValue fires the field hook once.
    EXPECT_EQ(heard, (QStringList{"scroll", "scroll", "AdSoyad"}));
    per->cancel();

    // A handle moved on keeps the hook; the emptied one removes nothing.
    Dataset::Subscription moved = std::move(scroll);
    // Moving the handle moves the hook with it. The emptied handle is inactive, and assigning it
    // an empty handle removes nothing.
    EXPECT_FALSE(scroll.active());
    EXPECT_TRUE(moved.active());
    scroll = Dataset::Subscription();
    heard.clear();
    per->next();
    EXPECT_EQ(heard, (QStringList{"scroll"}));

    // Gone with its handle.
    moved.reset();
    // Resetting one handle and emptying the other drop both hooks, so edit and setValue below are
    // heard by no one.
    name = Dataset::Subscription();
    heard.clear();
    per->first();
    per->edit();
    per->setValue("AdSoyad", "Naz");
    per->cancel();
    EXPECT_TRUE(heard.isEmpty());

    // A hook whose owner an earlier hook of the same event freed does not run.
    auto later = std::make_unique<Dataset::Subscription>();
    // While AfterScroll is being dispatched, the first hook frees the handle of a later hook of
    // that event, and the later hook is then skipped.
    Dataset::Subscription first = per->subscribe(Dataset::Event::AfterScroll, [&](Dataset&) { later.reset(); });
    *later = per->subscribe(Dataset::Event::AfterScroll, [&](Dataset&) { heard << u"later"_s; });
    per->next();
    EXPECT_TRUE(heard.isEmpty());

    // A handle that outlives its dataset lets go quietly.
    Dataset::Subscription outliving = per->subscribe(Dataset::Event::AfterOpen, [](Dataset&) {});
    // Destroying the dataset makes its remaining handles inactive, and resetting one afterwards is
    // allowed.
    per.reset();
    EXPECT_FALSE(outliving.active());
    outliving.reset();
}

// Every kind of cell reads back from the dataset exactly as the query hands it over: the same
// type, the same value, the same emptiness, before and after rows are edited, added and removed.
TEST_F(DatasetTest, CellsReadBackAsTheQueryGivesThem)
{
    TIRSA_SKIP_ON_SERVER("a column that holds cells of any kind");
    // Deger keeps what it is given as it is: no affinity.
    db.exec("Create Table Hucre (ID COUNTER CONSTRAINT PKEY Primary Key, Deger OleObject, Not_ Memo)");
    // 70000 copies of a two-byte letter put a long text cell through every round trip.
    const QString longText(70000, u'ş');
    // Integers near 32- and 64-bit edges, reals that look whole, negative zero, empty and accented
    // texts, text built by char() and from bytes, blobs including an empty one, and
    // numeric-looking text: each must keep its type.
    const char* const cells[] = {
        "NULL",
        "0",
        "-7",
        "4611686018427387904",
        "-2147483648",
        "2147483648",
        "2.5",
        "3.0",
        "-0.0",
        "1e300",
        "4294967296.0",
        "''",
        "'Çığ Öğüş'",
        "char(65279) || 'x'",
        "char(65534, 65)",
        "CAST(x'ff41' AS TEXT)",
        "x'00ff'",
        "x''",
        "'12'",
        "'  '",
    };
    for (const char* c : cells) db.exec(u"INSERT INTO Hucre (Deger, Not_) VALUES (%1, 'n')"_s.arg(QString::fromUtf8(c)));
    db.exec("INSERT INTO Hucre (Deger, Not_) VALUES (NULL, :t)", {{"t", longText}});

    Dataset ds(db, "Hucre", "Select * from Hucre order by ID");
    // same compares every cell with a fresh query of the table by type, by nullness and by value.
    // So after each change the dataset must match what is stored, untouched cells included.
    auto same = [&](const char* when) {
        const ResultSet rs = db.query("Select * from Hucre order by ID");
        ASSERT_EQ(ds.recordCount(), rs.rows.size()) << when;
        for (int r = 0; r < rs.rows.size(); ++r) {
            for (int c = 0; c < rs.columns.size(); ++c) {
                const QVariant want = rs.rows[r][c], got = ds.valueAt(r, rs.columns[c].name);
                EXPECT_EQ(got.typeId(), want.typeId()) << when << " row " << r << " column " << c;
                EXPECT_EQ(got.isNull(), want.isNull()) << when << " row " << r << " column " << c;
                EXPECT_EQ(got, want) << when << " row " << r << " column " << c;
            }
        }
    };
    ds.open();
    same("opened");

    // Position 6 gets a posted note. Position 2's note is nulled and then cancelled, which must
    // bring back the stored value.
    ds.moveTo(6);
    ds.edit();
    ds.setValue("Not_", QString::fromUtf8("Yeni ığ"));
    ds.post();
    same("edited");
    ds.moveTo(2);
    ds.edit();
    ds.setValue("Not_", QVariant());
    ds.cancel();
    same("cancelled");
    ds.append();
    ds.setValue("Not_", longText + u'x');
    ds.post();
    same("added");
    ds.moveTo(3);
    // Removing position 3 and then requerying must still match a plain read of the table.
    ds.remove();
    same("removed");
    ds.requery();
    same("read again");
}

// A field looked up once shows each row as the lookup by name does, for every kind of field.
TEST_F(DatasetTest, AFieldLookedUpOnceShowsWhatTheNameShows)
{
    Dataset firma(db, "Firma", "Select * from Firma Order by ID");
    Dataset per(db, "Personel", "Select * from Personel order by ID");
    db.exec("UPDATE Personel SET GirisTarih = 45000.5, CocukSayi = 2 WHERE ID = 1");
    per.addLookupField("FIRMAADI", "FirmaID", &firma, "ID", "Firma");
    per.addCalcField(
        "UZUN", [](const Dataset& d) { return d.text("AdSoyad").size(); }, FieldKind::Long);
    per.setDisplayFormat("Maas", "#,###0.00");
    per.setDisplayFormat("GirisTarih", "dd.mm.yyyy");
    firma.open();
    per.open();
    // For every field, lookup and calculated ones included, reading by a ref resolved once must
    // equal reading by name. The positions run from one before the first row to one past the last.
    for (const QString& field : per.fieldNames()) {
        const Dataset::FieldRef ref = per.fieldRef(field);
        ASSERT_GE(ref.index, 0) << qPrintable(field);
        for (int p = -1; p <= per.recordCount(); ++p) {
            EXPECT_EQ(per.displayTextAt(p, ref), per.displayTextAt(p, field)) << qPrintable(field) << " " << p;
            EXPECT_EQ(per.valueAt(p, ref), per.valueAt(p, field)) << qPrintable(field) << " " << p;
        }
    }
    // An unknown name gives index -1, and reading by such a ref throws.
    EXPECT_EQ(per.fieldRef("Yok").index, -1);
    EXPECT_THROW(per.valueAt(0, per.fieldRef("Yok")), DbError);
}

// A column holding nulls, numbers and texts sorts as SQLite orders them: nulls, numbers, then
// texts the Turkish way.
TEST_F(DatasetTest, AColumnOfMixedCellsSortsNullsNumbersThenTexts)
{
    TIRSA_SKIP_ON_SERVER("a column that holds cells of any kind");
    db.exec("Create Table Karisik (ID COUNTER CONSTRAINT PKEY Primary Key, Deger OleObject)");
    for (const char* c : {"'ı'", "5", "NULL", "'i'", "2.5", "''", "'Ç'", "-1", "'c'"})
        db.exec(u"INSERT INTO Karisik (Deger) VALUES (%1)"_s.arg(QString::fromUtf8(c)));
    Dataset ds(db, "Karisik", "Select * from Karisik order by ID");
    ds.open();
    ds.setSort({{"Deger", false}});
    QStringList seen;
    for (int p = 0; p < ds.recordCount(); ++p) seen << (ds.valueAt(p, "Deger").isNull() ? u"-"_s : ds.valueAt(p, "Deger").toString());
    // NULL comes first, then numbers by value (-1, 2.5, 5), then texts in Turkish order with the
    // empty text first: c before Ç, and ı before i.
    EXPECT_EQ(seen.join(u','), QString::fromUtf8("-,-1,2.5,5,,c,Ç,ı,i"));
}

// A column the query computes declares no type: its kind comes from its values, and a number the
// list shows with decimals is an amount; a computed column without values takes the kind of the
// number format it is shown in.
TEST_F(DatasetTest, ComputedColumnsTakeTheirKindFromTheirValues)
{
    Dataset q(db, "Q",
              "Select P.AdSoyad, (Select Count(*) From Vize V Where V.PersonelID = P.ID) as VizeSayisi, "
              "IfNull(P.Maas, 0) * 2 as Iki, P.Maas / 4 as Ceyrek, IIF(P.FirmaID=1, 'Evet', 'Hayır') as Bizden, "
              "IfNull(P.CocukSayi, 0) as Cocuk, (Select Sum(Maas) From Personel Where ID > 99) as Yok From Personel P");
    // "Cocuk" holds whole numbers but is Float because its format shows decimals. "Yok" sums no
    // rows, is NULL in every row, and takes Float from its format alone.
    q.setDisplayFormat("Cocuk", "#,###0.00");
    q.setDisplayFormat("Yok", "#,###0.00");
    q.open();
    struct Case {
        const char* field;
        FieldKind kind;
    };
    const Case cases[] = {
        {"AdSoyad", FieldKind::Text}, {"VizeSayisi", FieldKind::Long}, {"Ceyrek", FieldKind::Float},
        {"Bizden", FieldKind::Text},  {"Cocuk", FieldKind::Float},     {"Yok", FieldKind::Float},
    };
    for (const Case& c : cases) EXPECT_EQ(q.fieldKind(c.field), c.kind) << c.field;
    // "Iki" doubles salaries that may or may not have a fraction, so either kind is accepted.
    EXPECT_TRUE(q.fieldKind("Iki") == FieldKind::Long || q.fieldKind("Iki") == FieldKind::Float);
}

// A row read again by its key, after another program wrote the table: only that row is read (a
// second change the other program made stays unseen), and it takes its place in the sort, the
// filter and the statement's own order; the current row stays on its row.
TEST_F(DatasetTest, ARowReadAgainByItsKeyTakesItsPlaceAlone)
{
    const QString byId = u"Select * from Personel order by ID"_s;
    const QString joined = u"Select Personel.*, Firma.Firma as FIRMAADI from Firma RIGHT JOIN Personel ON Firma.ID = Personel.FirmaID "
                           "order by Personel.ID"_s;
    struct Case {
        const char* name;
        QString sql;
        QList<Dataset::SortKey> sort;
        FilterExpr::Ptr filter;
        QString current; // the row the dataset is on before
        QStringList writes;
        qint64 key;
        QStringList shown; // AdSoyad (and FIRMAADI) in view order afterwards
        QString currentAfter;
        int at; // the position refreshRow answers
        int opens;
    };
    const auto firmOver1 = FilterExpr::leaf(FilterExpr::Op::Greater, u"FirmaID"_s, 1);
    // In the first case the other program renames two rows, but only key 1 is read again. So
    // "Ümit" stays unseen, and the renamed row moves to position 0 under the name sort.
    const Case cases[] = {
        {"changed, moved by the sort; the other change unseen",
         byId,
         {{u"AdSoyad"_s}},
         nullptr,
         u"Cem"_s,
         {u"UPDATE Personel SET AdSoyad = 'Ali' WHERE ID = 1"_s, u"UPDATE Personel SET AdSoyad = 'Ümit' WHERE ID = 3"_s},
         1,
         {u"Ali"_s, u"ayşe"_s, u"Cem"_s},
         u"Cem"_s,
         0,
         0},
        {"new, in its place of a descending sort",
         byId,
         {{u"AdSoyad"_s, true}},
         nullptr,
         u"ayşe"_s,
         {u"INSERT INTO Personel (ID, AdSoyad, FirmaID) VALUES (4, 'Deniz', 1)"_s},
         4,
         {u"Zeki"_s, u"Deniz"_s, u"Cem"_s, u"ayşe"_s},
         u"ayşe"_s,
         1,
         0},
        {"new, first in a statement ordered by the key descending",
         u"Select * from Personel order by ID desc"_s,
         {},
         nullptr,
         u"Zeki"_s,
         {u"INSERT INTO Personel (ID, AdSoyad, FirmaID) VALUES (4, 'Deniz', 1)"_s},
         4,
         {u"Deniz"_s, u"Cem"_s, u"ayşe"_s, u"Zeki"_s},
         u"Zeki"_s,
         0,
         0},
        {"deleted, the current row stays",
         byId,
         {},
         nullptr,
         u"Zeki"_s,
         {u"DELETE FROM Personel WHERE ID = 2"_s},
         2,
         {u"Zeki"_s, u"Cem"_s},
         u"Zeki"_s,
         -1,
         0},
        {"the current row deleted, the next one current",
         byId,
         {},
         nullptr,
         u"Zeki"_s,
         {u"DELETE FROM Personel WHERE ID = 1"_s},
         1,
         {u"ayşe"_s, u"Cem"_s},
         u"ayşe"_s,
         -1,
         0},
        {"changed out of the filter",
         byId,
         {},
         firmOver1,
         u"Cem"_s,
         {u"UPDATE Personel SET FirmaID = 1 WHERE ID = 2"_s},
         2,
         {u"Cem"_s},
         u"Cem"_s,
         -1,
         0},
        {"changed into the statement's own WHERE",
         u"Select * from Personel where FirmaID < 5 or FirmaID is null order by ID"_s,
         {},
         nullptr,
         u"Zeki"_s,
         {u"UPDATE Personel SET FirmaID = 2 WHERE ID = 3"_s},
         3,
         {u"Zeki"_s, u"ayşe"_s, u"Cem"_s},
         u"Zeki"_s,
         2,
         0},
        {"the joined name read again",
         joined,
         {},
         nullptr,
         u"ayşe"_s,
         {u"UPDATE Personel SET FirmaID = 2 WHERE ID = 1"_s, u"UPDATE Firma SET Firma = 'Demir' WHERE ID = 2"_s},
         1,
         {u"Zeki Demir"_s, u"ayşe Çelik"_s, u"Cem"_s},
         u"ayşe"_s,
         0,
         0},
        {"a union is read whole",
         u"Select ID, AdSoyad, FirmaID from Personel where ID = 1 union select ID, AdSoyad, FirmaID from Personel where ID > 1 order by 1"_s,
         {},
         nullptr,
         u"ayşe"_s,
         {u"UPDATE Personel SET AdSoyad = 'Ali' WHERE ID = 1"_s, u"UPDATE Personel SET AdSoyad = 'Ümit' WHERE ID = 3"_s},
         1,
         {u"Ali"_s, u"ayşe"_s, u"Ümit"_s},
         u"ayşe"_s,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on the same three persons.
        for (const char* table : {"Personel", "Firma", "Vize"}) db.exec(u"DROP TABLE "_s + QLatin1StringView(table));
        // SetUp is run again after the drops, so each case starts from the fixture's three rows
        // and IDs.
        SetUp();
        Dataset ds(db, u"Personel"_s, c.sql);
        // A union's columns name no table on the server: the program names the key it writes by.
        if (c.sql.contains(u"union"_s)) ds.setUpdateTable(u"Personel"_s, u"ID"_s);
        ds.open();
        ds.setSort(c.sort);
        if (c.filter) ds.setFilter(c.filter);
        ASSERT_TRUE(ds.locate(u"AdSoyad"_s, c.current));
        int opens = 0;
        // Counting AfterOpen shows whether refreshRow read the one row alone (0) or the whole
        // statement again, as it does for a union (1).
        auto counted = ds.subscribe(Dataset::Event::AfterOpen, [&](Dataset&) { ++opens; });
        {
            // A second Database on the same path writes behind the dataset's back, so the dataset
            // learns of the writes only through refreshRow.
            Database other(store.path); // the other program
            for (const QString& sql : c.writes) other.exec(sql);
        }
        // The answer is the row's new position in the view, or -1 when it no longer shows, whether
        // deleted or filtered out. The current row stays put unless it was the one deleted; then
        // the next row becomes current.
        EXPECT_EQ(ds.refreshRow(qlonglong(c.key)), c.at);
        QStringList shown;
        for (int p = 0; p < ds.recordCount(); ++p) {
            QString s = ds.valueAt(p, u"AdSoyad"_s).toString();
            if (ds.hasField(u"FIRMAADI"_s) && !ds.valueAt(p, u"FIRMAADI"_s).isNull()) s += u' ' + ds.valueAt(p, u"FIRMAADI"_s).toString();
            shown << s;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ds.value(u"AdSoyad"_s).toString(), c.currentAfter);
        EXPECT_EQ(opens, c.opens);
    }
}

// A long list read a part at a time while the clerk works through another dataset (the record
// window's): when the reading ends, the list holds every stored row once, with its values as
// stored and in the statement's order, whatever was saved, added or deleted meanwhile.
TEST_F(DatasetTest, RowsReadInPartsArriveOnceWithTheChangesMadeMeanwhile)
{
    {
        // 2500 more rows make the list long enough to be read in several parts.
        Database::Transaction tx(db);
        for (int i = 0; i < 2500; ++i)
            db.exec(u"INSERT INTO Personel (AdSoyad, FirmaID) VALUES (:a, 1)"_s, {{u"a"_s, u"K%1"_s.arg(i, 4, 10, QChar(u'0'))}});
        tx.commit();
    }
    const QString byId = u"Select * from Personel order by ID"_s;
    const QString byName = u"Select * from Personel order by AdSoyad"_s;
    // What the record window does, then the list's row read again as the list window does.
    const auto rename = [](qint64 id, const QString& name) {
        // Each change is saved through the record dataset, then the list reads just that row again
        // by key.
        return [id, name](Dataset& record, Dataset& list) {
            ASSERT_TRUE(record.locate(u"ID"_s, id));
            record.edit();
            record.setValue(u"AdSoyad"_s, name);
            record.post();
            list.refreshRow(id);
        };
    };
    const auto erase = [](qint64 id) {
        return [id](Dataset& record, Dataset& list) {
            ASSERT_TRUE(record.locate(u"ID"_s, id));
            record.remove();
            list.refreshRow(id);
        };
    };
    const auto add = [](const QString& name) {
        return [name](Dataset& record, Dataset& list) {
            record.append();
            record.setValue(u"AdSoyad"_s, name);
            record.post();
            // A new row's key exists only after post, so it is taken from the record dataset.
            list.refreshRow(record.value(u"ID"_s));
        };
    };
    struct Case {
        const char* name;
        QString sql;
        std::function<void(Dataset& record, Dataset& list)> meanwhile;
    };
    const Case cases[] = {
        {"nothing changed", byId, {}},
        {"a row already shown renamed", byId, rename(2, u"Yeni"_s)},
        {"a row still to come renamed", byId, rename(700, u"Yeniden"_s)},
        {"a row still to come renamed into the rows shown", byName, rename(800, u"Aaa"_s)},
        {"a row shown renamed past the rows shown", byName, rename(1, u"Zzz"_s)},
        {"a row already shown deleted", byId, erase(3)},
        {"a row still to come deleted", byId, erase(600)},
        {"a new row, its place among the rows to come", byId, add(u"Yepyeni"_s)},
        {"a new row, its place among the rows shown", byName, add(u"Aab"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset record(db, u"Personel"_s, byId);
        Dataset list(db, u"PersonelQ"_s, c.sql);
        record.open();
        // openFirst(50) reads at least 50 rows and leaves the rest to come, so a change can land
        // among the rows shown or among those still to come.
        list.openFirst(50);
        EXPECT_TRUE(list.isLoading());
        EXPECT_GE(list.recordCount(), 50);
        int more = 0;
        auto counted = list.subscribe(Dataset::Event::MoreRows, [&](Dataset&) { ++more; });
        if (c.meanwhile) c.meanwhile(record, list);
        // fetchMore answers true while rows remain. MoreRows fires for each part, so more than
        // once for this list.
        while (list.fetchMore(0)) {}
        EXPECT_FALSE(list.isLoading());
        EXPECT_GT(more, 1);

        const ResultSet stored = db.query(c.sql);
        QStringList expected, shown;
        // Joining ID and name in the statement's order makes a duplicate, a missing row or a
        // misplaced row each change the string.
        for (const QVariantList& row : stored.rows) expected << row[0].toString() + u'=' + row[1].toString();
        for (int p = 0; p < list.recordCount(); ++p)
            shown << list.valueAt(p, u"ID"_s).toString() + u'=' + list.valueAt(p, u"AdSoyad"_s).toString();
        EXPECT_EQ(shown.join(u' ').toStdString(), expected.join(u' ').toStdString());
    }

    // Closed while reading: nothing more comes, and it opens again whole.
    Dataset list(db, u"PersonelQ"_s, byId);
    list.openFirst(50);
    // Closing mid-read ends loading, after which fetchMore answers false, and a later open reads
    // every row.
    list.close();
    EXPECT_FALSE(list.isLoading());
    EXPECT_FALSE(list.fetchMore(10));
    list.open();
    EXPECT_EQ(list.recordCount(), db.scalar(u"SELECT COUNT(*) FROM Personel"_s).toInt());
    if (db.isServer()) {
        // The read given up leaves no transaction open on the server to hold the table.
        const QString open = u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                             "AND state LIKE 'idle in transaction%'"_s;
        EXPECT_EQ(db.scalar(open).toInt(), 0);
    }
}

// The server's connection that reads a list in parts is cut off midway (an administrator ends it):
// the list keeps the rows it has, says so in Turkish and stops loading; the next list is read in
// parts again on a connection of its own.
TEST_F(DatasetTest, AListWhoseReadingIsCutOffKeepsItsRowsAndSaysSo)
{
    if (!db.isServer()) GTEST_SKIP() << "a file is read on the program's own connection";
    {
        Database::Transaction tx(db);
        // 6000 rows plus the fixture's three make 6003, the count a full read reaches.
        for (int i = 0; i < 6000; ++i) db.exec(u"INSERT INTO Personel (AdSoyad) VALUES (:a)"_s, {{u"a"_s, u"K%1"_s.arg(i)}});
        tx.commit();
    }
    const QString byId = u"Select * from Personel order by ID"_s;
    Dataset list(db, u"PersonelQ"_s, byId);
    list.openFirst(50);
    ASSERT_TRUE(list.isLoading());
    const int shown = list.recordCount();
    // Ends every other connection to this database, the one reading the list in parts among them,
    // while the test's own connection stays.
    db.scalar(u"SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = current_database() "
              "AND pid <> pg_backend_pid()"_s);
    QString message;
    try {
        // The cut-off read throws a DbError. The rows read before it stay: at least those shown,
        // fewer than all 6003.
        while (list.fetchMore(0)) {}
    } catch (const DbError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.startsWith(u"Listenin tamamı sunucudan okunamadı"_s)) << message.toStdString();
    EXPECT_FALSE(list.isLoading());
    EXPECT_GE(list.recordCount(), shown);
    EXPECT_LT(list.recordCount(), 6003);

    // A new list is read on a connection of its own, so the ended one does not stop it.
    // finishLoading reads all the rest.
    Dataset again(db, u"PersonelQ"_s, byId);
    again.openFirst(50);
    EXPECT_TRUE(again.isLoading());
    again.finishLoading();
    EXPECT_EQ(again.recordCount(), 6003);
}

// A list opened inside a transaction shows what the transaction wrote so far, though it is not
// yet committed for any other connection to see.
TEST_F(DatasetTest, AListOpenedInATransactionShowsItsUncommittedRows)
{
    // The transaction is never committed and rolls back as the test ends. The list is read while
    // it is open and finds 1500 new rows plus the fixture's three, with Y1499 last by ID.
    Database::Transaction tx(db);
    for (int i = 0; i < 1500; ++i) db.exec(u"INSERT INTO Personel (AdSoyad) VALUES (:a)"_s, {{u"a"_s, u"Y%1"_s.arg(i)}});
    Dataset list(db, u"PersonelQ"_s, u"Select * from Personel order by ID"_s);
    list.openFirst(50);
    list.finishLoading();
    EXPECT_EQ(list.recordCount(), 1503);
    list.last();
    EXPECT_EQ(list.text(u"AdSoyad"_s), u"Y1499"_s);
}
