/*
 * Checks that ShapedTexts, which keeps a shaped single line of text for reuse, draws exactly the
 * pixels that QPainter::drawText would. Each case first renders a reference image with drawText,
 * then draws the same text from ShapedTexts twice into fresh images and compares the pixels. The
 * second pass draws from the shapes already kept. The other test lists the inputs for which line()
 * returns nullptr, so the caller falls back to drawText: texts with a line break, a tab, a line
 * separator or no characters, and underlined fonts.
 */
#include "report/ShapedText.h"
#include "report/Layout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::report;

namespace {

// Sets 600 dots per inch, which is 23622 dots per metre after truncation, so point sizes map to
// the same pixel sizes in both images.
QImage blankPage()
{
    QImage img(900, 120, QImage::Format_RGB32);
    const int dpm = int(600 / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    return img;
}

// A kept text is drawn to the pixel where QPainter::drawText puts it, at every alignment, in a box
// too small for it (clipped), and again from the kept shapes.
TEST(ShapedText, DrawsWhereDrawTextDraws)
{
    struct Case {
        const char16_t* text;
        double size;
        bool bold;
        QRectF box;
        int flags;
    };
    // The cases cover fractional box edges, trailing spaces kept at a right alignment, and a
    // 16-point text in a box only 30 high, which is clipped.
    const Case cases[] = {
        {u"Personel Kodu", 7, false, {10, 10, 400, 40}, Qt::AlignLeft | Qt::AlignVCenter},
        {u"İŞÇİ ÇAĞRI ÖĞÜT ığüşöç", 9, true, {10.4, 20.3, 700, 70.7}, Qt::AlignRight | Qt::AlignVCenter},
        {u"SOSYAL SİGORTALAR KURUMU", 12, true, {0, 0, 900, 120}, Qt::AlignHCenter | Qt::AlignVCenter},
        {u"12.500,50 TL", 9, false, {100, 5, 300, 100}, Qt::AlignRight | Qt::AlignBottom},
        {u"Sayfa : 3 / 17", 8, false, {50, 50, 500, 60}, Qt::AlignHCenter | Qt::AlignTop},
        {u"sondaki boşluklar   ", 9, false, {30, 30, 600, 60}, Qt::AlignRight | Qt::AlignVCenter},
        {u"Kutudan yüksek", 16, false, {20, 40, 600, 30}, Qt::AlignLeft | Qt::AlignVCenter},
    };
    // A single ShapedTexts serves every case and pass, so pass 1 draws from the shapes that pass 0
    // kept.
    ShapedTexts shapes;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        Font font;
        font.size = c.size;
        font.bold = c.bold;
        QImage expected = blankPage();
        {
            QPainter p(&expected);
            p.setFont(toQFont(font));
            // TextSingleLine makes the reference a single unbroken line, which is all ShapedTexts
            // handles.
            p.drawText(c.box, c.flags | Qt::TextSingleLine, text);
        }
        for (int pass = 0; pass < 2; ++pass) {
            QImage drawn = blankPage();
            QPainter p(&drawn);
            const ShapedTexts::Line* line = shapes.line(p, font, text);
            ASSERT_TRUE(line) << text.toStdString();
            ShapedTexts::draw(p, *line, c.box, c.flags);
            // The painter is ended before the comparison so that all drawing reaches the image.
            p.end();
            // Images must be equal pixel for pixel, not merely close.
            EXPECT_TRUE(drawn == expected) << text.toStdString() << " pass " << pass;
        }
    }
}

// Texts drawText would break, expand or decorate are left to it.
TEST(ShapedText, LeavesWhatIsNotOnePlainLineToDrawText)
{
    QImage img = blankPage();
    QPainter p(&img);
    ShapedTexts shapes;
    Font plain;
    // A newline, a tab, U+2028 and the empty string each give nullptr.
    for (const QString& text : {u"iki\nsatır"_s, u"sekme\tile"_s, u"satır\u2028ayırıcı"_s, QString()})
        EXPECT_EQ(shapes.line(p, plain, text), nullptr) << text.toStdString();
    Font underlined;
    underlined.underline = true;
    // Underlining alone is enough to get nullptr, even for text that is otherwise plain.
    EXPECT_EQ(shapes.line(p, underlined, u"Altı çizili"_s), nullptr);
    EXPECT_NE(shapes.line(p, plain, u"Düz metin"_s), nullptr);
}

} // namespace
