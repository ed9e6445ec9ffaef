#include "PhotoTestSupport.h"

#include "app/PhotoBox.h"

#include <gtest/gtest.h>

using namespace tirsa::app;
using namespace tirsa::app::test;

// The picture fills the box along one side, keeps its proportions and sits in the middle.
TEST(PhotoBox, ScalesToFitKeepingProportionsCentred)
{
    struct Case {
        QSize box, picture;
        QSize drawn;
    };
    const Case cases[] = {
        {{202, 102}, {100, 100}, {100, 100}}, // wide box: full height
        {{102, 202}, {300, 150}, {100, 50}},  // tall box, wide picture: full width, scaled down
        {{162, 122}, {16, 12}, {160, 120}},   // small picture grows to the box
        {{122, 162}, {120, 160}, {120, 160}}, // exact fit
    };
    for (const Case& c : cases) {
        PhotoBox box;
        box.resize(c.box);
        ASSERT_TRUE(box.showJpeg(encoded(samplePicture(c.picture, Qt::white), "JPEG", 95)));
        const QRect r = box.pictureRect();
        EXPECT_EQ(r.size(), c.drawn) << c.box.width() << "x" << c.box.height();
        EXPECT_TRUE(box.contentsRect().contains(r));
        const QRect inner = box.contentsRect();
        EXPECT_LE(std::abs((r.left() - inner.left()) - (inner.right() - r.right())), 1);
        EXPECT_LE(std::abs((r.top() - inner.top()) - (inner.bottom() - r.bottom())), 1);
    }
}

TEST(PhotoBox, DrawsPictureOnBlack)
{
    PhotoBox box;
    box.resize(202, 102);
    ASSERT_TRUE(box.showJpeg(encoded(samplePicture({100, 100}, Qt::white), "JPEG", 95)));
    const QImage shot = box.grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 50), QColor(Qt::black)) << "beside the picture";
    EXPECT_GT(shot.pixelColor(101, 5).lightness(), 230) << "inside the picture";

    // Without a picture the box is empty, in the window's colour, not a black square.
    box.clear();
    EXPECT_FALSE(box.hasPicture());
    EXPECT_EQ(box.grab().toImage().pixelColor(101, 5), box.palette().color(QPalette::Window));
}

TEST(PhotoBox, UnreadableBytesEmptyTheBox)
{
    PhotoBox box;
    ASSERT_TRUE(box.showJpeg(encoded(samplePicture({40, 30}, Qt::white), "JPEG")));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("garbage"), encoded(samplePicture({40, 30}, Qt::red), "BMP")}) {
        box.showImage(samplePicture({10, 10}, Qt::blue));
        EXPECT_FALSE(box.showJpeg(bytes));
        EXPECT_FALSE(box.hasPicture());
    }
}
