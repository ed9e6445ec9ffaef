#pragma once

#include "Spawn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

// Where a benchmark keeps its demo files: TIRSA_BENCH_FILES when set (kept between runs),
// else a temporary folder. The including target defines TIRSA_BINARY.
namespace tirsa::bench {

inline QString folder()
{
    static QTemporaryDir temporary;
    const QByteArray kept = qgetenv("TIRSA_BENCH_FILES");
    if (!kept.isEmpty()) {
        QDir().mkpath(QFile::decodeName(kept));
        return QFile::decodeName(kept);
    }
    return temporary.path();
}

// The SQLite file of `persons` demo persons, made once with `tirsa demo` under a partial name
// and renamed when complete.
inline const QString& demoFile(int persons)
{
    static std::map<int, QString> files;
    auto it = files.find(persons);
    if (it != files.end()) return it->second;
    const QString path = QDir(folder()).filePath(QStringLiteral("personel-%1.db").arg(persons));
    if (!QFile::exists(path)) {
        const QString partial = path + QStringLiteral(".yarim");
        QFile::remove(partial);
        if (spawn({QStringLiteral(TIRSA_BINARY), QStringLiteral("demo"), QStringLiteral("--database"), partial,
                   QStringLiteral("--persons"), QString::number(persons)})
                .seconds < 0)
            std::fprintf(stderr, "tirsa demo failed\n");
        QFile::rename(partial, path);
    }
    return files.emplace(persons, path).first->second;
}

} // namespace tirsa::bench
