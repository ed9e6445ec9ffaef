#pragma once

#include "Template.h"

#include "db/Database.h"

#include <QDateTime>
#include <QImage>

#include <memory>

namespace tirsa {
using namespace Qt::StringLiterals;
}

namespace tirsa::report {

// A template bound to the rows of its query, published to the template under `alias`.
struct Report {
    Template tpl;
    db::ResultSet data;
    QString alias = u"TempQFRDataset"_s;
    QString title; // what the clerk calls it ("Araç Listesi"), for the preview's caption; empty: the template's name
};

// One item where it lands on a page, with its text worked out.
struct PlacedItem {
    Item item;            // the template's item; item.rect is not used here
    QRectF rect;          // on the page, mm from the paper's top-left corner
    QString text;         // Text: what prints; Picture: its text when there is no picture
    bool checked = false; // CheckBox
    QImage picture;       // Picture: null when there is none or the bytes are no image
    // Text: the lines it prints, at `fontSize` points, each `lineHeight` mm high, stacked in the box
    // as the item's alignment says. Empty for a text the renderer wraps itself (growing texts and
    // texts with page numbers).
    QStringList lines;
    double fontSize = 0;
    double lineHeight = 0;
    bool cut = false; // the text did not fit its box even at the smallest size and ends in "…"
    BandKind band = BandKind::MasterData;
};

struct Page {
    std::vector<PlacedItem> items;
    std::vector<size_t> numbered; // items whose text still holds [PAGE#] or [TOTALPAGES#]
};

struct Document {
    QString title;
    PageSetup page;
    std::vector<Page> pages;
};

struct LayoutOptions {
    QDateTime printTime = QDateTime::currentDateTime(); // what [DATE] and [TIME] print
};

// Every field the template names must be a column of the query; otherwise a ReportError naming
// the report, the field and the query's columns.
void validate(const Report& report);

// Lays the report out on pages: the first pass places the bands, the second fills in [PAGE#] and
// [TOTALPAGES#]. Validates first.
Document layout(const Report& report, const LayoutOptions& options = {});

// Fills a page's [PAGE#] (pageIndex + 1) and [TOTALPAGES#] (`total`; "…" while it is not known, below 0).
void numberPage(Page& page, int pageIndex, int total);

// Lays a report out a row at a time, so a window shows the first page before the last one is laid
// out and a long document is written out page by page without being held whole. The pages it gives
// are the pages layout() gives, page for page. The report and options must outlive it.
class PagedLayout {
public:
    enum class Mode {
        Pages, // pages with their items
        Count, // only where each page breaks: what it takes to know the page count
    };
    // Validates first (ReportError).
    explicit PagedLayout(const Report& report, const LayoutOptions& options = {}, Mode mode = Mode::Pages);
    ~PagedLayout();
    PagedLayout(const PagedLayout&) = delete;
    PagedLayout& operator=(const PagedLayout&) = delete;

    // Lays out the next `rows` rows (then the report's end); false once the whole report is laid out.
    bool advance(int rows = 1);
    bool finished() const;
    // Pages that no later row changes: all of them once finished, else all but the one being filled.
    int readyPages() const;
    int rowsDone() const;
    int rowCount() const;
    // The pages so far; their page numbers are filled in when finished (see numberPage before).
    const Document& document() const;
    Document takeDocument();
    // Hands page `index` over, leaving it empty here: a writer keeps only the page it writes.
    Page takePage(int index);

private:
    class Impl;
    std::unique_ptr<Impl> m;
};

// The number of pages layout() would give, worked out without laying out the pages' items.
int countPages(const Report& report, const LayoutOptions& options = {});

// The column of `data` a template field names: `Alias."Field"`, `Field`, `Table.Field`
// (qualified names match the result's qualified column or the base table and column). -1 if none.
int findColumn(const db::ResultSet& data, const QString& alias, const QString& field);

// Fonts as the engine draws and measures them.
QFont toQFont(const Font& f);
// Space above and below the text of a growing item.
double growPadding(const Item& it);
// Height in mm of `text` wrapped into `widthMm`.
double textHeightMm(const Font& f, const QString& text, double widthMm);

// How a text takes its box: at its own size on one line if it can, else at a smaller size down to
// the item's minimum, else wrapped onto as many lines as the box's height holds, largest size
// first; what is still left over is cut with "…".
struct FittedText {
    QStringList lines;
    double size = 0;       // points
    double lineHeight = 0; // mm
    bool cut = false;
};
FittedText fitText(const Item& item, const QString& text, const QSizeF& boxMm);
// Width in mm of one line of `text`.
double textWidthMm(const Font& f, const QString& text);

} // namespace tirsa::report
