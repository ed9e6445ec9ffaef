#pragma once

#include "db/Database.h"
#include "report/Template.h"

#include <QDate>
#include <QString>

namespace tirsa::report {
class Registry;
}

// The date-range summary lists of the official forms: one line per form whose key date falls in
// the range, optionally of one company. Codes 1 to 8 are the kinds the list windows hand over: 1
// staff medical visits, 2 relatives' medical visits, 3 relatives' health certificates, 4 entry
// declarations, 5 leaving declarations, 6 benefit petitions, 7 service contracts, 8 insured-person
// notifications.
namespace tirsa::forms {

inline constexpr int kSummaryCount = 8;
// The printout that takes the code as its parameter TUR (the headless command's name).
inline constexpr const char* kSummaryKind = "genel-rapor";

// The printout of one code ("genel-rapor-1"), held by that code's report module.
QString summaryPrintout(int code);
QString summaryTitle(int code); // empty outside 1 to 8
QString summaryModule(int code);

// The code's query; without the company filter when `byCompany` is false.
QString summarySql(int code, bool byCompany);

// The parameters for the dialog's choices: T1 and T2 the days, FR the company text as it stands
// (blanks included), left out when it is blank.
db::Params summaryParams(const QDate& start, const QDate& end, const QString& company);

// Runs the code's query: T1 and T2 are days (QDate or "gg.aa.yyyy"), both ends included; FR, when
// not blank, picks the company by name. Kinds 2 and 3 get the column YAKINDERECE. Throws
// report::ReportError for a date that is none, db::DbError from the query.
db::ResultSet summaryRows(db::Database& db, int code, const db::Params& params);

report::Template summaryTemplate(int code);

// "genel-rapor" (TUR, T1, T2, optional FR) and "genel-rapor-1" to "genel-rapor-8" (T1, T2, FR).
void registerSummaryLists(report::Registry& registry);

} // namespace tirsa::forms
