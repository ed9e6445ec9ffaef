#pragma once

namespace tirsa::forms {

// Makes the official-form windows known to the main menu ("Matbu Formlar": EK-4, EK-5, EK-6)
// and registers their printouts where they exist. Calling it again changes nothing.
void registerFormWindows();

} // namespace tirsa::forms
