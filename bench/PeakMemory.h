#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tirsa::bench {

// The process's peak resident memory so far, in MiB (0 where /proc is not there).
inline double peakRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace tirsa::bench
