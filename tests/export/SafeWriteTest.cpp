/*
 * Tests the export writers: a write may replace the target only when it succeeds. A bad path or a
 * full disk must make it fail with a reason and keep the old file, and no scratch file may be left
 * beside the target. Each test works in its own TempDir or FullDisk and checks the result through
 * file contents and directory listings. The workbook test reads the saved xlsx back through the
 * unzip command. The last test uses sh and flock to hold scratch-file locks the way a live run
 * does.
 */
#include "export/SafeWrite.h"
#include "export/Scratch.h"
#include "export/XlsxSheet.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace tirsa::exporting;

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing target never
// equals any written content.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists every plain file in the directory, hidden ones included, so dot-prefixed scratch files
// left by a write show up in the checks.
QStringList filesIn(const TempDir& tmp) { return QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

} // namespace

TEST(SafeWrite, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    TempDir tmp;
    const QString target = tmp.file("liste.xlsx");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();

    QString seenTemporary;
    // The writer writes part of a payload and then reports failure; writeViaTemporary must return
    // false and leave the old content in place.
    EXPECT_FALSE(writeViaTemporary(target, [&](const QString& temporary) {
        seenTemporary = temporary;
        QFile f(temporary);
        // The trailing && false makes the lambda fail even when the open and the write both
        // succeed.
        return f.open(QIODevice::WriteOnly) && f.write("yarım") > 0 && false; // the writer gives up half-way
    }));
    EXPECT_EQ(QFileInfo(seenTemporary).absolutePath(), QFileInfo(target).absolutePath()); // beside the target
    EXPECT_EQ(contents(target), "eski");
    // Only the target remains, so the failed attempt's temporary file was removed.
    EXPECT_EQ(filesIn(tmp), QStringList{u"liste.xlsx"_s});

    // This writer succeeds only when all four bytes are written, and the new content must then be
    // in the target.
    EXPECT_TRUE(writeViaTemporary(target, [](const QString& temporary) {
        QFile f(temporary);
        return f.open(QIODevice::WriteOnly) && f.write("yeni") == 4;
    }));
    EXPECT_EQ(contents(target), "yeni");
    // No temporary file survives a successful write either.
    EXPECT_EQ(filesIn(tmp), QStringList{u"liste.xlsx"_s});
    // An ordinary document, not a private temporary file.
    EXPECT_TRUE(QFile::permissions(target) & QFile::ReadOther);
}

TEST(SafeWrite, APathThatCannotTakeAFileFailsWithoutCallingTheWriter)
{
    TempDir tmp;
    // A directory named like a file, so this path exists but cannot be opened as a file; the other
    // path's parent directory does not exist.
    QDir().mkpath(tmp.file("klasor.txt"));
    for (const QString& path : {tmp.file("yok/liste.xlsx"), tmp.file("klasor.txt")}) {
        bool called = false;
        // The writer sets called and returns true; the test requires that it is never run for a
        // path that cannot take a file.
        const bool ok = writeViaTemporary(path, [&](const QString&) { return called = true; });
        EXPECT_FALSE(ok) << path.toStdString();
        EXPECT_FALSE(called) << path.toStdString();
        QString reason;
        // writeStreamed must fail on the same paths and fill in a non-empty reason.
        EXPECT_FALSE(writeStreamed(
            path, [](QIODevice& d) { d.write("x"); }, &reason))
            << path.toStdString();
        EXPECT_FALSE(reason.isEmpty());
    }
    // Neither path may leave anything behind, not even a temporary file; on failure the message
    // lists what was left.
    EXPECT_TRUE(filesIn(tmp).isEmpty()) << filesIn(tmp).join(u' ').toStdString();
}

TEST(XlsxSheet, WritesTextNumbersAndACleanSheetName)
{
    TempDir tmp;
    struct Case {
        QString name, fallback, sheet;
    };
    // Each case gives the requested name, the fallback and the name expected in workbook.xml:
    // colon, brackets and slash each become a space; a name of only spaces and a question mark
    // takes the fallback; with neither, Sheet1 is used; 40 characters are cut to 31.
    const Case cases[] = {
        {u"Araç: Liste [1/2]"_s, u"Liste"_s, u"Araç  Liste  1 2 "_s},
        {u" ? "_s, u"Liste"_s, u"Liste"_s},
        {QString(), QString(), u"Sheet1"_s},
        {QString(40, u'x'), QString(), QString(31, u'x')},
    };
    for (const Case& c : cases) {
        const QString path = tmp.file("s.xlsx");
        // Every case writes a bold heading at row 0 and a number at row 1 to the same path, so
        // each write replaces the previous workbook.
        ASSERT_TRUE(writeXlsx(path, c.name, c.fallback, true, [](XlsxSheet& sheet) {
            sheet.writeText(0, 0, u"Başlık"_s, sheet.style({.bold = true}));
            sheet.writeNumber(1, 0, 12.5);
        }));
        QProcess unzip;
        // unzip -p prints both XML parts to standard output one after the other, so one string
        // holds the sheet name and the cell values.
        unzip.start(u"unzip"_s, {u"-p"_s, path, u"xl/workbook.xml"_s, u"xl/worksheets/sheet1.xml"_s});
        unzip.waitForFinished(30000);
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(xml.contains(u"<sheet name=\"%1\""_s.arg(c.sheet)))
            << c.name.toStdString() << xml.mid(xml.indexOf(u"<sheets>"_s), 200).toStdString();
        EXPECT_TRUE(xml.contains(u"Başlık"_s));
        // The number must be stored as a numeric value element, not as text.
        EXPECT_TRUE(xml.contains(u"<v>12.5</v>"_s));
    }
}

