#include "export/SafeWrite.h"
#include "export/XlsxSheet.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::exporting;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    EXPECT_FALSE(writeViaTemporary(target, [&](const QString& temporary) {
        seenTemporary = temporary;
        QFile f(temporary);
        return f.open(QIODevice::WriteOnly) && f.write("yarım") > 0 && false; // the writer gives up half-way
    }));
    EXPECT_EQ(QFileInfo(seenTemporary).absolutePath(), QFileInfo(target).absolutePath()); // beside the target
    EXPECT_EQ(contents(target), "eski");
    EXPECT_EQ(filesIn(tmp), QStringList{u"liste.xlsx"_s});

    EXPECT_TRUE(writeViaTemporary(target, [](const QString& temporary) {
        QFile f(temporary);
        return f.open(QIODevice::WriteOnly) && f.write("yeni") == 4;
    }));
    EXPECT_EQ(contents(target), "yeni");
    EXPECT_EQ(filesIn(tmp), QStringList{u"liste.xlsx"_s});
    // An ordinary document, not a private temporary file.
    EXPECT_TRUE(QFile::permissions(target) & QFile::ReadOther);
}

TEST(SafeWrite, APathThatCannotTakeAFileFailsWithoutCallingTheWriter)
{
    TempDir tmp;
    QDir().mkpath(tmp.file("klasor.txt"));
    for (const QString& path : {tmp.file("yok/liste.xlsx"), tmp.file("klasor.txt")}) {
        bool called = false;
        const bool ok = writeViaTemporary(path, [&](const QString&) { return called = true; });
        EXPECT_FALSE(ok) << path.toStdString();
        EXPECT_EQ(called, path == tmp.file("klasor.txt")) << path.toStdString(); // the folder exists, the name is taken
        QString reason;
        EXPECT_FALSE(writeStreamed(
            path, [](QIODevice& d) { d.write("x"); }, &reason))
            << path.toStdString();
        EXPECT_FALSE(reason.isEmpty());
    }
    EXPECT_TRUE(filesIn(tmp).isEmpty()) << filesIn(tmp).join(u' ').toStdString();
}

TEST(XlsxSheet, WritesTextNumbersAndACleanSheetName)
{
    TempDir tmp;
    struct Case {
        QString name, fallback, sheet;
    };
    const Case cases[] = {
        {u"Araç: Liste [1/2]"_s, u"Liste"_s, u"Araç  Liste  1 2 "_s},
        {u" ? "_s, u"Liste"_s, u"Liste"_s},
        {QString(), QString(), u"Sheet1"_s},
        {QString(40, u'x'), QString(), QString(31, u'x')},
    };
    for (const Case& c : cases) {
        const QString path = tmp.file("s.xlsx");
        ASSERT_TRUE(writeXlsx(path, c.name, c.fallback, true, [](XlsxSheet& sheet) {
            sheet.writeText(0, 0, u"Başlık"_s, sheet.style({.bold = true}));
            sheet.writeNumber(1, 0, 12.5);
        }));
        QProcess unzip;
        unzip.start(u"unzip"_s, {u"-p"_s, path, u"xl/workbook.xml"_s, u"xl/worksheets/sheet1.xml"_s});
        unzip.waitForFinished(30000);
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(xml.contains(u"<sheet name=\"%1\""_s.arg(c.sheet))) << c.name.toStdString() << xml.mid(xml.indexOf(u"<sheets>"_s), 200).toStdString();
        EXPECT_TRUE(xml.contains(u"Başlık"_s));
        EXPECT_TRUE(xml.contains(u"<v>12.5</v>"_s));
    }
}
