#include "ListExport.h"

#include "GridTexts.h"
#include "ListModel.h"

#include "db/AccessGuard.h"
#include "db/Dataset.h"
#include "db/DisplayFormat.h"
#include "db/FieldKind.h"
#include "export/SafeWrite.h"
#include "export/XlsxSheet.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

QString cannotCreate(const QString& path) { return gridText(GridText::ExportFileCannotBeCreated) + u'\n' + QDir::toNativeSeparators(path); }

// The columns an export writes: those the list shows, in the list's order.
std::vector<int> shownColumns(const ListModel& model)
{
    std::vector<int> shown;
    for (int c = 0; c < int(model.columns().size()); ++c)
        if (!model.columns()[c].hidden) shown.push_back(c);
    return shown;
}

// The bytes of an export gathered before they go to the file: plain memory grown by doubling, so
// that the many small pieces of a line cost a copy each and nothing more.
class Utf8Out {
public:
    explicit Utf8Out(qsizetype reserve) { m_bytes.resize(reserve); }
    void append(const char* p, qsizetype n)
    {
        if (m_used + n > m_bytes.size()) m_bytes.resize(std::max(2 * m_bytes.size(), m_used + n));
        std::memcpy(m_bytes.data() + m_used, p, size_t(n));
        m_used += n;
    }
    void append(const char* s) { append(s, qsizetype(std::strlen(s))); }
    void append(const QByteArray& b) { append(b.constData(), b.size()); }
    Utf8Out& operator+=(char c)
    {
        append(&c, 1);
        return *this;
    }
    Utf8Out& operator+=(const char* s)
    {
        append(s);
        return *this;
    }
    Utf8Out& operator+=(const QByteArray& b)
    {
        append(b);
        return *this;
    }
    qsizetype size() const { return m_used; }
    // Drops what was appended after the first `size` bytes.
    void truncate(qsizetype size) { m_used = std::min(m_used, size); }
    // Hands what is gathered to `dev` and starts again.
    void writeTo(QIODevice& dev)
    {
        dev.write(m_bytes.constData(), m_used);
        m_used = 0;
    }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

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

