/*
 * Restores a plain or sealed backup onto a database file; a server address is refused. The backup
 * is first decrypted or copied into a hidden scratch file beside the target. That copy must prove
 * to be this program's database and pass the integrity check, and is then flushed to disk. Only
 * after that is an existing target renamed aside, with its -wal and -journal files, and the
 * scratch file renamed into its place. If that last rename fails, the file set aside is renamed
 * back. RestoreResult reports the target and, when there was one, the aside path.
 */
#include "BackupRestore.h"

#include "DatabaseFile.h"
#include "EncryptedFile.h"

#include "db/Database.h"
#include "db/ServerAddress.h"
#include "export/Scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Opens read-only and calls fsync; this works for a folder too, which makes renames within it
// durable. Returns false when the open or the fsync fails.
bool syncToDisk(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Compares the first 16 bytes with the SQLite header, including its trailing NUL; a file shorter
// than that reads fewer bytes and fails.
bool isSqliteFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void copyBytes(const QString& from, const QString& to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly)) throw db::DbError(u"Yedek okunamadı: %1 (%2)"_s.arg(from, in.errorString()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::DbError(u"Dosyaya yazılamadı: %1 (%2)"_s.arg(to, out.errorString()));
    // The copy uses a 1 MiB buffer: read returns 0 at the end of the file and a negative value on
    // error.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (true) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) throw db::DbError(u"Yedek okunamadı: %1 (%2)"_s.arg(from, in.errorString()));
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n) throw db::DbError(u"Dosyaya yazılamadı: %1 (%2)"_s.arg(to, out.errorString()));
    }
    // flush() only empties Qt's buffer; the copy reaches the disk later, through syncToDisk.
    if (!out.flush()) throw db::DbError(u"Dosyaya yazılamadı: %1 (%2)"_s.arg(to, out.errorString()));
}

// The copy is the program's and sound, or the reason it is not.
QString problemOf(const QString& path)
{
    try {
        // The copy is opened read-only, so checking it cannot change it; only the first line of
        // the first problem is kept, for the message.
        db::Database copy(path, db::Database::Mode::ReadOnly);
        if (fileKind(copy) != FileKind::Program) return u"yedek bu programın veritabanı değil"_s;
        const QStringList problems = copy.integrityCheck();
        if (problems != QStringList{u"ok"_s}) return u"yedek bozuk (%1)"_s.arg(problems.value(0).section(u'\n', 0, 0));
    } catch (const db::DbError& e) {
        return e.message().section(u'\n', 0, 0);
    }
    return {};
}

// "Personel-20070305-143000.db" beside "Personel.db", from the day the file was last written; a
// number follows where that name is taken.
QString asideName(const QFileInfo& target)
{
    const QString stamp = target.lastModified().toString(u"yyyyMMdd-HHmmss"_s);
    const QString base = target.completeBaseName();
    const QString suffix = target.suffix().isEmpty() ? QString() : u'.' + target.suffix();
    // When the first name is taken, numbering goes on at 2, as in Personel-20070305-143000-2.db. A
    // name also counts as taken while its -wal or -journal file exists, so moved journals never
    // land on another file's journals.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? u"%1-%2%3"_s.arg(base, stamp, suffix) : u"%1-%2-%3%4"_s.arg(base, stamp).arg(n).arg(suffix);
        const QString path = target.absoluteDir().filePath(name);
        if (!QFileInfo::exists(path) && !QFileInfo::exists(path + u"-wal"_s) && !QFileInfo::exists(path + u"-journal"_s)) return path;
    }
}

// std::rename sets errno on failure, and callers read errno right after the call.
bool renameFile(const QString& from, const QString& to)
{
    return std::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

} // namespace

bool backupIsSealed(const QString& backupPath) { return isSealedFile(backupPath); }

