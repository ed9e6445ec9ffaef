#include "TableExport.h"

#include "Formats.h"

#include "db/JetDate.h"
#include "export/SafeWrite.h"
#include "export/XlsxSheet.h"

#include <QFileInfo>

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
    const bool written = exporting::writeXlsx(path, report.tpl.name, QString(), false, [&](exporting::XlsxSheet& sheet) {
        const auto bold = sheet.style({.bold = true});
        std::vector<exporting::XlsxSheet::Style> styles;
        for (size_t c = 0; c < cols.size(); ++c) {
            sheet.writeText(0, int(c), cols[c].def->caption, bold);
            const QString f = excelFormat(cols[c].def->format, cols[c].kind);
            styles.push_back(f.isEmpty() ? 0 : sheet.style({.numberFormat = f}));
            const bool dateCol = isDateFormat(cols[c].def->format) || cols[c].kind == db::FieldKind::Date;
            sheet.setColumnWidth(int(c), dateCol ? 12 : 18);
        }
        for (int r = 0; r < report.data.rows.size(); ++r) {
            const QVariantList& row = report.data.rows[r];
            for (size_t c = 0; c < cols.size(); ++c) {
                const QVariant& v = row.value(cols[c].index);
                if (v.isNull() || !v.isValid() || v.typeId() == QMetaType::QByteArray) continue;
                if (isNumberValue(v))
                    sheet.writeNumber(r + 1, int(c), v.toDouble(), styles[c]);
                else
                    sheet.writeText(r + 1, int(c), v.toString());
            }
        }
    });
    if (!written) throw ReportError(u"Excel dosyası yazılamadı: %1"_s.arg(QFileInfo(path).absoluteFilePath()));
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
    QString reason;
    if (!exporting::writeStreamed(
            path, [&](QIODevice& f) { f.write(out); }, &reason))
        throw ReportError(u"CSV dosyası yazılamadı: %1\n%2"_s.arg(QFileInfo(path).absoluteFilePath(), reason));
}

} // namespace tirsa::report
