#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <cmath>

// Dates are kept as the original engine's day numbers: days since 30 Dec 1899, the time of day
// as the fraction. Time-of-day columns hold the fraction only.
namespace tirsa::db::JetDate {

inline const QDate& epoch()
{
    static const QDate e(1899, 12, 30);
    return e;
}

inline double fromDate(const QDate& d) { return double(epoch().daysTo(d)); }

inline double fromDateTime(const QDateTime& dt)
{
    const QTime t = dt.time();
    return fromDate(dt.date()) + (t.msecsSinceStartOfDay() / 86400000.0);
}

inline double fromTime(const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; }

inline QDate toDate(double dayNumber) { return epoch().addDays(qint64(std::floor(dayNumber))); }

inline QTime toTime(double dayNumber)
{
    const double frac = dayNumber - std::floor(dayNumber);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    if (ms >= 86400000) ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

inline QDateTime toDateTime(double dayNumber) { return QDateTime(toDate(dayNumber), toTime(dayNumber)); }

inline double today() { return fromDate(QDate::currentDate()); }

// Turns a QDate, QDateTime, QTime or number into a day number; anything else gives a null variant.
inline QVariant toDayNumber(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isValid() ? QVariant(fromDate(v.toDate())) : QVariant();
    case QMetaType::QDateTime: return v.toDateTime().isValid() ? QVariant(fromDateTime(v.toDateTime())) : QVariant();
    case QMetaType::QTime: return v.toTime().isValid() ? QVariant(fromTime(v.toTime())) : QVariant();
    default: break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

} // namespace tirsa::db::JetDate
