#pragma once

#include <QString>

class QWidget;

// The program's file dialogs: every file and folder the user picks goes through these.
//
// They never open a file to tell its kind. POSIX locks belong to the process: closing any handle
// of the open database file in this process drops SQLite's locks on it, and another program on
// the same file (`tirsa sql`, a backup from cron) then takes itself for the last one and removes
// the journal this program still writes through. A platform's own dialog, or Qt's with its
// default icons, reads the first bytes of every file in the folder it shows.
namespace tirsa::report {

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter);
QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir);

} // namespace tirsa::report
