#pragma once

namespace tirsa::settings {

// Makes the settings window and the change of one's own password known to the main menu
// ("Tanımlamalar" → "Servis", "Şifre Değiştir"). Calling it again changes nothing.
void registerSettingsWindows();

} // namespace tirsa::settings
