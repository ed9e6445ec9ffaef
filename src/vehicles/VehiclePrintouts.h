#pragma once

#include "db/Database.h"
#include "report/ListFrame.h"
#include "report/Registry.h"

class QWidget;

namespace tirsa::vehicles {

// Kind names as the command line and the windows use them.
inline constexpr const char* kListKind = "AracListesi";       // the vehicle list
inline constexpr const char* kMovementKind = "arac-hareket";  // "Araç Hareket Raporu"
inline constexpr const char* kFuelKind = "arac-yakit";        // "Araç Yakıt Hareket Raporu"
inline constexpr const char* kMaintenanceKind = "arac-bakim"; // "Araç Bakım Raporu"
inline constexpr const char* kTollTagKind = "arac-ogs";       // "OGS Hareket Raporu"

// The vehicle printouts, in the frame all vehicle reports share: the vehicle list, and the
// movement, fuel, maintenance and toll-tag reports of one vehicle (parameter AID, `--id`).
// The fleet statistics (kind "arac-rapor") are registered with them.
void registerVehiclePrintouts(report::Registry& registry);

// The layouts of the movement, fuel and maintenance reports, which the fleet statistics share.
report::ListFrameDef movementReportFrame();
report::ListFrameDef fuelReportFrame();
report::ListFrameDef maintenanceReportFrame();

// The print procedure of the vehicle reports: the module is made, the query run with the vehicle's
// key (none for the list), the report shown in the preview and the module freed. Returns whether shown.
bool printVehicleReport(db::Database& db, const QString& kind, qint64 vehicleId, QWidget* parent);

} // namespace tirsa::vehicles
