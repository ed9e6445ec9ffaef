#pragma once

#include <QString>

class QApplication;

namespace tirsa::app {

// Runs the desktop program on the database file at `databasePath` until it ends; returns the exit
// code. The program ends early, with 1, when the database cannot be opened.
int runDesktop(QApplication& app, const QString& databasePath);

} // namespace tirsa::app
