#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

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
// header row.
class XlsxSheet {
public:
    using Style = int; // from style(); 0 is the plain cell

    Style style(const CellStyle& look);
    void setColumnWidth(int column, double characters);
    void freezeHeaderRow();
    void writeText(int row, int column, const QString& text, Style style = 0);
    void writeNumber(int row, int column, double value, Style style = 0);

private:
    friend bool writeXlsx(const QString&, const QString&, const QString&, bool, const std::function<void(XlsxSheet&)>&);
    XlsxSheet(lxw_workbook* workbook, lxw_worksheet* sheet);
    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet;
    std::vector<lxw_format*> m_styles{nullptr};
};

// Writes an .xlsx file of one sheet through a temporary file (see SafeWrite.h): `fill` writes the
// cells and must not throw. The sheet is named after `sheetName`, cut to what a spreadsheet allows, or `fallbackName`
// when nothing is left (an empty fallback keeps the spreadsheet's own default). With `rowsInOrder`
// the rows must come top to bottom, and a long list is not held in memory. False when the file
// could not be written.
bool writeXlsx(const QString& path, const QString& sheetName, const QString& fallbackName, bool rowsInOrder,
               const std::function<void(XlsxSheet&)>& fill);

} // namespace tirsa::exporting
