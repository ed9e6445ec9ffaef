#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa::db;

namespace {

// Two clerks: two connections to one database, each with its own list of the same rows.
struct SeveralUsers : ::testing::Test {
    tirsa::support::TestDatabase store{tirsa::support::TestDatabase::Plain{"ortak.db"}};
    Database& first = *store.db;
    std::unique_ptr<Database> second;

    void SetUp() override
    {
        first.exec("Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(30), Sehir Text(30), Maas Currency)");
        first.exec("INSERT INTO Kisi (Ad, Sehir, Maas) VALUES ('Ayşe', 'İzmir', 1234.5678)");
        second = std::make_unique<Database>(store.path);
    }
    void TearDown() override { Dataset::setConflictResolver({}); }

    static std::unique_ptr<Dataset> list(Database& db)
    {
        auto ds = std::make_unique<Dataset>(db, u"Kisi"_s, u"Select * From Kisi"_s);
        ds->open();
        return ds;
    }
    QVariant stored(const char* field) { return first.scalar(u"SELECT %1 FROM Kisi"_s.arg(QLatin1StringView(field))); }
};

} // namespace

// Different fields of one row saved by two clerks are both kept; a save of the same field after
// the other clerk's is not written without the clerk's choice.
TEST_F(SeveralUsers, ChangesToOtherFieldsAreKeptAndTheSameFieldAsksFirst)
{
    auto a = list(first), b = list(*second);
    a->edit();
    a->setValue(u"Ad"_s, u"Ayşe Yılmaz"_s);
    b->edit();
    b->setValue(u"Sehir"_s, u"Muğla"_s);
    b->setValue(u"Maas"_s, 2000.25);
    a->post();
    b->post();
    EXPECT_EQ(stored("Ad").toString(), u"Ayşe Yılmaz"_s);
    EXPECT_EQ(stored("Sehir").toString(), u"Muğla"_s);
    EXPECT_DOUBLE_EQ(stored("Maas").toDouble(), 2000.25);

    struct Case {
        const char* what;
        Dataset::ConflictChoice choice;
        bool throws;
        QString kept;            // Ad in the database afterwards
        Dataset::State state;    // of the second clerk's list
        QString shown;           // Ad the second clerk's list shows
    };
    const Case cases[] = {
        {"overwrite", Dataset::ConflictChoice::Overwrite, false, u"B 1"_s, Dataset::State::Browse, u"B 1"_s},
        {"reload", Dataset::ConflictChoice::Reload, true, u"A 2"_s, Dataset::State::Edit, u"A 2"_s},
        {"keep editing", Dataset::ConflictChoice::KeepEditing, true, u"A 3"_s, Dataset::State::Edit, u"B 3"_s},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        a = list(first);
        b = list(*second);
        a->edit();
        a->setValue(u"Ad"_s, u"A %1"_s.arg(round));
        b->edit();
        b->setValue(u"Ad"_s, u"B %1"_s.arg(round));
        a->post();
        QList<Dataset::RowConflict> asked;
        Dataset::setConflictResolver([&](const Dataset::RowConflict& conflict) {
            asked << conflict;
            return c.choice;
        });
        bool threw = false;
        try {
            b->post();
        } catch (const DbError&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].fields, QStringList{u"Ad"_s});
        EXPECT_EQ(asked[0].mine.value(0).toString(), u"B %1"_s.arg(round));
        EXPECT_EQ(asked[0].theirs.value(0).toString(), u"A %1"_s.arg(round));
        EXPECT_EQ(stored("Ad").toString(), c.kept);
        EXPECT_EQ(b->state(), c.state);
        EXPECT_EQ(b->value(u"Ad"_s).toString(), c.shown);
        if (b->state() == Dataset::State::Edit) b->cancel();
    }
}