TEST(SafeWrite, AFullDiskFailsLoudlyAndKeepsTheOldFile)
{
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    const QString target = disk.file(u"liste.dat"_s);
    // The old content is put in place before the disk is filled, so every case below must keep it.
    disk.put(u"liste.dat"_s, "eski");
    disk.fill();
    struct Case {
        const char* name;
        std::function<bool(QString*)> write;
    };
    // Three writers are tried on the full disk: a 300000-byte stream, a four-byte write and a
    // workbook. Each one must fail, not only the large one.
    const Case cases[] = {
        {"a long stream",
         [&](QString* why) {
             return writeStreamed(
                 target, [](QIODevice& d) { d.write(QByteArray(300000, 'y')); }, why);
         }},
        {"a few bytes", [&](QString* why) { return writeBytes(target, "yeni", why); }},
        {"a workbook",
         [&](QString* why) {
             return writeXlsx(
                 target, u"Liste"_s, u"Liste"_s, true, [](XlsxSheet& s) { s.writeText(0, 0, u"Başlık"_s); }, why);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(c.write(&why));
        // The reason must carry the full-disk wording, not a generic failure.
        EXPECT_TRUE(why.contains(u"iskte yer kalmadı"_s)) << why.toStdString();
        EXPECT_EQ(contents(target), "eski");
        // The disk still holds only the target, so no partial temporary file remains after any of
        // the failures.
        EXPECT_EQ(disk.files(), QStringList{u"liste.dat"_s});
    }
}

TEST(SafeWrite, TheNextWriteRemovesWhatKilledRunsLeftAndSparesRunningOnes)
{
    TempDir tmp;
    const QString target = tmp.file("liste.txt");
    // Creates a file in the temporary directory holding a partial payload and returns its full
    // path.
    auto make = [&](const QString& name) {
        QFile f(tmp.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("yarım");
        return f.fileName();
    };
    // A run holding its scratch file's lock, and one killed while holding it.
    auto holder = [](const QString& file) {
        // Allocated on the heap so the unique_ptr below can own the process after the lambda
        // returns.
        auto* p = new QProcess;
        // One process opening, locking and keeping the file, as a run does.
        p->start(u"sh"_s, {u"-c"_s, u"exec 9<\"$0\" && flock 9 && exec sleep 60"_s, file});
        EXPECT_TRUE(p->waitForStarted());
        QThread::msleep(300); // until it holds the lock
        return p;
    };
    // The AAAAAA scratch file stays locked by a live process, so the next write must leave it
    // alone.
    std::unique_ptr<QProcess> running(holder(make(u".liste.txt.AAAAAA"_s)));
    std::unique_ptr<QProcess> killed(holder(make(u".liste.txt.BBBBBB"_s)));
    // A companion -wal file beside the killed run's scratch file, which is expected to go with it.
    make(u".liste.txt.BBBBBB-wal"_s);
    // Killing the holder releases its lock, so BBBBBB looks like what a dead run left behind.
    killed->kill();
    killed->waitForFinished();
    make(u".liste.txt.CCCCCC-shm"_s); // a database's scratch gone but for its shared memory
    make(u".diger.txt.DDDDDD"_s);     // another target's: not this write's business

    // This write must remove the unlocked scratch files for liste.txt and their companions, keep
    // the locked one and ignore the other target's file.
    EXPECT_TRUE(writeBytes(target, "yeni"));
    QStringList left = filesIn(tmp);
    left.sort();
    // Sorted so the comparison does not depend on directory order; the dot-prefixed names sort
    // before the target.
    EXPECT_EQ(left, (QStringList{u".diger.txt.DDDDDD"_s, u".liste.txt.AAAAAA"_s, u"liste.txt"_s}));
    // Once its holder is killed, the last scratch file is unlocked too, so the following write
    // removes it.
    running->kill();
    running->waitForFinished();
    EXPECT_TRUE(writeBytes(target, "yeni"));
    EXPECT_FALSE(QFile::exists(tmp.file(".liste.txt.AAAAAA")));
}
