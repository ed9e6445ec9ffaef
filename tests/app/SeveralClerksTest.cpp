#include "app/SeveralClerks.h"
#include "app/FieldForm.h"
#include "app/Messages.h"
#include "app/RecordWindow.h"

#include "data/DatabaseFile.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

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
    } cases[] = {{QMessageBox::Yes, u"Benim 1"_s}, {QMessageBox::No, u"Onun 2"_s}, {QMessageBox::Cancel, u"Onun 3"_s}};
    int round = 0;
    for (const auto& c : cases) {
        ++round;
        db::Dataset mine(second, u"Kisi"_s, u"Select * From Kisi"_s);
        mine.open();
        mine.edit();
        mine.setValue(u"Ad"_s, u"Benim %1"_s.arg(round)); // never what was read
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
        EXPECT_TRUE(box.text.contains(u"Sizin yazdığınız: Benim %1"_s.arg(round))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(u"Onun kaydettiği: Onun %1"_s.arg(round))) << box.text.toStdString();
        EXPECT_EQ(first.scalar(u"SELECT Ad FROM Kisi"_s).toString(), c.kept);
        if (mine.state() != db::Dataset::State::Browse) mine.cancel();
    }
    db::Dataset::setConflictResolver({});
}

namespace {

// Waits up to `ms` for `list` to hold `rows` rows, as another program's save is read into it.
int rowsWithin(const db::Dataset& list, int rows, int ms)
{
    QElapsedTimer t;
    t.start();
    while (list.recordCount() < rows && t.elapsed() < ms) QTest::qWait(10);
    return list.recordCount();
}

// The clerk edits the current row while the other program saves another person: the row being
// edited is not read again from under the clerk (for `quietMs`), the edit is saved, and the other
// person arrives afterwards, `rowsAfter` rows in all.
void editWhileAnotherSaves(db::Dataset& list, db::Database& other, int quietMs, int rowsAfter)
{
    list.edit();
    list.setValue(u"AdSoyad"_s, u"Can Demirci"_s);
    other.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Zeki Su')"_s);
    QTest::qWait(quietMs);
    EXPECT_EQ(list.state(), db::Dataset::State::Edit);
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demirci"_s);
    list.post();
    EXPECT_EQ(rowsWithin(list, rowsAfter, 2000), rowsAfter);
}

} // namespace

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
    EXPECT_EQ(rowsWithin(list, 3, 1000), 3);
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demir"_s) << "the list stays on its row";
    ASSERT_EQ(refreshed.size(), 1);
    EXPECT_EQ(refreshed[0][0].toInt(), 1) << "the vehicle list reads no person";

    editWhileAnotherSaves(list, b, 400, 4);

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
    EXPECT_EQ(rowsWithin(list, 5, 6000), 5);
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
    EXPECT_EQ(rowsWithin(list, 4, 1000), 4) << "within a second";
    EXPECT_EQ(list.value(u"AdSoyad"_s).toString(), u"Can Demir"_s) << "the list stays on its row";

    editWhileAnotherSaves(list, b, 900, 5);
    EXPECT_EQ(b.scalar(u"SELECT count(*) FROM Personel WHERE AdSoyad = 'Can Demirci'"_s).toInt(), 1);
}

namespace {

// A person's record window: name, mobile phone and country under their captions. Opening it
// empties the country, as the personnel window does for a citizen.
class PersonWindow : public app::RecordWindow {
public:
    explicit PersonWindow(db::Dataset& row)
        : RecordWindow(row, u"FrmKisiTest"_s)
    {
        form = new app::FieldForm(row, {}, this);
        auto* layout = new QVBoxLayout(body());
        layout->addWidget(form->buildSection(
            {QString(),
             1,
             {{u"Adı Soyadı"_s, u"Ad"_s}, {u"Mobil/GSM Tel"_s, u"CepTel"_s}, {u"Ülke"_s, u"UlkeID"_s, app::InputKind::Integer}}},
            body()));
        form->load();
        if (!row.isNull(u"UlkeID"_s)) form->setValue(u"UlkeID"_s, QVariant());
    }
    app::FieldForm* form = nullptr;
};

// One database of each backend there is here: a file, and the server when TIRSA_PG_URL names one.
struct Backends {
    TempDir dir;
    std::unique_ptr<support::ScratchServerDatabase> server;
    QList<QPair<QString, QString>> all; // name, address

