#include "ListExport.h"

#include "GridTexts.h"
#include "ListModel.h"

#include "db/Dataset.h"
#include "db/FieldKind.h"
#include "export/SafeWrite.h"
#include "export/XlsxSheet.h"

#include <QDir>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <vector>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

QString cannotCreate(const QString& path) { return gridText(GridText::ExportFileCannotBeCreated) + u'\n' + QDir::toNativeSeparators(path); }

QString cleanCell(QString s)
{
    s.replace(u'\t', u' ');
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// The columns an export writes: those the list shows, in the list's order.
std::vector<int> shownColumns(const ListModel& model)
{
    std::vector<int> shown;
    for (int c = 0; c < int(model.columns().size()); ++c)
        if (!model.columns()[c].hidden) shown.push_back(c);
    return shown;
}

// The list's cells for a whole export: each column's field, kind and display format looked up
// once, not once per cell.
class Cells {
public:
    explicit Cells(const ListModel& model)
        : m_ds(model.dataset())
    {
        for (const ListColumn& c : model.columns())
            m_fields.push_back(m_ds && m_ds->hasField(c.field) ? m_ds->fieldRef(c.field) : db::Dataset::FieldRef());
    }

    QString text(int pos, int column) const
    {
        const db::Dataset::FieldRef& f = m_fields[size_t(column)];
        return f.index >= 0 ? m_ds->displayTextAt(pos, f) : QString();
    }

    QVariant value(int pos, int column) const
    {
        const db::Dataset::FieldRef& f = m_fields[size_t(column)];
        return f.index >= 0 ? m_ds->valueAt(pos, f) : QVariant();
    }

    db::FieldKind kind(int column) const { return m_fields[size_t(column)].kind; }

    // The text shown for a value already read: a text of a field without number or date format
    // shows as it is.
    QString text(int pos, int column, const QVariant& value) const
    {
        const db::FieldKind k = kind(column);
        const bool formatted =
            k == db::FieldKind::Date || k == db::FieldKind::Currency || k == db::FieldKind::Single || k == db::FieldKind::Float;
        if (!formatted && value.typeId() == QMetaType::QString) return value.toString();
        return text(pos, column);
    }

private:
    const db::Dataset* m_ds;
    std::vector<db::Dataset::FieldRef> m_fields;
};

void writeText(const ListModel& model, QIODevice& dev)
{
    const Cells cells(model);
    QTextStream out(&dev);
    out.setEncoding(QStringConverter::Utf8);
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    QStringList header;
    for (int c : shown) header << cleanCell(model.columns()[c].caption);
    out << header.join(u'\t') << u'\n';
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            out << QString(line.level, u'\t') << cleanCell(line.text) << u'\n';
            return;
        }
        for (int x = 0; x < cols; ++x) {
            const int c = shown[size_t(x)];
            if (x) out << u'\t';
            out << cleanCell(cells.text(line.pos, c));
        }
        out << u'\n';
    });
}

void writeHtml(const ListModel& model, QIODevice& dev, const QString& caption)
{
    const Cells cells(model);
    QTextStream out(&dev);
    out.setEncoding(QStringConverter::Utf8);
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    out << "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << caption.toHtmlEscaped()
        << "</title>\n<style>table{border-collapse:collapse;font-family:Arial,sans-serif;font-size:9pt}"
           "th,td{border:1px solid #999;padding:2px 4px}th{background:#d4d0c8}tr.g td{background:#e4e4e4;font-weight:bold}"
           "</style>\n</head>\n<body>\n<table>\n<thead><tr>";
    for (int c : shown) out << "<th>" << model.columns()[c].caption.toHtmlEscaped() << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            out << "<tr class=\"g\"><td colspan=\"" << cols << "\" style=\"padding-left:" << (4 + 16 * line.level) << "px\">"
                << line.text.toHtmlEscaped() << "</td></tr>\n";
            return;
        }
        out << "<tr>";
        for (int x = 0; x < cols; ++x) {
            const int c = shown[size_t(x)];
            const Qt::Alignment a = model.columns()[c].alignment;
            out << (a & Qt::AlignHCenter ? "<td style=\"text-align:center\">" : "<td>") << cells.text(line.pos, c).toHtmlEscaped()
                << "</td>";
        }
        out << "</tr>\n";
    });
    out << "</tbody>\n</table>\n</body>\n</html>\n";
}

