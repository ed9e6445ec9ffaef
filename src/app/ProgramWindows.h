#pragma once

namespace tirsa::app {

// Makes the program's windows known: the factory of each window class the main menu opens
// (which enables its menu entry), the lists the command line can export, and the grid's boxes
// and dialogs routed through the program's message and dialog services. Calling it again
// changes nothing.
void registerProgramWindows();

} // namespace tirsa::app
