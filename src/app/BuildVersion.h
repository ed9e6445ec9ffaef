#pragma once

#include <QString>

namespace tirsa::app {

// The text with which the program names its own build: "Build 2.0.0.204" for version 2.0.0.204.
QString BuildVersionString();

} // namespace tirsa::app