    // The cell's text as UTF-8 into `out`: a stored text straight from the rows, an empty cell
    // as nothing, the rest formatted as the grid shows it.
    template <typename Out, typename Escape>
    void appendUtf8(Out& out, int pos, int column, const Escape& escape) const
    {
        const db::Dataset::FieldRef& f = m_fields[size_t(column)];
        if (f.index < 0) return;
        const std::string_view stored = m_ds->shownUtf8At(pos, f);
        if (!stored.empty()) {
            escape(out, stored);
            return;
        }
        const QVariant v = m_ds->valueAt(pos, f);
        if (!v.isValid() || v.isNull()) return;
        const QByteArray formatted = db::DisplayFormat::value(v, f.kind, f.format).toUtf8();
        escape(out, std::string_view(formatted.constData(), size_t(formatted.size())));
    }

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

// A piece of markup, its length known without a search for its end.
template <typename Out>
void put(Out& out, std::string_view s)
{
    out.append(s.data(), qsizetype(s.size()));
}

// The bytes a format must write otherwise, one flag a byte value: a look-up per byte of a cell
// instead of a row of comparisons.
using ByteSet = std::array<bool, 256>;

template <typename Pick>
constexpr ByteSet byteSet(Pick pick)
{
    ByteSet set{};
    for (int c = 0; c < 256; ++c) set[size_t(c)] = pick(char(c));
    return set;
}

constexpr ByteSet kTextSpecial = byteSet([](char c) { return c == '\t' || c == '\r' || c == '\n'; });
constexpr ByteSet kHtmlSpecial = byteSet([](char c) { return c == '<' || c == '>' || c == '&' || c == '"'; });
constexpr ByteSet kXmlTextSpecial = byteSet(
    [](char c) { return c == '<' || c == '>' || c == '&' || c == '"' || (quint8(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'); });
constexpr ByteSet kXmlAttributeSpecial = byteSet([](char c) { return c == '<' || c == '>' || c == '&' || c == '"' || quint8(c) < 0x20; });

// Whether any of the eight bytes of `w` is a control character or one of < > & " (every byte any
// format replaces is among these): a whole word of plain text is passed over at once.
constexpr quint64 kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
constexpr quint64 zeroByteIn(quint64 v) { return (v - kOnes) & ~v & kHighs; }
constexpr bool mayHoldSpecial(quint64 w)
{
    return (((w - kOnes * 0x20) & ~w & kHighs) | zeroByteIn(w ^ (kOnes * '<')) | zeroByteIn(w ^ (kOnes * '>')) |
            zeroByteIn(w ^ (kOnes * '&')) | zeroByteIn(w ^ (kOnes * '"'))) != 0;
}

// Appends `s`, each byte `special` picks replaced by what `replace` gives (empty: dropped), the
// plain runs in between in one piece each.
template <typename Out, typename Special, typename Replace>
void appendReplacing(Out& out, std::string_view s, const Special& special, const Replace& replace)
{
    const char* p = s.data();
    const size_t n = s.size();
    size_t from = 0, i = 0;
    for (;;) {
        for (quint64 w; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (mayHoldSpecial(w)) break;
        }
        // The word that may hold one, or the tail, a byte at a time.
        for (const size_t end = std::min(n, i + 8); i < end; ++i) {
            if (!special[quint8(p[i])]) continue;
            out.append(p + from, qsizetype(i - from));
            out.append(replace(p[i]));
            from = i + 1;
        }
        if (i >= n) break;
    }
    out.append(p + from, qsizetype(n - from));
}

// A tab, carriage return or line feed in a cell would break the line into columns or rows.
void appendTextCell(Utf8Out& out, std::string_view s)
{
    appendReplacing(out, s, kTextSpecial, [](char) { return " "; });
}

const char* htmlEntity(char c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    default: return "&quot;";
    }
}

void appendHtmlEscaped(Utf8Out& out, std::string_view s) { appendReplacing(out, s, kHtmlSpecial, htmlEntity); }

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

// The lines are gathered as UTF-8 and handed on in pieces of this size.
constexpr qsizetype kPiece = 64 * 1024;

void writeText(const ListModel& model, QIODevice& dev)
{
    const Cells cells(model);
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    Utf8Out out(kPiece + 4096);
    for (int x = 0; x < cols; ++x) {
        if (x) out += '\t';
        appendTextCell(out, view(model.columns()[shown[size_t(x)]].caption.toUtf8()));
    }
    out += '\n';
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            out += QByteArray(line.level, '\t');
            appendTextCell(out, view(line.text.toUtf8()));
        } else {
            for (int x = 0; x < cols; ++x) {
                if (x) out += '\t';
                cells.appendUtf8(out, line.pos, shown[size_t(x)], appendTextCell);
            }
        }
        out += '\n';
        if (out.size() >= kPiece) out.writeTo(dev);
    });
    out.writeTo(dev);
}

void writeHtml(const ListModel& model, QIODevice& dev, const QString& caption)
{
    const Cells cells(model);
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    Utf8Out out(kPiece + 4096);
    put(out, "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    appendHtmlEscaped(out, view(caption.toUtf8()));
    out += "</title>\n<style>table{border-collapse:collapse;font-family:Arial,sans-serif;font-size:9pt}"
           "th,td{border:1px solid #999;padding:2px 4px}th{background:#d4d0c8}tr.g td{background:#e4e4e4;font-weight:bold}"
           "</style>\n</head>\n<body>\n<table>\n<thead><tr>";
    for (int c : shown) {
        put(out, "<th>");
        appendHtmlEscaped(out, view(model.columns()[c].caption.toUtf8()));
        put(out, "</th>");
    }
    put(out, "</tr></thead>\n<tbody>\n");
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            out += "<tr class=\"g\"><td colspan=\"" + QByteArray::number(cols) +
                   "\" style=\"padding-left:" + QByteArray::number(4 + 16 * line.level) + "px\">";
            appendHtmlEscaped(out, view(line.text.toUtf8()));
            put(out, "</td></tr>\n");
        } else {
            put(out, "<tr>");
            for (int c : shown) {
                put(out, model.columns()[c].alignment & Qt::AlignHCenter ? "<td style=\"text-align:center\">" : "<td>");
                cells.appendUtf8(out, line.pos, c, appendHtmlEscaped);
                put(out, "</td>");
            }
            put(out, "</tr>\n");
        }
        if (out.size() >= kPiece) out.writeTo(dev);
    });
    put(out, "</tbody>\n</table>\n</body>\n</html>\n");
    out.writeTo(dev);
}

// XML text of a character or an attribute value: the markup characters as entities, and in an
// attribute the white space a reader would fold too; control characters XML cannot hold dropped.
template <typename Out>
void appendXmlEscaped(Out& out, std::string_view s, bool attribute)
{
    appendReplacing(out, s, attribute ? kXmlAttributeSpecial : kXmlTextSpecial, [](char c) {
        switch (c) {
        case '\t': return "&#9;";
        case '\n': return "&#10;";
        case '\r': return "&#13;";
        case '<':
        case '>':
        case '&':
        case '"': return htmlEntity(c);
        default: return "";
        }
    });
}

void appendXmlText(Utf8Out& out, std::string_view s) { appendXmlEscaped(out, s, false); }