// "Load theirs" puts the other clerk's values into the row being edited, which stays in editing
// with the clerk's other changes; the next save writes those and keeps theirs.
TEST_F(SeveralUsers, LoadingTheirsKeepsTheRowInEditingWithTheOtherChanges)
{
    auto a = list(first), b = list(*second);
    b->edit();
    b->setValue(u"Ad"_s, u"Benim adım"_s);
    b->setValue(u"Sehir"_s, u"Muğla"_s);
    a->edit();
    a->setValue(u"Ad"_s, u"Onun adı"_s);
    a->setValue(u"Maas"_s, 3000);
    a->post();
    Dataset::setConflictResolver([](const Dataset::RowConflict&) { return Dataset::ConflictChoice::Reload; });
    try {
        b->post();
        ADD_FAILURE() << "saved over the other clerk's name";
    } catch (const RowReloaded& reloaded) {
        EXPECT_EQ(reloaded.conflict().columns, QStringList{u"Ad"_s});
        EXPECT_EQ(reloaded.conflict().mine.value(0).toString(), u"Benim adım"_s);
        EXPECT_EQ(reloaded.conflict().theirs.value(0).toString(), u"Onun adı"_s);
    }
    ASSERT_EQ(b->state(), Dataset::State::Edit);
    EXPECT_EQ(b->value(u"Ad"_s).toString(), u"Onun adı"_s);
    EXPECT_EQ(b->value(u"Sehir"_s).toString(), u"Muğla"_s) << "the clerk's other change stays";
    EXPECT_DOUBLE_EQ(b->value(u"Maas"_s).toDouble(), 3000) << "the other clerk's other change shows";
    EXPECT_EQ(stored("Sehir").toString(), u"İzmir"_s);

    b->setValue(u"Maas"_s, 3100); // typed after loading theirs: guarded by what was loaded
    b->post();
    EXPECT_EQ(b->state(), Dataset::State::Browse);
    EXPECT_EQ(stored("Ad").toString(), u"Onun adı"_s);
    EXPECT_EQ(stored("Sehir").toString(), u"Muğla"_s);
    EXPECT_DOUBLE_EQ(stored("Maas").toDouble(), 3100);
}

// A field made from others of its row (as a full name from the name and surname) is made at each
// save from the row as stored with that save's changes in: one clerk's name and the other's city
// both show in it, whatever the second clerk answers, and it is never asked about.
TEST_F(SeveralUsers, AFieldMadeFromOthersFollowsBothClerksAndIsNeverAsked)
{
    first.exec("Alter Table Kisi Add Etiket Text(70)");
    second = std::make_unique<Database>(store.path); // the second program starts on the new column
    const auto labelled = [](Database& db) {
        auto ds = list(db);
        ds->setDerived(u"Etiket"_s,
                       [](const auto& value) -> QVariant { return value(u"Ad"_s).toString() + u" / "_s + value(u"Sehir"_s).toString(); });
        return ds;
    };
    struct Case {
        const char* what;
        const char* field; // what the second clerk changes; the first changes Ad
        Dataset::ConflictChoice choice;
        QStringList asked;
        QString ad, sehir, etiket; // stored after the second clerk's save
    };
    const Case cases[] = {
        {"other field", "Sehir", Dataset::ConflictChoice::KeepEditing, {}, u"A 1"_s, u"B 1"_s, u"A 1 / B 1"_s},
        {"same field, mine", "Ad", Dataset::ConflictChoice::Overwrite, {u"Ad"_s}, u"B 2"_s, u"B 1"_s, u"B 2 / B 1"_s},
        {"same field, theirs", "Ad", Dataset::ConflictChoice::Reload, {u"Ad"_s}, u"A 3"_s, u"B 1"_s, u"A 3 / B 1"_s},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        auto a = labelled(first), b = labelled(*second);
        a->edit();
        a->setValue(u"Ad"_s, u"A %1"_s.arg(round));
        b->edit();
        b->setValue(QString::fromLatin1(c.field), u"B %1"_s.arg(round));
        b->setValue(u"Etiket"_s, u"elle yazılan"_s); // not the clerk's to write
        a->post();
        EXPECT_EQ(stored("Etiket").toString(), u"A %1 / "_s.arg(round) + (round == 1 ? u"İzmir"_s : u"B 1"_s));
        QList<Dataset::RowConflict> asked;
        Dataset::setConflictResolver([&](const Dataset::RowConflict& conflict) {
            asked << conflict;
            return c.choice;
        });
        try {
            b->post();
        } catch (const RowReloaded&) {
            b->post(); // the clerk saves again what the window then shows
        }
        EXPECT_EQ(asked.isEmpty() ? QStringList() : asked[0].columns, c.asked);
        EXPECT_EQ(b->state(), Dataset::State::Browse);
        EXPECT_EQ(stored("Ad").toString(), c.ad);
        EXPECT_EQ(stored("Sehir").toString(), c.sehir);
        EXPECT_EQ(stored("Etiket").toString(), c.etiket);
        EXPECT_EQ(b->value(u"Etiket"_s).toString(), c.etiket) << "the list shows what was stored";
    }

    // A new row: made from what is written.
    auto b = labelled(*second);
    b->append();
    b->setValue(u"Ad"_s, u"Yeni"_s);
    b->setValue(u"Sehir"_s, u"Van"_s);
    b->setValue(u"Etiket"_s, u"elle yazılan"_s);
    b->post();
    EXPECT_EQ(first.scalar(u"SELECT Etiket FROM Kisi WHERE Ad = 'Yeni'"_s).toString(), u"Yeni / Van"_s);
}

