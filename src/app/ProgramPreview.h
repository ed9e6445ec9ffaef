#pragma once

#include "report/Preview.h"

namespace tirsa::app {

// The report preview's file and error dialogs go through the program's Dialogs and Messages, so
// they read like every other box of the program and tests can answer them.
report::PreviewServices programPreviewServices();

} // namespace tirsa::app
