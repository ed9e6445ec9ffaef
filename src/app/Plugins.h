#pragma once

#include <QFunctionPointer>

// The parts of the program that bring large libraries with them (Qt Multimedia for the camera,
// Qt Network for the update check) live in small libraries of their own, loaded when first used,
// so the start does not load them. Each exports one C function that makes its object.
namespace tirsa::app {

// The function `symbol` of the program's library `name` ("tirsa_camera"), looked for beside the
// program, one folder up (the tests' and benchmarks' folders of a build) and in the installed
// library folder; null when it is in none of them or does not load.
QFunctionPointer pluginFunction(const char* name, const char* symbol);

} // namespace tirsa::app
