#pragma once

#include "db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

// The figures behind the eight fleet charts: fuel spending, fuel quantity and maintenance cost of
// a period, summed per day, per fuel type or per vehicle.
namespace tirsa::data {

inline constexpr int kFleetChartCount = 8;

struct ChartPoint {
    double day = 0; // the date's day number, for the charts over a date axis; 0 otherwise
    QString label;  // the date (dd.MM.yyyy), fuel type or plate; chart 7: date, "-", plate
    double value = 0;
};

// The query text of chart `number` (0 to 7).
QString fleetChartSql(int number);

// The points of chart `number` for the days from `start` to `end`, both included: the date charts
// (0, 6) by ascending date, the pies by their label, chart 7 by plate and then date. A start after
// the end gives no points.
QList<ChartPoint> fleetChartPoints(db::Database& db, int number, const QDate& start, const QDate& end);

} // namespace tirsa::data
