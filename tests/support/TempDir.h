#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh folder per test, removed afterwards.
struct TempDir {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
};
