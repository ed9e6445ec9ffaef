#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace tirsa::exporting {

bool writeViaTemporary(const QString& path, const std::function<bool(const QString&)>& write)
{
    const QFileInfo target(path);
    // Hidden, and in the target's folder so the rename never crosses file systems.
    QTemporaryFile temp(target.absoluteDir().filePath(u".%1.XXXXXX"_s.arg(target.fileName())));
    if (!temp.open()) return false;
    temp.close();
    if (!write(temp.fileName())) return false;
    // An existing target was confirmed for overwriting by the caller (the save dialog asks).
    if (QFile::exists(path) && !QFile::remove(path)) return false;
    if (!QFile::rename(temp.fileName(), path)) return false;
    temp.setAutoRemove(false);
    // The temporary file was private to its owner; the finished file is an ordinary document.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

bool writeStreamed(const QString& path, const std::function<void(QIODevice&)>& write, QString* reason)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        write(file);
        if (file.commit()) return true;
    }
    if (reason) *reason = file.errorString();
    return false;
}

} // namespace tirsa::exporting
