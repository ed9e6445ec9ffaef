/*
 * Imports an older installation's .mdb file into the program's database. importOldFile refuses the
 * open file itself, then checks whether the open database already holds data: if it does, the
 * import targets a new file the user names; if not, it targets a scratch file beside the database
 * that is copied in afterwards. The same options drive a dry run, whose report DlgEskiAktar shows,
 * and then the real import, each through runWithProgress. The program then restarts through the
 * replaceable restartAfterImport().
 */
#include "ImportOldFile.h"

#include "app/Messages.h"
#include "data/AppSettings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/SafeWrite.h"
#include "export/Scratch.h"
#include "legacy/LegacyImport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

const QString kTitle = u"Eski Veritabanını Aktar"_s;

// The same file under any name (a link, another path to it).
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    // Compares device and inode numbers; if either stat call fails the result is false, so a path
    // that does not exist never counts as the open file.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// One pass over the old file (the dry run or the import) under a progress dialog.
legacy::ImportReport runWithProgress(QWidget* parent, legacy::ImportOptions options, const QString& label)
{
    // A range of 0 to 1000 lets progress be shown in thousandths whatever the row count, and the
    // empty cancel text goes with the removed button.
    QProgressDialog progress(label, QString(), 0, 1000, parent);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    // Shown from the first rows on: even the dry run of an office's file takes seconds.
    progress.setMinimumDuration(0);
    // Without a cancel button, a pass cannot be stopped partway through.
    progress.setCancelButton(nullptr);
    // The dialog does not close itself on reaching 1000; it is closed explicitly once the pass
    // returns.
    progress.setAutoClose(false);
    progress.setMinimumWidth(360);
    // Scales to thousandths in 64-bit arithmetic, so done 250 of total 2000 gives 125; a total of
    // 0 is skipped rather than divided by.
    options.progress = [&progress](qint64 done, qint64 total) {
        if (total > 0) progress.setValue(int(done * 1000 / total));
    };
    legacy::ImportReport report = legacy::importLegacyFile(options);
    progress.close();
    return report;
}

} // namespace

DlgEskiAktar::DlgEskiAktar(const QString& report, bool canImport, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"DlgEskiAktar"_s);
    setWindowTitle(kTitle);
    m_text = new QPlainTextEdit(report, this);
    m_text->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep each report line whole and its characters evenly
    // spaced.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setMinimumSize(760, 400);
    auto* buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(u"Aktar"_s, QDialogButtonBox::AcceptRole);
    // When the dry run found something that blocks the import, only "Vazgeç" can be used.
    m_import->setEnabled(canImport);
    buttons->addButton(u"Vazgeç"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_text, 1);
    l->addWidget(buttons);
}

std::function<void(const QString&)>& restartAfterImport()
{
    // A function-local static built once and returned by reference, so an assignment to it changes
    // what every later import calls; by default it launches this executable with --database and
    // quits the running one.
    static std::function<void(const QString&)> restart = [](const QString& database) {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {u"--database"_s, database});
        QCoreApplication::quit();
    };
    return restart;
}

void importOldFile(QWidget* parent, db::Database& current)
{
    const QString source = app::Dialogs::openFileName(parent, kTitle, {}, u"Access veritabanı (*.mdb);;Tüm dosyalar (*)"_s);
    if (source.isEmpty()) return;
    // Reading the open database as an old file would also let go of this program's locks on it.
    if (sameFile(source, current.path())) {
        app::Messages::warning(parent, u"Açık olan veritabanı eski dosya olarak aktarılamaz; eski programın .mdb dosyasını seçin."_s);
        return;
    }

    bool holdsData = false;
    try {
        // A failure to inspect the open database ends the import before any target is chosen.
        holdsData = legacy::targetHoldsData(current.path());
    } catch (const db::DbError& e) {
        app::Messages::engineError(parent, e);
        return;
    }
    QString target;
    // The open file cannot be renamed over: an import into it is built in a folder beside it
    // and copied in at the end.
    exporting::sweepScratch(QFileInfo(current.path()).absolutePath(), u".tirsa-aktar-??????"_s);
    exporting::ScratchDir work(QFileInfo(current.path()).absoluteDir().filePath(u".tirsa-aktar-XXXXXX"_s));
    if (holdsData) {
        if (!app::Messages::confirm(parent, u"Bu veritabanında kayıtlar var; eski dosya buraya aktarılamaz.\n"
                                            "Yeni bir veritabanı dosyasına aktarılıp o dosya açılsın mı?"_s))
            return;
        target = app::Dialogs::saveFileName(parent, u"Yeni Veritabanı Dosyası"_s, QFileInfo(current.path()).absolutePath(),
                                            u"Tirsa veritabanı (*.db)"_s);
        if (target.isEmpty()) return;
        // Paths are compared in absolute form, so a relative spelling of the open file's path is
        // caught too.
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(current.path()).absoluteFilePath()) {
            app::Messages::warning(parent, u"Açık olan veritabanına aktarılamaz; başka bir dosya adı seçin."_s);
            return;
        }
    } else {
        if (!work.isValid()) {
            app::Messages::error(parent, u"Geçici klasör oluşturulamadı: %1"_s.arg(exporting::diskErrorText(work.error())));
            return;
        }
        // The import builds a fresh database in the scratch folder, and replaceContents copies it
        // into the open database only after a successful import.
        target = work.filePath(u"Personel.db"_s);
    }

    legacy::ImportOptions options;
    options.source = source;
    options.password = data::legacyDatabasePassword();
    options.target = target;
    // Both passes share these options with only dryRun changed, so the report describes the same
    // source and target that the import will use.
    options.dryRun = true;
    const legacy::ImportReport dry = runWithProgress(parent, options, u"Eski veritabanı okunuyor..."_s);
    // The report names the file the user will have, not the scratch file beside it.
    legacy::ImportReport shown = dry;
    if (!holdsData) shown.target = current.path();
    // dry.ok() alone decides whether "Aktar" is offered.
    DlgEskiAktar dlg(legacy::formatReport(shown, legacy::ReportFor::Window), dry.ok(), parent);
    if (dlg.exec() != QDialog::Accepted) return;

    options.dryRun = false;
    const legacy::ImportReport done = runWithProgress(parent, options, u"Eski veritabanı aktarılıyor..."_s);
    // A failed import is reported, and the open database is left untouched because the copy step
    // is skipped.
    if (!done.ok()) {
        app::Messages::error(parent, done.error);
        return;
    }
    if (!holdsData) {
        try {
            legacy::replaceContents(current, target);
        } catch (const db::DbError& e) {
            app::Messages::engineError(parent, e);
            return;
        }
    }
    app::Messages::information(parent, u"Eski veritabanı aktarıldı. Program yeniden başlatılıyor; lütfen yeniden giriş yapın."_s);
    // The restart opens the new file when one was created, otherwise the open database's path,
    // which now holds the imported contents.
    restartAfterImport()(holdsData ? target : current.path());
}

} // namespace tirsa::settings
