#include "XlsxSheet.h"

#include "SafeWrite.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace tirsa::exporting {

namespace {

// At most 31 characters, none of those a sheet name may not hold.
QString cleanSheetName(const QString& name, const QString& fallback)
{
    QString out = name.left(31);
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) out.replace(bad, u' ');
    return out.trimmed().isEmpty() ? fallback : out;
}

} // namespace

XlsxSheet::XlsxSheet(lxw_workbook* workbook, lxw_worksheet* sheet)
    : m_workbook(workbook)
    , m_sheet(sheet)
{
}

XlsxSheet::Style XlsxSheet::style(const CellStyle& look)
{
    lxw_format* f = workbook_add_format(m_workbook);
    if (look.bold) format_set_bold(f);
    if (look.centred) format_set_align(f, LXW_ALIGN_CENTER);
    if (look.thinBorder) format_set_border(f, LXW_BORDER_THIN);
    if (look.background) format_set_bg_color(f, lxw_color_t(*look.background));
    if (!look.numberFormat.isEmpty()) format_set_num_format(f, look.numberFormat.toUtf8().constData());
    m_styles.push_back(f);
    return Style(m_styles.size() - 1);
}

void XlsxSheet::setColumnWidth(int column, double characters)
{
    worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), characters, nullptr);
}

void XlsxSheet::freezeHeaderRow() { worksheet_freeze_panes(m_sheet, 1, 0); }

void XlsxSheet::writeText(int row, int column, const QString& text, Style style)
{
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), m_styles[size_t(style)]);
}

void XlsxSheet::writeNumber(int row, int column, double value, Style style)
{
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, m_styles[size_t(style)]);
}

bool writeXlsx(const QString& path, const QString& sheetName, const QString& fallbackName, bool rowsInOrder,
               const std::function<void(XlsxSheet&)>& fill)
{
    return writeViaTemporary(path, [&](const QString& temporary) {
        const QByteArray file = QFile::encodeName(temporary);
        // The library's own scratch files go to the temporary folder, not beside the target.
        const QByteArray scratch = QFile::encodeName(QDir::tempPath());
        lxw_workbook_options options = {};
        options.constant_memory = rowsInOrder ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = const_cast<char*>(scratch.constData());
        lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
        if (!wb) return false;
        const QString name = cleanSheetName(sheetName, fallbackName);
        const QByteArray nameUtf8 = name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : nameUtf8.constData());
        if (!ws) {
            workbook_close(wb);
            return false;
        }
        XlsxSheet sheet(wb, ws);
        fill(sheet);
        return workbook_close(wb) == LXW_NO_ERROR;
    });
}

} // namespace tirsa::exporting
