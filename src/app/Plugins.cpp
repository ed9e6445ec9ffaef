/*
 * Passes the lookup unchanged to modules::moduleFunction and returns its result.
 */
#include "Plugins.h"

#include "modules/Modules.h"

namespace tirsa::app {

QFunctionPointer pluginFunction(const char* name, const char* symbol) { return modules::moduleFunction(name, symbol); }

} // namespace tirsa::app
