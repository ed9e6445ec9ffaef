#include "app/SeveralClerks.h"
#include "app/Messages.h"

#include "data/DatabaseFile.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

// The clerk whose save meets another clerk's is asked in Turkish, with both values, and the
// answer decides.
TEST(SeveralClerks, ASaveThatMeetsAnotherClerksAsksWhatToDo)
{
    support::TestDatabase store{support::TestDatabase::Plain{"ortak.db"}};
    db::Database& first = *store.db;
    first.exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(30))"_s);
    first.exec(u"INSERT INTO Kisi (Ad) VALUES ('Ayşe')"_s);
    db::Database second(store.path);
    app::askOnRowConflicts(nullptr);

    const struct {
        QMessageBox::StandardButton answer;
        QString kept;
    } cases[] = {{QMessageBox::Yes, u"Benim"_s}, {QMessageBox::No, u"Onun 2"_s}, {QMessageBox::Cancel, u"Onun 3"_s}};
    int round = 0;
    for (const auto& c : cases) {
        ++round;
        db::Dataset mine(second, u"Kisi"_s, u"Select * From Kisi"_s);
        mine.open();
        mine.edit();
        mine.setValue(u"Ad"_s, u"Benim"_s);
        first.exec(u"UPDATE Kisi SET Ad = :a"_s, {{u"a"_s, u"Onun %1"_s.arg(round)}});
        app::MessageScript script;
        script.answer(c.answer);
        try {
            mine.post();
        } catch (const db::DbError&) {
        }
        ASSERT_EQ(script.shown().size(), 1);
        const app::ShownBox& box = script.shown()[0];
        EXPECT_EQ(box.title, u"Kayıt Değişti"_s);
        EXPECT_TRUE(box.text.contains(u"Sizin yazdığınız: Benim"_s)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(u"Onun kaydettiği: Onun %1"_s.arg(round))) << box.text.toStdString();
        EXPECT_EQ(first.scalar(u"SELECT Ad FROM Kisi"_s).toString(), c.kept);
        if (mine.state() != db::Dataset::State::Browse) mine.cancel();
    }
    db::Dataset::setConflictResolver({});
}

// A person one program saves shows in the other program's open list within a second; a list
// being edited is refreshed only once the edit ends; a connection the server dropped comes back.
TEST(SeveralClerks, AnotherProgramsSaveReachesTheOpenListsOnItsRow)
{
    if (support::serverUrl().isEmpty()) GTEST_SKIP() << "TIRSA_PG_URL is not set";
    support::ScratchServerDatabase server(support::serverUrl());
    data::OpenedDatabase a = data::openProgramDatabase(server.url);
    ASSERT_TRUE(a.upgrade.ok()) << a.upgrade.error.toStdString();
    db::Database b(server.url);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ayşe Kaya')"_s);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Can Demir')"_s);

    db::Dataset list(*a.db, u"Personel"_s, u"Select ID, AdSoyad From Personel Order By AdSoyad"_s);
    db::Dataset vehicles(*a.db, u"Araclar"_s, u"Select ID, PlakaNo From Araclar"_s);
    list.open();
    vehicles.open();
    ASSERT_TRUE(list.locate(u"AdSoyad"_s, u"Can Demir"_s));
    app::ChangeWatcher watcher(*a.db);
    QSignalSpy refreshed(&watcher, &app::ChangeWatcher::refreshed);

    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ali Er')"_s);
    QElapsedTimer t;
    t.start();
    while (list.recordCount() < 3 && t.elapsed() < 1000) QTest::qWait(10);
    EXPECT_EQ(list.recordCount(), 3);
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demir"_s) << "the list stays on its row";
    ASSERT_EQ(refreshed.size(), 1);
    EXPECT_EQ(refreshed[0][0].toInt(), 1) << "the vehicle list reads no person";

    list.edit();
    list.setValue(u"AdSoyad"_s, u"Can Demirci"_s);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Zeki Su')"_s);
    QTest::qWait(400);
    EXPECT_EQ(list.state(), db::Dataset::State::Edit);
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demirci"_s);
    list.post();
    t.restart();
    while (list.recordCount() < 4 && t.elapsed() < 2000) QTest::qWait(10);
    EXPECT_EQ(list.recordCount(), 4);

    // The server drops the connection. Noticed while waiting, it is made again for the next
    // action; met by an action, that one fails with a message. The one after works, and the
    // changes of the other program reach the list again.
    b.scalar(u"SELECT pg_terminate_backend(:p)"_s, {{u"p"_s, a.db->scalar(u"SELECT pg_backend_pid()"_s)}});
    QTest::qWait(50);
    try {
        a.db->scalar(u"SELECT count(*) FROM Personel"_s);
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"bağlantı"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(a.db->scalar(u"SELECT count(*) FROM Personel"_s).toInt(), 4);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Deniz Ak')"_s);
    t.restart();
    while (list.recordCount() < 5 && t.elapsed() < 6000) QTest::qWait(20);
    EXPECT_EQ(list.recordCount(), 5);
}

// Two programs on one file: a save of one shows in the other's open lists within a second,
// without another program's save pulling a row being edited from under the clerk.
TEST(SeveralClerks, AnotherProgramsSaveToTheFileReachesTheOpenLists)
{
    if (support::suiteOnServer()) GTEST_SKIP() << "a database file's own";
    TempDir dir;
    const QString path = dir.file(u"Personel.db"_s);
    data::OpenedDatabase a = data::openProgramDatabase(path);
    ASSERT_TRUE(a.upgrade.ok()) << a.upgrade.error.toStdString();
    db::Database b(path);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ayşe Kaya')"_s);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Can Demir')"_s);

    db::Dataset list(*a.db, u"Personel"_s, u"Select ID, AdSoyad From Personel Order By AdSoyad"_s);
    list.open();
    ASSERT_TRUE(list.locate(u"AdSoyad"_s, u"Can Demir"_s));
    app::ChangeWatcher watcher(*a.db);

    // The program's own save is no news to it.
    QSignalSpy refreshed(&watcher, &app::ChangeWatcher::refreshed);
    a.db->exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Kendi Kaydı')"_s);
    QTest::qWait(700);
    EXPECT_EQ(refreshed.size(), 0);
    EXPECT_EQ(list.recordCount(), 2);

    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ali Er')"_s);
    QElapsedTimer t;
    t.start();
    while (list.recordCount() < 4 && t.elapsed() < 1000) QTest::qWait(10);
    EXPECT_EQ(list.recordCount(), 4) << "within a second";
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demir"_s) << "the list stays on its row";

    list.edit();
    list.setValue(u"AdSoyad"_s, u"Can Demirci"_s);
    b.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Zeki Su')"_s);
    QTest::qWait(900);
    EXPECT_EQ(list.state(), db::Dataset::State::Edit);
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demirci"_s);
    list.post();
    t.restart();
    while (list.recordCount() < 5 && t.elapsed() < 2000) QTest::qWait(10);
    EXPECT_EQ(list.recordCount(), 5);
    EXPECT_EQ(b.scalar(u"SELECT count(*) FROM Personel WHERE AdSoyad = 'Can Demirci'"_s).toInt(), 1);
}