    Backends()
    {
        all << qMakePair(u"dosya"_s, dir.file(u"ortak.db"_s));
        if (!support::serverUrl().isEmpty()) {
            server = std::make_unique<support::ScratchServerDatabase>(support::serverUrl());
            all << qMakePair(u"sunucu"_s, server->url);
        }
    }
};

// The other clerk saves from another program, whose window emptied the country on opening too.
void otherClerkSaves(const QString& address, const QString& field, const QVariant& value)
{
    db::Database other(address);
    db::Dataset row(other, u"Kisi"_s, u"Select * From Kisi"_s);
    row.open();
    row.edit();
    row.setValue(u"UlkeID"_s, QVariant());
    row.settleOpening();
    row.setValue(field, value);
    row.post();
}

void typeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    support::typeText(box, text);
}

QString boxes(const app::MessageScript& script)
{
    QStringList out;
    for (const app::ShownBox& b : script.shown()) out << b.title + u": "_s + b.text;
    return out.join(u"\n---\n"_s);
}

} // namespace

// On the file and on the server: different fields ask nothing, though opening emptied the country
// on both sides; the same field is asked by its caption, and "Onunkini Yükle" shows the other
// clerk's value in the still editable window and says what it replaced; "Kaydet" then saves what
// was typed afterwards.
TEST(SeveralClerks, TheRecordWindowAsksOnlyAboutRealConflictsAndLoadsTheirs)
{
    QApplication::setQuitOnLastWindowClosed(false);
    Backends backends;
    for (const auto& [backend, address] : std::as_const(backends.all)) {
        SCOPED_TRACE(backend.toStdString());
        db::Database db(address);
        db.exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(30), CepTel Text(20), UlkeID Integer)"_s);
        db.exec(u"INSERT INTO Kisi (Ad, CepTel, UlkeID) VALUES ('Ayşe', '0500', 90)"_s);
        app::askOnRowConflicts(nullptr);
        db::Dataset row(db, u"Kisi"_s, u"Select * From Kisi"_s);
        row.open();
        const auto stored = [&](const char* column) { return db.scalar(u"SELECT %1 FROM Kisi"_s.arg(QLatin1StringView(column))); };

        {
            row.edit();
            PersonWindow w(row);
            w.show();
            app::MessageScript script;
            typeOver(qobject_cast<QLineEdit*>(w.form->input(u"Ad"_s)), u"Ayşe Kaya"_s);
            otherClerkSaves(address, u"CepTel"_s, u"0544"_s);
            QTest::mouseClick(w.saveButton(), Qt::LeftButton);
            EXPECT_TRUE(script.shown().isEmpty()) << boxes(script).toStdString();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(stored("Ad").toString(), u"Ayşe Kaya"_s);
            EXPECT_EQ(stored("CepTel").toString(), u"0544"_s);
            EXPECT_TRUE(stored("UlkeID").isNull());
        }

        db.exec(u"UPDATE Kisi SET UlkeID = 90"_s);
        row.requery();
        row.edit();
        PersonWindow w(row);
        w.show();
        auto* mobile = qobject_cast<QLineEdit*>(w.form->input(u"CepTel"_s));
        {
            app::MessageScript script;
            typeOver(mobile, u"0532"_s);
            otherClerkSaves(address, u"CepTel"_s, u"0555"_s);
            script.answer(QMessageBox::No); // "Onunkini Yükle"
            QTest::mouseClick(w.saveButton(), Qt::LeftButton);
            ASSERT_EQ(script.shown().size(), 2) << boxes(script).toStdString();
            const QString question = script.shown()[0].text;
            EXPECT_TRUE(question.contains(u"Mobil/GSM Tel\n  Sizin yazdığınız: 0532\n  Onun kaydettiği: 0555"_s)) << question.toStdString();
            EXPECT_FALSE(question.contains(u"Ülke"_s)) << question.toStdString();
            EXPECT_FALSE(question.contains(u"CepTel"_s)) << question.toStdString();
            EXPECT_TRUE(script.shown()[1].text.contains(u"Mobil/GSM Tel\n  Sizin yazdığınız: 0532\n  Yüklenen: 0555"_s))
                << script.shown()[1].text.toStdString();
        }
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(mobile->text(), u"0555"_s);
        app::MessageScript script;
        typeOver(qobject_cast<QLineEdit*>(w.form->input(u"Ad"_s)), u"Ayşe Demir"_s);
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        EXPECT_TRUE(script.shown().isEmpty()) << boxes(script).toStdString();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored("Ad").toString(), u"Ayşe Demir"_s);
        EXPECT_EQ(stored("CepTel").toString(), u"0555"_s);
        db::Dataset::setConflictResolver({});
    }
}
