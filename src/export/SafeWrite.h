#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

// Every file the program writes is written beside its target under another name, each write, the
// flush to the disk and the close checked, and renamed over the target only when complete: a
// failed write leaves the earlier file as it was and no partial file. A symbolic link is followed,
// never replaced; a character device or FIFO (/dev/null, /dev/stdout, a pipe) is written in place
// and stays what it is; any other target that is not a regular file is refused.
namespace tirsa::exporting {

// Why the system refused a write (an errno), as a Turkish sentence with what to do.
QString diskErrorText(int error);

// Why a file could not be written and that the earlier file stays, as sentences.
QString failureSentence(const QString& reason);

// The message of a file that could not be written: "`what` yazılamadı: path", then failureSentence.
QString writeFailureText(const QString& what, const QString& path, const QString& reason);

// A database file is made beside its target and renamed over it, which would turn a device, FIFO or
// socket into a regular file: why `path` (a link followed) cannot take a database, or empty.
QString databaseTargetProblem(const QString& path);

// The device a streamed writer writes into. A writer that finds its own output incomplete (an image
// that would not encode) calls fail(); every write after a failure is refused.
class SafeFile final : public QIODevice {
public:
    explicit SafeFile(int fd);
    bool isSequential() const override { return true; }
    void fail(const QString& why);
    const QString& reason() const { return m_reason; }
    bool failed() const { return !m_reason.isEmpty(); }
    bool flushBuffer();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    void wrote(qint64 bytes);

    int m_fd;
    QByteArray m_buffer;
    QString m_reason;
    qint64 m_written = 0;
    qint64 m_handedToDisk = 0; // -1: the target is not a file the disk is told about
};

// For writers that need a file name (libxlsxwriter): `write` gets the scratch file's name and
// says whether it wrote it. On failure `reason` (when given) says why in Turkish.
bool writeViaTemporary(const QString& path, const std::function<bool(const QString& temporary)>& write, QString* reason = nullptr);

// For writers of a stream; `write` writes into a SafeFile.
bool writeStreamed(const QString& path, const std::function<void(QIODevice&)>& write, QString* reason = nullptr);

// The same for a QByteArray already made.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace tirsa::exporting
