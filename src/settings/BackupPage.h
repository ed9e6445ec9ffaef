#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace tirsa::db {
class Database;
}

namespace tirsa::settings {

class DatabaseChoice;

// The page "Genel ayarlar": the button "Yedek Al" that copies the database into the day's backup
// file (sealed with a passphrase when "Şifreli yedek" is ticked), "Yedekten Geri Yükle", and two
// note lines naming the backup folder and the file's name; beside them the import of an older
// installation's file; below them how many days backups are kept and the choice of the database
// the next start opens.
class BackupPage : public QWidget {
    Q_OBJECT
public:
    explicit BackupPage(db::Database& db, QWidget* parent = nullptr);

    QToolButton* backupButton() const { return m_button; }
    QToolButton* importButton() const { return m_importButton; }
    QToolButton* restoreButton() const { return m_restoreButton; }
    QCheckBox* sealedChoice() const { return m_sealed; }
    QSpinBox* keepDaysBox() const { return m_keepDays; }
    QLabel* noteLine(int index) const { return index == 0 ? m_folderNote : m_nameNote; }
    DatabaseChoice* databaseChoice() const { return m_databaseChoice; }

    // "Yedek Al": the copy under a progress dialog while it takes longer than a moment, then the
    // message saying which file was written, or which folder could not take it.
    void takeBackup();
    // "Yedekten Geri Yükle": a backup file picked, its passphrase asked when sealed, the clerk's
    // yes, then the backup checked and put in place of the program's database file (the file there
    // kept aside); the program closes afterwards, as what it holds open is the file kept aside.
    void restoreFromBackup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNotes();

    db::Database& m_db;
    QToolButton* m_button = nullptr;
    QToolButton* m_importButton = nullptr;
    QToolButton* m_restoreButton = nullptr;
    QCheckBox* m_sealed = nullptr;
    QSpinBox* m_keepDays = nullptr;
    QLabel* m_folderNote = nullptr;
    QLabel* m_nameNote = nullptr;
    DatabaseChoice* m_databaseChoice = nullptr;
};

} // namespace tirsa::settings
