#include "SafeWrite.h"

#include "Scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tirsa::exporting {

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;
// How much written is handed to the disk at a time while the rest is still being made.
constexpr qint64 kWritebackStep = 1024 * 1024;

// A file name as a wildcard matching only itself.
QString literalWildcard(const QString& name)
{
    QString out;
    for (QChar c : name) {
        if (c == u'[' || c == u']' || c == u'*' || c == u'?')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

bool writeAll(int fd, const char* data, qint64 len, int* error)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, data, size_t(len));
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        data += n;
        len -= n;
    }
    return true;
}

// Where a write to `path` lands: a symbolic link is followed to the file it names (a dangling link
// to the file it would name), so the link itself is never replaced by a file.
QFileInfo resolvedTarget(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        const QString next = QFileInfo(current).symLinkTarget();
        if (next.isEmpty()) break;
        current = QFileInfo(next).absoluteFilePath();
    }
    return QFileInfo(current);
}

enum class TargetKind { File, Stream, Other };

// A missing or regular target is written beside and renamed over; a character device or FIFO
// (/dev/null, /dev/stdout, a pipe) is written in place and stays what it is; anything else is refused.
TargetKind kindOf(const QFileInfo& target)
{
    struct stat st {};
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &st) != 0 || S_ISREG(st.st_mode)) return TargetKind::File;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return TargetKind::Stream;
    return TargetKind::Other;
}

// A reader that leaves a pipe early must cost an error, not the whole program.
class PipeSignalIgnored {
public:
    PipeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &m_old);
    }
    ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &m_old, nullptr); }
    PipeSignalIgnored(const PipeSignalIgnored&) = delete;
    PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

private:
    struct sigaction m_old {};
};

// Writes into a character device or FIFO through `write`; the device stays what it was.
bool writeInPlace(const QFileInfo& target, const std::function<void(QIODevice&)>& write, QString* reason)
{
    const PipeSignalIgnored quiet;
    int fd = -1;
    do fd = ::open(QFile::encodeName(target.absoluteFilePath()).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (reason) *reason = diskErrorText(errno);
        return false;
    }
    bool ok = true;
    {
        SafeFile out(fd);
        out.open(QIODevice::WriteOnly);
        write(out);
        if (!out.flushBuffer()) {
            if (reason) *reason = out.reason();
            ok = false;
        }
    }
    if (::close(fd) != 0 && ok && errno != EINTR) {
        if (reason) *reason = diskErrorText(errno);
        ok = false;
    }
    return ok;
}

// The name beside `path` a run writes into first.
QString scratchPattern(const QFileInfo& target) { return target.absoluteDir().filePath(u".%1.XXXXXX"_s.arg(target.fileName())); }

// What stands in the way of writing `path` at all, or empty.
QString targetProblem(const QFileInfo& target)
{
    if (target.fileName().isEmpty()) return u"dosya adı boş"_s;
    if (target.isDir()) return u"bu adda bir klasör var; başka bir ad seçin"_s;
    if (!target.absoluteDir().exists()) return u"klasör bulunamadı; var olan bir klasör seçin"_s;
    if (kindOf(target) == TargetKind::Other)
        return u"bu ad bir dosyanın değil, bir aygıtın ya da soketin; yerine dosya yazılmaz, başka bir ad seçin"_s;
    return {};
}

// Syncs and closes the finished scratch file through a handle of its own, so that an error the
// disk reports only at the end (a full disk behind a cache, a network share) is seen, and renames it.
bool finish(ScratchFile& scratch, const QFileInfo& target, int mode, QString* reason)
{
    const QByteArray scratchName = QFile::encodeName(scratch.fileName());
    auto fail = [reason](int error) {
        if (reason) *reason = diskErrorText(error);
        return false;
    };
    const int fd = ::open(scratchName.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(e);
    }
    if (::close(fd) != 0) return fail(errno);
    ::chmod(scratchName.constData(), mode_t(mode)); // by name: a writer may have put a new file there
    if (std::rename(scratchName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) return fail(errno);
    scratch.keep();
    // The new name survives a power cut; the file itself is already on the disk.
    const int dir = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The permissions of the file being replaced, or those of an ordinary document.
int modeFor(const QFileInfo& target)
{
    struct stat st {};
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &st) == 0 && S_ISREG(st.st_mode)) return int(st.st_mode & 07777);
    return 0644;
}

} // namespace

