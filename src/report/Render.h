#pragma once

#include "Layout.h"

#include <QStringList>

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace tirsa::report {

// Draws one page; the painter's origin is the paper's top-left corner and its device has
// `dpi` dots per inch.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double dpi);

// Draws one laid-out page.
void paintPage(QPainter& painter, const Page& page, double dpi);

// How far a long write has come (`done` of `total` steps); returning false cancels it.
using WriteProgress = std::function<bool(qint64 done, qint64 total)>;

// Draws the pages from `first` to `last` (0-based) with a painter begun on `device`, a new page
// before each but the first; each text is shaped once for all of them. False when `progress`
// cancelled.
bool paintPages(QPainter& painter, QPagedPaintDevice& device, const Document& doc, int first, int last, double dpi,
                const WriteProgress& progress = {});

// Lays the report out and paints its pages from `first` to `last` (0-based; -1: to the end) on a
// paged device, each page as soon as it is laid out, then dropped: whatever the document's length,
// only one page is held. `pageCount` is the document's page count when already known; otherwise,
// when the template prints it, the pages are counted first. False when `progress` cancelled.
bool paintReport(QPainter& painter, QPagedPaintDevice& device, const Report& report, const LayoutOptions& options, int first, int last,
                 double dpi, int pageCount = -1, const WriteProgress& progress = {});

// Sets a paged device (PDF writer, printer) to the document's A4 page without margins.
void setupPagedDevice(QPagedPaintDevice& device, const Document& doc);

// Writes the PDF through a temporary file in the same folder, renamed when complete, so a
// failure leaves no partial file. Throws ReportError with a message for the user.
void writePdf(const Document& doc, const QString& path);

// The same, laid out and written page by page (paintReport). False when `progress` cancelled:
// then no file is written and an earlier file at `path` stays as it was.
bool writePdf(const Report& report, const QString& path, const LayoutOptions& options = {}, const WriteProgress& progress = {},
              int pageCount = -1);

// One page as a picture, white background.
QImage pageImage(const Document& doc, int pageIndex, int dpi = 150);

// Writes every page as a picture ("PNG" or "JPEG"): one page to `path` itself, more pages to
// path's name followed by "-1", "-2"... Returns the files written; when `progress` cancels, the
// pages written until then (each complete). Throws ReportError.
QStringList writeImages(const Document& doc, const QString& path, const char* format, int dpi = 150, const WriteProgress& progress = {});

} // namespace tirsa::report
