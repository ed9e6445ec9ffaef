/*
 * Checks the change history kept in the Gecmis table. Each insert, update and delete adds one
 * entry with user, computer, owning person and field-by-field before and after values, read back
 * through readHistory. Further tests show several things. Passwords are recorded only as changed.
 * The table refuses updates and deletes. An upgrade extends coverage to later tables and columns.
 * Sample data writes one import entry a table, and events can be logged. verifyHistory finds rows
 * altered with the sqlite3 library. Server tests act as a restricted role through psql and check
 * that an upgrade replaces a shared trigger function.
 */
#include "data/History.h"
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "data/Upgrade.h"
#include "db/HistoryFunctions.h"
#include "db/JetFunctions.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace tirsa;

namespace {

// The newest history entry of a row.
data::HistoryEntry lastEntry(db::Database& db, const QString& table, qint64 key)
{
    // Walks every entry and keeps the last match. Like the tests' use of last(), this takes
    // readHistory as listing oldest first. With no match it returns a default entry.
    data::HistoryEntry found;
    for (const data::HistoryEntry& e : data::readHistory(db, {}))
        if (e.table == table && e.key.toLongLong() == key) found = e;
    return found;
}

QString changeText(const data::HistoryEntry& e)
{
    // Each change becomes field:before→after, with ∅ for null, and the parts are sorted. For
    // example, an update gives "Adi:Ali→Veli Maas:1000→1250.5" whatever order the fields were
    // stored in.
    QStringList parts;
    for (const data::HistoryChange& c : e.changes)
        parts << u"%1:%2→%3"_s.arg(c.field, c.before.isNull() ? u"∅"_s : c.before.toString(),
                                   c.after.isNull() ? u"∅"_s : c.after.toString());
    parts.sort();
    return parts.join(u' ');
}

// Counts Gecmis rows directly, so a change that is refused or records nothing shows as an
// unchanged count.
qint64 historyRows(db::Database& db) { return db.scalar(u"SELECT count(*) FROM Gecmis"_s).toLongLong(); }

// Runs SQL on a file the way a person with the sqlite3 tool would, with the program's collation
// loaded (.load libtirsa_sqlite) so that the text indexes can be written.
void withSqlite3(const QString& path, const QString& sql)
{
    // A raw sqlite3 handle goes around db::Database: no program user and no program checks.
    // registerJetFunctions adds the functions the text indexes need.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(db::registerJetFunctions(raw), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free, and the ASSERT comes after sqlite3_close, so the
    // handle is closed even when the SQL fails.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

} // namespace

TEST(History, EveryInsertChangeAndDeleteIsRecordedWithOldAndNewValues)
{
    support::TestDatabase t;
    db::Database& db = *t.db;
    // On a server the given computer name is recorded. On a file the machine's own host name is
    // recorded instead, as the check below expects.
    db.setHistoryUser(u"AYSE"_s, u"muhasebe-pc"_s);
    db.exec(u"INSERT INTO Personel (Adi, Soyadi, Maas, DogumTarih) VALUES ('Ali', 'Kaya', 1000, :D)"_s, {{u"D"_s, QDate(1990, 5, 17)}});
    const qint64 id = db.scalar(u"SELECT max(ID) FROM Personel"_s).toLongLong();
    db.exec(u"INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, Maas) VALUES (:P, 1, 2026, 1000)"_s, {{u"P"_s, id}});
    const qint64 line = db.scalar(u"SELECT max(ID) FROM PerMaas"_s).toLongLong();

    // Each step gives its SQL and the entry it must leave. An update lists only the fields that
    // changed, and a delete lists every field going to ∅.
    struct Step {
        const char* sql;
        QString table;
        qint64 key;
        const char16_t* action;
        QString changes;
    };
    const Step steps[] = {
        {"UPDATE Personel SET Maas = 1250.5, Adi = 'Veli' WHERE ID = :ID", u"Personel"_s, id, data::HistoryAction::Update,
         u"Adi:Ali→Veli Maas:1000→1250.5"_s},
        {"UPDATE Personel SET Soyadi = NULL WHERE ID = :ID", u"Personel"_s, id, data::HistoryAction::Update, u"Soyadi:Kaya→∅"_s},
        // Texts compare blind to case in lists, not here: a name's case put right is a change.
        {"UPDATE Personel SET Adi = 'VELİ' WHERE ID = :ID", u"Personel"_s, id, data::HistoryAction::Update, u"Adi:Veli→VELİ"_s},
        {"UPDATE Personel SET Adi = 'Veli' WHERE ID = :ID", u"Personel"_s, id, data::HistoryAction::Update, u"Adi:VELİ→Veli"_s},
        {"UPDATE PerMaas SET Maas = 1100 WHERE PersonelID = :ID", u"PerMaas"_s, line, data::HistoryAction::Update, u"Maas:1000→1100"_s},
        {"DELETE FROM PerMaas WHERE PersonelID = :ID", u"PerMaas"_s, line, data::HistoryAction::Delete,
         u"ID:%1→∅ Maas:1100→∅ MaasDonemAy:1→∅ MaasDonemYil:2026→∅ PersonelID:%2→∅"_s.arg(line).arg(id)},
    };
    // Each step must add exactly one row, and that entry must carry the user, the computer, and
    // the person even for a PerMaas row.
    for (const Step& s : steps) {
        const qint64 before = historyRows(db);
        db.exec(QString::fromUtf8(s.sql), {{u"ID"_s, id}});
        EXPECT_EQ(historyRows(db), before + 1) << s.sql;
        const data::HistoryEntry e = lastEntry(db, s.table, s.key);
        EXPECT_EQ(e.action, QString::fromUtf16(s.action)) << s.sql;
        EXPECT_EQ(changeText(e), s.changes) << s.sql;
        EXPECT_EQ(e.user, u"AYSE"_s);
        EXPECT_EQ(e.computer, db.isServer() ? u"muhasebe-pc"_s : QSysInfo::machineHostName());
        EXPECT_EQ(e.personId.toLongLong(), id) << "a person's lists belong to the person's history";
        // The entry's time must lie within 60 seconds of now.
        EXPECT_LT(e.when.secsTo(QDateTime::currentDateTime()), 60);
    }

    // A photograph is told by its size; another field of the same row is not read for it.
    db.exec(u"UPDATE Personel SET Resim = :R WHERE ID = :ID"_s, {{u"R"_s, QByteArray(1000, 'x')}, {u"ID"_s, id}});
    EXPECT_EQ(changeText(lastEntry(db, u"Personel"_s, id)), u"Resim:∅→(resim, 1000 bayt)"_s);

    // A save that changes nothing records nothing.
    const qint64 before = historyRows(db);
    // Adi is already Veli, so this update changes nothing and adds no row.
    db.exec(u"UPDATE Personel SET Adi = 'Veli' WHERE ID = :ID"_s, {{u"ID"_s, id}});
    EXPECT_EQ(historyRows(db), before);

    // The person's history holds the person's rows and their lists' rows, nobody else's.
    db.exec(u"INSERT INTO Personel (Adi) VALUES ('Başka')"_s);
    for (const data::HistoryEntry& e : data::readHistory(db, {.personId = id})) EXPECT_EQ(e.personId.toLongLong(), id);
    // 9 entries: the person's insert, the PerMaas insert, the six steps and the picture update.
    // The later insert of another person is not among them.
    EXPECT_EQ(data::readHistory(db, {.personId = id}).size(), 9);

    // A date is shown as a person reads it.
    const data::HistoryEntry inserted = data::readHistory(db, {.personId = id}).first();
    for (const data::HistoryChange& c : inserted.changes)
        if (c.field == u"DogumTarih") EXPECT_EQ(data::historyValueText(db, u"Personel"_s, c.field, c.after), u"17.05.1990"_s);
}

TEST(History, PasswordsAreRecordedAsChangedNeverAsTheirValue)
{
    support::TestDatabase t;
    db::Database& db = *t.db;
    // The new database already has a Users row with ID 1.
    db.exec(u"UPDATE Users SET Password = 'gizli-özet-1' WHERE ID = 1"_s);
    const data::HistoryEntry e = lastEntry(db, u"Users"_s, 1);
    ASSERT_EQ(e.changes.size(), 1);
    EXPECT_EQ(e.changes.first().field, u"Password"_s);
    // The raw Degisiklik column of the newest row is searched, not just the parsed entry, so the
    // value is stored nowhere in the row.
    const QString all = db.scalar(u"SELECT Degisiklik FROM Gecmis WHERE ID = (SELECT max(ID) FROM Gecmis)"_s).toString();
    EXPECT_FALSE(all.contains(u"gizli-özet-1"_s)) << all.toStdString();
}

// Two connections share one file. The one given a user is recorded under it, and the other falls
// back to the operating-system user. Skipped on a server, which records the role.
TEST(History, TwoProgramsRecordTheirOwnUsers)
{
    TIRSA_SKIP_ON_SERVER("the operating-system user is a file's fallback; a server records the role");
    support::TestDatabase t;
    db::Database clerk(t.path);
    clerk.setHistoryUser(u"MUHASEBE"_s);
    db::Database command(t.path); // a command: no program user
    clerk.exec(u"INSERT INTO Departman (Departman) VALUES ('Satış')"_s);
    command.exec(u"UPDATE Departman SET Departman = 'Satış ve Pazarlama' WHERE Departman = 'Satış'"_s);
    const QList<data::HistoryEntry> entries = data::readHistory(*t.db, {});
    ASSERT_GE(entries.size(), 2);
    // The second-to-last entry is the clerk's insert and the last is the command's update.
    EXPECT_EQ(entries[entries.size() - 2].user, u"MUHASEBE"_s);
    EXPECT_EQ(entries.last().user, db::operatingSystemUser());
}

TEST(History, CannotBeChangedOrDeletedThroughTheProgram)
{
    support::TestDatabase t;
    db::Database& db = *t.db;
    db.exec(u"INSERT INTO Departman (Departman) VALUES ('Depo')"_s);
    const qint64 rows = historyRows(db);
    ASSERT_GT(rows, 0);
    // An update and a delete on Gecmis must each throw a DbError with the history's message. The
    // row count and the user values must stay unchanged.
    for (const char* sql : {"UPDATE Gecmis SET Kullanici = 'başkası'", "DELETE FROM Gecmis"}) {
        try {
            db.exec(QString::fromUtf8(sql));
            ADD_FAILURE() << sql << " went through";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(u"Değişiklik geçmişinin kayıtları"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(historyRows(db), rows);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM Gecmis WHERE Kullanici = 'başkası'"_s).toInt(), 0);
}

// A table created and a column added after the database was built are covered once runUpgrade has
// run.
TEST(History, ATableOrColumnAddedLaterIsCoveredByTheNextUpgrade)
{
    support::TestDatabase t;
    db::Database& db = *t.db;
    db.exec(u"Create Table Yetki (ID COUNTER CONSTRAINT PKEY Primary Key, UserID Integer, Alan Text(30))"_s);
    db.exec(u"Alter Table Departman Add Kod Text(10)"_s);
    ASSERT_TRUE(data::runUpgrade(db).ok());
    db.exec(u"INSERT INTO Yetki (UserID, Alan) VALUES (1, 'Maaş')"_s);
    // max(ID) is read twice, once for the key and once for the expected text of the new row.
    EXPECT_EQ(changeText(lastEntry(db, u"Yetki"_s, db.scalar(u"SELECT max(ID) FROM Yetki"_s).toLongLong())),
              u"Alan:∅→Maaş ID:∅→%1 UserID:∅→1"_s.arg(db.scalar(u"SELECT max(ID) FROM Yetki"_s).toLongLong()));
    db.exec(u"INSERT INTO Departman (Departman) VALUES ('Arge')"_s);
    const qint64 dep = db.scalar(u"SELECT max(ID) FROM Departman"_s).toLongLong();
    db.exec(u"UPDATE Departman SET Kod = 'AR' WHERE ID = :ID"_s, {{u"ID"_s, dep}});
    EXPECT_EQ(changeText(lastEntry(db, u"Departman"_s, dep)), u"Kod:∅→AR"_s);
}

TEST(History, SampleDataWritesOneEntryPerTable)
{
    support::TestDatabase t;
    const qint64 before = historyRows(*t.db);
    // Demo data of 30 persons and 3 vehicles is added to the new database.
    data::DemoOptions demo;
    demo.persons = 30;
    demo.vehicles = 3;
    data::fillDemo(*t.db, demo);
    const QList<data::HistoryEntry> entries = data::readHistory(*t.db, {});
    QStringList tables;
    // Entries from index before onward are the ones fillDemo added, given that readHistory lists
    // oldest first.
    for (const data::HistoryEntry& e : entries.mid(before))
        if (e.action == QString::fromUtf16(data::HistoryAction::Import)) tables << e.table;
    EXPECT_TRUE(tables.contains(u"Personel"_s));
    EXPECT_TRUE(tables.contains(u"Araclar"_s));
    EXPECT_EQ(tables.removeDuplicates(), 0) << "one entry a table";
    // On a file the import adds only its per-table entries and no entry per row. A server is not
    // held to this count.
    if (!t.db->isServer()) EXPECT_EQ(entries.size() - before, tables.size()) << "no entry per row on a file";
}

TEST(History, AnEventIsLoggedWithWhoAndWhere)
{
    support::TestDatabase t;
    t.db->setHistoryUser(u"JAWQ"_s, u"ofis-1"_s);
    // An event carries an action and a note but no key or changes. The Export action reads back as
    // "Dışa aktarma".
    data::logHistoryEvent(
        *t.db, {QString::fromUtf16(data::HistoryAction::Export), u"Personel"_s, {}, {}, {}, u"Personel listesi, 12 satır, xlsx"_s});
    const data::HistoryEntry e = data::readHistory(*t.db, {}).last();
    EXPECT_EQ(e.action, u"Dışa aktarma"_s);
    EXPECT_EQ(e.note, u"Personel listesi, 12 satır, xlsx"_s);
    EXPECT_EQ(e.user, u"JAWQ"_s);
    EXPECT_TRUE(e.changes.isEmpty());
}

// Each case starts with a fresh file and five salary inserts, numbered #1 to #5 after base. The
// triggers that refuse changes are dropped before editing. Altering #3 gives 3. Deleting #2 gives
// 3, the row after the gap. Cutting from #4 gives 4. Altering #2's link gives 2.
TEST(HistoryChain, VerifyFindsARowAlteredOrCutWithTheSqliteTool)
{
    TIRSA_SKIP_ON_SERVER("the chain is a file's");
    // Row numbers count from the test's first row (#1): the new database's own rows come first.
    const struct {
        const char* what;
        const char* sql;
        qint64 firstBad; // 0: sound
    } cases[] = {
        {"untouched", "", 0},
        {"a value altered",
         "DROP TRIGGER Gecmis_degismez; UPDATE Gecmis SET Degisiklik = replace(Degisiklik, '1300', '1900') WHERE ID = #3", 3},
        {"a row cut from the middle", "DROP TRIGGER Gecmis_silinmez; DELETE FROM Gecmis WHERE ID = #2", 3},
        {"rows cut from the end", "DROP TRIGGER Gecmis_silinmez; DELETE FROM Gecmis WHERE ID >= #4", 4},
        {"a link altered", "DROP TRIGGER Gecmis_degismez; UPDATE Gecmis SET Ozet = upper(Ozet) WHERE ID = #2", 2},
    };
    for (const auto& c : cases) {
        support::TestDatabase t;
        // base is the newest history ID before the test's rows, or 0 when there is none.
        const qint64 base = t.db->scalar(u"SELECT coalesce(max(ID), 0) FROM Gecmis"_s).toLongLong();
        for (int salary : {1100, 1200, 1300, 1400, 1500})
            t.db->exec(u"INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, Maas) VALUES (1, 1, 2026, :M)"_s, {{u"M"_s, salary}});
        ASSERT_EQ(historyRows(*t.db), base + 5);
        // The program's connection is closed before the raw sqlite3 handle writes to the file.
        t.db.reset();
        QString sql = QString::fromUtf8(c.sql);
        // Each #n is replaced by base + n, one match at a time, until none is left. A single digit
        // after # is enough for #1 to #5.
        static const QRegularExpression row(u"#(\\d)"_s);
        for (QRegularExpressionMatch m = row.match(sql); m.hasMatch(); m = row.match(sql))
            sql.replace(m.capturedStart(), m.capturedLength(), QString::number(base + m.captured(1).toLongLong()));
        if (!sql.isEmpty()) withSqlite3(t.path, sql);
        // Opened read-only, so the check reads the file without changing it.
        db::Database db(t.path, db::Database::Mode::ReadOnly);
        const data::HistoryCheck check = data::verifyHistory(db);
        const qint64 firstBad = c.firstBad ? base + c.firstBad : 0;
        EXPECT_EQ(check.ok, firstBad == 0) << c.what << ": " << check.message.toStdString();
        EXPECT_EQ(check.firstBad, firstBad) << c.what;
        EXPECT_TRUE(check.message.startsWith(firstBad ? u"Değişiklik geçmişi bozulmuş"_s : u"Değişiklik geçmişi sağlam"_s)) << c.what;
    }
}

// The role the program connects with may add to the history but neither change nor delete it,
// asked through psql as that role.
using support::ServerDatabaseTest;

// A login role is given table rights but not ownership. A change made through psql as that role is
// recorded under its name, while an update, a delete or a truncate of gecmis fails.
TEST_F(ServerDatabaseTest, HistoryRefusesChangesFromPsqlAsTheProgramsRole)
{
    {
        data::OpenedDatabase opened = data::openProgramDatabase(url);
        ASSERT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
        opened.db->execNative(u"CREATE ROLE katip_%1 LOGIN"_s.arg(scratch->name));
        opened.db->execNative(u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO katip_%1"_s.arg(scratch->name));
    }
    // The user parameter of the URL is swapped for the role. ASSERT_NE shows that the URL had one
    // to swap.
    const QString asClerk = QString(url).replace(QRegularExpression(u"user=[^&]*"_s), u"user=katip_"_s + scratch->name);
    ASSERT_NE(asClerk, url);
    const auto psql = [&](const QString& sql) {
        QProcess p;
        // ON_ERROR_STOP makes an SQL error end psql with a nonzero code, and -X skips the user's
        // startup file.
        p.start(u"psql"_s, {u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-X"_s, u"-q"_s, u"-d"_s, asClerk, u"-c"_s, sql});
        p.waitForFinished(30000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    // A change through psql is recorded under the role, with old and new values.
    auto [rc, text] = psql(u"UPDATE sehir SET sehir = 'Adana Merkez' WHERE id = 1"_s);
    ASSERT_EQ(rc, 0) << text.toStdString();
    db::Database db(url);
    const data::HistoryEntry e = lastEntry(db, u"Sehir"_s, 1);
    EXPECT_EQ(e.user, u"katip_"_s + scratch->name);
    EXPECT_EQ(changeText(e), u"Sehir:Adana→Adana Merkez"_s);
    const qint64 rows = historyRows(db);
    for (const QString& sql : {u"UPDATE gecmis SET kullanici = 'x'"_s, u"DELETE FROM gecmis"_s, u"TRUNCATE gecmis"_s}) {
        std::tie(rc, text) = psql(sql);
        EXPECT_NE(rc, 0) << sql.toStdString();
        EXPECT_FALSE(text.isEmpty()) << sql.toStdString();
    }
    EXPECT_EQ(historyRows(db), rows);
    // Objects and rights owned by the role are dropped first, so the role itself can then be
    // dropped.
    db.execNative(u"DROP OWNED BY katip_%1"_s.arg(scratch->name));
    db.execNative(u"DROP ROLE katip_%1"_s.arg(scratch->name));
}

// A server database whose tables an older version gave triggers calling one function for all
// gets a function of each table's own by the upgrade, and the old one goes.
TEST_F(ServerDatabaseTest, AnUpgradeGivesEachTableItsOwnHistoryFunction)
{
    {
        data::OpenedDatabase opened = data::openProgramDatabase(url);
        ASSERT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
        db::Database& db = *opened.db;
        // What an older version left: every table's trigger calls tirsa_gecmis_v2 (here one that
        // records nothing, so a change seen afterwards is the new function's).
        db.execNative(u"CREATE FUNCTION tirsa_gecmis_v2() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; END$$"_s);
        // Every history trigger except the one on gecmis is replaced by a trigger of one shared
        // name that calls the shared function.
        for (const QVariantList& r : db.query(u"SELECT c.relname, t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                              "WHERE left(t.tgname, 7) = 'gecmis_' AND c.relname <> 'gecmis'"_s)
                                         .rows) {
            db.execNative(u"DROP TRIGGER %1 ON %2"_s.arg(r[1].toString(), r[0].toString()));
            db.execNative(u"CREATE TRIGGER gecmis_0123456789 AFTER INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW "
                          "EXECUTE FUNCTION tirsa_gecmis_v2()"_s.arg(r[0].toString()));
        }
    }
    // Opening again runs the upgrade over the database left this way.
    data::OpenedDatabase opened = data::openProgramDatabase(url);
    ASSERT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
    db::Database& db = *opened.db;
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pg_proc WHERE proname = 'tirsa_gecmis_v2'"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pg_trigger WHERE tgname = 'gecmis_0123456789'"_s).toInt(), 0);
    // The count of distinct functions minus the count of triggers is 0 only if each history
    // trigger calls a function of its own.
    EXPECT_EQ(db.scalar(u"SELECT count(DISTINCT t.tgfoid) - count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                        "WHERE left(t.tgname, 7) = 'gecmis_' AND c.relname <> 'gecmis'"_s)
                  .toInt(),
              0)
        << "one function a table";
    // The old shared function recorded nothing, so a recorded change shows that the upgrade's new
    // function is the one firing.
    db.exec(u"UPDATE Sehir SET Sehir = 'Adana Merkez' WHERE ID = 1"_s);
    EXPECT_EQ(changeText(lastEntry(db, u"Sehir"_s, 1)), u"Sehir:Adana→Adana Merkez"_s);
}