QString diskErrorText(int error)
{
    switch (error) {
    case ENOSPC: return u"diskte yer kalmadı; yer açıp yeniden deneyin"_s;
    case EDQUOT: return u"disk kotanız doldu; yer açıp yeniden deneyin"_s;
    case EFBIG: return u"dosya bu diskin ya da sistemin izin verdiği boyutu aşıyor; başka bir diske yazın"_s;
    case EACCES:
    case EPERM: return u"bu klasöre yazma izniniz yok; başka bir klasör seçin"_s;
    case EROFS: return u"disk salt okunur; başka bir diske yazın"_s;
    case EIO: return u"disk okunurken ya da yazılırken donanım hatası oluştu; diski denetleyin"_s;
    case ENOENT:
    case ENOTDIR: return u"klasör bulunamadı; var olan bir klasör seçin"_s;
    case EISDIR: return u"bu adda bir klasör var; başka bir ad seçin"_s;
    case EPIPE: return u"çıktıyı okuyan program okumayı bıraktı"_s;
    case ENXIO: return u"çıktıyı okuyacak bir program yok"_s;
    case ENAMETOOLONG: return u"dosya adı çok uzun; daha kısa bir ad seçin"_s;
    case EMFILE:
    case ENFILE: return u"açık dosya sınırına ulaşıldı; birkaç programı kapatıp yeniden deneyin"_s;
    default: return u"sistem dosyayı yazmadı (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString databaseTargetProblem(const QString& path)
{
    const QFileInfo target = resolvedTarget(path);
    if (target.isDir()) return u"bu adda bir klasör var; başka bir ad seçin"_s;
    if (kindOf(target) != TargetKind::File)
        return u"bu ad bir dosyanın değil, bir aygıtın, FIFO'nun ya da soketin; veritabanı ancak bir dosyaya yazılır, başka bir ad seçin"_s;
    return {};
}

QString failureSentence(const QString& reason)
{
    QString s = reason;
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    if (s.endsWith(u'.')) s.chop(1);
    return s + u". Varsa önceki dosya olduğu gibi duruyor."_s;
}

QString writeFailureText(const QString& what, const QString& path, const QString& reason)
{
    return u"%1 yazılamadı: %2\n%3"_s.arg(what, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), failureSentence(reason));
}

SafeFile::SafeFile(int fd)
    : m_fd(fd)
{
    m_buffer.reserve(kBufferSize);
}

void SafeFile::fail(const QString& why)
{
    if (m_reason.isEmpty()) m_reason = why;
    setErrorString(m_reason);
}

bool SafeFile::flushBuffer()
{
    if (failed()) return false;
    int error = 0;
    if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size(), &error)) {
        fail(diskErrorText(error));
        return false;
    }
    wrote(m_buffer.size());
    m_buffer.clear();
    return true;
}

// The disk starts writing what is done while the rest is made, so that the sync at the end waits
// for the last part only. Asking is all it does: the sync checks that everything arrived.
void SafeFile::wrote(qint64 bytes)
{
    m_written += bytes;
#ifdef SYNC_FILE_RANGE_WRITE
    if (m_handedToDisk < 0 || m_written - m_handedToDisk < kWritebackStep) return;
    if (::sync_file_range(m_fd, m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE) != 0) {
        m_handedToDisk = -1; // a pipe or a device: nothing to hand over
        return;
    }
    m_handedToDisk = m_written;
#endif
}

qint64 SafeFile::writeData(const char* data, qint64 len)
{
    if (failed()) return -1;
    if (m_buffer.size() + len > kBufferSize && !flushBuffer()) return -1;
    if (len >= kBufferSize) {
        int error = 0;
        if (!writeAll(m_fd, data, len, &error)) {
            fail(diskErrorText(error));
            return -1;
        }
        wrote(len);
        return len;
    }
    m_buffer.append(data, len);
    return len;
}