// No question when nothing conflicts: a field both clerks set to the same value, a field set
// back to what was read, and a value a rule set while the row was opened, which gives way to the
// other clerk's value (or is written when nobody changed the field).
TEST_F(SeveralUsers, NoQuestionWhenNothingConflicts)
{
    struct Case {
        const char* what;
        std::function<void(Dataset&)> opening; // the rules of opening the row (B's)
        std::function<void(Dataset&)> typing;  // what B types
        QString aCity;                         // what A saves meanwhile as Sehir (null: nothing)
        QString city;                          // Sehir stored after B's save (null: NULL)
        QString name;                          // Ad stored after B's save
    };
    const Case cases[] = {
        {"the same value on both sides", {}, [](Dataset& b) { b.setValue(u"Sehir"_s, u"Muğla"_s); }, u"Muğla"_s, u"Muğla"_s, u"B"_s},
        {"set back to what was read",
         {},
         [](Dataset& b) {
             b.setValue(u"Sehir"_s, u"Ankara"_s);
             b.setValue(u"Sehir"_s, u"İzmir"_s);
         },
         u"Muğla"_s,
         u"Muğla"_s,
         u"B"_s},
        {"an opening rule's value, changed meanwhile",
         [](Dataset& b) { b.setValue(u"Sehir"_s, QVariant()); },
         {},
         u"Muğla"_s,
         u"Muğla"_s,
         u"B"_s},
        {"an opening rule's value, not changed meanwhile", [](Dataset& b) { b.setValue(u"Sehir"_s, QVariant()); }, {}, {}, {}, u"B"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first.exec("UPDATE Kisi SET Ad = 'Ayşe', Sehir = 'İzmir'");
        auto a = list(first), b = list(*second);
        b->edit();
        if (c.opening) c.opening(*b);
        b->settleOpening();
        if (c.typing) c.typing(*b);
        b->setValue(u"Ad"_s, u"B"_s);
        if (!c.aCity.isNull()) {
            a->edit();
            a->setValue(u"Sehir"_s, c.aCity);
            a->post();
        }
        int asked = 0;
        Dataset::setConflictResolver([&](const Dataset::RowConflict&) {
            ++asked;
            return Dataset::ConflictChoice::KeepEditing;
        });
        EXPECT_NO_THROW(b->post());
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(stored("Sehir").isNull(), c.city.isNull());
        EXPECT_EQ(stored("Sehir").toString(), c.city);
        EXPECT_EQ(stored("Ad").toString(), c.name);
        if (b->state() != Dataset::State::Browse) b->cancel();
    }

    // A rule's value that the clerk then changed is the clerk's: a question.
    first.exec("UPDATE Kisi SET Sehir = 'İzmir'");
    auto a = list(first), b = list(*second);
    b->edit();
    b->setValue(u"Sehir"_s, QVariant());
    b->settleOpening();
    b->setValue(u"Sehir"_s, u"Bursa"_s);
    a->edit();
    a->setValue(u"Sehir"_s, u"Muğla"_s);
    a->post();
    QStringList asked;
    Dataset::setConflictResolver([&](const Dataset::RowConflict& conflict) {
        asked << conflict.columns;
        return Dataset::ConflictChoice::KeepEditing;
    });
    EXPECT_THROW(b->post(), DbError);
    EXPECT_EQ(asked, QStringList{u"Sehir"_s});
    EXPECT_EQ(stored("Sehir").toString(), u"Muğla"_s);
    b->cancel();
}

// Without anyone to ask, the save fails and keeps what was typed; a row deleted meanwhile is
// said to be gone.
TEST_F(SeveralUsers, WithoutAQuestionTheSaveFailsAndADeletedRowIsNamed)
{
    auto a = list(first), b = list(*second);
    a->edit();
    a->setValue(u"Maas"_s, 99.5);
    a->post();
    b->edit();
    b->setValue(u"Maas"_s, 100);
    EXPECT_THROW(b->post(), DbError);
    EXPECT_EQ(b->state(), Dataset::State::Edit);
    EXPECT_DOUBLE_EQ(b->value(u"Maas"_s).toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored("Maas").toDouble(), 99.5);
    b->cancel();

    first.exec("DELETE FROM Kisi");
    b->edit();
    b->setValue(u"Ad"_s, u"Yok"_s);
    try {
        b->post();
        ADD_FAILURE() << "saved a deleted row";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), u"Kayıt bulunamadı; başka bir yerden silinmiş olabilir"_s);
    }
}