RestoreResult restoreBackup(const QString& backupPath, const QString& targetPath, const QByteArray& passphrase)
{
    if (db::isServerAddress(targetPath))
        throw db::DbError(u"Yedek bir sunucu veritabanına geri yüklenemez; önce bir dosyaya geri yükleyip tirsa copy ile taşıyın."_s);
    const QFileInfo backup(backupPath);
    if (!backup.isFile()) throw db::DbError(u"Yedek dosyası bulunamadı: %1"_s.arg(backupPath));
    const QFileInfo target(QDir::cleanPath(QFileInfo(targetPath).absoluteFilePath()));
    if (target.isDir()) throw db::DbError(u"Geri yüklenecek yer bir klasör: %1"_s.arg(target.filePath()));
    // Canonical paths catch the same file reached through another name or a link; the test runs
    // only when the target exists.
    if (target.exists() && backup.canonicalFilePath() == target.canonicalFilePath())
        throw db::DbError(u"Yedek kendi üzerine geri yüklenemez: %1"_s.arg(target.filePath()));
    // A sealed file is recognised first; anything else must start with the SQLite header, so
    // unrelated files are refused before anything is written.
    const bool sealed = isSealedFile(backupPath);
    if (!sealed && !isSqliteFile(backupPath))
        throw db::DbError(u"Dosya bir yedek değil (ne şifreli yedek ne veritabanı): %1. Hiçbir şey yazılmadı."_s.arg(backupPath));

    const QString dir = target.absolutePath();
    if (!QDir().mkpath(dir)) throw db::DbError(u"Klasör oluşturulamadı: %1"_s.arg(dir));
    // Leftover scratch files from earlier interrupted restores of this target are swept first; the
    // new one gets six random characters in its hidden name.
    exporting::sweepScratch(dir, u".%1.restore-??????"_s.arg(target.fileName()));
    exporting::ScratchFile scratch(u"%1/.%2.restore-XXXXXX"_s.arg(dir, target.fileName()));
    if (!scratch.isValid())
        throw db::DbError(u"Klasöre yazılamıyor: %1 (%2)"_s.arg(dir, QString::fromLocal8Bit(std::strerror(scratch.error()))));

    // The passphrase is used only for a sealed backup.
    if (sealed)
        openSealedFile(backupPath, scratch.fileName(), passphrase);
    else
        copyBytes(backupPath, scratch.fileName());
    // A failed check throws before anything at the target is touched.
    if (const QString problem = problemOf(scratch.fileName()); !problem.isEmpty())
        throw db::DbError(u"Yedek geri yüklenmedi: %1. %2 olduğu gibi duruyor."_s.arg(problem, target.filePath()));
    if (!syncToDisk(scratch.fileName())) throw db::DbError(u"Geri yüklenen kopya diske yazılamadı: %1"_s.arg(dir));

    RestoreResult result;
    result.target = target.filePath();
    // When no target exists, keptAside stays empty and nothing is moved aside.
    if (target.exists()) {
        // The file's own journals go with it, so that the file kept aside opens as it was.
        result.keptAside = asideName(target);
        if (!renameFile(target.filePath(), result.keptAside))
            throw db::DbError(u"Var olan veritabanı kenara alınamadı: %1 (%2). Hiçbir şey değişmedi."_s.arg(
                target.filePath(), QString::fromLocal8Bit(std::strerror(errno))));
        for (const char* journal : {"-wal", "-journal"}) {
            const QString from = target.filePath() + QLatin1String(journal);
            if (QFileInfo::exists(from)) renameFile(from, result.keptAside + QLatin1String(journal));
        }
        // The shared-memory file is removed rather than moved with the file set aside.
        QFile::remove(target.filePath() + u"-shm"_s);
    }
    if (!renameFile(scratch.fileName(), target.filePath())) {
        // errno is saved before the undo rename, which could overwrite it.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (!result.keptAside.isEmpty()) renameFile(result.keptAside, target.filePath());
        throw db::DbError(u"Geri yüklenen kopya yerine konamadı: %1 (%2)"_s.arg(target.filePath(), why));
    }
    // The scratch file is marked as kept, because it now carries the target's name.
    scratch.keep();
    // Syncing the folder makes the renames survive a power cut.
    syncToDisk(dir);
    return result;
}

} // namespace tirsa::data
