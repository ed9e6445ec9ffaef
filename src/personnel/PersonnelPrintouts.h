#pragma once

#include "app/PrintReport.h"
#include "db/Database.h"
#include "report/Registry.h"

#include <functional>

class QWidget;

namespace tirsa::personnel {

// The personnel printouts (registry card, photo list, leave report, period statement, period
// report, yearly report, travel report), each with its query, template and parameter defaults.
void registerPersonnelPrintouts(report::Registry& registry);

// Kind names as the command line and the windows use them.
inline constexpr const char* kSicilKind = "personel-sicil";
inline constexpr const char* kFotoListeKind = "personel-foto-liste";
inline constexpr const char* kIzinKind = "personel-izin";
inline constexpr const char* kMaasKind = "personel-maas";
inline constexpr const char* kMaasDonemKind = "maas-donem";
inline constexpr const char* kYillikKind = "personel-yillik";
inline constexpr const char* kHarcirahKind = "personel-harcirah";

// Where a personnel report goes: the program's modal preview, unless a test has put its own viewer in.
using app::ReportViewer;
using app::setReportViewer;

// The print procedure of every personnel report: the report module is made if absent, the query is
// opened with `params` (missing periods and days take the current ones), the report is shown, the
// module is freed. Query and template errors reach the standard error box. Returns whether shown.
bool printPersonnelReport(db::Database& db, const QString& kind, const db::Params& params, QWidget* parent);

} // namespace tirsa::personnel
