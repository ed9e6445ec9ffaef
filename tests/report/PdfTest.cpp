/*
 * Checks what PDF output does on failure and on a page-filling form. The first test writes one
 * empty document to three target paths that cannot be written. Each must throw ReportError naming
 * the path, and the temporary folder must afterwards hold only what the test made. The second test
 * lays out a framed, single-band form with bound, formatted and conditionally blank fields. It
 * writes the form as PDF and PNG, then reads the PDF back through pdftotext to check the page
 * count and the printed texts.
 */
#include "ReportFixtures.h"

#include "report/Render.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;
using reporttest::outDir;

namespace {

TEST(ReportPdf, UnwritablePathGivesAMessageAndLeavesNoFile)
{
    TempDir tmp;
    Template t;
    t.name = u"Boş"_s;
    // A template with only a name and no bands or data still lays out, so the test exercises the
    // writer alone.
    const Document doc = layout(Report{t, {}});
    // Paths that cannot take a file whatever the user's rights: a folder under a plain file, a
    // missing folder, and a name that is already a folder.
    QFile plain(tmp.file("dosya"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Makes a folder named like a PDF, so the third target below already exists as a directory.
    QDir().mkpath(tmp.file("klasor.pdf"));
    const QString targets[] = {tmp.file("dosya/rapor.pdf"), tmp.file("yok/olmayan/rapor.pdf"), tmp.file("klasor.pdf")};
    for (const QString& target : targets) {
        // writePdf for a laid-out document signals failure by throwing ReportError; returning
        // normally counts as a test failure.
        try {
            writePdf(doc, target);
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const ReportError& e) {
            // The message must carry both the fixed Turkish phrase and the full target path.
            EXPECT_TRUE(e.message().contains(u"PDF dosyası yazılamadı"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
        }
    }
    // Nothing is left behind: no partial file, no temporary file.
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"dosya"_s, u"klasor.pdf"_s}));
    // The folder used as a target must also stay empty, so nothing was written inside it.
    EXPECT_TRUE(QDir(tmp.file("klasor.pdf")).isEmpty());
}

TEST(ReportPdf, FormLikeTemplateWithFrameFitsOnOnePage)
{
    if (!reporttest::havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Template t;
    t.name = u"Form"_s;
    t.page.frame = true;
    // One ReportTitle band 250 tall plus an 8-tall page footer, which the frame and page must
    // still fit on one page.
    Band title{BandKind::ReportTitle, 250};
    title.items.push_back(textItem(0, 0, 190, 8, u"SOSYAL SİGORTALAR KURUMU"_s, 12, true, Qt::AlignCenter));
    title.items.push_back(textItem(0, 10, 60, 6, u"Adı ve Soyadı"_s));
    Item name = textItem(60, 10, 80, 6, u"[TempQFRDataset.\"AdSoyad\"]"_s, 9, true);
    name.border = true;
    title.items.push_back(name);
    title.items.push_back(checkItem(60, 20, 4, u"Cinsiyet"_s, u"Erkek"_s));
    title.items.push_back(textItem(66, 19, 20, 6, u"Erkek"_s));
    // The row's Saat is 0.0; with hh:mm and zeroEmpty it must print nothing, checked by the
    // "00:00" test at the end.
    Item when = textItem(0, 30, 100, 6, u"Saat : [Saat]"_s);
    when.format = u"hh:mm"_s;
    when.zeroEmpty = true;
    title.items.push_back(when);
    Item money = textItem(0, 40, 100, 6, u"[Ucret]"_s);
    // With %2.2m the value 12500.5 is expected to print as "12.500,50 TL", grouping with dots and
    // two decimals after a comma.
    money.format = u"%2.2m"_s;
    title.items.push_back(money);
    Band footer{BandKind::PageFooter, 8};
    footer.items.push_back(textItem(0, 0, 60, 6, u"07.0500.075.01"_s, 7));
    t.bands = {title, footer};
    const Report r{t, reporttest::resultSet({{"AdSoyad", db::FieldKind::Text},
                                             {"Cinsiyet", db::FieldKind::Text},
                                             {"Saat", db::FieldKind::Date},
                                             {"Ucret", db::FieldKind::Currency}},
                                            {{u"Ayşe Yılmaz"_s, u"Erkek"_s, 0.0, 12500.5}})};
    TempDir tmp;
    const Document doc = layout(r);
    writePdf(doc, tmp.file("form.pdf"));
    writeImages(doc, outDir() + u"/form.png"_s, "PNG", 110);
    const QString text = reporttest::pdftotext(tmp.file("form.pdf"));
    // pdftotext ends each page with a form feed, so exactly one means one page.
    EXPECT_EQ(text.count(u'\f'), 1);
    for (const char* s : {"SOSYAL SİGORTALAR KURUMU", "Ayşe Yılmaz", "12.500,50 TL", "07.0500.075.01"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains(u"00:00"_s));
}

} // namespace
