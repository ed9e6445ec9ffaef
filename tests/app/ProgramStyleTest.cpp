#include "app/BackgroundThread.h"
#include "app/ProgramStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace tirsa::app;

namespace {

QImage drawn(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The overflow buttons' icons are read when drawn, and are then the platform style's own; every
// other icon comes from the platform style at once.
TEST(ProgramStyle, OverflowIconsAreThePlatformStylesDrawnLater)
{
    std::unique_ptr<QStyle> platform(QStyleFactory::create(u"Fusion"_s));
    ProgramStyle style(QStyleFactory::create(u"Fusion"_s));
    for (const auto icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                            QStyle::SP_MessageBoxWarning, QStyle::SP_DialogApplyButton}) {
        const QIcon ours = style.standardIcon(icon);
        ASSERT_FALSE(ours.isNull()) << icon;
        EXPECT_EQ(drawn(ours), drawn(platform->standardIcon(icon))) << icon;
    }
    // Right-to-left, the horizontal one points the other way, as the platform style draws it.
    QStyleOption rtl;
    rtl.direction = Qt::RightToLeft;
    EXPECT_EQ(drawn(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl)),
              drawn(platform->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl)));
}

TEST(ProgramStyle, AMenuBarsOverflowButtonShowsItsIcon)
{
    const QString name = QApplication::style()->name();
    installProgramStyle();
    ASSERT_NE(dynamic_cast<ProgramStyle*>(QApplication::style()), nullptr);
    EXPECT_EQ(static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name(), name); // the same platform style underneath
    installProgramStyle();                           // a second call keeps the one installed

    QMainWindow window;
    auto* bar = window.menuBar();
    auto* overflow = bar->findChild<QToolButton*>(u"qt_menubar_ext_button"_s);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(drawn(overflow->icon()), drawn(QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
    QApplication::setStyle(QStyleFactory::create(name));
}

TEST(BackgroundThread, GivesEachPiecesResultAndError)
{
    BackgroundThread beside;
    std::vector<int> order;
    auto first = beside.add([&order] {
        order.push_back(1);
        return 6 * 7;
    });
    auto second = beside.add([&order]() -> QString {
        order.push_back(2);
        throw std::runtime_error("olmadı");
    });
    auto third = beside.add([&order] { order.push_back(3); });
    beside.start();
    EXPECT_EQ(first.get(), 42);
    EXPECT_THROW(second.get(), std::runtime_error);
    third.get(); // runs after a piece that failed
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
