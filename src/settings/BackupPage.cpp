/*
 * Builds the settings page that takes a backup of the open database, restores one, imports an
 * older installation's file, and keeps the number of days backups are kept. The constructor wires
 * the buttons to takeBackup, restoreFromBackup and importOldFile, and writes retention edits back
 * through the data settings. takeBackup asks for a passphrase when the sealed box is ticked,
 * copies the database under a delayed progress dialog, then prunes expired backups.
 * restoreFromBackup picks a file, asks for its passphrase when sealed, gets a confirmation,
 * restores and quits the application.
 */
#include "BackupPage.h"

#include "DatabaseChoice.h"
#include "ImportOldFile.h"
#include "PassphraseDialog.h"
#include "ServisDefs.h"
#include "ServisListPage.h"

#include "app/Messages.h"
#include "data/AppSettings.h"
#include "data/Backup.h"
#include "data/BackupRestore.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/Scratch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

// A progress dialog appears only for a copy that takes longer than this.
constexpr int kProgressAfterMs = 400;

} // namespace

// db is held by reference, so the database must outlive the page.
BackupPage::BackupPage(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    setObjectName(u"PageGenel"_s);
    m_button = new QToolButton(this);
    m_button->setObjectName(u"btnYedekAl"_s);
    m_button->setText(u"Yedek Al"_s);
    m_button->setToolTip(u"Yedek Al"_s);
    m_button->setIcon(QIcon(u":/tirsa/settings/backup.svg"_s));
    m_button->setIconSize(QSize(40, 40));
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setMinimumWidth(90);
    connect(m_button, &QToolButton::clicked, this, &BackupPage::takeBackup);

    m_importButton = new QToolButton(this);
    m_importButton->setObjectName(u"btnEskiAktar"_s);
    m_importButton->setText(u"Eski Veritabanını Aktar"_s);
    m_importButton->setToolTip(u"Eski kurulumun Access (.mdb) dosyasını aktarır"_s);
    m_importButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_importButton->setIconSize(QSize(40, 40));
    m_importButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(m_importButton, &QToolButton::clicked, this, [this] { importOldFile(this, m_db); });

    m_restoreButton = new QToolButton(this);
    m_restoreButton->setObjectName(u"btnGeriYukle"_s);
    m_restoreButton->setText(u"Yedekten Geri Yükle"_s);
    m_restoreButton->setToolTip(u"Bir yedeği denetleyip veritabanı olarak geri yükler"_s);
    m_restoreButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_restoreButton->setIconSize(QSize(40, 40));
    m_restoreButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(m_restoreButton, &QToolButton::clicked, this, &BackupPage::restoreFromBackup);

    m_sealed = new QCheckBox(u"Şifreli yedek"_s, this);
    m_sealed->setObjectName(u"chkSifreliYedek"_s);
    m_sealed->setToolTip(u"Yedek bir parolayla şifrelenir; parola olmadan açılamaz"_s);

    m_keepDays = new QSpinBox(this);
    m_keepDays->setObjectName(u"spnYedekGun"_s);
    // At 0, the range's minimum, the box shows the special value text instead of a number with the
    // suffix.
    m_keepDays->setRange(0, 3650);
    m_keepDays->setSpecialValueText(u"Hepsi saklanır"_s);
    m_keepDays->setSuffix(u" gün"_s);
    m_keepDays->setValue(data::backupKeepDays());
    // editingFinished can fire on Enter and again on focus loss, and the equality check keeps an
    // unchanged value from being written again. setBackupKeepDays reports a problem as a non-empty
    // string. When that happens the box goes back to the stored value, so it never shows a count
    // that was not kept.
    connect(m_keepDays, &QSpinBox::editingFinished, this, [this] {
        if (m_keepDays->value() == data::backupKeepDays()) return;
        if (const QString problem = data::setBackupKeepDays(m_keepDays->value()); !problem.isEmpty()) {
            app::Messages::error(this, problem);
            m_keepDays->setValue(data::backupKeepDays());
        }
    });

    m_folderNote = new QLabel(this);
    m_nameNote = new QLabel(this);
    for (QLabel* note : {m_folderNote, m_nameNote}) {
        note->setTextFormat(Qt::PlainText);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    showNotes();

    auto* notes = new QVBoxLayout;
    notes->addStretch(1);
    notes->addWidget(m_folderNote);
    notes->addWidget(m_nameNote);
    notes->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* backupColumn = new QVBoxLayout;
    backupColumn->addWidget(m_button);
    backupColumn->addWidget(m_sealed);
    row->addLayout(backupColumn);
    row->addWidget(m_restoreButton);
    row->addWidget(m_importButton);
    row->addLayout(notes, 1);
    auto* keeping = new QHBoxLayout;
    keeping->setContentsMargins(12, 0, 12, 0);
    auto* keepingLabel = new QLabel(u"Yedeklerin saklanacağı gün sayısı (daha eski tarihli yedekler her yedekten sonra silinir):"_s, this);
    keepingLabel->setBuddy(m_keepDays);
    keeping->addWidget(keepingLabel);
    keeping->addWidget(m_keepDays);
    keeping->addStretch(1);

    const GeneralPageDef& def = generalPage();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(makePageHeader(def.header, def.texts, this));
    l->addLayout(row);
    l->addLayout(keeping);
    m_databaseChoice = new DatabaseChoice(db.path(), this);
    l->addWidget(m_databaseChoice);
    l->addStretch(1);
}

void BackupPage::showEvent(QShowEvent* event)
{
    // The notes are refreshed on every show, so they follow a changed backup folder and today's
    // date, for example after the page stayed open past midnight.
    QWidget::showEvent(event);
    showNotes();
}

void BackupPage::showNotes()
{
    // The folder and the name as they really are, with today's date as the example.
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(data::backupFolder()).absoluteFilePath()));
    // The folder is made absolute and cleaned, so a relative setting or one with dots shows as the
    // full path the copy lands in.
    m_folderNote->setText(u"* Yedek alınan Database dosyası \"%1\" dizinine günün tarihi ile"_s.arg(folder));
    m_nameNote->setText(u"* - kaydedilecektir Örn : \"%1\""_s.arg(data::backupFileName(QDate::currentDate())));
}

