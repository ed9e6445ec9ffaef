#pragma once

#include "data/VehicleStatistics.h"
#include "report/Registry.h"

#include <functional>

// The six fleet statistics reports as one printout of kind "arac-rapor", whose parameters are the
// choices of the statistics dialog: RAPOR (0 to 5), FIRMA and PLAKA (optional; blank means all),
// T1 and T2 (the period's days; both absent: every date).
namespace tirsa::vehicles {

inline constexpr const char* kStatisticsKind = "arac-rapor";

// The report titles by choice.
QString statisticsTitle(int report);

// The layout of each report.
report::Template statisticsTemplate(int report);

// The parameters of the printout for these choices, and the choices they stand for. Throws
// report::ReportError for a RAPOR outside 0 to 5, only one of T1 and T2, or a date that is none.
db::Params statisticsParams(const data::VehicleReportChoice& choice);
data::VehicleReportChoice statisticsChoice(const db::Params& params);

void registerVehicleStatistics(report::Registry& registry);

// While one lives, the statistics reports read their rows a part at a time and call `wait` as they
// come; when it returns false the report is given up (app::PrintCancelled). `read` is called once
// the rows are in, before the report is shown.
class StatisticsWait {
public:
    StatisticsWait(std::function<bool()> wait, std::function<void()> read);
    const std::function<bool()>& wait() const { return m_wait; }
    const std::function<void()>& read() const { return m_read; }
    ~StatisticsWait();
    StatisticsWait(const StatisticsWait&) = delete;
    StatisticsWait& operator=(const StatisticsWait&) = delete;

private:
    std::function<bool()> m_wait;
    std::function<void()> m_read;
    const StatisticsWait* m_before;
};

} // namespace tirsa::vehicles
