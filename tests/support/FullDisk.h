#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

// A small disk of its own (tmpfs) that the test fills to the last byte after putting its earlier
// files on it: writes fail there as on any full disk. Mounting takes root; the tests skip without.
struct FullDisk {
    TempDir base;
    QString root;
    bool mounted = false;

    // Mounted over `at` when given (what was there is hidden until the test ends).
    explicit FullDisk(const QByteArray& size = "256k", const QString& at = {})
        : root(at.isEmpty() ? base.file(QStringLiteral("disk")) : at)
    {
        QDir().mkpath(root);
        mounted = ::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", 0, ("size=" + size + ",mode=0755").constData()) == 0;
    }
    ~FullDisk()
    {
        if (mounted) ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
    }

    QString file(const QString& name) const { return root + u'/' + name; }

    // Writes `content` to `name` on the disk (while there is still room).
    void put(const QString& name, const QByteArray& content) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
    }

    // Takes every byte left but `leave`.
    void fill(off_t leave = 0) const
    {
        const int fd = ::open(QFile::encodeName(file(QStringLiteral("dolgu"))).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {}
        while (::write(fd, "x", 1) > 0) {}
        if (leave > 0) ASSERT_EQ(::ftruncate(fd, ::lseek(fd, 0, SEEK_END) - leave), 0);
        ::close(fd);
    }

    // What the disk holds besides the filling.
    QStringList files() const
    {
        QStringList names = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("dolgu"));
        return names;
    }
};

#define SKIP_WITHOUT_FULL_DISK(disk)                                                                                                       \
    if (!(disk).mounted) GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)"
