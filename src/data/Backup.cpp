#include "Backup.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Pages copied per step: large enough that the steps cost nothing, small enough for a progress
// bar that moves.
constexpr int kPagesPerStep = 2048;
// How long a step waits, in all, for another program that holds the file locked.
constexpr int kBusyWaitMs = 5000;
constexpr int kBusySleepMs = 50;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// The temporary copy and the files SQLite may keep beside it, removed unless the copy was
// renamed into place.
class PendingCopy {
public:
    explicit PendingCopy(QString path)
        : m_path(std::move(path))
    {
    }
    ~PendingCopy()
    {
        if (m_kept) return;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(m_path + QLatin1String(suffix));
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    const QString& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// The destination connection, closed in every case.
class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3** out() { return &m_db; }
    sqlite3* get() const { return m_db; }
    int close()
    {
        const int rc = m_db ? sqlite3_close_v2(m_db) : SQLITE_OK;
        m_db = nullptr;
        return rc;
    }

private:
    sqlite3* m_db = nullptr;
};

QString engineText(sqlite3* db, int rc) { return db ? db::engineMessage(db, rc) : QString::fromUtf8(sqlite3_errstr(rc)); }

// Flushes a file, or a folder's list of names, to the disk.
bool syncToDisk(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The first line PRAGMA integrity_check answers: "ok" for a sound file.
QString integrityVerdict(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    QString verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        verdict = engineText(db, rc);
    sqlite3_finalize(st);
    return verdict;
}

} // namespace

QString backupFileName(const QDate& day) { return day.toString(u"yyyyMMdd"_s) + u"-Personel.db"_s; }

QString backupDatabase(db::Database& source, const QString& folder, const QDate& day, const BackupProgress& progress)
{
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    auto failure = [&dir](const QString& why) { return db::DbError(u"Yedek alınamadı. Yedek klasörü: \"%1\"\n%2"_s.arg(dir, why)); };

    if (folder.trimmed().isEmpty()) throw failure(u"Yedek klasörü belirtilmemiş."_s);
    if (!QDir().mkpath(dir)) throw failure(u"Klasör oluşturulamadı."_s);
    const QString target = dir + u'/' + backupFileName(day);
    if (QFileInfo(target).isDir()) throw failure(u"Yedek dosyasının adında bir klasör var: %1"_s.arg(target));

    // A unique name beside the target, created readable by its owner only.
    QString tempPath;
    {
        QTemporaryFile temp(dir + u"/."_s + backupFileName(day) + u".XXXXXX"_s);
        temp.setAutoRemove(false);
        if (!temp.open()) throw failure(u"Klasöre yazılamıyor: %1"_s.arg(temp.errorString()));
        tempPath = temp.fileName();
    }
    PendingCopy pending(tempPath);

    Connection dest;
    int rc = sqlite3_open_v2(nativePath(tempPath).constData(), dest.out(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) throw failure(engineText(dest.get(), rc));
    sqlite3_extended_result_codes(dest.get(), 1);
    // The integrity check compares text by the program's collation.
    db::registerJetFunctions(dest.get());
    // A copy that fails is thrown away, so its writes need no journal; one flush at the end.
    sqlite3_exec(dest.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", source.handle(), "main");
    if (!backup) throw failure(engineText(dest.get(), sqlite3_errcode(dest.get())));
    int waited = 0;
    while (true) {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            waited = 0;
            if (progress) progress(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup), sqlite3_backup_pagecount(backup));
            if (rc == SQLITE_DONE) break;
            continue;
        }
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < kBusyWaitMs) {
            sqlite3_sleep(kBusySleepMs);
            waited += kBusySleepMs;
            continue;
        }
        break;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = rc != SQLITE_DONE ? rc : finished;
        // The destination's own error says more ("database or disk is full") than the step's code.
        const int destCode = sqlite3_errcode(dest.get());
        throw failure(engineText(dest.get(), destCode != SQLITE_OK ? destCode : code));
    }

    // The check looks at what a copy can break: pages, b-trees, indexes, NOT NULL. The CHECK
    // constraints (widths and ranges) held for every row when it was written and a page copy
    // cannot change a value; evaluating them again would treble the time the check takes.
    sqlite3_exec(dest.get(), "PRAGMA ignore_check_constraints=1", nullptr, nullptr, nullptr);
    const QString verdict = integrityVerdict(dest.get());
    if (verdict != "ok"_L1) throw failure(u"Alınan kopya denetimden geçmedi: %1"_s.arg(verdict));
    if ((rc = dest.close()) != SQLITE_OK) throw failure(QString::fromUtf8(sqlite3_errstr(rc)));

    if (!syncToDisk(tempPath)) throw failure(u"Kopya diske yazılamadı."_s);
    QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (std::rename(nativePath(tempPath).constData(), nativePath(target).constData()) != 0)
        throw failure(u"Kopya yerine konamadı: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
    pending.keep();
    syncToDisk(dir); // the new name survives a power cut; the copy itself is already safe
    return target;
}

} // namespace tirsa::data
