#pragma once

namespace tirsa::personnel {

// Makes the personnel windows known to the main menu ("Personel Tanımlamaları"). Calling it
// again changes nothing.
void registerPersonnelWindows();

} // namespace tirsa::personnel
