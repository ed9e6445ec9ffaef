#pragma once

namespace tirsa::personnel {

// Makes the personnel windows known to the main menu ("Personel Tanımlamaları") and their
// printouts known to the report registry. Calling it
// again changes nothing.
void registerPersonnelWindows();

} // namespace tirsa::personnel
