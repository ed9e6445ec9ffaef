#pragma once

#include "report/Template.h"

#include <QImage>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tirsa {
using namespace Qt::StringLiterals;
}

// The drawing pieces every official form is made of: numbered items in boxes, tick boxes, section
// strips, the premium-day table and the employer's declaration at the foot. A form is written as
// tables of these pieces; the functions here turn them into report items.
namespace tirsa::forms::kit {

inline constexpr double kFormWidth = 194; // A4 less the forms' margins, in mm

// The forms' texts are written as u"…" tables; this makes each a QString.
inline QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Type sizes of the forms, in points.
inline constexpr double kLabelSize = 7.5;
inline constexpr double kValueSize = 8;
inline constexpr double kSmallSize = 6.5;
inline constexpr double kNumberWidth = 7; // mm, the box holding an item's number
inline constexpr double kTickSize = 3;    // mm

// The text that prints a column of the form's query: `[TempQFRDataset."AdSoyad"]`, or
// `[Personel.Adres]` for a column that several joined tables have.
QString field(const QString& column);

// One piece of an item's value area, laid out left to right.
struct Piece {
    enum Kind { Value, Tick, Fixed };
    Kind kind = Value;
    double width = 0;
    QString text;    // Value: the column; Tick and Fixed: the printed caption
    QString column;  // Tick: the column its rule reads
    QVariant equals; // Tick: ticked when the column holds this
    QString format;
    bool zeroEmpty = false;
    bool wrap = false;     // Value: wraps inside the item's height
    bool boxAfter = false; // Tick: the caption comes first ("Evet : [x]")
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

Piece value(const QString& column, double width, const QString& format = {}, bool zeroEmpty = false);
Piece wrapped(const QString& column, double width);
Piece tick(const QString& caption, const QString& column, const QVariant& equals, double width);
Piece tickAfter(const QString& caption, const QString& column, const QVariant& equals, double width);
Piece fixed(const QString& caption, double width);

// One numbered item: its number, its label (one to three lines) and its value pieces.
struct FormLine {
    QString number;
    QStringList label;
    std::vector<Piece> pieces;
    double height = 5;
};

// Lines of a block beside the items (the home address and telephones).
struct SideLine {
    QString caption;
    QString column;
    double height = 5;
    bool wrap = false;
};

// Where a block of items goes in its band.
struct Area {
    double x = 0;
    double width = 0;
    double labelWidth = 58;
};

using Items = std::vector<report::Item>;

// A framed strip with a bold section heading, grey unless `filled` is false; returns the y below it.
double sectionStrip(Items& items, double x, double y, double width, const QString& title, bool filled = true);

// Numbered items stacked downwards inside `area`; returns the y below the last one.
double formLines(Items& items, const Area& area, double y, const std::vector<FormLine>& lines);

// Pieces laid out left to right from `x` in a strip of height `h`; a piece of width 0 takes what
// is left up to `right`.
void placePieces(Items& items, double x, double right, double y, double h, const std::vector<Piece>& pieces);

// One framed cell of a row of a table.
struct Cell {
    double width = 0; // 0: up to the row's right edge
    std::vector<Piece> pieces;
};
// A row of framed cells from `x`; returns the y below it.
double cellRow(Items& items, double x, double y, double h, double right, const std::vector<Cell>& cells);

// A framed box with a small caption in its top left corner and the column's value below it.
void captionedBox(Items& items, double x, double y, double w, double h, const QString& caption, const QString& column,
                  const QString& format = {});

// A framed column of captioned values (caption above or before its value); returns the y below.
double sideBlock(Items& items, double x, double y, double width, double height, const std::vector<SideLine>& lines);

// The premium-status item: a three-line instruction, the status over a dotted line and, at the
// right, the end date.
double premiumItem(Items& items, const Area& area, double y, const QString& number, const QString& statusColumn, const QString& dateColumn,
                   const QString& endedCaption, bool dateZeroEmpty);

// The form's head: the emblem centred, "EK : n" at the right, the title lines and the subtitle
// centred below; returns the y below the subtitle.
double formHead(Items& items, double width, const QString& annex, const QStringList& title, const QString& subtitle);

// A caption with a date value right-aligned after it, ending at the band's right edge.
double dateLine(Items& items, double width, double y, const QString& caption, const QString& column);

// One column of the premium-day table: heading lines, the column printed, its format and alignment.
// Neighbouring columns with the same `group` share a heading cell above their own.
struct TableColumn {
    QStringList heading;
    QString column;
    double width = 20;
    QString format;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString group;
};

// The table's heading cells from `y`; returns the y below them.
double tableHeading(Items& items, double y, double height, const std::vector<TableColumn>& columns);
// The master data band of the table: one framed cell per column.
report::Band tableRow(const std::vector<TableColumn>& columns, double height);

// Section D at the foot of every page: employer, address, declaration, signature and form code.
struct FooterTexts {
    QString cityColumn;  // the company's city as the query names it
    QString declaration; // with its leading blanks
    QString formCode;
    QStringList signature = {u"İşverenin Veya Vekilinin Adı-Soyadı"_s, u"İmzası, Mühür veya Kaşesi"_s};
};
report::Band sectionD(double width, const FooterTexts& footer);

// The employer's boxes of section D: title and workplace number, then the address with its town,
// district, city and postal code. `numbers` (empty, or three) go before the employer, the
// workplace number and the address. Returns the y below them.
double employerBoxes(Items& items, double y, double width, const QString& cityColumn, const QStringList& numbers = {});

// Fixed text and value items, for the parts of a form the pieces above do not cover.
report::Item fixedText(double x, double y, double w, double h, const QString& text, double size = kLabelSize, bool bold = false,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
report::Item boundText(double x, double y, double w, double h, const QString& column, const QString& format = {}, bool zeroEmpty = false,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, double size = kValueSize);
report::Item frame(double x, double y, double w, double h, QColor fill = {});
// A sentence of the form with its values printed over its dotted gaps, each gap a {…} of fields;
// the gaps widen to hold their values and the sentence wraps around them.
report::Item fillIn(double x, double y, double w, double h, const QString& text, const QString& format = {}, bool zeroEmpty = false,
                    double gapWidth = 26);

// The plain emblem printed above the title of the SSK forms: a 47 x 44 pixel, 24-bit picture of our own.
QImage emblem();

// A4 portrait with a frame around the printable area.
report::PageSetup formPage();

} // namespace tirsa::forms::kit
