#pragma once

#include <QFunctionPointer>
#include <QString>

// The parts of the program that bring large libraries with them live in small libraries of their
// own, loaded when first used, so the start does not load them. Each exports one C function.
namespace tirsa::modules {

// The function `symbol` of the program's library `name` ("tirsa_camera"), looked for beside the
// program, one folder up (the tests' and benchmarks' folders of a build) and in the installed
// library folder; null when it is in none of them or does not load.
QFunctionPointer moduleFunction(const char* name, const char* symbol);

// What the user is told when the library `name` is missing: what cannot be done without it.
QString missingModuleText(const char* name);

} // namespace tirsa::modules
