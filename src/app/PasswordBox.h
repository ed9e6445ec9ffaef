#pragma once

class QLineEdit;

namespace tirsa::app {

// Makes `box` a password input: each typed character shows as "*" at once, whatever the
// platform's style would show.
void hideTypedAsStars(QLineEdit* box);

} // namespace tirsa::app
