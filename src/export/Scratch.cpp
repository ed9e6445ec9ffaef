#include "Scratch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tirsa::exporting {

namespace {

const QStringList& companions()
{
    static const QStringList c{u"-journal"_s, u"-wal"_s, u"-shm"_s};
    return c;
}

void removeWithCompanions(const QString& path)
{
    for (const QString& c : companions()) QFile::remove(path + c);
    QFile::remove(path);
}

struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
size_t qHash(const FileId& id, size_t seed = 0) { return ::qHash(quint64(id.ino), seed) ^ quint64(id.dev); }

// Every file some process has open, as far as /proc shows this user. Files made by code that holds
// no lock on them (or in the moment before it takes one) count as in use while open.
QSet<FileId> openFiles()
{
    QSet<FileId> ids;
    QDirIterator procs(u"/proc"_s, QDir::Dirs | QDir::NoDotAndDotDot);
    while (procs.hasNext()) {
        const QString pid = procs.next();
        bool number = false;
        QFileInfo(pid).fileName().toInt(&number);
        if (!number) continue;
        QDirIterator fds(pid + u"/fd"_s, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (fds.hasNext()) {
            struct stat st {};
            if (::stat(QFile::encodeName(fds.next()).constData(), &st) == 0) ids.insert({st.st_dev, st.st_ino});
        }
        // The working folder of a process counts as open too, for scratch folders.
        struct stat cwd {};
        if (::stat(QFile::encodeName(pid + u"/cwd"_s).constData(), &cwd) == 0) ids.insert({cwd.st_dev, cwd.st_ino});
    }
    return ids;
}

void removeTree(const QString& path) { QDir(path).removeRecursively(); }

} // namespace

ScratchFile::ScratchFile(const QString& pattern)
{
    QByteArray name = QFile::encodeName(pattern);
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    m_path = QFile::decodeName(name);
    ::flock(m_fd, LOCK_EX); // a new name: nobody else can hold it
}

ScratchFile::~ScratchFile()
{
    if (m_fd < 0) return;
    if (!m_keep) removeWithCompanions(m_path); // removed while locked, so no sweep sees it half gone
    ::close(m_fd);
}

ScratchDir::ScratchDir(const QString& pattern)
{
    QByteArray name = QFile::encodeName(pattern);
    if (!::mkdtemp(name.data())) {
        m_error = errno;
        return;
    }
    m_path = QFile::decodeName(name);
    m_fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        ::rmdir(name.constData());
        return;
    }
    ::flock(m_fd, LOCK_EX);
}

ScratchDir::~ScratchDir()
{
    if (m_fd < 0) return;
    removeTree(m_path);
    ::close(m_fd);
}

int sweepScratch(const QString& folder, const QString& wildcard)
{
    const QDir dir(folder);
    if (!dir.exists()) return 0;
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = dir.entryList({wildcard}, filters);
    // A -wal or -shm left without its database.
    for (const QString& c : companions())
        for (const QString& n : dir.entryList({wildcard + c}, filters)) {
            const QString main = n.chopped(c.size());
            if (!names.contains(main)) names << main;
        }
    if (names.isEmpty()) return 0;

    const QSet<FileId> open = openFiles();
    int removed = 0;
    for (const QString& name : std::as_const(names)) {
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        const bool exists = ::lstat(native.constData(), &st) == 0;
        if (exists && S_ISLNK(st.st_mode)) continue; // never followed out of the folder
        if (!exists) {
            // Only the companions are left: they are in use while any process has one open.
            bool inUse = false;
            for (const QString& c : companions()) {
                struct stat cs {};
                if (::stat(QFile::encodeName(path + c).constData(), &cs) == 0 && open.contains({cs.st_dev, cs.st_ino})) inUse = true;
            }
            if (!inUse) {
                removeWithCompanions(path);
                ++removed;
            }
            continue;
        }
        const bool isDir = S_ISDIR(st.st_mode);
        const int fd = ::open(native.constData(), (isDir ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // The lock is taken and kept while removing, so a run starting to use the name meanwhile
        // cannot be among those removed.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || open.contains({st.st_dev, st.st_ino})) {
            ::close(fd);
            continue;
        }
        if (isDir)
            removeTree(path);
        else
            removeWithCompanions(path);
        ::close(fd);
        ++removed;
    }
    return removed;
}

void sweepBesideDatabase(const QString& databasePath)
{
    if (databasePath.isEmpty() || databasePath.contains(u"://"_s)) return;
    const QFileInfo db(databasePath);
    sweepScratch(db.absolutePath(), u".%1.import-??????"_s.arg(db.fileName()));
    sweepScratch(db.absolutePath(), u".tirsa-aktar-??????"_s);
}

void sweepBackupScratch(const QString& folder) { sweepScratch(folder, u".[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-Personel.db.??????"_s); }

QString tempScratchPattern() { return QDir::tempPath() + u"/tirsa-aktarma-XXXXXX"_s; }

void sweepTempScratch() { sweepScratch(QDir::tempPath(), u"tirsa-aktarma-??????"_s); }

} // namespace tirsa::exporting
