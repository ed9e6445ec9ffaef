#include "cli/ExportCommand.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using tirsa::cli::runExport;

namespace {

struct Result {
    int rc;
    QString out, err;
};

Result exportList(const QStringList& args, const QString& database)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = runExport(args, database, out, err);
    out.flush();
    err.flush();
    return r;
}

struct DemoFile : tirsa::support::TestDatabase {
    DemoFile()
        : TestDatabase(tirsa::data::DemoOptions{12, 2, 3})
    {
    }
};

} // namespace

TEST(ExportCommand, WritesTheNavigatorListInEachFormat)
{
    DemoFile demo;
    struct Case {
        const char* format;
        const char* file;
        const char* mustContain;
    };
    const Case cases[] = {
        {"xlsx", "nav.xlsx", "Personel Kodu"},
        {"txt", "nav.txt", "Personel Kodu\tAd Soyad\tFirma"},
        {"html", "nav.html", "<th>Doğum Yeri</th>"},
        {"xml", "nav.xml", "caption=\"Navigator\""},
    };
    for (const Case& c : cases) {
        const QString out = demo.dir.file(QString::fromUtf8(c.file));
        const Result r = exportList({"navigator", "--format", c.format, "--out", out}, demo.path);
        ASSERT_EQ(r.rc, 0) << c.format << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(u"12 kayıt"_s)) << r.out.toStdString();
        QString text;
        if (QString::fromUtf8(c.format) == u"xlsx") {
            QProcess unzip;
            unzip.start(u"unzip"_s, {u"-p"_s, out, u"xl/worksheets/sheet1.xml"_s});
            unzip.waitForFinished(30000);
            text = QString::fromUtf8(unzip.readAllStandardOutput());
        } else {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.mustContain))) << c.format;
    }
}

TEST(ExportCommand, BadInputIsRefusedWithAMessage)
{
    DemoFile demo;
    struct Case {
        QStringList args;
        int rc;
        const char* message;
    };
    const Case cases[] = {
        {{"navigator", "--format", "xlsx"}, 2, "Kullanım"},
        {{"yok", "--format", "xlsx", "--out", "x.xlsx"}, 2, "Bilinmeyen liste: yok"},
        {{"navigator", "--format", "doc", "--out", "x.doc"}, 2, "Bilinmeyen biçim: doc"},
        {{"navigator", "--format", "pdf", "--out", demo.dir.file("yok/klasor/nav.pdf")}, 1, "PDF dosyası yazılamadı"},
        {{"navigator", "--format", "txt", "--out", demo.dir.file("yok/klasor/nav.txt")}, 1, "İhraç çıkış dosyası oluşturulamıyor"},
    };
    for (const Case& c : cases) {
        const Result r = exportList(c.args, demo.path);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(demo.dir.file("yok/klasor/nav.txt")));
}
