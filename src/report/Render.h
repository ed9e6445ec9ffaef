#pragma once

#include "Layout.h"

#include <QStringList>

class QPainter;
class QPagedPaintDevice;

namespace tirsa::report {

// Draws one page; the painter's origin is the paper's top-left corner and its device has
// `dpi` dots per inch.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double dpi);

// Sets a paged device (PDF writer, printer) to the document's A4 page without margins.
void setupPagedDevice(QPagedPaintDevice& device, const Document& doc);

// Draws the pages from `first` to `last` (0-based) with a painter begun on `device`, a new page
// before each but the first; each text is shaped once for all of them.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const Document& doc, int first, int last, double dpi);

// Writes the PDF through a temporary file in the same folder, renamed when complete, so a
// failure leaves no partial file. Throws ReportError with a message for the user.
void writePdf(const Document& doc, const QString& path);

// One page as a picture, white background.
QImage pageImage(const Document& doc, int pageIndex, int dpi = 150);

// Writes every page as a picture ("PNG" or "JPEG"): one page to `path` itself, more pages to
// path's name followed by "-1", "-2"... Returns the files written. Throws ReportError.
QStringList writeImages(const Document& doc, const QString& path, const char* format, int dpi = 150);

} // namespace tirsa::report
