#pragma once

namespace tirsa::settings {

// Makes the settings window known to the main menu ("Tanımlamalar" → "Servis"). Calling it again
// changes nothing.
void registerSettingsWindows();

} // namespace tirsa::settings
