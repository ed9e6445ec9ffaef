#pragma once

// What the fuzz targets share: one Qt application for the whole run, a private scratch folder,
// and reading the input as lines of UTF-8 text.

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tirsa::fuzz {

using namespace Qt::StringLiterals;

// A Qt application made once; `gui` for targets that load pictures. No display is needed.
inline void ensureApplication(bool gui = false)
{
    if (QCoreApplication::instance()) return;
    // Scratch files in memory: the databases the doors create wait for the disk on every commit.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(u"/dev/shm"_s).isWritable()) qputenv("TMPDIR", "/dev/shm");
    // The readers' warnings about bad input would be most of the run's time and output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "tirsa_fuzz";
    static char* argv[] = {name, nullptr};
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    } else {
        new QCoreApplication(argc, argv);
    }
}

// A folder of this process, removed at exit.
inline const QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    return dir;
}

inline QByteArray bytes(const uint8_t* data, size_t size) { return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)); }

inline QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// A property every input must keep; breaking it is a finding like a crash.
inline void require(bool condition)
{
    if (!condition) __builtin_trap();
}

} // namespace tirsa::fuzz
