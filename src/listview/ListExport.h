#pragma once

#include <QString>

namespace tirsa::db {
class Dataset;
}

namespace tirsa::listview {

class ListModel;

enum class ExportFormat { Xlsx, Text, Html, Xml };

// ".xlsx", ".txt", ".html", ".xml"
QString exportExtension(ExportFormat format);
// "xlsx", "txt", "html", "xml" (also "xls" for the spreadsheet); false when unknown.
bool exportFormatFromName(const QString& name, ExportFormat* format);

// Writes the whole list (every row, every group expanded, in the list's order) to `path`. The file
// is written beside its target under another name and renamed at the end, so a failed export
// leaves no partial file and an existing file intact. On failure returns false with a message
// for the user in `error`.
bool exportList(const ListModel& model, ExportFormat format, const QString& path, const QString& caption, QString* error);

// Why the user may not print or export the rows of `dataset` (the print right of what it reads),
// or empty.
QString listPrintRefusal(const db::Dataset* dataset);

} // namespace tirsa::listview
