#pragma once

#include "Layout.h"

namespace tirsa::report {

// A tabular report (one whose template names its columns) as a spreadsheet: a header row with the
// captions, one row per query row. Numbers and dates stay numbers and dates with the printout's
// formats; texts stay texts. Both write through a temporary file; failures throw ReportError.
bool isTabular(const Report& report);
// The spreadsheet's columns: the template's own table, or, for a list printed without one (one
// line of fields per row, headings that carry less data than a row), those fields in the order
// they are printed, after the fields the groups print once, captioned with the texts printed over
// them. Empty for a form.
std::vector<TableColumn> tableColumns(const Template& tpl);
void writeXlsx(const Report& report, const QString& path);
// Separated by ";", values as the printout shows them, UTF-8 with a byte-order mark.
void writeCsv(const Report& report, const QString& path);

} // namespace tirsa::report
