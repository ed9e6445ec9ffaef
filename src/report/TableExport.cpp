#include "TableExport.h"

#include "Formats.h"

#include "db/JetDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

struct BoundColumn {
    const TableColumn* def;
    int index;
    db::FieldKind kind;
};

std::vector<BoundColumn> bind(const Report& report)
{
    validate(report);
    std::vector<BoundColumn> out;
    for (const TableColumn& c : report.tpl.table) {
        const int i = findColumn(report.data, report.alias, c.field);
        if (i < 0)
            throw ReportError(
                u"\"%1\" raporu \"%2\" alanını kullanıyor, ancak raporun sorgusunda bu alan yok."_s.arg(report.tpl.name, c.field));
        out.push_back({&c, i, report.data.columns[i].kind});
    }
    return out;
}

// The spreadsheet's number format for a printout format.
QString excelFormat(const QString& format, db::FieldKind kind)
{
    if (isDateFormat(format)) {
        QString f = format.toLower();
        f.replace(u"nn"_s, u"mm"_s);
        return f;
    }
    if (format.isEmpty()) return kind == db::FieldKind::Date ? u"dd.mm.yyyy"_s : QString();
    if (format.startsWith(u'%')) {
        const bool money = format.endsWith(u'm', Qt::CaseInsensitive);
        const int dot = format.indexOf(u'.');
        const QString digits = dot < 0 ? QString() : format.mid(dot + 1).chopped(1);
        const int decimals = digits.isEmpty() ? (money ? 2 : 0) : digits.toInt();
        QString f = u"#,##0"_s;
        if (decimals > 0) f += u'.' + QString(decimals, u'0');
        if (money) f += u" \"TL\""_s;
        return f;
    }
    QString f = format;
    f.replace(u"#,###0"_s, u"#,##0"_s);
    if (f == u"#,###") f = u"#,##0"_s;
    return f;
}

bool isNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return true;
    default: return false;
    }
}

} // namespace

bool isTabular(const Report& report) { return !report.tpl.table.empty(); }

void writeXlsx(const Report& report, const QString& path)
{
    const auto cols = bind(report);
    const QFileInfo target(path);
    QTemporaryFile tmp(target.absoluteDir().filePath(u".%1-XXXXXX"_s.arg(target.fileName())));
    auto fail = [&] { return ReportError(u"Excel dosyası yazılamadı: %1"_s.arg(target.absoluteFilePath())); };
    if (!tmp.open()) throw fail();
    tmp.close();
    const QByteArray tmpName = QFile::encodeName(tmp.fileName());
    lxw_workbook* wb = workbook_new(tmpName.constData());
    if (!wb) throw fail();
    QByteArray sheetName = report.tpl.name.left(31).toUtf8();
    for (char& ch : sheetName)
        if (QByteArray("[]:*?/\\").contains(ch)) ch = ' ';
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::vector<lxw_format*> formats;
    for (size_t c = 0; c < cols.size(); ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), cols[c].def->caption.toUtf8().constData(), bold);
        const QString f = excelFormat(cols[c].def->format, cols[c].kind);
        lxw_format* fmt = nullptr;
        if (!f.isEmpty()) {
            fmt = workbook_add_format(wb);
            format_set_num_format(fmt, f.toUtf8().constData());
        }
        formats.push_back(fmt);
        const bool dateCol = isDateFormat(cols[c].def->format) || cols[c].kind == db::FieldKind::Date;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), dateCol ? 12 : 18, nullptr);
    }
    for (int r = 0; r < report.data.rows.size(); ++r) {
        const QVariantList& row = report.data.rows[r];
        for (size_t c = 0; c < cols.size(); ++c) {
            const QVariant& v = row.value(cols[c].index);
            if (v.isNull() || !v.isValid() || v.typeId() == QMetaType::QByteArray) continue;
            if (isNumberValue(v))
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), formats[c]);
            else
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR) throw fail();
    QFile::remove(path);
    if (!QFile::rename(tmp.fileName(), path)) throw fail();
    tmp.setAutoRemove(false);
}

void writeCsv(const Report& report, const QString& path)
{
    const auto cols = bind(report);
    auto cell = [](QString s) {
        if (s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r')) s = u'"' + s.replace(u'"', u"\"\""_s) + u'"';
        return s;
    };
    QByteArray out("\xEF\xBB\xBF");
    QStringList line;
    for (const BoundColumn& c : cols) line << cell(c.def->caption);
    out += line.join(u';').toUtf8() + "\r\n";
    for (const QVariantList& row : report.data.rows) {
        line.clear();
        for (const BoundColumn& c : cols) line << cell(formatValue(row.value(c.index), c.kind, c.def->format));
        out += line.join(u';').toUtf8() + "\r\n";
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw ReportError(u"CSV dosyası yazılamadı: %1\n%2"_s.arg(QFileInfo(path).absoluteFilePath(), f.errorString()));
}

} // namespace tirsa::report
