#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

// A printout described as data: page, bands and items, all measures in millimetres.
namespace tirsa::report {

// A problem of a template or of its output the user must be told about.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Every printout uses the metric twin of Arial, so a page lays out the same on every machine.
inline constexpr const char* kFontFamily = "Liberation Sans";

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    double left = 10, top = 10, right = 10, bottom = 10;
    bool frame = false; // a frame around the printable area
    double frameWidth = 0.3;
    double extraWidth = 0; // mm added to A4's width, for lists whose columns are wider than the paper

    double width() const { return (orientation == Orientation::Portrait ? 210.0 : 297.0) + extraWidth; }
    double height() const { return orientation == Orientation::Portrait ? 297.0 : 210.0; }
    double printableWidth() const { return width() - left - right; }
};

struct Font {
    QString family = QString::fromLatin1(kFontFamily);
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ItemKind { Text, CheckBox, Picture, Line, Rect };

// A tick box's rule: ticked when the field's value equals the constant (numbers by value, texts
// exactly after trimming).
struct CheckRule {
    QString field;
    QVariant equals;
};

struct Item {
    ItemKind kind = ItemKind::Text;
    QRectF rect; // in the band: x from the band's left edge, y from its top

    // Text: fixed text with [..] fields: [Alias."Field"], [Field], [Table.Field], [SUM(Field)],
    // [COUNT], [LINE#], [PAGE#], [TOTALPAGES#], [DATE], [TIME].
    QString text;
    bool literal = false;         // the text holds no fields (a title typed by the user)
    QString format;               // for the fields: "dd.mm.yyyy", "hh:mm", "#,###0.00", "%2.2n"...
    bool zeroEmpty = false;       // 0 or empty prints nothing
    bool grows = false;           // wraps and grows downwards, pushing the band
    bool wordWrap = false;        // wraps inside its fixed box
    bool suppressRepeats = false; // not printed when equal to the row above (on the same page)
    Font font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    QColor fill;         // invalid: no fill
    bool border = false; // a frame around the item (text, picture, rect)
    QColor borderColor = Qt::black;
    double lineWidth = 0.2; // mm, for lines, rectangles and borders
    double padding = 0.8;   // mm between a text and its box's sides
    // Text: a text longer than its box is set smaller, down to this size in points, then wraps onto
    // the lines the box has room for; only past that is it cut, with an ellipsis.
    double minSize = 7;
    // Text with wordWrap: each {…} of the text is a gap of the form's sentence (a dotted line) with
    // its value printed over it in `gapFont`; a gap is at least `gapWidth` mm and widens to hold its
    // value, so the sentence's words move aside instead of being printed over.
    bool fillIn = false;
    double gapWidth = 20;
    Font gapFont;
    Qt::PenStyle lineStyle = Qt::SolidLine; // Line

    CheckRule check;      // CheckBox
    CheckRule blankWhen;  // Text: prints nothing while this rule holds (an end date beside "not ended")
    QString pictureField; // Picture from a column's JPEG bytes...
    QString pictureFile;  // ...or from a file
    QImage image;         // ...or a bitmap kept in the template itself (a form's emblem);
                          // its `text` prints in the box when there is no picture to show

    // Lines run from rect's top-left to its bottom-right corner.
};

enum class BandKind { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, PageFooter, ReportSummary };

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 5;
    QString groupField; // GroupHeader/GroupFooter: a new group starts when this field's value changes
    bool startNewPage = false;
    bool repeatOnEveryPage = false; // ReportTitle, GroupHeader: printed again at the top of each new page
    std::vector<Item> items;
};

// How a tabular printout turns into spreadsheet columns.
struct TableColumn {
    QString caption;
    QString field;
    QString format;
};

struct Template {
    QString name; // shown in messages and as the document title
    PageSetup page;
    std::vector<Band> bands;        // group headers outermost first; footers in any order
    std::vector<TableColumn> table; // empty: not a tabular report (no spreadsheet export)
};

// Small builders that keep template tables short.
inline Item textItem(double x, double y, double w, double h, const QString& text, double size = 9, bool bold = false,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    Item it;
    it.rect = QRectF(x, y, w, h);
    it.text = text;
    it.font.size = size;
    it.font.bold = bold;
    it.align = align;
    return it;
}

inline Item lineItem(double x1, double y1, double x2, double y2, double width = 0.2, QColor color = Qt::black)
{
    Item it;
    it.kind = ItemKind::Line;
    it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    it.lineWidth = width;
    it.borderColor = color;
    return it;
}

inline Item rectItem(double x, double y, double w, double h, QColor fill = {}, bool border = true)
{
    Item it;
    it.kind = ItemKind::Rect;
    it.rect = QRectF(x, y, w, h);
    it.fill = fill;
    it.border = border;
    return it;
}

inline Item checkItem(double x, double y, double size, const QString& field, const QVariant& equals)
{
    Item it;
    it.kind = ItemKind::CheckBox;
    it.rect = QRectF(x, y, size, size);
    it.check = {field, equals};
    return it;
}

} // namespace tirsa::report
