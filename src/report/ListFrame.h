#pragma once

#include "Template.h"

#include <optional>

namespace tirsa::report {

// The frame of list-style printouts: the title in large bold type, a strip with the column
// captions, one detail row per record, an optional summary with sums, and a page footer with the
// print date, "Sayfa :  " page-count, and "Tirsa Ravaveda Devur".
enum class FrameStyle {
    Coloured, // coloured caption and footer strips with white bold captions, a thin rule under each row
    Framed,   // framed heading row and footer strip in black (the summary lists of the official forms)
};

struct ListColumn {
    QString caption; // a caption of two lines ("Toplam\nYapılan KM") makes the strip two lines high
    QString field;
    double width = 20; // relative: the columns share the printable width in these proportions
    QString format;
    Qt::Alignment align = Qt::AlignLeft;
    bool grows = false;           // a long text wraps and the row grows with it
    bool suppressRepeats = false; // a value equal to the row above is left out
    bool sum = false;             // summed in the report summary under its column
    QString text;                 // the cell as a text of fields ("[Marka] [Model]"); empty: the field alone
};

// Rows in groups of equal `field` values: the caption strip names the group's own columns, each
// group opens with their values over a strip of the detail columns' captions and closes with
// `footerLabel` and the group's sums of the summed columns.
struct ListGroup {
    QString field;
    std::vector<ListColumn> columns;
    QString footerLabel;
};

struct ListFrameDef {
    QString name;     // the template's name (messages, document title)
    QString title;    // printed at the top
    QString subtitle; // a line under the title, with fields of the first row ("[Marka] [Model]"); none when empty
    Orientation orientation = Orientation::Portrait;
    std::vector<ListColumn> columns;
    QString summaryLabel; // printed left in the summary; the summary exists when this is set or a column sums
    FrameStyle style = FrameStyle::Coloured;
    std::optional<ListGroup> group;
    bool repeatCaptions = false; // the caption strip on every page, not only under the title
    double fontSize = 8;
    QColor colour = QColor(0x1F, 0x4E, 0x79);
};

Template makeListFrame(const ListFrameDef& def);

// The one-line-per-form summary lists: A4 portrait, the framed style, no sums.
Template makeSummaryList(const QString& name, const QString& title, const std::vector<ListColumn>& columns);

// Where each column lands (x, width in mm from the printable area's left edge).
std::vector<std::pair<double, double>> columnPositions(const ListFrameDef& def);

} // namespace tirsa::report
