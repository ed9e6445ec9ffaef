// What a clerk types into a date or a time box, read by the boxes' parsers. Input: the typed text.

#include "FuzzSupport.h"

#include "input/DateInput.h"

#include <QDate>

using namespace tirsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    const QString typed = fuzz::text(data, size);
    for (const QDate& today : {QDate(2026, 6, 15), QDate(2000, 2, 29), QDate(1999, 12, 31)}) {
        for (const input::TwoDigitYears years : {input::TwoDigitYears::Around, input::TwoDigitYears::Past}) {
            const input::TypedDate d = input::parseTypedDate(typed, today, years);
            // A date taken is a day of the calendar; only an empty box takes no date.
            fuzz::require(!d.ok || (d.date.isNull() ? typed.trimmed().isEmpty() : d.date.isValid()));
        }
    }
    const input::TypedTime t = input::parseTypedTime(typed);
    fuzz::require(!t.ok || (t.time.isNull() ? typed.trimmed().isEmpty() : t.time.isValid()));
    return 0;
}