// The layout an indenting XML writer gives: an element a line, four spaces a level, an element
// without content closed in its own tag; an element with text (a row, its cells written by the
// caller) keeps it on the line of its tags.
class XmlOut {
public:
    explicit XmlOut(Utf8Out& out)
        : m_out(out)
    {
        put(m_out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    }
    void start(const char* name)
    {
        closeStartTag();
        indent();
        m_out += '<';
        m_out.append(name, qsizetype(std::strlen(name)));
        m_names.push_back(name);
        ++m_depth;
        m_open = true;
        m_hadText = false;
    }
    void attribute(const char* name, const QString& value)
    {
        m_out += ' ';
        m_out += name;
        put(m_out, "=\"");
        const QByteArray utf8 = value.toUtf8();
        appendXmlEscaped(m_out, {utf8.constData(), size_t(utf8.size())}, true);
        m_out += '"';
    }
    // The element's text follows; the caller appends it escaped.
    void text()
    {
        closeStartTag();
        m_hadText = true;
    }
    void end()
    {
        --m_depth;
        const char* name = m_names.back();
        m_names.pop_back();
        if (m_open) {
            m_out.append("/>", 2);
            m_open = false;
        } else {
            if (!m_hadText) indent();
            m_out.append("</", 2);
            m_out.append(name, qsizetype(std::strlen(name)));
            m_out += '>';
        }
        m_hadText = false;
    }
    void finish()
    {
        while (!m_names.empty()) end();
        m_out += '\n';
    }

private:
    void indent()
    {
        static const QByteArray spaces(64, ' ');
        m_out += '\n';
        for (int n = 4 * m_depth; n > 0; n -= int(spaces.size())) m_out.append(spaces.constData(), std::min<qsizetype>(n, spaces.size()));
    }
    void closeStartTag()
    {
        if (!m_open) return;
        m_out += '>';
        m_open = false;
    }

    Utf8Out& m_out;
    std::vector<const char*> m_names;
    int m_depth = 0;
    bool m_open = false;
    bool m_hadText = false;
};

void writeXml(const ListModel& model, QIODevice& dev, const QString& caption)
{
    const Cells cells(model);
    Utf8Out out(kPiece + 4096);
    XmlOut xml(out);
    xml.start("list");
    xml.attribute("caption", caption);
    const std::vector<int> shown = shownColumns(model);
    const int cols = int(shown.size());
    xml.start("columns");
    for (int c : shown) {
        xml.start("column");
        xml.attribute("field", model.columns()[c].field);
        xml.attribute("caption", model.columns()[c].caption);
        xml.end();
    }
    xml.end();
    // Each column's field attribute, escaped once.
    std::vector<QByteArray> fieldTags;
    for (int c : shown) {
        QByteArray tag = " field=\"";
        const QByteArray field = model.columns()[c].field.toUtf8();
        appendXmlEscaped(tag, {field.constData(), size_t(field.size())}, true);
        tag += '"';
        fieldTags.push_back(tag);
    }
    xml.start("rows");
    int openGroups = 0;
    // A cell's opening tag, and the same closed at once for an empty cell, made once a column.
    std::vector<QByteArray> cellStarts, emptyCells;
    for (const QByteArray& tag : fieldTags) {
        cellStarts.push_back("<cell" + tag + '>');
        emptyCells.push_back("<cell" + tag + "/>");
    }
    model.forEachLine([&](const ListModel::Line& line) {
        if (line.group) {
            // A group at a level closes the groups at that level and deeper.
            while (openGroups > line.level) {
                xml.end();
                --openGroups;
            }
            xml.start("group");
            xml.attribute("text", line.text);
            ++openGroups;
        } else {
            // A row's cells on the row's line: a line break and an indent before each cell came to
            // a quarter of the file.
            xml.start("row");
            if (cols > 0) xml.text();
            for (int x = 0; x < cols; ++x) {
                const qsizetype before = out.size();
                out.append(cellStarts[size_t(x)]);
                const qsizetype opened = out.size();
                cells.appendUtf8(out, line.pos, shown[size_t(x)], appendXmlText);
                if (out.size() == opened) {
                    out.truncate(before);
                    out.append(emptyCells[size_t(x)]);
                } else {
                    put(out, "</cell>");
                }
            }
            xml.end();
        }
        if (out.size() >= kPiece) out.writeTo(dev);
    });
    xml.finish();
    out.writeTo(dev);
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

QString listPrintRefusal(const db::Dataset* dataset)
{
    if (!dataset) return {};
    const db::AccessGuard* guard = dataset->database().accessGuard();
    return guard ? guard->printRefusal(dataset->sql()) : QString();
}

bool exportList(const ListModel& model, ExportFormat format, const QString& path, const QString& caption, QString* error)
{
    if (const QString refusal = listPrintRefusal(model.dataset()); !refusal.isEmpty()) {
        if (error) *error = refusal;
        return false;
    }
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
