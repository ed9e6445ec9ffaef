#pragma once

namespace tirsa::vehicles {

// Makes the vehicle windows known to the main menu ("Araç Tanımlamaları"), their printouts to the
// report registry and the vehicle list to the command line's export. Calling it again changes nothing.
void registerVehicleWindows();

// The vehicle list ("araclar") for the command line's export, without any window.
void registerVehicleLists();

} // namespace tirsa::vehicles
