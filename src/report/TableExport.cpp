/*
 * Turns a report's query rows into spreadsheet columns and writes them as XLSX or as
 * semicolon-separated CSV. tableColumns takes the template's own table, or infers one from a
 * list's row band with singleField, boundItems and captionOver. bind then matches each column's
 * field to a query column by name, records its index and kind, and throws when a field is missing.
 * Both writers walk every row of report.data through those bound columns, formatting cells with
 * excelFormat or formatValue.
 */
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
    TableColumn def;
    int index;
    db::FieldKind kind;
};

// The one field a text item prints, or an empty text ("[AdSoyad]" gives AdSoyad; totals, page
// numbers and texts with words around their fields give nothing).
QString singleField(const Item& it)
{
    if (it.kind != ItemKind::Text || it.literal) return {};
    const QString t = it.text.trimmed();
    // Exactly one opening bracket, and it must come first: "[Ad] [Soyad]" holds two and gives
    // nothing.
    if (!t.startsWith(u'[') || !t.endsWith(u']') || t.count(u'[') != 1) return {};
    const QString inner = t.mid(1, t.size() - 2).trimmed();
    static const QStringList special{u"SUM("_s, u"COUNT"_s, u"LINE#"_s, u"PAGE#"_s, u"TOTALPAGES#"_s, u"DATE"_s, u"TIME"_s};
    // The match ignores case, so "[sum(Tutar)]" is rejected just like "[SUM(Tutar)]".
    for (const QString& s : special)
        if (inner.startsWith(s, Qt::CaseInsensitive)) return {};
    return inner;
}

int boundItems(const Band& b)
{
    int n = 0;
    // Counts each text item that holds any field, once however many fields it holds, with or
    // without words around them.
    for (const Item& it : b.items)
        if (it.kind == ItemKind::Text && !it.literal && it.text.contains(u'[')) ++n;
    return n;
}

// The printed caption over a column: the fixed text of a heading band that shares most of its
// width.
QString captionOver(const Template& tpl, const QRectF& column)
{
    QString best;
    // A caption must cover more than 30% of the joined extent of itself and the column; the
    // highest share wins, and a tie keeps the first one found.
    double bestShare = 0.3;
    for (const Band& b : tpl.bands) {
        if (b.kind != BandKind::ReportTitle && b.kind != BandKind::PageHeader && b.kind != BandKind::GroupHeader) continue;
        for (const Item& it : b.items) {
            // Column captions are small texts; the report's title spans every column.
            if (it.kind != ItemKind::Text || it.text.contains(u'[') || it.text.trimmed().isEmpty() || it.rect.height() > 7.0 ||
                it.font.size > 11)
                continue;
            const double overlap = qMin(it.rect.right(), column.right()) - qMax(it.rect.left(), column.left());
            const double span = qMax(it.rect.right(), column.right()) - qMin(it.rect.left(), column.left());
            // A caption at 10–40 mm over a column at 20–50 mm: overlap 20, span 40, share 0.5,
            // which beats 0.3.
            if (overlap > 0 && span > 0 && overlap / span > bestShare) {
                bestShare = overlap / span;
                best = it.text.trimmed();
            }
        }
    }
    return best;
}

