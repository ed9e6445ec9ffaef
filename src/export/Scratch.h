#pragma once

#include <QString>

// Scratch files and folders of a run: created under a unique name, locked while the run uses them,
// removed when it ends. A run that is killed leaves them behind; the next run of the same work
// removes those whose lock no living run holds.
namespace tirsa::exporting {

// A file made from `pattern` (a path ending in XXXXXX), readable by its owner only, with an
// exclusive lock held as long as the object lives. Removed with its -journal, -wal and -shm unless
// keep() was called (after it was renamed into place).
class ScratchFile {
public:
    explicit ScratchFile(const QString& pattern);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool isValid() const { return m_fd >= 0; }
    int error() const { return m_error; } // errno of the failed creation
    const QString& fileName() const { return m_path; }
    int handle() const { return m_fd; }
    void keep() { m_keep = true; }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_keep = false;
};

// A folder made from `pattern` (a path ending in XXXXXX), locked and removed with all it holds
// like a ScratchFile.
class ScratchDir {
public:
    explicit ScratchDir(const QString& pattern);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool isValid() const { return m_fd >= 0; }
    int error() const { return m_error; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
};

// Removes the entries of `folder` whose names match `wildcard` (with their -journal, -wal and -shm)
// and that belong to no living run: nobody holds their lock and no process has them open. Returns
// how many were removed.
int sweepScratch(const QString& folder, const QString& wildcard);

// The scratch of the program's database file's own commands beside it (the import's file, the
// import window's folder), swept when the program starts.
void sweepBesideDatabase(const QString& databasePath);

// The copies killed backups left in the backup folder (.YYYYMMDD-Personel.db.XXXXXX).
void sweepBackupScratch(const QString& folder);

// The folder for scratch databases that belong to no folder of the user: $TMPDIR/tirsa-aktarma-XXXXXX.
QString tempScratchPattern();
void sweepTempScratch();

} // namespace tirsa::exporting
