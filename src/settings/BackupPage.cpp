#include "BackupPage.h"

#include "DatabaseChoice.h"
#include "ImportOldFile.h"
#include "ServisDefs.h"
#include "ServisListPage.h"

#include "app/Messages.h"
#include "data/AppSettings.h"
#include "data/Backup.h"
#include "db/DbError.h"
#include "export/Scratch.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

// A progress dialog appears only for a copy that takes longer than this.
constexpr int kProgressAfterMs = 400;

} // namespace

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
    row->addWidget(m_button);
    row->addWidget(m_importButton);
    row->addLayout(notes, 1);

    const GeneralPageDef& def = generalPage();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(makePageHeader(def.header, def.texts, this));
    l->addLayout(row);
    m_databaseChoice = new DatabaseChoice(db.path(), this);
    l->addWidget(m_databaseChoice);
    l->addStretch(1);
}

void BackupPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showNotes();
}

void BackupPage::showNotes()
{
    // The folder and the name as they really are, with today's date as the example.
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(data::backupFolder()).absoluteFilePath()));
    m_folderNote->setText(u"* Yedek alınan Database dosyası \"%1\" dizinine günün tarihi ile"_s.arg(folder));
    m_nameNote->setText(u"* - kaydedilecektir Örn : \"%1\""_s.arg(data::backupFileName(QDate::currentDate())));
}

void BackupPage::takeBackup()
{
    QProgressDialog progress(u"Veritabanının yedeği alınıyor..."_s, QString(), 0, 1000, this);
    progress.setWindowTitle(u"Yedek Al"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMs);
    progress.setCancelButton(nullptr);
    progress.setAutoClose(false);
    m_button->setEnabled(false);
    QString written, failure;
    try {
        exporting::sweepBackupScratch(data::backupFolder());
        written = data::backupDatabase(m_db, data::backupFolder(), QDate::currentDate(), [&progress](qint64 done, qint64 total) {
            if (total > 0) progress.setValue(int(done * 1000 / total));
        });
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    progress.close();
    m_button->setEnabled(true);
    if (!failure.isEmpty()) {
        // Saying nothing would let the user believe there is a backup.
        app::Messages::error(this, failure);
        return;
    }
    app::Messages::information(this, u"Yedek alma işlemi tamamlandı. Dosya Adı : "_s + QFileInfo(written).fileName());
}

} // namespace tirsa::settings
