/*
 * Tests the demo filler, which writes made-up rows into a freshly opened program database. The
 * amount of data is set by the number of persons and vehicles, and the rows are driven by a seed.
 * The helpers list the tables and turn the persons into text, so that two runs can be compared as
 * plain strings: the same seed must give the same rows, and a second fill must add persons without
 * adding the reference lists again.
 */
#include "SchemaFixtures.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "data/Users.h"
#include "db/Dataset.h"
#include "db/JetDate.h"
#include "support/TempDir.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace schema_fixtures;

namespace {

QStringList allTables(db::Database& db)
{
    QStringList names;
    // SQLite's own tables are left out and the names are sorted, so the count covers only the
    // program's tables.
    for (const QVariantList& r :
         db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name").rows)
        names << r[0].toString();
    return names;
}

// Each person becomes one line of name, Mernis, birth date, firm and salary joined by '|', in ID
// order, so two databases compare as one string.
QString personsText(db::Database& db)
{
    QStringList rows;
    for (const QVariantList& r : db.query("Select AdSoyad, Mernis, DogumTarih, FirmaID, Maas from Personel order by ID").rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

} // namespace

TEST(Demo, FillsEveryTableWithTurkishTextsAndSavedPeriods)
{
    TempDir tmp;
    data::OpenedDatabase opened = data::openProgramDatabase(tmp.file("Personel.db"));
    db::Database& db = *opened.db;
    data::fillDemo(db, {.persons = 12, .vehicles = 3, .seed = 7});

    const QStringList tables = allTables(db);
    EXPECT_EQ(tables.size(), 32) << "the program's 30 tables, the users' rights and the change history";
    // Every table, including the rights and the history, must hold at least one row.
    for (const QString& t : tables) EXPECT_GT(rowCount(db, t), 0) << t.toStdString();
    EXPECT_EQ(rowCount(db, "Personel"), 12);
    EXPECT_EQ(rowCount(db, "Araclar"), 3);
    EXPECT_EQ(rowCount(db, "Users"), 2);
    // The fill creates the MUHASEBE login with this password, and checkLogin must accept it.
    EXPECT_TRUE(data::checkLogin(db, "MUHASEBE", "muhasebe2024"));

    // The Turkish letters appear in names and reference lists.
    QString text;
    for (const char* sql :
         {"Select AdSoyad from Personel", "Select Departman from Departman", "Select Gorev from Gorev", "Select Unvan from Firma"})
        for (const QVariantList& r : db.query(sql).rows) text += r[0].toString();
    // Each letter must appear somewhere in the names, departments, duties or firm titles taken
    // together.
    for (const char* letter : {"ç", "ğ", "ı", "İ", "ö", "ş", "ü"}) EXPECT_TRUE(text.contains(QString::fromUtf8(letter))) << letter;

    // Every salary and deduction line carries the first day of its period.
    for (const char* sql :
         {"Select MaasDonemAy, MaasDonemYil, AUTOTarih from PerMaas", "Select KesDonemAy, KesDonemYil, AUTOTarih from PerMaasKesinti"})
        for (const QVariantList& r : db.query(sql).rows)
            EXPECT_EQ(db::JetDate::toDate(r[2].toDouble()), QDate(r[1].toInt(), r[0].toInt(), 1));

    // The first persons have a photograph.
    const QByteArray photo = db.scalar("Select Resim from Personel order by ID").toByteArray();
    // Every JPEG file starts with the start-of-image marker FF D8.
    EXPECT_TRUE(photo.startsWith("\xFF\xD8")) << "JPEG bytes";

    // The personnel dataset opens on the demo rows: every column is there.
    db::Dataset personel(db, "Personel", "Select * from Personel order by ID");
    personel.open();
    EXPECT_EQ(personel.recordCount(), 12);

    // The planner has statistics of the rows written.
    EXPECT_EQ(db.scalar("Select stat from sqlite_stat1 where idx = 'VizitePuantaj_PersonelIDX'").toString().section(u' ', 0, 0).toInt(),
              db.scalar("Select count(*) from VizitePuantaj").toInt());
}

TEST(Demo, TheSameSeedGivesTheSameRows)
{
    TempDir tmp;
    QString texts[3];
    const quint32 seeds[3] = {5, 5, 6};
    // Seeds 5, 5 and 6 are used: the first two databases must match, and the third must differ.
    for (int i = 0; i < 3; ++i) {
        data::OpenedDatabase opened = data::openProgramDatabase(tmp.file(u"d%1.db"_s.arg(i)));
        data::fillDemo(*opened.db, {.persons = 20, .vehicles = 2, .seed = seeds[i]});
        texts[i] = personsText(*opened.db);
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_NE(texts[0], texts[2]);
}

TEST(Demo, ASecondFillAddsPersonsButNotTheReferenceListsAgain)
{
    TempDir tmp;
    data::OpenedDatabase opened = data::openProgramDatabase(tmp.file("Personel.db"));
    data::fillDemo(*opened.db, {.persons = 5, .vehicles = 1, .seed = 1});
    // The department count after the first fill is kept, to show that the second fill adds no
    // reference rows.
    const qint64 departments = rowCount(*opened.db, "Departman");
    data::fillDemo(*opened.db, {.persons = 5, .vehicles = 1, .seed = 2});
    EXPECT_EQ(rowCount(*opened.db, "Personel"), 10);
    EXPECT_EQ(rowCount(*opened.db, "Departman"), departments);
    EXPECT_EQ(rowCount(*opened.db, "Users"), 2);
    // After 5 + 5 persons, the code '010' exists exactly once, so the second fill continues the
    // numbering instead of starting it again.
    EXPECT_EQ(opened.db->scalar("Select count(*) from Personel where PersonelKod='010'").toInt(), 1);
    // The codes are numbers, so the next personnel code can be computed from them.
    EXPECT_EQ(opened.db->scalar(" Select Max(CINT(PersonelKod)) as Maximus From Personel ").toInt(), 10);
}
