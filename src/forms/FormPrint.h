#pragma once

#include "app/PrintReport.h"

#include <QString>

#include <functional>

class QWidget;

namespace tirsa::db {
class Database;
}
namespace tirsa::report {
struct Report;
}

namespace tirsa::forms {

// Where a filled form goes: the program's modal preview, unless a test has put its own viewer in.
using FormViewer = app::ReportViewer;
inline FormViewer setFormViewer(FormViewer viewer) { return app::setReportViewer(std::move(viewer)); }

// The print procedure of every official form: the printout's module is made if absent, its query
// is run with `param` = `id`, the filled form is shown, and with `freeModule` the module is let go
// afterwards. A form row whose person is gone yields no rows: only the fixed texts print.
// Errors of the query or template reach the standard error box. Returns whether a form was shown.
bool printOfficialForm(db::Database& db, const QString& kind, const QString& param, qint64 id, bool freeModule, QWidget* parent);

} // namespace tirsa::forms
