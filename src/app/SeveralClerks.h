#pragma once

#include <QObject>
#include <QSet>

class QSocketNotifier;
class QTimer;
class QWidget;

namespace tirsa::db {
class Database;
class Dataset;
}

// What the program does when other clerks work on the same server database.
namespace tirsa::app {

// A save that finds its row changed by another clerk asks this clerk what to do.
void askOnRowConflicts(QWidget* parent);

// Lists that show what another clerk changed: when another program writes a table, every open
// dataset reading it is read again (staying on its row) once it is not being edited. A server
// names the tables it changed; a file only tells that another program wrote, so every open
// dataset is read again.
class ChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ChangeWatcher(db::Database& db, QObject* parent = nullptr);

    // Reads what arrived and refreshes now (tests call it instead of waiting for the socket).
    void refreshNow();

signals:
    void refreshed(int datasets);

private:
    void watchSocket();
    void takeChanges();
    void pollFile();
    void refreshStale();

    db::Database& m_db;
    QSocketNotifier* m_notifier = nullptr;
    int m_socket = -1;
    QTimer* m_timer = nullptr;
    QSet<db::Dataset*> m_stale;
    qint64 m_fileCounter = -1;
};

} // namespace tirsa::app
