#pragma once

#include "db/FieldKind.h"

#include <QString>
#include <QVariant>

namespace tirsa::report {

// A value as a printout shows it, with the Turkish separators whatever the machine's locale:
// dates "dd.mm.yyyy", times "hh:mm"/"hh:nn", numbers "#,###", "#,###0.00", "%2.2n" (thousands,
// two decimals), "%2.n" (thousands, no decimals), "%2.2m" (money: two decimals and "TL").
// Without a format a date prints dd.mm.yyyy and a number plainly. `zeroEmpty`: 0 and empty print nothing.
QString formatValue(const QVariant& value, db::FieldKind kind, const QString& format, bool zeroEmpty = false);

// True when the format is one of dates and times.
bool isDateFormat(const QString& format);

} // namespace tirsa::report
