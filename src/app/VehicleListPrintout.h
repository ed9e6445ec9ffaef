#pragma once

#include "report/Registry.h"

namespace tirsa::app {

// "AracListesi": the vehicles with their insurance, inspection and emission dates.
void registerVehicleListPrintout(report::Registry& registry);

} // namespace tirsa::app
