#include "Backup.h"

#include "AppSettings.h"
#include "DatabaseCopy.h"
#include "DatabaseFile.h"
#include "EncryptedFile.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServerAddress.h"
#include "export/SafeWrite.h"
#include "export/Scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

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

// Flushes a file, or a folder's list of names, to the disk.
bool syncToDisk(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A server database is copied into a new program file row by row, in one read transaction so
// the copy is as consistent as SQLite's online backup of a file; the file is checked afterwards.
void copyServerIntoFile(db::Database& source, const QString& path, const BackupProgress& progress, bool fullCheck)
{
    OpenedDatabase file = openProgramDatabase(path);
    if (!file.upgrade.ok()) throw db::DbError(file.upgrade.error);
    db::Database::Transaction reading(source);
    // One snapshot for every table, so that rows other clerks save meanwhile are all in or all out.
    source.exec(u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"_s);
    {
        db::Database::Transaction writing(*file.db);
        copyAllRows(source, *file.db, {}, progress);
        writing.commit();
    }
    QStringList problems;
    if (!fullCheck) {
        const db::QuickCheckResult quick = file.db->quickCheck(std::numeric_limits<int>::max());
        if (quick.sound() && quick.complete) return;
    }
    problems = file.db->integrityCheck();
    if (problems != QStringList{u"ok"_s}) throw db::DbError(problems.value(0).section(u'\n', 0, 0));
}

// The persons in a program file; a file that cannot be read counts as none.
qint64 personsIn(const QString& path)
{
    try {
        db::Database file(path, db::Database::Mode::ReadOnly);
        return file.scalar(u"Select Count(*) From Personel"_s).toLongLong();
    } catch (const db::DbError&) {
        return 0;
    }
}

} // namespace

QString backupFileName(const QDate& day) { return day.toString(u"yyyyMMdd"_s) + u"-Personel.db"_s; }

QString encryptedBackupFileName(const QDate& day) { return backupFileName(day) + u".enc"_s; }

QStringList removeExpiredBackups(const QString& folder, const QDate& today, int keepDays)
{
    QStringList removed;
    if (keepDays <= 0) return removed;
    const QDir dir(folder);
    static const QRegularExpression name(uR"(^(\d{8})-Personel\.db(\.enc)?$)"_s);
    const QDate oldestKept = today.addDays(1 - keepDays);
    for (const QString& f : dir.entryList({u"*-Personel.db"_s, u"*-Personel.db.enc"_s}, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(f);
        if (!m.hasMatch()) continue;
        const QDate day = QDate::fromString(m.captured(1), u"yyyyMMdd"_s);
        if (!day.isValid() || day >= oldestKept) continue;
        const QString path = QDir::cleanPath(dir.absoluteFilePath(f));
        if (QFile::remove(path)) removed << path;
    }
    return removed;
}

QString damagedSourceMessage(const QString& path, const QString& engineText)
{
    const QString last = lastBackupPath();
    return u"Yedek alınamadı: %1 veritabanı dosyası bozuk (%2); önceki yedekler olduğu gibi duruyor%3."_s.arg(
        path, engineText.section(u'\n', 0, 0).trimmed(), last.isEmpty() ? QString() : u", son yedek: %1"_s.arg(last));
}

QString lastBackupPath()
{
    const QDir dir(backupFolder());
    static const QRegularExpression name(uR"(^\d{8}-Personel\.db$)"_s);
    QStringList found;
    for (const QString& f : dir.entryList({u"*-Personel.db"_s}, QDir::Files))
        if (name.match(f).hasMatch()) found << f;
    if (found.isEmpty()) return {};
    found.sort();
    return QDir::cleanPath(dir.absoluteFilePath(found.last()));
}

QString backupDatabase(db::Database& source, const QString& folder, const QDate& day, const BackupProgress& progress, bool replaceFuller)
{
    BackupChoices choices;
    choices.replaceFuller = replaceFuller;
    return backupDatabase(source, folder, day, progress, choices);
}

QString backupDatabase(db::Database& source, const QString& folder, const QDate& day, const BackupProgress& progress,
                       const BackupChoices& choices)
{
    const bool sealed = !choices.passphrase.isEmpty();
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    auto failure = [&dir](const QString& why) { return db::DbError(u"Yedek alınamadı. Yedek klasörü: \"%1\"\n%2"_s.arg(dir, why)); };

    // What would replace a good backup with nothing is refused before anything is copied.
    switch (fileKind(source)) {
    case FileKind::Foreign: throw failure(notOursMessage(source.path()) + u" Önceki yedekler olduğu gibi duruyor."_s);
    case FileKind::Empty:
        throw failure(u"%1 veritabanında programın tabloları yok (boş bir dosya); yedek alınmadı, önceki yedekler olduğu gibi "
                      "duruyor."_s.arg(source.path()));
    case FileKind::Program: break;
    }
    // A damaged file is not checked for here: its pages copy as they are and the copy's own check
    // finds the damage, which is then looked for in the file (below), so a sound file is read once
    // and checked once.

    if (folder.trimmed().isEmpty()) throw failure(u"Yedek klasörü belirtilmemiş."_s);
    if (!QDir().mkpath(dir)) throw failure(u"Klasör oluşturulamadı."_s);
    if (sealed && choices.passphrase.size() < kShortestPassphrase)
        throw failure(u"Parola en az %1 karakter olmalı."_s.arg(kShortestPassphrase));
    const QString target = dir + u'/' + (sealed ? encryptedBackupFileName(day) : backupFileName(day));
    if (QFileInfo(target).isDir()) throw failure(u"Yedek dosyasının adında bir klasör var: %1"_s.arg(target));
    if (const QString problem = exporting::databaseTargetProblem(target); !problem.isEmpty())
        throw failure(u"Yedek dosyasının adı (%1): %2"_s.arg(target, problem));

    // A unique name beside the target, created readable by its owner only.
    QString tempPath;
    {
        QTemporaryFile temp(dir + u"/."_s + backupFileName(day) + u".XXXXXX"_s);
        temp.setAutoRemove(false);
        if (!temp.open()) throw failure(u"Klasöre yazılamıyor: %1"_s.arg(temp.errorString()));
        tempPath = temp.fileName();
    }
    PendingCopy pending(tempPath);

    // A sealed backup's plain copy is made in a scratch folder of this machine, never on the
    // backup's disk (a USB stick keeps what was written and removed).
    std::unique_ptr<exporting::ScratchDir> plainFolder;
    QString copyPath = tempPath;
    if (sealed) {
        exporting::sweepTempScratch();
        plainFolder = std::make_unique<exporting::ScratchDir>(exporting::tempScratchPattern());
        if (!plainFolder->isValid()) throw failure(u"Geçici klasör oluşturulamadı: %1"_s.arg(QDir::tempPath()));
        copyPath = plainFolder->filePath(u"Personel.db"_s);
        const int fd = ::open(nativePath(copyPath).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) throw failure(u"Geçici dosya oluşturulamadı: %1"_s.arg(copyPath));
        ::close(fd);
    }

    try {
        if (db::isServerAddress(source.path()))
            copyServerIntoFile(source, copyPath, progress, choices.fullCheck);
        else
            source.backupTo(copyPath, progress, choices.fullCheck);
        if (sealed) sealFile(copyPath, tempPath, choices.passphrase);
    } catch (const db::DbError& e) {
        if (!source.isServer()) {
            const db::QuickCheckResult check = source.quickCheck(kOpenCheckMs);
            if (!check.sound()) throw db::DbError(damagedSourceMessage(source.path(), check.problems.first()), db::DbError::Cause::Damaged);
        }
        throw failure(e.message());
    }

    // An earlier sealed backup cannot be looked into without its passphrase.
    if (QFileInfo::exists(target) && !choices.replaceFuller && !sealed) {
        const qint64 copied = personsIn(tempPath);
        const qint64 earlier = copied == 0 ? personsIn(target) : 0;
        if (earlier > 0)
            throw EmptyBackupRefused(
                u"Yedek alınamadı. Yedek klasörü: \"%1\"\nVeritabanında hiç personel yok, bugünkü yedekte (%2) %3 personel var; "
                "boş kopya onun yerine konmadı, önceki yedek olduğu gibi duruyor."_s.arg(dir, target)
                    .arg(earlier));
    }
    if (!syncToDisk(tempPath)) throw failure(u"Kopya diske yazılamadı."_s);
    QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (std::rename(nativePath(tempPath).constData(), nativePath(target).constData()) != 0)
        throw failure(u"Kopya yerine konamadı: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
    pending.keep();
    syncToDisk(dir); // the new name survives a power cut; the copy itself is already safe
    return target;
}

} // namespace tirsa::data