std::vector<BoundColumn> bind(const Report& report)
{
    validate(report);
    std::vector<BoundColumn> out;
    for (const TableColumn& c : tableColumns(report.tpl)) {
        const int i = findColumn(report.data, report.alias, c.field);
        if (i < 0)
            throw ReportError(
                u"\"%1\" raporu \"%2\" alanını kullanıyor, ancak raporun sorgusunda bu alan yok."_s.arg(report.tpl.name, c.field));
        // The kind of the matched query column is kept; for a column without a format it decides
        // the date format and the column width.
        out.push_back({c, i, report.data.columns[i].kind});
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
    // With no format, date columns get a day-first date; other columns get an empty format, which
    // writeXlsx turns into style 0.
    if (format.isEmpty()) return kind == db::FieldKind::Date ? u"dd.mm.yyyy"_s : QString();
    if (format.startsWith(u'%')) {
        const bool money = format.endsWith(u'm', Qt::CaseInsensitive);
        const int dot = format.indexOf(u'.');
        // The digits between the dot and the last character: "%2.2n" gives "2", so two decimals
        // and "#,##0.00". "%m" has no dot and, being money, gets two decimals: #,##0.00 "TL".
        const QString digits = dot < 0 ? QString() : format.mid(dot + 1).chopped(1);
        const int decimals = digits.isEmpty() ? (money ? 2 : 0) : digits.toInt();
        QString f = u"#,##0"_s;
        if (decimals > 0) f += u'.' + QString(decimals, u'0');
        if (money) f += u" \"TL\""_s;
        return f;
    }
    QString f = format;
    // Other formats pass through, with "#,###0" and a bare "#,###" rewritten as "#,##0";
    // "#,###0.00" becomes "#,##0.00".
    f.replace(u"#,###0"_s, u"#,##0"_s);
    if (f == u"#,###") f = u"#,##0"_s;
    return f;
}

bool isNumberValue(const QVariant& v)
{
    // Only integer and double values become numeric cells; writeXlsx writes anything else as text.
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

std::vector<TableColumn> tableColumns(const Template& tpl)
{
    // A template's own table is returned as given; bind checks its fields against the query.
    if (!tpl.table.empty()) return tpl.table;
    // A list: one band of rows whose fields stand on one line, and headings that carry less data
    // than a row does (an official form's heading carries most of its fields).
    const Band* rows = nullptr;
    int headingFields = 0;
    for (const Band& b : tpl.bands) {
        // Only the first MasterData band is taken as the rows.
        if (b.kind == BandKind::MasterData && !rows) rows = &b;
        if (b.kind == BandKind::ReportTitle || b.kind == BandKind::PageHeader) headingFields += boundItems(b);
    }
    if (!rows) return {};
    std::vector<const Item*> cells;
    for (const Item& it : rows->items)
        if (!singleField(it).isEmpty()) cells.push_back(&it);
    // Fewer than two fields is not a list. A heading with as many bound texts as the row has
    // fields, for example three and three, marks a form.
    if (cells.size() < 2 || headingFields >= int(cells.size())) return {};
    // Every field must start within 1 mm of the first one's top, that is, on one printed line.
    for (const Item* it : cells)
        if (qAbs(it->rect.top() - cells.front()->rect.top()) > 1.0) return {};

    std::vector<TableColumn> out;
    QStringList seen;
    auto add = [&](const Item& it) {
        const QString field = singleField(it);
        // A field already added is skipped, compared without regard to case, so a group field
        // repeated in the row appears once, in the group's place.
        if (field.isEmpty() || seen.contains(field, Qt::CaseInsensitive)) return;
        seen << field;
        const QString caption = captionOver(tpl, it.rect);
        // The caption falls back to the field name when no heading text lies over the field.
        out.push_back({caption.isEmpty() ? field : caption, field, it.format});
    };
    // What the groups print once (the person of a block of lines) leads each row.
    for (const Band& b : tpl.bands)
        if (b.kind == BandKind::GroupHeader)
            for (const Item& it : b.items) add(it);
    std::vector<const Item*> ordered = cells;
    // stable_sort keeps band order for items that share a left edge.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    for (const Item* it : ordered) add(*it);
    return out;
}

bool isTabular(const Report& report) { return !tableColumns(report.tpl).empty(); }

void writeXlsx(const Report& report, const QString& path)
{
    // bind runs first, so a missing field throws before the spreadsheet writer is called.
    const auto cols = bind(report);
    QString why;
    const bool written = exporting::writeXlsx(
        path, report.tpl.name, QString(), false,
        [&](exporting::XlsxSheet& sheet) {
            const auto bold = sheet.style({.bold = true});
            std::vector<exporting::XlsxSheet::Style> styles;
            for (size_t c = 0; c < cols.size(); ++c) {
                // Row 0 holds the bold captions; data rows start at row 1.
                sheet.writeText(0, int(c), cols[c].def.caption, bold);
                const QString f = excelFormat(cols[c].def.format, cols[c].kind);
                // 0 is stored for a column without a number format.
                styles.push_back(f.isEmpty() ? 0 : sheet.style({.numberFormat = f}));
                const bool dateCol = isDateFormat(cols[c].def.format) || cols[c].kind == db::FieldKind::Date;
                // Date columns get width 12, all others 18.
                sheet.setColumnWidth(int(c), dateCol ? 12 : 18);
            }
            for (int r = 0; r < report.data.rows.size(); ++r) {
                const QVariantList& row = report.data.rows[r];
                for (size_t c = 0; c < cols.size(); ++c) {
                    const QVariant& v = row.value(cols[c].index);
                    // Null, invalid and byte-array values leave the cell empty.
                    if (v.isNull() || !v.isValid() || v.typeId() == QMetaType::QByteArray) continue;
                    if (isNumberValue(v))
                        sheet.writeNumber(r + 1, int(c), v.toDouble(), styles[c]);
                    else
                        sheet.writeText(r + 1, int(c), v.toString());
                }
            }
        },
        &why);
    if (!written) throw ReportError(exporting::writeFailureText(u"Excel dosyası"_s, path, why));
}

void writeCsv(const Report& report, const QString& path)
{
    const auto cols = bind(report);
    auto cell = [](QString s) {
        // A cell holding the separator, a quote or a line break is wrapped in quotes with its
        // quotes doubled: a"b becomes "a""b".
        if (s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r')) s = u'"' + s.replace(u'"', u"\"\""_s) + u'"';
        return s;
    };
    // The UTF-8 byte-order mark comes first, and every line ends with CRLF.
    QByteArray out("\xEF\xBB\xBF");
    QStringList line;
    for (const BoundColumn& c : cols) line << cell(c.def.caption);
    out += line.join(u';').toUtf8() + "\r\n";
    for (const QVariantList& row : report.data.rows) {
        line.clear();
        // Values go through formatValue with the printout's own format, not through excelFormat.
        for (const BoundColumn& c : cols) line << cell(formatValue(row.value(c.index), c.kind, c.def.format));
        out += line.join(u';').toUtf8() + "\r\n";
    }
    QString reason;
    // The whole file is built in memory and handed to writeBytes in one call.
    if (!exporting::writeBytes(path, out, &reason)) throw ReportError(exporting::writeFailureText(u"CSV dosyası"_s, path, reason));
}

} // namespace tirsa::report
