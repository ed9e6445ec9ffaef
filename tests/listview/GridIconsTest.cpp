/*
 * Checks that each of the grid's four button icons, drawn at 18 by 18, covers more than a quarter
 * of its pixels (more than 81 of 324 with any opacity) and differs byte for byte from every icon
 * checked before it. This catches both an empty picture and two kinds that share one picture.
 */
#include "listview/GridIcons.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace tirsa::listview;

TEST(ListGrid, ButtonPicturesAreDrawnFromTheirSvgFiles)
{
    // Holds the raw ARGB32 pixels of each icon already checked.
    QSet<QByteArray> seen;
    for (GridIcon kind : {GridIcon::Export, GridIcon::CrossTable, GridIcon::SearchFilter, GridIcon::Print}) {
        const QIcon icon = gridIcon(kind);
        ASSERT_FALSE(icon.isNull());
        // Without Qt's SVG icon engine the picture would come out empty.
        const QImage image = icon.pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(18, 18));
        int painted = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 18 * 18 / 4) << int(kind);
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << int(kind);
        seen.insert(bits);
    }
}
