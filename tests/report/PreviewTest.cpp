#include "ReportFixtures.h"

#include "report/ListFrame.h"
#include "report/plugins/ReportPreview.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;

namespace {

const LayoutOptions kFixedDate{QDateTime(QDate(2026, 3, 9), QTime(14, 5))};

// Long enough that laying it out whole takes far longer than the window may wait.
Report longList(int rows = 20000)
{
    ListFrameDef def;
    def.name = u"Uzun Liste"_s;
    def.title = u"Uzun Liste"_s;
    def.columns = {{u"Adı Soyadı"_s, u"Ad"_s, 60}, {u"Ücret"_s, u"Ucret"_s, 30, u"%2.2n"_s, Qt::AlignRight, false, false, true}};
    def.group = ListGroup{u"Bolum"_s, {{u"Bölüm"_s, u"Bolum"_s, 40}}, u"Bölüm Toplamı"_s};
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data << QVariantList{u"Bölüm "_s + QString::number(i / 400).rightJustified(3, u'0'), u"Kişi %1"_s.arg(i), 1000.5 * i};
    return Report{
        makeListFrame(def),
        reporttest::resultSet({{"Bolum", db::FieldKind::Text}, {"Ad", db::FieldKind::Text}, {"Ucret", db::FieldKind::Currency}}, data)};
}

struct Window {
    explicit Window(Report r, PreviewServices services = {})
        : preview(std::move(r), std::move(services), nullptr, kFixedDate)
    {
        preview.resize(900, 700);
        preview.show();
        view = preview.findChild<QAbstractScrollArea*>();
        pageBox = preview.findChild<QSpinBox*>();
        for (QLabel* l : preview.findChildren<QLabel*>())
            if (l->text().startsWith(u" / "_s)) countLabel = l;
    }
    QWidget* button(const QString& text)
    {
        for (QToolBar* bar : preview.findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == text) return bar->widgetForAction(a);
        return nullptr;
    }
    ReportPreview preview;
    QAbstractScrollArea* view = nullptr;
    QSpinBox* pageBox = nullptr;
    QLabel* countLabel = nullptr;
};

// Clicks "Vazgeç" on the progress box as soon as one shows.
struct CancelWhenAsked {
    CancelWhenAsked()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible())
                    for (QPushButton* b : box->findChildren<QPushButton*>())
                        if (b->text() == u"Vazgeç"_s) {
                            ++clicks;
                            QTest::mouseClick(b, Qt::LeftButton);
                            return;
                        }
        });
        timer.start();
    }
    QTimer timer;
    int clicks = 0;
};

// The preview opens on its first page before the rest is laid out; keys and clicks reach pages
// not laid out yet, and the page count fills in when known.
TEST(ReportPreviewPaging, OpensOnTheFirstPageAndReachesPagesNotLaidOutYet)
{
    const int total = countPages(longList(), kFixedDate);
    ASSERT_GT(total, 400);
    Window w(longList());
    ASSERT_TRUE(w.view && w.pageBox && w.countLabel);
    EXPECT_FALSE(w.preview.layoutFinished());
    EXPECT_LT(w.preview.pageCount(), total);
    EXPECT_GE(w.preview.pageCount(), 1);
    EXPECT_EQ(w.countLabel->text(), u" / … "_s);
    EXPECT_EQ(w.preview.currentPage(), 1);

    QTest::keyClick(w.view, Qt::Key_PageDown);
    EXPECT_EQ(w.preview.currentPage(), 2);
    QTest::keyClick(w.view, Qt::Key_PageUp);
    EXPECT_EQ(w.preview.currentPage(), 1);

    // A page number typed in that is not laid out yet.
    const int far = w.preview.pageCount() + 120;
    ASSERT_LT(far, total);
    w.pageBox->setFocus();
    QTest::keyClick(w.pageBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.pageBox, QString::number(far));
    QTest::keyClick(w.pageBox, Qt::Key_Return);
    EXPECT_EQ(w.preview.currentPage(), far);
    EXPECT_GE(w.preview.pageCount(), far);

    // The last page: everything is laid out and the count is shown.
    QTest::mouseClick(w.button(u">|"_s), Qt::LeftButton);
    EXPECT_TRUE(w.preview.layoutFinished());
    EXPECT_EQ(w.preview.pageCount(), total);
    EXPECT_EQ(w.preview.currentPage(), total);
    EXPECT_EQ(w.countLabel->text(), u" / %1 "_s.arg(total));
    EXPECT_EQ(w.pageBox->value(), total);
    QTest::keyClick(w.view, Qt::Key_Home);
    EXPECT_EQ(w.preview.currentPage(), 1);
    QTest::keyClick(w.view, Qt::Key_End);
    EXPECT_EQ(w.preview.currentPage(), total);
    // Page numbers print the count on every page now.
    EXPECT_TRUE(reporttest::pageTexts(w.preview.document(), 0).contains(u"Sayfa :  1-%1"_s.arg(total)));
}