void BackupPage::takeBackup()
{
    data::BackupChoices choices;
    // With the box unticked, choices.passphrase stays default. Closing the passphrase dialog ends
    // the backup before anything is copied.
    if (m_sealed->isChecked()) {
        PassphraseDialog ask(PassphraseDialog::Purpose::Seal, this);
        if (ask.exec() != QDialog::Accepted) return;
        choices.passphrase = ask.passphrase();
    }
    // The null cancel text and setCancelButton(nullptr) leave no way to stop the copy. The 0..1000
    // range moves in tenths of a percent. A copy faster than kProgressAfterMs never shows the
    // dialog. With autoClose off, reaching 1000 does not close it; close() below does.
    QProgressDialog progress(u"Veritabanının yedeği alınıyor..."_s, QString(), 0, 1000, this);
    progress.setWindowTitle(u"Yedek Al"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMs);
    progress.setCancelButton(nullptr);
    progress.setAutoClose(false);
    // setValue on a window-modal progress dialog lets events through, so the button is disabled
    // for the whole copy. It is enabled again below on success and failure alike.
    m_button->setEnabled(false);
    QString written, failure;
    try {
        exporting::sweepBackupScratch(data::backupFolder());
        const QDate today = QDate::currentDate();
        written = data::backupDatabase(
            m_db, data::backupFolder(), today,
            [&progress](qint64 done, qint64 total) {
                // A total of 0 would divide by zero, so no update is made then. The product is
                // taken in 64 bits before dividing: 3 of 8 bytes gives 3000 / 8 = 375, shown as
                // 37.5 %.
                if (total > 0) progress.setValue(int(done * 1000 / total));
            },
            choices);
        // Pruning only follows a successful copy. A DbError from the copy skips it, so a failed
        // backup leaves the older ones in place.
        data::removeExpiredBackups(data::backupFolder(), today, data::backupKeepDays());
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    // The dialog is closed and the button re-enabled before any message box appears.
    progress.close();
    m_button->setEnabled(true);
    if (!failure.isEmpty()) {
        // Saying nothing would let the user believe there is a backup.
        app::Messages::error(this, failure);
        return;
    }
    app::Messages::information(this, u"Yedek alma işlemi tamamlandı. Dosya Adı : "_s + QFileInfo(written).fileName());
}

void BackupPage::restoreFromBackup()
{
    // The filter matches both plain and sealed (.enc) backup names, and "Tüm dosyalar" lets any
    // other file be picked. An empty result means the picker was cancelled.
    const QString backup = app::Dialogs::openFileName(this, u"Yedekten Geri Yükle"_s, data::backupFolder(),
                                                      u"Yedekler (*-Personel.db *-Personel.db.enc);;Tüm dosyalar (*)"_s);
    if (backup.isEmpty()) return;
    QByteArray passphrase;
    // Only a sealed file asks for a passphrase; otherwise an empty QByteArray is passed on.
    if (data::backupIsSealed(backup)) {
        PassphraseDialog ask(PassphraseDialog::Purpose::Open, this);
        if (ask.exec() != QDialog::Accepted) return;
        passphrase = ask.passphrase();
    }
    const QString target = m_db.path();
    if (!app::Messages::confirm(this, u"\"%1\" yedeği, \"%2\" veritabanının yerine geri yüklenecek. Şimdiki veritabanı silinmez, "
                                      "tarihiyle yeniden adlandırılıp kenara alınır. Geri yüklemeden sonra program kapanır.\n\n"
                                      "Devam edilsin mi?"_s.arg(QDir::toNativeSeparators(backup), QDir::toNativeSeparators(target))))
        return;
    data::RestoreResult result;
    try {
        // On a DbError the message is shown and the method returns without quitting, so the
        // program keeps running on its current database.
        result = data::restoreBackup(backup, target, passphrase);
    } catch (const db::DbError& e) {
        app::Messages::error(this, e.message());
        return;
    }
    QString text = u"Yedek geri yüklendi: %1"_s.arg(QDir::toNativeSeparators(result.target));
    // keptAside may be empty, and then this line is left out.
    if (!result.keptAside.isEmpty()) text += u"\nÖnceki veritabanı kenara alındı: %1"_s.arg(QDir::toNativeSeparators(result.keptAside));
    text += u"\nProgram kapanacak; yeniden açıldığında geri yüklenen veritabanı kullanılır."_s;
    app::Messages::information(this, text);
    // What this program still holds open is the file kept aside; going on would write there.
    QCoreApplication::quit();
}

} // namespace tirsa::settings
