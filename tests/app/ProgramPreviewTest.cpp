#include "app/ProgramPreview.h"
#include "app/Messages.h"
#include "report/ListFrame.h"
#include "support/TempDir.h"

#include <QFile>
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
