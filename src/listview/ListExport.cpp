#include "ListExport.h"

#include "GridTexts.h"
#include "ListModel.h"

#include "db/FieldKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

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

void writeText(const ListModel& model, QIODevice& dev)
{
    QTextStream out(&dev);
    out.setEncoding(QStringConverter::Utf8);
    const int cols = model.columnCount();
    QStringList header;
    for (int c = 0; c < cols; ++c) header << cleanCell(model.columns()[c].caption);
    out << header.join(u'\t') << u'\n';
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            out << QString(line.level, u'\t') << cleanCell(line.text) << u'\n';
            return;
        }
        for (int c = 0; c < cols; ++c) {
            if (c) out << u'\t';
            out << cleanCell(model.cellText(line.pos, c));
        }
        out << u'\n';
    });
}

void writeHtml(const ListModel& model, QIODevice& dev, const QString& caption)
{
    QTextStream out(&dev);
    out.setEncoding(QStringConverter::Utf8);
    const int cols = model.columnCount();
    out << "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << caption.toHtmlEscaped()
        << "</title>\n<style>table{border-collapse:collapse;font-family:Arial,sans-serif;font-size:9pt}"
           "th,td{border:1px solid #999;padding:2px 4px}th{background:#d4d0c8}tr.g td{background:#e4e4e4;font-weight:bold}"
           "</style>\n</head>\n<body>\n<table>\n<thead><tr>";
    for (int c = 0; c < cols; ++c) out << "<th>" << model.columns()[c].caption.toHtmlEscaped() << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            out << "<tr class=\"g\"><td colspan=\"" << cols << "\" style=\"padding-left:" << (4 + 16 * line.level) << "px\">"
                << line.text.toHtmlEscaped() << "</td></tr>\n";
            return;
        }
        out << "<tr>";
        for (int c = 0; c < cols; ++c) {
            const Qt::Alignment a = model.columns()[c].alignment;
            out << (a & Qt::AlignHCenter ? "<td style=\"text-align:center\">" : "<td>") << model.cellText(line.pos, c).toHtmlEscaped()
                << "</td>";
        }
        out << "</tr>\n";
    });
    out << "</tbody>\n</table>\n</body>\n</html>\n";
}

void writeXml(const ListModel& model, QIODevice& dev, const QString& caption)
{
    QXmlStreamWriter xml(&dev);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"list"_s);
    xml.writeAttribute(u"caption"_s, caption);
    const int cols = model.columnCount();
    xml.writeStartElement(u"columns"_s);
    for (int c = 0; c < cols; ++c) {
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
        for (int c = 0; c < cols; ++c) {
            xml.writeStartElement(u"cell"_s);
            xml.writeAttribute(u"field"_s, model.columns()[c].field);
            xml.writeCharacters(model.cellText(line.pos, c));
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = cannotCreate(path);
        return false;
    }
    write(file);
    if (!file.commit()) {
        if (error) *error = cannotCreate(path);
        return false;
    }
    return true;
}

bool writeXlsx(const ListModel& model, const QString& path, const QString& caption, QString* error)
{
    const QFileInfo target(path);
    QTemporaryFile temp(target.absoluteDir().filePath(u".%1.XXXXXX.xlsx"_s.arg(target.completeBaseName())));
    if (!temp.open()) {
        if (error) *error = cannotCreate(path);
        return false;
    }
    const QString tempPath = temp.fileName();
    temp.close();

    const QByteArray tempName = QFile::encodeName(tempPath);
    // Rows are written in order, so the workbook need not hold them all in memory.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb) {
        if (error) *error = cannotCreate(path);
        return false;
    }
    QString sheetName = caption.left(31);
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) sheetName.replace(bad, u' ');
    if (sheetName.trimmed().isEmpty()) sheetName = u"Liste"_s;
    const QByteArray sheetUtf8 = sheetName.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetUtf8.constData());

    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_bg_color(head, 0xD4D0C8);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* group = workbook_add_format(wb);
    format_set_bold(group);
    format_set_bg_color(group, 0xE4E4E4);
    lxw_format* dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "dd.mm.yyyy");
    format_set_align(dateFmt, LXW_ALIGN_CENTER);
    lxw_format* moneyFmt = workbook_add_format(wb);
    format_set_num_format(moneyFmt, "#,##0.00");
    lxw_format* intFmt = workbook_add_format(wb);
    format_set_num_format(intFmt, "0");
    lxw_format* centred = workbook_add_format(wb);
    format_set_align(centred, LXW_ALIGN_CENTER);

    const int cols = model.columnCount();
    QList<db::FieldKind> kinds;
    for (int c = 0; c < cols; ++c) {
        kinds << model.columnKind(c);
        const QByteArray h = model.columns()[c].caption.toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), h.constData(), head);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(6.0, model.columns()[c].width / 7.0), nullptr);
    }
    worksheet_freeze_panes(ws, 1, 0);

    lxw_row_t row = 1;
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            const QByteArray t = (QString(line.level * 4, u' ') + line.text).toUtf8();
            worksheet_write_string(ws, row, 0, t.constData(), group);
            ++row;
            return;
        }
        for (int c = 0; c < cols; ++c) {
            const QVariant v = model.cellValue(line.pos, c);
            if (!v.isValid() || v.isNull()) continue;
            const db::FieldKind k = kinds[c];
            const bool number = v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray;
            // Jet day numbers and spreadsheet serial dates count from the same day.
            if (k == db::FieldKind::Date && number) {
                worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), dateFmt);
            } else if (number && (db::isNumericKind(k) || k == db::FieldKind::Unknown)) {
                const bool whole = db::isIntegerKind(k) || (k == db::FieldKind::Unknown && v.typeId() == QMetaType::LongLong);
                worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), whole ? intFmt : moneyFmt);
            } else {
                const QByteArray t = model.cellText(line.pos, c).toUtf8();
                worksheet_write_string(ws, row, lxw_col_t(c), t.constData(),
                                       model.columns()[c].alignment & Qt::AlignHCenter ? centred : nullptr);
            }
        }
        ++row;
    });

    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(tempPath);
        if (error) *error = cannotCreate(path);
        return false;
    }
    // The overwrite was confirmed in the save dialog.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(tempPath);
        if (error) *error = cannotCreate(path);
        return false;
    }
    if (!QFile::rename(tempPath, path)) {
        QFile::remove(tempPath);
        if (error) *error = cannotCreate(path);
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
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
