#include "app/Messages.h"

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Another program on the same file: the sqlite3 shell with the program's extension, as the README
// shows it, one statement a run.
std::string outside(const QString& path, const QString& sql)
{
    QProcess p;
    const QString extension = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR") + u"/src/db/libtirsa_sqlite"_s;
    p.start(u"sqlite3"_s, {u"-cmd"_s, u".load "_s + extension, path, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "FAILED: " + p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
}

// Waits until the file dialog on the screen has listed `file` and taken time to look at it, then
// leaves it with Escape, as a clerk who changed their mind.
void leaveDialogOnceListed(const QString& file)
{
    QTimer::singleShot(0, [file] {
        const auto waitFor = [](const std::function<bool()>& done) {
            QElapsedTimer t;
            t.start();
            while (!done() && t.elapsed() < 10000) QTest::qWait(20);
        };
        QFileDialog* dialog = nullptr;
        waitFor([&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr; });
        if (!dialog) {
            ADD_FAILURE() << "no file dialog came up";
            return;
        }
        if (auto* model = dialog->findChild<QFileSystemModel*>()) {
            waitFor([&] { return model->index(file).isValid(); });
            EXPECT_TRUE(model->index(file).isValid()) << "the dialog did not list the database file";
            // The icon and the kind of every listed file are worked out after the listing.
            for (int i = 0; i < 20; ++i) {
                (void)model->data(model->index(file), Qt::DecorationRole);
                (void)model->type(model->index(file));
                QTest::qWait(25);
            }
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

} // namespace

// The program's own hold on its file survives every file dialog shown on the folder the file is
// in: another program reading and writing the same file neither removes its journal nor loses a
// row either of them wrote.
TEST(FileDialogs, TheDatabasesFolderShownKeepsAnotherProgramFromTakingItsJournal)
{
    if (tirsa::support::suiteOnServer()) GTEST_SKIP() << "a database file's own";
    tirsa::support::TestDatabase store{tirsa::support::TestDatabase::Plain{u"Personel.db"_s}};
    tirsa::db::Database& db = *store.db;
    db.exec(u"CREATE TABLE Kayit (ID INTEGER PRIMARY KEY, Ad TEXT)"_s);
    db.exec(u"INSERT INTO Kayit (Ad) VALUES ('program 1')"_s);
    const QString folder = QFileInfo(store.path).absolutePath();

    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"open", [&] { tirsa::app::Dialogs::openFileName(nullptr, u"Aç"_s, folder, u"Tüm dosyalar (*)"_s); }},
        {"save", [&] { tirsa::app::Dialogs::saveFileName(nullptr, u"Kaydet"_s, folder + u"/liste.xlsx"_s, u"Tüm dosyalar (*)"_s); }},
    };
    for (const auto& [what, show] : dialogs) {
        SCOPED_TRACE(what);
        leaveDialogOnceListed(store.path);
        show();

        EXPECT_EQ(outside(store.path, u"SELECT count(*) FROM Kayit"_s), "1");
        EXPECT_TRUE(QFileInfo::exists(store.path + u"-wal"_s)) << "the journal of the open file was removed";
        EXPECT_TRUE(QFileInfo::exists(store.path + u"-shm"_s));
    }

    db.exec(u"INSERT INTO Kayit (Ad) VALUES ('program 2')"_s);
    EXPECT_EQ(outside(store.path, u"INSERT INTO Kayit (Ad) VALUES ('öteki'); SELECT count(*) FROM Kayit"_s), "3");
    db.exec(u"INSERT INTO Kayit (Ad) VALUES ('program 3')"_s);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM Kayit"_s).toInt(), 4);
    store.db.reset();
    EXPECT_EQ(outside(store.path, u"SELECT group_concat(Ad, ',') FROM (SELECT Ad FROM Kayit ORDER BY ID)"_s),
              "program 1,program 2,öteki,program 3");
}
