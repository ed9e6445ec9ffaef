/*
 * Tests `WindowRegistry`, one shared instance that keeps windows by name: child windows shown in
 * the `QMdiArea` given to `setMdiArea`, and modal dialogs run by `showModal`. `showChild` calls
 * its factory only when no window of that name is open, and otherwise brings the open one forward.
 * A closed window leaves the registry only once Qt has deleted it, so each test calls
 * `flushDeletes` before asking `isOpen`. Since the registry is shared, each test uses its own
 * window names and closes what it opened.
 */
#include "AppTestSupport.h"

#include "app/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;
using tirsa::app::test::flushDeletes;

namespace {

struct Frame {
    QMdiArea area;
    Frame()
    {
        // Closing the last sub window must not quit the application that later tests still run in.
        QApplication::setQuitOnLastWindowClosed(false);
        area.resize(800, 600);
        area.show();
        // The registry is one instance for every test, so each `Frame` points it at its own area.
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
        return new QLabel(u"liste"_s);
    };

    QWidget* first = registry.showChild(u"TestListe"_s, factory);
    auto* label = qobject_cast<QLabel*>(first);
    ASSERT_NE(label, nullptr);
    // Changed text survives the second `showChild` only if the same label was kept and not
    // rebuilt.
    label->setText(u"kullanıcının gördüğü"_s);

    QWidget* second = registry.showChild(u"TestListe"_s, factory);
    EXPECT_EQ(first, second);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(frame.area.subWindowList().size(), 1);
    EXPECT_EQ(label->text(), u"kullanıcının gördüğü"_s);
    EXPECT_TRUE(frame.area.subWindowList().first()->isMaximized());
    EXPECT_EQ(registry.window(u"TestListe"_s), first);

    frame.area.subWindowList().first()->close();
    // The sub window is deleted later, so pending deletes are run before the registry is asked.
    flushDeletes();
    EXPECT_FALSE(registry.isOpen(u"TestListe"_s));
    EXPECT_TRUE(frame.area.subWindowList().isEmpty());

    registry.showChild(u"TestListe"_s, factory);
    EXPECT_EQ(made, 2);
    // Closing the widget the registry holds ends its entry just as closing the sub window does.
    closeWindow(registry.window(u"TestListe"_s));
    flushDeletes();
    EXPECT_FALSE(registry.isOpen(u"TestListe"_s));
}

// A child window whose controls were given no focus opens with it on its first control, so its
// keys and the letters of its buttons work at once.
TEST(WindowRegistry, AChildWindowOpensWithTheFocusOnItsFirstControl)
{
    Frame frame;
    // Focus is given to widgets only in the active window, so the area is made active first.
    QApplication::setActiveWindow(&frame.area);
    QPushButton* first = nullptr;
    bool closed = false;
    // The label takes no focus, so the first control that can hold it is the `&Kapat` button.
    QWidget* w = WindowRegistry::instance().showChild(u"TestKapat"_s, [&] {
        auto* content = new QWidget;
        auto* l = new QVBoxLayout(content);
        l->addWidget(new QLabel(u"Grafik"_s, content));
        first = new QPushButton(u"&Kapat"_s, content);
        QObject::connect(first, &QPushButton::clicked, [&closed] { closed = true; });
        l->addWidget(first);
        l->addWidget(new QPushButton(u"Kaydet"_s, content));
        return content;
    });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->focusWidget(), first);
    // Space on the focused button clicks it, showing the focus is real and not just reported.
    QTest::keyClick(w->focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(closed);
    frame.area.closeAllSubWindows();
    flushDeletes();
}

TEST(WindowRegistry, OpeningAnotherChildBringsTheOpenOneBackToFront)
{
    Frame frame;
    auto& registry = WindowRegistry::instance();
    QWidget* a = registry.showChild(u"TestA"_s, [] { return new QLabel(u"A"_s); });
    registry.showChild(u"TestB"_s, [] { return new QLabel(u"B"_s); });
    ASSERT_NE(frame.area.activeSubWindow(), nullptr);
    // B, opened last, is the active sub window.
    EXPECT_NE(frame.area.activeSubWindow()->widget(), a);

    // The A2 factory is not called: the open A is activated and no third sub window is made.
    registry.showChild(u"TestA"_s, [] { return new QLabel(u"A2"_s); });
    ASSERT_NE(frame.area.activeSubWindow(), nullptr);
    EXPECT_EQ(frame.area.activeSubWindow()->widget(), a);
    EXPECT_EQ(frame.area.subWindowList().size(), 2);
    frame.area.closeAllSubWindows();
    flushDeletes();
    EXPECT_FALSE(registry.isOpen(u"TestA"_s));
    EXPECT_FALSE(registry.isOpen(u"TestB"_s));
}

TEST(WindowRegistry, ModalWindowIsKnownWhileOpenAndFreedAfter)
{
    auto& registry = WindowRegistry::instance();
    QPointer<QDialog> seen;
    bool openWhileShown = false;
    // The zero timer fires inside the dialog's own event loop, so it finds the dialog as the
    // active modal widget and accepts it.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        openWhileShown = registry.isOpen(u"TestDialog"_s);
        if (seen) seen->accept();
    });
    const int result = registry.showModal(u"TestDialog"_s, [] { return new QDialog; });

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(openWhileShown);
    // The `QPointer` goes null only once the dialog object is deleted.
    EXPECT_TRUE(seen.isNull()) << "the dialog is freed when it closes";
    EXPECT_FALSE(registry.isOpen(u"TestDialog"_s));
}
