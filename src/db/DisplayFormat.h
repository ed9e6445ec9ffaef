#pragma once

#include "FieldKind.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// The display formats of the original program ("#,###0.00", "#,###", "dd.mm.yyyy", "hh:nn"),
// always with Turkish separators whatever the machine's locale.
namespace tirsa::db::DisplayFormat {

const QLocale& turkish();

// "#,###0.00" -> 7.500,00; "#,###" -> 7.500 and empty for 0.
QString number(double value, const QString& format);
// "dd.mm.yyyy", "hh:nn", "dd.mm.yyyy hh:nn" on a day number.
QString date(double dayNumber, const QString& format);
// A value of a field of this kind, with its format or the kind's default.
QString value(const QVariant& v, FieldKind kind, const QString& format = {});

} // namespace tirsa::db::DisplayFormat
