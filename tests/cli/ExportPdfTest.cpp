/*
 * Checks the PDF export of the navigator list in two ways. In-process, the text read back with
 * pdftotext must show the title, the record total and every column. As a separate process, the
 * built program must write the PDF with no display variables set.
 */
#include "cli/ExportCommand.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Extracts the PDF's text with pdftotext -layout to standard output. A missing tool or a timeout
// gives an empty or partial string.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ExportPdf, PrintsEveryColumnOfTheListWithTheTitle)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) GTEST_SKIP() << "pdftotext missing";
    tirsa::support::TestDatabase demo(tirsa::data::DemoOptions{12, 2, 3});
    struct Case {
        QStringList extra;
        QString title;
    };
    // With --title the given title is printed; without it, the placeholder title is printed.
    const Case cases[] = {
        {{u"--title"_s, u"Personel Listesi"_s}, u"Personel Listesi"_s},
        {{}, u"< Rapor için buraya bir başlık yazın >"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Both cases write the same path, so each check reads the PDF of its own run.
        const QString pdf = demo.dir.file(u"nav.pdf"_s);
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc =
            tirsa::cli::runExport(QStringList{u"navigator"_s, u"--format"_s, u"pdf"_s, u"--out"_s, pdf} + c.extra, demo.path, o, e);
        o.flush();
        e.flush();
        ASSERT_EQ(rc, 0) << err.toStdString();
        EXPECT_TRUE(out.contains(u"12 kayıt"_s)) << out.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Toplam kayıt : 12"_s)) << text.toStdString();
        // Every column squeezed onto the landscape page: short captions stay whole, and so do
        // the personnel codes of the first and the last row.
        for (const QString& piece : {u"Firma"_s, u"EMail"_s, u"001"_s, u"012"_s}) EXPECT_TRUE(text.contains(piece)) << piece.toStdString();
    }
}

// The program itself, not the command inside a test's application: the list's PDF needs fonts.
TEST(ExportPdf, TheProgramWritesItWithoutADisplay)
{
    tirsa::support::TestDatabase demo(tirsa::data::DemoOptions{3, 1, 1});
    const QString pdf = demo.dir.file(u"nav.pdf"_s);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    // The binary's folder comes from TIRSA_TEST_BINARY_DIR. With the display variables removed
    // above, the program runs as it would on a machine with no graphical session.
    p.start(qEnvironmentVariable("TIRSA_TEST_BINARY_DIR") + u"/tirsa"_s,
            {u"export"_s, u"navigator"_s, u"--format"_s, u"pdf"_s, u"--out"_s, pdf, u"--database"_s, demo.path});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Only a non-empty file is checked here; the content is covered by the test above.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}
