#include "db/TurkishText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::db;

TEST(TurkishText, ToAsciiWritesEachTurkishLetterAsItsLatinLetterKeepingCase)
{
    const struct {
        QString in, out;
    } cases[] = {
        {u"çÇğĞıİöÖşŞüÜ"_s, u"cCgGiIoOsSuU"_s},
        {u"Âşık Îmer Ûmit"_s, u"Asik Imer Umit"_s},
        {u"Çağrı Işık 34 (A.Ş.)"_s, u"Cagri Isik 34 (A.S.)"_s},
        {u"I\u0307stanbul"_s, u"Istanbul"_s}, // İ written as I and a combining dot
        {u"plain ASCII"_s, u"plain ASCII"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(TurkishText::toAscii(c.in), c.out) << c.in.toStdString();
}
