#include "app/Pictures.h"
#include "app/PhotoIcons.h"

#include <QImage>
#include <QPixmap>
#include <QSet>

#include <future>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;

namespace {

// How many pixels of the picture are not transparent.
int paintedPixels(const QPixmap& pm)
{
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++n;
    return n;
}

// The icons are SVG files drawn by Qt's SVG icon engine, a plugin: without it they would come out
// empty, not null.
void expectDrawnAndDistinct(const QList<std::pair<const char*, QIcon>>& icons)
{
    QSet<QByteArray> seen;
    for (const auto& [name, icon] : icons) {
        ASSERT_FALSE(icon.isNull()) << name;
        for (int px : {16, 24, 32}) {
            const QPixmap pm = icon.pixmap(px, px);
            EXPECT_EQ(pm.size(), QSize(px, px)) << name;
            EXPECT_GT(paintedPixels(pm), px * px / 8) << name << " at " << px;
        }
        const QImage image = icon.pixmap(32, 32).toImage();
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << name << " looks like another icon";
        seen.insert(bits);
    }
}

} // namespace

TEST(Pictures, EveryIconIsDrawnAndTellsItsKindApart)
{
    expectDrawnAndDistinct({
        {"Person", programIcon(IconKind::Person)},
        {"Navigator", programIcon(IconKind::Navigator)},
        {"Exit", programIcon(IconKind::Exit)},
        {"Vehicle", programIcon(IconKind::Vehicle)},
        {"Settings", programIcon(IconKind::Settings)},
        {"Contract", programIcon(IconKind::Contract)},
        {"SskForm", programIcon(IconKind::SskForm)},
        {"SskVisit", programIcon(IconKind::SskVisit)},
        {"IskurForm", programIcon(IconKind::IskurForm)},
        {"Salary", programIcon(IconKind::Salary)},
        {"Passport", programIcon(IconKind::Passport)},
        {"Visa", programIcon(IconKind::Visa)},
        {"VehicleCheck", programIcon(IconKind::VehicleCheck)},
        {"DueDates", programIcon(IconKind::DueDates)},
        {"Chart", programIcon(IconKind::Chart)},
        {"About", programIcon(IconKind::About)},
        {"application", applicationIcon()},
        {"new-record", resourceIcon(u"new-record"_s)},
        {"edit-record", resourceIcon(u"edit-record"_s)},
        {"delete-record", resourceIcon(u"delete-record"_s)},
        {"OpenFile", photoIcon(PhotoIcon::OpenFile)},
        {"Remove", photoIcon(PhotoIcon::Remove)},
        {"Camera", photoIcon(PhotoIcon::Camera)},
        {"Shoot", photoIcon(PhotoIcon::Shoot)},
    });
    // Closing a photo dialog and leaving a window are one picture.
    EXPECT_EQ(photoIcon(PhotoIcon::Close).pixmap(32, 32).toImage(), programIcon(IconKind::Exit).pixmap(32, 32).toImage());
}

TEST(Pictures, BannerPicturesFillTheirSizeKeepingProportions)
{
    const QPixmap fleet = fleetPicture(QSize(180, 90));
    EXPECT_EQ(fleet.deviceIndependentSize().toSize(), QSize(180, 90));
    EXPECT_GT(paintedPixels(fleet), 180 * 90 / 3);
    // A wider box than the picture: the picture stays centred, the sides stay clear.
    const QImage wide = fleetPicture(QSize(240, 60)).toImage();
    EXPECT_EQ(qAlpha(wide.pixel(10, 55)), 0);
    EXPECT_GT(qAlpha(wide.pixel(120, 55)), 0); // the road under the bus
    // Drawn on another thread, as the start draws the login's banner, it is the same picture.
    const QImage elsewhere = std::async(std::launch::async, [] { return fleetImage(QSize(180, 90), 2.0); }).get();
    EXPECT_EQ(elsewhere.size(), QSize(360, 180));
    EXPECT_EQ(elsewhere.deviceIndependentSize().toSize(), QSize(180, 90));
    EXPECT_EQ(elsewhere.convertToFormat(QImage::Format_ARGB32), fleetImage(QSize(180, 90), 2.0).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(fleetImage(QSize(180, 90), 1.0).convertToFormat(QImage::Format_ARGB32), fleet.toImage().convertToFormat(QImage::Format_ARGB32));
    const QPixmap contact = contactPicture(QSize(40, 40));
    EXPECT_GT(paintedPixels(contact), 40 * 40 / 5);
}
