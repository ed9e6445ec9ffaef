#include "AppTestSupport.h"

#include "app/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tirsa::app;
using tirsa::app::test::flushDeletes;

namespace {

struct Frame {
    QMdiArea area;
    Frame()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        area.resize(800, 600);
        area.show();
        WindowRegistry::instance().setMdiArea(&area);
    }
};

} // namespace

TEST(WindowRegistry, TwoOpensGiveOneChildWindowThatIsNotRemade)
{
    Frame frame;
    auto& registry = WindowRegistry::instance();
    int made = 0;
    auto factory = [&made] {
        ++made;
        return new QLabel(QStringLiteral("liste"));
    };

    QWidget* first = registry.showChild(QStringLiteral("TestListe"), factory);
    auto* label = qobject_cast<QLabel*>(first);
    ASSERT_NE(label, nullptr);
    label->setText(QStringLiteral("kullanıcının gördüğü"));

    QWidget* second = registry.showChild(QStringLiteral("TestListe"), factory);
    EXPECT_EQ(first, second);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(frame.area.subWindowList().size(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("kullanıcının gördüğü"));
    EXPECT_TRUE(frame.area.subWindowList().first()->isMaximized());
    EXPECT_EQ(registry.window(QStringLiteral("TestListe")), first);

    frame.area.subWindowList().first()->close();
    flushDeletes();
    EXPECT_FALSE(registry.isOpen(QStringLiteral("TestListe")));
    EXPECT_TRUE(frame.area.subWindowList().isEmpty());

    registry.showChild(QStringLiteral("TestListe"), factory);
    EXPECT_EQ(made, 2);
    closeWindow(registry.window(QStringLiteral("TestListe")));
    flushDeletes();
    EXPECT_FALSE(registry.isOpen(QStringLiteral("TestListe")));
}

TEST(WindowRegistry, OpeningAnotherChildBringsTheOpenOneBackToFront)
{
    Frame frame;
    auto& registry = WindowRegistry::instance();
    QWidget* a = registry.showChild(QStringLiteral("TestA"), [] { return new QLabel(QStringLiteral("A")); });
    registry.showChild(QStringLiteral("TestB"), [] { return new QLabel(QStringLiteral("B")); });
    ASSERT_NE(frame.area.activeSubWindow(), nullptr);
    EXPECT_NE(frame.area.activeSubWindow()->widget(), a);

    registry.showChild(QStringLiteral("TestA"), [] { return new QLabel(QStringLiteral("A2")); });
    ASSERT_NE(frame.area.activeSubWindow(), nullptr);
    EXPECT_EQ(frame.area.activeSubWindow()->widget(), a);
    EXPECT_EQ(frame.area.subWindowList().size(), 2);
    frame.area.closeAllSubWindows();
    flushDeletes();
    EXPECT_FALSE(registry.isOpen(QStringLiteral("TestA")));
    EXPECT_FALSE(registry.isOpen(QStringLiteral("TestB")));
}

TEST(WindowRegistry, ModalWindowIsKnownWhileOpenAndFreedAfter)
{
    auto& registry = WindowRegistry::instance();
    QPointer<QDialog> seen;
    bool openWhileShown = false;
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        openWhileShown = registry.isOpen(QStringLiteral("TestDialog"));
        if (seen) seen->accept();
    });
    const int result = registry.showModal(QStringLiteral("TestDialog"), [] { return new QDialog; });

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(openWhileShown);
    EXPECT_TRUE(seen.isNull()) << "the dialog is freed when it closes";
    EXPECT_FALSE(registry.isOpen(QStringLiteral("TestDialog")));
}