void writeXml(const ListModel& model, QIODevice& dev, const QString& caption)
{
    const Cells cells(model);
    QXmlStreamWriter xml(&dev);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"list"_s);
    xml.writeAttribute(u"caption"_s, caption);
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    xml.writeStartElement(u"columns"_s);
    for (int x = 0; x < cols; ++x) {
        const int c = shown[size_t(x)];
        xml.writeStartElement(u"column"_s);
        xml.writeAttribute(u"field"_s, model.columns()[c].field);
        xml.writeAttribute(u"caption"_s, model.columns()[c].caption);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(u"rows"_s);
    int openGroups = 0;
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            // A group at a level closes the groups at that level and deeper.
            while (openGroups > line.level) {
                xml.writeEndElement();
                --openGroups;
            }
            xml.writeStartElement(u"group"_s);
            xml.writeAttribute(u"text"_s, line.text);
            ++openGroups;
            return;
        }
        xml.writeStartElement(u"row"_s);
        for (int x = 0; x < cols; ++x) {
            const int c = shown[size_t(x)];
            xml.writeStartElement(u"cell"_s);
            xml.writeAttribute(u"field"_s, model.columns()[c].field);
            xml.writeCharacters(cells.text(line.pos, c));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
    while (openGroups-- > 0) xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

bool writeStreamed(const QString& path, QString* error, const std::function<void(QIODevice&)>& write)
{
    QString reason;
    if (exporting::writeStreamed(path, write, &reason)) return true;
    if (error) *error = cannotCreate(path) + u'\n' + exporting::failureSentence(reason);
    return false;
}

bool writeXlsx(const ListModel& model, const QString& path, const QString& caption, QString* error)
{
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    const Cells cells(model);
    // Rows are written in order, so the workbook need not hold them all in memory.
    QString why;
    const bool written = exporting::writeXlsx(
        path, caption, u"Liste"_s, true,
        [&](exporting::XlsxSheet& sheet) {
            const auto head = sheet.style({.bold = true, .thinBorder = true, .background = 0xD4D0C8});
            const auto group = sheet.style({.bold = true, .background = 0xE4E4E4});
            const auto dateFmt = sheet.style({.centred = true, .numberFormat = u"dd.mm.yyyy"_s});
            const auto moneyFmt = sheet.style({.numberFormat = u"#,##0.00"_s});
            const auto intFmt = sheet.style({.numberFormat = u"0"_s});
            const auto centred = sheet.style({.centred = true});

            for (int x = 0; x < cols; ++x) {
                const int c = shown[size_t(x)];
                sheet.writeText(0, x, model.columns()[c].caption, head);
                sheet.setColumnWidth(x, std::max(6.0, model.columns()[c].width / 7.0));
            }
            sheet.freezeHeaderRow();

            int row = 1;
            model.forEachLine([&](const ListModel::Line& line) {
                if (line.group) {
                    sheet.writeText(row++, 0, QString(line.level * 4, u' ') + line.text, group);
                    return;
                }
                for (int x = 0; x < cols; ++x) {
                    const int c = shown[size_t(x)];
                    const QVariant v = cells.value(line.pos, c);
                    if (!v.isValid() || v.isNull()) continue;
                    const db::FieldKind k = cells.kind(c);
                    const bool number = v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray;
                    // Jet day numbers and spreadsheet serial dates count from the same day.
                    if (k == db::FieldKind::Date && number) {
                        sheet.writeNumber(row, x, v.toDouble(), dateFmt);
                    } else if (number && (db::isNumericKind(k) || k == db::FieldKind::Unknown)) {
                        const bool whole = db::isIntegerKind(k) || (k == db::FieldKind::Unknown && v.typeId() == QMetaType::LongLong);
                        sheet.writeNumber(row, x, v.toDouble(), whole ? intFmt : moneyFmt);
                    } else {
                        sheet.writeText(row, x, cells.text(line.pos, c, v), model.columns()[c].alignment & Qt::AlignHCenter ? centred : 0);
                    }
                }
                ++row;
            });
        },
        &why);
    if (written) return true;
    if (error) *error = cannotCreate(path) + u'\n' + exporting::failureSentence(why);
    return false;
}

} // namespace

QString exportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Xlsx: return u".xlsx"_s;
    case ExportFormat::Text: return u".txt"_s;
    case ExportFormat::Html: return u".html"_s;
    case ExportFormat::Xml: return u".xml"_s;
    }
    return {};
}

bool exportFormatFromName(const QString& name, ExportFormat* format)
{
    const QString n = name.trimmed().toLower();
    ExportFormat f;
    if (n == u"xlsx" || n == u"xls" || n == u"excel")
        f = ExportFormat::Xlsx;
    else if (n == u"txt" || n == u"text")
        f = ExportFormat::Text;
    else if (n == u"html" || n == u"htm")
        f = ExportFormat::Html;
    else if (n == u"xml")
        f = ExportFormat::Xml;
    else
        return false;
    if (format) *format = f;
    return true;
}

bool exportList(const ListModel& model, ExportFormat format, const QString& path, const QString& caption, QString* error)
{
    switch (format) {
    case ExportFormat::Xlsx: return writeXlsx(model, path, caption, error);
    case ExportFormat::Text: return writeStreamed(path, error, [&](QIODevice& d) { writeText(model, d); });
    case ExportFormat::Html: return writeStreamed(path, error, [&](QIODevice& d) { writeHtml(model, d, caption); });
    case ExportFormat::Xml: return writeStreamed(path, error, [&](QIODevice& d) { writeXml(model, d, caption); });
    }
    if (error) *error = gridText(GridText::UnsupportedExportType).arg(int(format));
    return false;
}

} // namespace tirsa::listview
