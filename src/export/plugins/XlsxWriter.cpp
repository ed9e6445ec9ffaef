// The .xlsx library: one worksheet through libxlsxwriter.

#include "export/XlsxSheet.h"

#include <QDir>
#include <QFile>

#include <vector>

#include <xlsxwriter.h>

namespace tirsa::exporting {

namespace {

// Adapts XlsxSheet to one libxlsxwriter worksheet; a Style is an index into m_styles.
class LxwSheet final : public XlsxSheet {
public:
    LxwSheet(lxw_workbook* workbook, lxw_worksheet* sheet)
        : m_workbook(workbook)
        , m_sheet(sheet)
    {
    }

    // Every call adds a new format, even for a look seen before. The Style returned is its index,
    // so the first call gives 1.
    Style style(const CellStyle& look) override
    {
        lxw_format* f = workbook_add_format(m_workbook);
        if (look.bold) format_set_bold(f);
        if (look.centred) format_set_align(f, LXW_ALIGN_CENTER);
        if (look.thinBorder) format_set_border(f, LXW_BORDER_THIN);
        // The 0xRRGGBB value is passed as the library's colour number unchanged.
        if (look.background) format_set_bg_color(f, lxw_color_t(*look.background));
        if (!look.numberFormat.isEmpty()) format_set_num_format(f, look.numberFormat.toUtf8().constData());
        m_styles.push_back(f);
        return Style(m_styles.size() - 1);
    }

    void setColumnWidth(int column, double characters) override
    {
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), characters, nullptr);
    }

    // Splitting at row 1, column 0 keeps header row 0 in view while scrolling.
    void freezeHeaderRow() override { worksheet_freeze_panes(m_sheet, 1, 0); }

    void writeText(int row, int column, const QString& text, Style style) override
    {
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), m_styles[size_t(style)]);
    }

    void writeNumber(int row, int column, double value, Style style) override
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, m_styles[size_t(style)]);
    }

private:
    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet;
    // Index 0 holds a null format, so Style 0 writes a plain cell with the library's default look.
    std::vector<lxw_format*> m_styles{nullptr};
};

bool writeWorkbook(const QString& path, const QString& sheetName, bool rowsInOrder, const std::function<void(XlsxSheet&)>& fill)
{
    const QByteArray file = QFile::encodeName(path);
    // The library's own scratch files go to the temporary folder, not beside the target.
    const QByteArray scratch = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    // With constant memory, each row is flushed when a later row starts, so rows must arrive top
    // to bottom.
    options.constant_memory = rowsInOrder ? LXW_TRUE : LXW_FALSE;
    // The pointer borrows `scratch`, which lives until workbook_close returns.
    options.tmpdir = const_cast<char*>(scratch.constData());
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) return false;
    const QByteArray nameUtf8 = sheetName.toUtf8();
    // A null name makes the library choose its default sheet name.
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : nameUtf8.constData());
    if (!ws) {
        // Closing frees the workbook even though nothing useful was added.
        workbook_close(wb);
        return false;
    }
    LxwSheet sheet(wb, ws);
    fill(sheet);
    // The file is written only at close, so its result is the sole sign of success.
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace

} // namespace tirsa::exporting

// Exported under this C name so it can be looked up by kWriteWorkbook at run time.
extern "C" Q_DECL_EXPORT bool tirsaWriteWorkbook(const QString& path, const QString& sheetName, bool rowsInOrder,
                                                 const std::function<void(tirsa::exporting::XlsxSheet&)>& fill)
{
    return tirsa::exporting::writeWorkbook(path, sheetName, rowsInOrder, fill);
}
