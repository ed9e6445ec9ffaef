/*
 * Checks that the open and save file dialogs, with Turkish translations, show every heading of
 * their detailed list uncut. The file dialog runs modally and blocks, so a zero-delay timer queued
 * before it polls for the active modal QFileDialog. It then records each visible header section's
 * shown width, size hint and right edge, and closes the dialog with Escape. After that the blocked
 * call returns and the test checks the readings.
 */
#include "app/Messages.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One visible column heading, as read from the dialog's header.
struct Heading {
    QString text;
    int width = 0;  // on the screen
    int needed = 0; // for the whole heading
    int end = 0;    // of its column, from the list's left edge
};

// The headings of the detailed list of the file dialog on the screen, once it shows, then Escape.
void readHeadingsThenLeave(QList<Heading>* headings, int* listWidth)
{
    QTimer::singleShot(0, [headings, listWidth] {
        QFileDialog* dialog = nullptr;
        QElapsedTimer t;
        t.start();
        while (!(dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) && t.elapsed() < 10000) QTest::qWait(20);
        if (!dialog) {
            ADD_FAILURE() << "no file dialog came up";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // Gives the layout a short wait after exposure before sizes are read.
        QTest::qWait(50);
        // The list is found by the object name treeView; without it nothing is appended, and the
        // test's emptiness check then fails.
        if (auto* view = dialog->findChild<QTreeView*>(u"treeView"_s)) {
            QHeaderView* header = view->header();
            *listWidth = view->viewport()->width();
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    headings->append({header->model()->headerData(i, Qt::Horizontal).toString(), header->sectionSize(i),
                                      header->sectionSizeHint(i), header->sectionViewportPosition(i) + header->sectionSize(i)});
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

} // namespace

// Every heading of the file dialogs' detailed list reads whole in Turkish, "Değiştirilme Tarihi"
// too, without scrolling.
TEST(FileDialogs, HeadingsOfTheDetailedListAreNotCut)
{
    ASSERT_TRUE(tirsa::app::installTurkishTranslations(*qApp));
    TempDir dir;
    // Creates an empty liste.xlsx in the folder the dialogs open on.
    QFile file(dir.file(u"liste.xlsx"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"open", [&] { tirsa::app::Dialogs::openFileName(nullptr, u"Aç"_s, dir.dir.path(), u"Tüm dosyalar (*)"_s); }},
        {"save", [&] { tirsa::app::Dialogs::saveFileName(nullptr, u"Kaydet"_s, dir.file(u"yeni.xlsx"_s), u"Tüm dosyalar (*)"_s); }},
    };
    for (const auto& [what, show] : dialogs) {
        SCOPED_TRACE(what);
        QList<Heading> headings;
        int listWidth = 0;
        // The timer is queued before the dialog opens, so it fires inside the dialog's modal loop.
        readHeadingsThenLeave(&headings, &listWidth);
        show();
        ASSERT_FALSE(headings.isEmpty()) << "no detailed list";
        EXPECT_TRUE(std::any_of(headings.begin(), headings.end(), [](const Heading& h) { return h.text == u"Değiştirilme Tarihi"_s; }));
        for (const Heading& h : std::as_const(headings)) {
            SCOPED_TRACE(h.text.toStdString());
            // Each shown width must cover the size hint, and each column must end inside the
            // viewport, so no scrolling is needed.
            EXPECT_GE(h.width, h.needed);
            EXPECT_LE(h.end, listWidth);
        }
    }
}
