#pragma once

namespace tirsa::control {

// Makes the control lists known: their windows to the main menu ("Kontrol Formları"), their
// printouts to the report registry and the lists to the registry of exportable lists. Calling it
// again changes nothing.
void registerControlWindows();

} // namespace tirsa::control
