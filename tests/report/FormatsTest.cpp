/*
 * Table-driven check of report::formatValue. Each case gives a value, a field kind, a format
 * string and a zero-empty flag, together with the exact text expected. The cases cover dot
 * grouping with decimal commas, the %n and %m formats (the latter adding TL), rounding, dates and
 * times stored as JetDate day numbers, zero printed as empty under zeroEmpty or a "#,###" pattern,
 * and null values.
 */
#include "report/Formats.h"

#include "db/JetDate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using report::formatValue;

namespace {

struct Case {
    QVariant value;
    db::FieldKind kind;
    const char* format;
    bool zeroEmpty;
    const char* expected;
};

TEST(ReportFormats, TurkishNumbersDatesAndTimes)
{
    // Date values are day numbers, so a fraction is a time of day: 0.75 is 18:00, and 0.5 + 1/48
    // is 12:00 plus half an hour.
    const double day = db::JetDate::fromDate(QDate(2024, 2, 29));
    const Case cases[] = {
        {7500.0, db::FieldKind::Currency, "#,###0.00", false, "7.500,00"},
        {1234567.891, db::FieldKind::Float, "%2.2n", false, "1.234.567,89"},
        {1234567.4, db::FieldKind::Float, "%2.n", false, "1.234.567"},
        {987.5, db::FieldKind::Currency, "%2.2m", false, "987,50 TL"},
        {-12345.678, db::FieldKind::Float, "#,###0.00", false, "-12.345,68"},
        {15000, db::FieldKind::Long, "#,###", false, "15.000"},
        {0, db::FieldKind::Long, "#,###", false, ""},
        {0.0, db::FieldKind::Currency, "#,###0.00", false, "0,00"},
        {0.0, db::FieldKind::Currency, "#,###0.00", true, ""},
        {day, db::FieldKind::Date, "dd.mm.yyyy", false, "29.02.2024"},
        {day + 0.75, db::FieldKind::Date, "dd.mm.yyyy hh:mm", false, "29.02.2024 18:00"},
        {0.5 + 1.0 / 48, db::FieldKind::Date, "hh:mm", false, "12:30"},
        {0.0, db::FieldKind::Date, "hh:mm", false, "00:00"},
        {0.0, db::FieldKind::Date, "hh:mm", true, ""},
        {0.0, db::FieldKind::Date, "dd.mm.yyyy", true, ""},
        {QDate(2025, 12, 31), db::FieldKind::Unknown, "dd.mm.yyyy", false, "31.12.2025"},
        {day, db::FieldKind::Date, "", false, "29.02.2024"},
        {2015, db::FieldKind::Long, "", false, "2015"},
        {u"Ankara"_s, db::FieldKind::Text, "", false, "Ankara"},
        {u""_s, db::FieldKind::Text, "", true, ""},
        {u"0"_s, db::FieldKind::Text, "", true, ""},
        {QVariant(), db::FieldKind::Currency, "#,###0.00", false, ""},
    };
    // On failure the value and its format are printed to identify the case.
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.kind, QString::fromLatin1(c.format), c.zeroEmpty), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " " << c.format;
}

} // namespace
