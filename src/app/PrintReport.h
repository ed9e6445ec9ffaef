#pragma once

#include "db/Database.h"

#include <QString>

#include <functional>

class QWidget;

namespace tirsa::report {
struct Report;
}

namespace tirsa::app {

// Where a filled printout goes: the program's modal preview, unless a test has put its own viewer in.
using ReportViewer = std::function<void(report::Report& report, QWidget* parent)>;
// Replaces the viewer; an empty function restores the preview. Returns the previous one.
ReportViewer setReportViewer(ReportViewer viewer);

// The print procedure of every printout: its report module is made if absent, its query is run with
// `params`, the filled report is shown, and with `freeModule` the module is let go afterwards.
// Errors of the query or template reach the standard error box. Returns whether a report was shown.
bool printReport(db::Database& db, const QString& kind, const db::Params& params, bool freeModule, QWidget* parent);

// Thrown by a printout's query when the clerk gave up waiting for it ("Vazgeç"): printReport then
// shows nothing, no message either.
struct PrintCancelled {};

} // namespace tirsa::app
