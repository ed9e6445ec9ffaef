#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace tirsa::exporting {

// How a cell looks; each distinct look becomes one format of the workbook.
struct CellStyle {
    bool bold = false;
    bool centred = false;
    bool thinBorder = false;
    std::optional<quint32> background; // 0xRRGGBB
    QString numberFormat;              // spreadsheet notation: "dd.mm.yyyy", "#,##0.00"
};

// The one worksheet of an .xlsx file being written. Rows and columns count from 0; row 0 is the
// header row. Written by the library tirsa_xlsx (libxlsxwriter), loaded when the first workbook is
// written so the start of the program does not load it.
class XlsxSheet {
public:
    using Style = int; // from style(); 0 is the plain cell

    virtual ~XlsxSheet() = default;
    virtual Style style(const CellStyle& look) = 0;
    virtual void setColumnWidth(int column, double characters) = 0;
    virtual void freezeHeaderRow() = 0;
    virtual void writeText(int row, int column, const QString& text, Style style = 0) = 0;
    virtual void writeNumber(int row, int column, double value, Style style = 0) = 0;
};

// Writes an .xlsx file of one sheet through a temporary file (see SafeWrite.h): `fill` writes the
// cells and must not throw. The sheet is named after `sheetName`, cut to what a spreadsheet allows, or `fallbackName`
// when nothing is left (an empty fallback keeps the spreadsheet's own default). With `rowsInOrder`
// the rows must come top to bottom, and a long list is not held in memory. False when the file
// could not be written; `why` then says why (the writer's library is missing, the disk is full),
// for failureSentence or writeFailureText.
bool writeXlsx(const QString& path, const QString& sheetName, const QString& fallbackName, bool rowsInOrder,
               const std::function<void(XlsxSheet&)>& fill, QString* why = nullptr);

// The library's function that writes the workbook to `file` (a temporary file beside the target).
using WriteWorkbook = bool (*)(const QString& file, const QString& sheetName, bool rowsInOrder,
                               const std::function<void(XlsxSheet&)>& fill);
inline constexpr char kXlsxLibrary[] = "tirsa_xlsx";
inline constexpr char kWriteWorkbook[] = "tirsaWriteWorkbook";

} // namespace tirsa::exporting
