/*
 * Tests the settings' "Eski Veritabanını Aktar" button: the old file chosen in a file dialog,
 * written for the test by writeMdb from the description in smallOldFile, gets a dry run whose
 * report is shown in a DlgEskiAktar window. answerReport reads that report and either presses
 * "Aktar" or closes it. After an import the program starts again through restartAfterImport, which
 * each test swaps for a recorder before the click and puts back right after it, so the tests see
 * which database the program would open. Both tests need the Jet writer and are skipped without
 * it.
 */
#include "JetFixture.h"

#include "settings/SettingsTestSupport.h"

#include "settings/BackupPage.h"
#include "settings/ImportOldFile.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

// An old file with one Personel table, a counter ID and a 50-character AdSoyad, holding two rows
// with ids 3 and 8; the names use Turkish letters, so the comparison after the import also checks
// that text comes through unchanged.
QJsonObject smallOldFile()
{
    return {{u"password"_s, u"kovrantelimazuxeg"_s},
            {u"tables"_s, QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s), column(u"AdSoyad"_s, u"text"_s, 50)},
                                           {QJsonArray{3, u"Gülşen Çağlar"_s}, QJsonArray{8, u"İsmail Işık"_s}})}}};
}

// Answers the dry run's report window: reads its text, then presses "Aktar" (or closes it).
std::shared_ptr<QString> answerReport(bool import)
{
    // Shared so the report text outlives this function and is still there after the click returns.
    auto text = std::make_shared<QString>();
    // The polling function holds a pointer to itself, so it can queue itself again after
    // answerReport has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [text, import, poll] {
        // The report window is modal and appears only after the click, so the check repeats every
        // 20 ms until it is the active modal widget.
        auto* dlg = qobject_cast<DlgEskiAktar*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(20, *poll);
            return;
        }
        *text = dlg->reportText()->toPlainText();
        // "Aktar" is pressed only when asked for and enabled; otherwise the window is closed,
        // which imports nothing.
        if (import && dlg->importButton()->isEnabled())
            QTest::mouseClick(dlg->importButton(), Qt::LeftButton);
        else
            dlg->reject();
    };
    // Queued at 0 ms, so the first check runs once the click has started its dialogs.
    QTimer::singleShot(0, *poll);
    return text;
}

} // namespace

// The button beside "Yedek Al": the chosen file's dry run in a window, "Aktar", and the program
// starting again on the imported data. An empty database takes the rows itself; one with data
// of its own is left alone and a new file is made when the user agrees.
TEST(ImportButton, DryRunReportThenImportAndStartAgain)
{
    SKIP_WITHOUT_JET_WRITER();
    struct Case {
        const char* name;
        int persons; // of the open database's own
        bool intoNewFile;
    };
    // An empty database takes the rows itself; one with two persons of its own is left alone and
    // the rows go to a new file.
    const Case cases[] = {{"empty database", 0, false}, {"database with data", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p(c.persons);
        const QString mdb = writeMdb(p.home, u"Personel"_s, smallOldFile());
        const QString newFile = p.home.file(u"Aktarilan.db"_s);
        QString restartedOn;
        // The current restart function is kept so it can be put back after the click.
        const auto restart = restartAfterImport();
        restartAfterImport() = [&restartedOn](const QString& db) { restartedOn = db; };

        FrmServis* w = p.openSettings();
        chooseInTree(w, u"Genel ayarlar"_s);
        QToolButton* button = w->backupPage()->importButton();
        EXPECT_EQ(button->text(), u"Eski Veritabanını Aktar"_s);

        app::DialogScript files;
        files.answerFile(mdb);
        // With data of its own, a second file dialog asks where the new file goes.
        if (c.intoNewFile) files.answerFile(newFile);
        app::MessageScript boxes;
        // Yes to the box asking whether to make a new file.
        if (c.intoNewFile) boxes.answerYes();
        const auto report = answerReport(true);
        QTest::mouseClick(button, Qt::LeftButton);
        restartAfterImport() = restart;

        EXPECT_TRUE(report->contains(u"Personel"_s)) << report->toStdString();
        EXPECT_TRUE(report->contains(u"deneme"_s));
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().kind, app::BoxKind::Information);
        // The program starts again on the database that received the rows: the open one when it
        // was empty, otherwise the new file.
        EXPECT_EQ(restartedOn, c.intoNewFile ? newFile : p.db().path());

        db::Database imported(restartedOn, db::Database::Mode::ReadOnly);
        // Names joined with '|' in ID order check both rows and their order in one comparison.
        EXPECT_EQ(imported.scalar(u"SELECT group_concat(AdSoyad, '|') FROM (SELECT AdSoyad FROM Personel ORDER BY ID)"_s).toString(),
                  u"Gülşen Çağlar|İsmail Işık"_s);
        // The original database keeps exactly its own persons.
        if (c.intoNewFile) EXPECT_EQ(p.db().scalar(u"SELECT count(*) FROM Personel"_s).toInt(), c.persons);
        w->closeButton()->click();
    }
}

// Closing the report imports nothing.
TEST(ImportButton, ClosingTheReportImportsNothing)
{
    SKIP_WITHOUT_JET_WRITER();
    Program p;
    const QString mdb = writeMdb(p.home, u"Personel"_s, smallOldFile());
    bool restarted = false;
    const auto restart = restartAfterImport();
    restartAfterImport() = [&restarted](const QString&) { restarted = true; };
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Genel ayarlar"_s);
    app::DialogScript files;
    files.answerFile(mdb);
    app::MessageScript boxes;
    // This time the report window is closed instead of answered with "Aktar".
    const auto report = answerReport(false);
    QTest::mouseClick(w->backupPage()->importButton(), Qt::LeftButton);
    restartAfterImport() = restart;
    EXPECT_FALSE(report->isEmpty());
    EXPECT_FALSE(restarted);
    // Closing the report shows no message box, starts nothing again and leaves Personel empty.
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(p.db().scalar(u"SELECT count(*) FROM Personel"_s).toInt(), 0);
    w->closeButton()->click();
}