namespace {

struct ServerClerks : tirsa::support::ServerDatabaseTest {
    std::unique_ptr<Database> a, b;
    void SetUp() override
    {
        ServerDatabaseTest::SetUp();
        if (IsSkipped()) return;
        a = std::make_unique<Database>(url);
        b = std::make_unique<Database>(url);
        a->exec("Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(30))");
        a->exec("Create Table Izin (ID COUNTER CONSTRAINT PKEY Primary Key, KisiID Integer)");
        a->exec("INSERT INTO Kisi (Ad) VALUES ('Ayşe')");
    }
};

// Polls `tables` of `db` for up to two seconds.
QStringList changesSeenBy(Database& db)
{
    QElapsedTimer t;
    t.start();
    QStringList seen;
    while (t.elapsed() < 2000 && seen.isEmpty()) {
        seen = db.takeChangedTables();
        if (seen.isEmpty()) QThread::msleep(10);
    }
    return seen;
}

} // namespace

// A table written by one program is named to the other, not to the writer itself.
TEST_F(ServerClerks, AChangeIsAnnouncedToTheOtherProgram)
{
    a->announceChanges();
    EXPECT_GE(b->changeSocket(), 0);
    EXPECT_GE(a->changeSocket(), 0);
    a->exec("INSERT INTO Kisi (Ad) VALUES ('Can')");
    const QStringList seen = changesSeenBy(*b);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].compare(u"Kisi"_s, Qt::CaseInsensitive), 0);
    EXPECT_TRUE(a->takeChangedTables().isEmpty());
}

// A lock one program holds makes the other wait: the start-up upgrade's lock, and a person's
// row locked by a delete against a record being saved for that person.
TEST_F(ServerClerks, LocksMakeTheOtherProgramWait)
{
    constexpr qint64 key = 4242;
    a->whileLocked(key, [&] { EXPECT_FALSE(b->scalar("SELECT pg_try_advisory_lock(4242)").toBool()); });
    EXPECT_TRUE(b->scalar("SELECT pg_try_advisory_lock(4242)").toBool());
    b->scalar("SELECT pg_advisory_unlock(4242)");

    Database::Transaction deleting(*a);
    a->lockRow(u"Kisi"_s, u"ID"_s, 1, true);
    b->exec("SET lock_timeout = '100ms'");
    {
        Database::Transaction saving(*b);
        EXPECT_THROW(b->lockRow(u"Kisi"_s, u"ID"_s, 1, false), DbError) << "the shared lock waits for the delete";
    }
    deleting.commit();
    Database::Transaction saving(*b);
    b->lockRow(u"Kisi"_s, u"ID"_s, 1, false);
    b->exec("INSERT INTO Izin (KisiID) VALUES (1)");
    saving.commit();
}

// A connection the server dropped fails the action that meets it, with a message, and is made
// again for the next one.
TEST_F(ServerClerks, ADroppedConnectionIsMadeAgainForTheNextAction)
{
    const qint64 pid = a->scalar("SELECT pg_backend_pid()").toLongLong();
    b->scalar("SELECT pg_terminate_backend(:p)", {{u"p"_s, pid}});
    try {
        a->scalar("SELECT count(*) FROM Kisi");
        ADD_FAILURE() << "no error on a dropped connection";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"bağlantı"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(a->scalar("SELECT count(*) FROM Kisi").toInt(), 1);
    EXPECT_NE(a->scalar("SELECT pg_backend_pid()").toLongLong(), pid);
}

// A save that meets a dropped connection fails with a message and keeps what was typed; the
// next save writes it.
TEST_F(ServerClerks, ASaveOnADroppedConnectionKeepsWhatWasTyped)
{
    Dataset list(*a, u"Kisi"_s, u"Select * From Kisi"_s);
    list.open();
    list.edit();
    list.setValue(u"Ad"_s, u"Ayşe Kaya"_s);
    b->scalar("SELECT pg_terminate_backend(:p)", {{u"p"_s, a->scalar("SELECT pg_backend_pid()")}});
    try {
        list.post();
        ADD_FAILURE() << "saved on a dropped connection";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"bağlantı"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(list.state(), Dataset::State::Edit);
    EXPECT_EQ(list.value(u"Ad"_s).toString(), u"Ayşe Kaya"_s);
    EXPECT_EQ(b->scalar("SELECT Ad FROM Kisi").toString(), u"Ayşe"_s);
    list.post();
    EXPECT_EQ(b->scalar("SELECT Ad FROM Kisi").toString(), u"Ayşe Kaya"_s);
}