// Left alone, the preview lays the rest out between events, and the pages are the whole layout's.
TEST(ReportPreviewPaging, TheRestIsLaidOutInTheBackground)
{
    const Document whole = layout(longList(3000), kFixedDate);
    Window w(longList(3000));
    for (int i = 0; i < 2000 && !w.preview.layoutFinished(); ++i) QTest::qWait(5);
    ASSERT_TRUE(w.preview.layoutFinished());
    ASSERT_EQ(w.preview.pageCount(), int(whole.pages.size()));
    for (int p = 0; p < w.preview.pageCount(); ++p)
        EXPECT_EQ(reporttest::pageTexts(w.preview.document(), p), reporttest::pageTexts(whole, p)) << "page " << p + 1;
    EXPECT_EQ(w.countLabel->text(), u" / %1 "_s.arg(whole.pages.size()));
    // Escape on the pages closes the preview, as on any dialog.
    ASSERT_TRUE(w.preview.isVisible());
    QTest::keyClick(w.view, Qt::Key_Escape);
    EXPECT_FALSE(w.preview.isVisible());
}

// "Vazgeç" on the progress box stops the wait: the PDF is not written and the earlier file stays,
// no error is shown; going to the last page stops where the layout had got to.
TEST(ReportPreviewPaging, VazgecStopsTheExportAndTheWaitForTheLastPage)
{
    TempDir tmp;
    const QString target = tmp.file("liste.pdf");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    QStringList errors;
    PreviewServices services;
    services.askSavePath = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };
    services.showError = [&](QWidget*, const QString& m) { errors << m; };
    Window w(longList(), services);

    CancelWhenAsked cancel;
    EXPECT_FALSE(w.preview.exportPdf());
    EXPECT_EQ(cancel.clicks, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    QFile again(target);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "eski");
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"liste.pdf"_s});

    QTest::keyClick(w.view, Qt::Key_End);
    EXPECT_EQ(cancel.clicks, 2);
    EXPECT_FALSE(w.preview.layoutFinished());
    EXPECT_EQ(w.preview.currentPage(), w.preview.pageCount());
    EXPECT_EQ(w.countLabel->text(), u" / … "_s);

    // Pictures of the pages: those written before "Vazgeç" stay, each complete; no more follow.
    const QString png = tmp.file("sayfa.png");
    services.askSavePath = [&](QWidget*, const QString&, const QString&, const QString&) { return png; };
    Window pictures(longList(3000), services);
    const int pages = countPages(longList(3000), kFixedDate);
    for (int i = 0; i < 2000 && !pictures.preview.layoutFinished(); ++i) QTest::qWait(5);
    ASSERT_TRUE(pictures.preview.layoutFinished());
    EXPECT_FALSE(pictures.preview.exportImages("PNG"));
    EXPECT_EQ(cancel.clicks, 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const QStringList written = QDir(tmp.dir.path()).entryList({u"sayfa-*.png"_s});
    EXPECT_GE(written.size(), 1);
    EXPECT_LT(written.size(), pages);
    for (const QString& name : written) EXPECT_FALSE(QImage(tmp.file(name)).isNull()) << name.toStdString();
}

} // namespace
