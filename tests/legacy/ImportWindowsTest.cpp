#include "JetFixture.h"

#include "settings/SettingsTestSupport.h"

#include "settings/BackupPage.h"
#include "settings/ImportOldFile.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

QString shot(const QString& name) { return app::test::shotsDir() + u"/legacy_"_s + name + u".png"_s; }

// An old file with enough salary lines for the progress to be seen; `tooLong` puts a name wider
// than its column into it, which stops the import.
QJsonObject oldFile(bool tooLong)
{
    QList<QJsonArray> lines;
    for (int i = 1; i <= 3000; ++i) lines << QJsonArray{i, 1 + i % 2, 1 + i % 12, 2005 + i % 10, u"Maaş"_s, u"%1.50"_s.arg(1000 + i)};
    const QString name = tooLong ? u"Gülşen Çağlar Öztürk Şahinoğlu İğdeli Kızılırmakoğulları Soyadı"_s : u"Gülşen Çağlar"_s;
    return {{u"password"_s, u"kovrantelimazuxeg"_s},
            {u"tables"_s,
             QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s), column(u"AdSoyad"_s, u"text"_s, 100)},
                              {QJsonArray{1, name}, QJsonArray{2, u"İsmail Işık"_s}}),
                        table(u"PerMaas"_s,
                              {column(u"ID"_s, u"counter"_s), column(u"PersonelID"_s, u"long"_s), column(u"MaasDonemAy"_s, u"long"_s),
                               column(u"MaasDonemYil"_s, u"long"_s), column(u"MaasTur"_s, u"text"_s, 20), column(u"Maas"_s, u"currency"_s)},
                              lines),
                        table(u"EskiNotlar"_s, {column(u"ID"_s, u"counter"_s), column(u"Notu"_s, u"memo"_s)}, {QJsonArray{1, u"not"_s}})}}};
}

// Watches the windows the import opens: grabs the progress dialog while it shows, and answers the
// report window (its picture taken) with "Aktar" or "Vazgeç".
struct WindowWatch {
    QString name;
    bool import = false;
    bool sawProgress = false;
    int progressValue = -1;
    QString reportText;
    bool importEnabled = false;
    QTimer timer;

    WindowWatch(const QString& n, bool imp)
        : name(n)
        , import(imp)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }

    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->isVisible() && !sawProgress && progress->value() > 0) {
                sawProgress = true;
                progressValue = progress->value();
                EXPECT_TRUE(progress->grab().save(shot(name + u"_progress"_s)));
            }
        }
        auto* dlg = qobject_cast<DlgEskiAktar*>(QApplication::activeModalWidget());
        if (!dlg) return;
        timer.stop();
        reportText = dlg->reportText()->toPlainText();
        importEnabled = dlg->importButton()->isEnabled();
        EXPECT_TRUE(dlg->grab().save(shot(name + u"_report"_s)));
        if (import && importEnabled)
            QTest::mouseClick(dlg->importButton(), Qt::LeftButton);
        else
            dlg->reject();
    }
};

} // namespace

// The windows of the import as the user meets them: the button on "Genel ayarlar", the progress
// while the old file is read, the report with "Aktar" (greyed when a value stops the import), and
// the closing message. Pictures go to the screenshot folder.
TEST(ImportWindows, ProgressReportAndAnswers)
{
    SKIP_WITHOUT_JET_WRITER();
    struct Case {
        const char* name;
        bool tooLong;
    };
    const Case cases[] = {{"clean", false}, {"refused", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        const QString mdb = writeMdb(p.home, u"Personel"_s, oldFile(c.tooLong));
        QString restartedOn;
        const auto restart = restartAfterImport();
        restartAfterImport() = [&restartedOn](const QString& db) { restartedOn = db; };

        FrmServis* w = p.openSettings();
        chooseInTree(w, u"Genel ayarlar"_s);
        if (!c.tooLong) EXPECT_TRUE(w->grab().save(shot(u"settings_page"_s)));

        app::DialogScript files;
        files.answerFile(mdb);
        app::MessageScript boxes;
        WindowWatch watch(QString::fromLatin1(c.name), true);
        QTest::mouseClick(w->backupPage()->importButton(), Qt::LeftButton);
        restartAfterImport() = restart;

        EXPECT_TRUE(watch.sawProgress) << "the progress of reading the old file is shown";
        EXPECT_GT(watch.progressValue, 0);
        // The report names the open database, not the scratch file the dry run used.
        EXPECT_TRUE(watch.reportText.contains(u"Hedef  : "_s + p.db().path())) << watch.reportText.toStdString();
        EXPECT_TRUE(watch.reportText.contains(u"EskiNotlar"_s)) << "an unknown table is listed as skipped";
        EXPECT_TRUE(watch.reportText.contains(u"3.000"_s)) << "counts in the Turkish way";
        EXPECT_EQ(watch.importEnabled, !c.tooLong);
        if (c.tooLong) {
            EXPECT_TRUE(watch.reportText.contains(u"Kabul edilmeyen değerler (1)"_s)) << watch.reportText.toStdString();
            // The refused person is in the old file: the salary lines that point to it do not dangle.
            EXPECT_FALSE(watch.reportText.contains(u"Karşılığı olmayan"_s)) << watch.reportText.toStdString();
            EXPECT_TRUE(watch.reportText.contains(u"aktarma yapılmadı"_s));
            EXPECT_FALSE(watch.reportText.contains(u"--"_s)) << "the window offers no command-line option";
            EXPECT_TRUE(restartedOn.isEmpty());
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(p.db().scalar(u"SELECT count(*) FROM PerMaas"_s).toInt(), 0);
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().last().kind, app::BoxKind::Information);
            EXPECT_EQ(restartedOn, p.db().path());
            db::Database imported(restartedOn, db::Database::Mode::ReadOnly);
            EXPECT_EQ(imported.scalar(u"SELECT count(*) FROM PerMaas WHERE AUTOTarih IS NOT NULL"_s).toInt(), 3000);
        }
        w->closeButton()->click();
    }
}
