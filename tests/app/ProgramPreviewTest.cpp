#include "app/ProgramPreview.h"
#include "app/Messages.h"
#include "report/ListFrame.h"
#include "report/plugins/ReportPreview.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

report::Report smallReport()
{
    report::ListFrameDef def;
    def.name = u"Deneme"_s;
    def.title = u"Deneme Listesi"_s;
    def.columns = {{u"Ad"_s, u"Ad"_s}};
    report::Report r;
    r.tpl = report::makeListFrame(def);
    r.data.columns = {db::Column{u"Ad"_s, {}, {}, {}, db::FieldKind::Text}};
    r.data.rows = {{u"Ayşe"_s}, {u"Ömer"_s}};
    return r;
}

} // namespace

// The preview asks for its file through the program's dialog service and reports through its
// message service, so both can be answered in a test and look like the rest of the program.
TEST(ProgramPreview, SavesThroughTheDialogServiceAndReportsThroughMessages)
{
    TempDir tmp;
    app::MessageScript messages;
    app::DialogScript dialogs;
    report::ReportPreview preview(smallReport(), app::programPreviewServices());

    dialogs.answerFile(tmp.file("liste.pdf"));
    EXPECT_TRUE(preview.exportPdf());
    EXPECT_TRUE(QFile::exists(tmp.file("liste.pdf")));
    ASSERT_EQ(dialogs.shown().size(), 1);

    dialogs.answerFile(tmp.file("yok/klasor/liste.pdf"));
    EXPECT_FALSE(preview.exportPdf());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, app::BoxKind::Error);
    EXPECT_FALSE(QFile::exists(tmp.file("yok/klasor/liste.pdf")));
}

// The preview the program shows comes from its print library, loaded with the first preview.
TEST(ProgramPreview, ShowsFromThePrintLibraryAndClosesWithItsButton)
{
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview) return;
        title = preview->windowTitle();
        for (QAction* a : preview->findChildren<QAction*>())
            if (a->text() == u"Kapat"_s) a->trigger();
    });
    report::showPreview(smallReport(), app::programPreviewServices());
    EXPECT_EQ(title, u"Önizleme - Deneme"_s);
}

TEST(ProgramPreview, AReportItsDataCannotFillIsRefusedBeforeAWindowOpens)
{
    report::Report r = smallReport();
    r.data.columns[0].name = u"Soyad"_s;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    try {
        report::showPreview(std::move(r), app::programPreviewServices());
        ADD_FAILURE() << "no error";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(u"Ad"_s)) << e.message().toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

// A printout the program knows by name is shown under its title, not under its template's name.
TEST(ProgramPreview, TheCaptionNamesThePrintoutByItsTitle)
{
    report::Report r = smallReport();
    r.title = u"SSK Sigortalı İşe Giriş Bildirgesi EK-2"_s;
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview) return;
        title = preview->windowTitle();
        for (QAction* a : preview->findChildren<QAction*>())
            if (a->text() == u"Kapat"_s) a->trigger();
    });
    report::showPreview(r, app::programPreviewServices());
    EXPECT_EQ(title, u"Önizleme - SSK Sigortalı İşe Giriş Bildirgesi EK-2"_s);
}