namespace {

// The scratch file beside `target`, once the target may be written; null (with the reason) when not.
std::unique_ptr<ScratchFile> scratchBeside(const QFileInfo& target, QString* reason)
{
    if (const QString problem = targetProblem(target); !problem.isEmpty()) {
        if (reason) *reason = problem;
        return nullptr;
    }
    sweepScratch(target.absolutePath(), u"."_s + literalWildcard(target.fileName()) + u".??????"_s);
    auto scratch = std::make_unique<ScratchFile>(scratchPattern(target));
    if (!scratch->isValid()) {
        if (reason) *reason = diskErrorText(scratch->error());
        return nullptr;
    }
    return scratch;
}

} // namespace

namespace {

// A writer that needs a file name, aimed at a device or FIFO: it writes a private scratch file,
// whose bytes then go to the device.
bool writeViaTemporaryInPlace(const QFileInfo& target, const std::function<bool(const QString&)>& write, QString* reason)
{
    sweepTempScratch();
    ScratchDir dir(tempScratchPattern());
    if (!dir.isValid()) {
        if (reason) *reason = diskErrorText(dir.error());
        return false;
    }
    const QString scratch = dir.filePath(u"cikti"_s);
    if (!write(scratch)) {
        if (reason) *reason = u"dosya tamamlanamadı; geçici klasörde yer olduğunu denetleyip yeniden deneyin"_s;
        return false;
    }
    QFile made(scratch);
    if (!made.open(QIODevice::ReadOnly)) {
        if (reason) *reason = diskErrorText(ENOENT);
        return false;
    }
    return writeInPlace(
        target,
        [&made](QIODevice& out) {
            while (!made.atEnd()) {
                const QByteArray chunk = made.read(kBufferSize);
                if (chunk.isEmpty() || out.write(chunk) < 0) break;
            }
        },
        reason);
}

} // namespace

bool writeViaTemporary(const QString& path, const std::function<bool(const QString&)>& write, QString* reason)
{
    const QFileInfo target = resolvedTarget(path);
    if (kindOf(target) == TargetKind::Stream) return writeViaTemporaryInPlace(target, write, reason);
    const int mode = modeFor(target);
    const std::unique_ptr<ScratchFile> made = scratchBeside(target, reason);
    if (!made) return false;
    ScratchFile& scratch = *made;
    if (!write(scratch.fileName())) {
        // The writer's library keeps its reason to itself; a full disk is the usual one.
        struct statvfs disk {};
        const bool full = ::statvfs(QFile::encodeName(target.absolutePath()).constData(), &disk) == 0 &&
                          quint64(disk.f_bavail) * disk.f_frsize < 64 * 1024;
        if (reason)
            *reason = full ? diskErrorText(ENOSPC)
                           : u"dosya tamamlanamadı; diskte yer olduğunu ve klasöre yazılabildiğini denetleyip yeniden deneyin"_s;
        return false;
    }
    return finish(scratch, target, mode, reason);
}

bool writeStreamed(const QString& path, const std::function<void(QIODevice&)>& write, QString* reason)
{
    const QFileInfo target = resolvedTarget(path);
    if (kindOf(target) == TargetKind::Stream) return writeInPlace(target, write, reason);
    const int mode = modeFor(target);
    const std::unique_ptr<ScratchFile> made = scratchBeside(target, reason);
    if (!made) return false;
    ScratchFile& scratch = *made;
    {
        SafeFile out(scratch.handle());
        out.open(QIODevice::WriteOnly);
        write(out);
        if (!out.flushBuffer()) {
            if (reason) *reason = out.reason();
            return false;
        }
    }
    return finish(scratch, target, mode, reason);
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* reason)
{
    return writeStreamed(
        path, [&](QIODevice& out) { out.write(bytes); }, reason);
}

} // namespace tirsa::exporting
