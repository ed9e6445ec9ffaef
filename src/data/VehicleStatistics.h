#pragma once

#include "db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The fleet statistics reports: six reports over all vehicles, narrowed by company, vehicle and
// period. Each query is put together from fixed pieces for the choices made: a condition is added
// only for a filter that is set.
namespace tirsa::data {

inline constexpr int kVehicleReportCount = 6;

struct VehicleReportChoice {
    int report = 0;  // 0 km and fuel, 1 due dates, 2 costs, 3 movements, 4 fuel, 5 maintenance
    QString company; // the company field's text as shown; a company is chosen when it is not blank
    QString plate;   // the plate field's text as shown; likewise
    // Both empty: every date ("Tarih bağımsız"). Days, inclusive at both ends.
    std::optional<QDate> start;
    std::optional<QDate> end;

    bool companyChosen() const { return !company.trimmed().isEmpty(); }
    bool vehicleChosen() const { return !plate.trimmed().isEmpty(); }
    bool datesApply() const { return start.has_value() && end.has_value(); }
};

// The report's query text for these choices.
QString vehicleReportSql(const VehicleReportChoice& choice);
// Its parameters. Reports 0 to 2 take the company and plate as shown, reports 3 to 5 trimmed.
// Dates go in as day numbers: the start day from its first moment, the end day to its last.
db::Params vehicleReportParams(const VehicleReportChoice& choice);
// Runs the query read-only. Report 0 gets the column OrtTuketim: litres per kilometre, set only
// where both the litres and the kilometres are above 0.
db::ResultSet vehicleReportRows(db::Database& db, const VehicleReportChoice& choice);
// The same, handed over by the engine a row at a time, `wait` called as they come (it keeps the
// window answering). Once it returns false the rest is passed over and nothing is returned.
std::optional<db::ResultSet> vehicleReportRows(db::Database& db, const VehicleReportChoice& choice, const std::function<bool()>& wait);

// The drop-downs of the statistics dialog, each without its leading empty entry: every company
// name, and the plates of the company named (every plate when `company` is empty), both sorted.
QStringList reportCompanies(db::Database& db);
QStringList reportPlates(db::Database& db, const QString& company);

// A period's bounds as the statistics and charts bind them: the first moment of `start`'s day and
// the last moment of `end`'s, so an entry stamped with a time of day on the end date counts too.
double periodStart(const QDate& start);
double periodEnd(const QDate& end);

} // namespace tirsa::data
