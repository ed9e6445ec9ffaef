#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace tirsa::db {
class Database;
}

namespace tirsa::settings {

class DatabaseChoice;

// The page "Genel ayarlar": the button "Yedek Al" that copies the database into the day's backup
// file, and two note lines naming the backup folder and the file's name; beside it the import of
// an older installation's file; below them the choice of the database the next start opens.
class BackupPage : public QWidget {
    Q_OBJECT
public:
    explicit BackupPage(db::Database& db, QWidget* parent = nullptr);

    QToolButton* backupButton() const { return m_button; }
    QToolButton* importButton() const { return m_importButton; }
    QLabel* noteLine(int index) const { return index == 0 ? m_folderNote : m_nameNote; }
    DatabaseChoice* databaseChoice() const { return m_databaseChoice; }

    // "Yedek Al": the copy under a progress dialog while it takes longer than a moment, then the
    // message saying which file was written, or which folder could not take it.
    void takeBackup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNotes();

    db::Database& m_db;
    QToolButton* m_button = nullptr;
    QToolButton* m_importButton = nullptr;
    QLabel* m_folderNote = nullptr;
    QLabel* m_nameNote = nullptr;
    DatabaseChoice* m_databaseChoice = nullptr;
};

} // namespace tirsa::settings
