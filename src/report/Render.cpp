/*
 * Paints laid-out report pages with QPainter and writes them as PDF files or pictures. Item
 * positions are in millimetres and become device dots through Scale at paint time. drawItem
 * dispatches on the item's kind, and text goes through a ShapedTexts cache shared by all the pages
 * of one call, so each text is shaped once. paintReport streams a Report: when the total page
 * count must be printed and is not known, the pages are counted in a first layout pass. Each page
 * is then painted as soon as the layout hands it over. The writers wrap all of this in
 * exporting::writeStreamed.
 */
#include "Render.h"

#include "ShapedText.h"

#include "export/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

// The factor is dpi / 25.4. At 1200 dpi, k is about 47.24, so 10 mm becomes about 472 dots.
struct Scale {
    double k; // device dots per mm
    double operator()(double mm) const { return mm * k; }
    QRectF operator()(const QRectF& r) const { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }
    QPointF operator()(const QPointF& p) const { return QPointF(p.x() * k, p.y() * k); }
};

QPen pen(const Scale& s, const QColor& c, double widthMm)
{
    QPen p(c);
    // The width is at least one device unit, so hairlines stay visible on coarse devices. Flat
    // caps and miter joins end lines exactly at their points and keep corners square.
    p.setWidthF(std::max(s(widthMm), 1.0));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void drawText(QPainter& p, const Scale& s, const PlacedItem& pi, ShapedTexts& shapes)
{
    const Item& it = pi.item;
    if (pi.text.isEmpty()) return;
    p.setPen(it.color);
    // Padding narrows the box horizontally only; the vertical placement uses the full height.
    const QRectF box = s(pi.rect.adjusted(it.padding, 0, -it.padding, 0));
    int flags = int(it.align);
    if (!pi.lines.isEmpty()) {
        // Laid out already: each line in its own row of the box, the rows placed as the item aligns.
        Font font = it.font;
        // The layout's own font size for these lines replaces the item's size.
        font.size = pi.fontSize;
        const double lineH = s(pi.lineHeight);
        const double total = lineH * double(pi.lines.size());
        double top = box.top();
        // The block of lines is placed as a whole. For example, three 4 mm lines centred in a 20
        // mm box start 4 mm below the top.
        if (flags & Qt::AlignBottom)
            top = box.bottom() - total;
        else if (flags & Qt::AlignVCenter)
            top = box.top() + (box.height() - total) / 2;
        // Each line keeps the item's horizontal alignment and is centred vertically in its own
        // row.
        const int horizontal = (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        for (qsizetype i = 0; i < pi.lines.size(); ++i) {
            const QRectF row(box.left(), top + lineH * double(i), box.width(), lineH);
            // Shaped drawing is tried first. When no shaped line comes back, the painter's own
            // text drawing is used, and empty lines are skipped.
            if (const ShapedTexts::Line* line = shapes.line(p, font, pi.lines[i])) {
                ShapedTexts::draw(p, *line, row, horizontal);
            } else if (!pi.lines[i].isEmpty()) {
                p.setFont(toQFont(font));
                p.drawText(row, horizontal | Qt::TextSingleLine, pi.lines[i]);
            }
        }
        return;
    }
    // The shaped fast path is only for single-line items whose shaped width fits; a wider text
    // falls through to the elision below.
    if (!it.grows && !it.wordWrap) {
        if (const ShapedTexts::Line* line = shapes.line(p, it.font, pi.text); line && line->advance <= box.width()) {
            ShapedTexts::draw(p, *line, box, flags);
            return;
        }
    }
    p.setFont(toQFont(it.font));
    if (it.grows || it.wordWrap) {
        flags |= Qt::TextWordWrap;
        // A growing item is always top-aligned and offset by growPadding, and the clip keeps any
        // overflow inside the item's rectangle.
        if (it.grows) flags = (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
        p.save();
        p.setClipRect(s(pi.rect));
        p.drawText(it.grows ? box.adjusted(0, s(growPadding(it)), 0, 0) : box, flags, pi.text);
        p.restore();
        return;
    }
    // One line: a text wider than its box is cut short with an ellipsis, never drawn over its neighbour.
    const QFontMetricsF fm(p.font(), p.device());
    QString t = pi.text;
    // Line breaks become spaces so the text stays on one line before it is measured and elided.
    t.replace(u'\n', u' ');
    if (fm.horizontalAdvance(t) > box.width()) t = fm.elidedText(t, Qt::ElideRight, box.width());
    p.drawText(box, flags | Qt::TextSingleLine, t);
}

void drawItem(QPainter& p, const Scale& s, const PlacedItem& pi, ShapedTexts& shapes)
{
    const Item& it = pi.item;
    const QRectF r = s(pi.rect);
    if (it.kind == ItemKind::Line) {
        QPen linePen = pen(s, it.borderColor, it.lineWidth);
        // Dashed and dotted lines get round caps; solid lines keep the flat caps from pen().
        if (it.lineStyle != Qt::SolidLine) {
            linePen.setStyle(it.lineStyle);
            linePen.setCapStyle(Qt::RoundCap);
        }
        p.setPen(linePen);
        // A line runs corner to corner of its rectangle, so a horizontal rule is a rectangle of
        // zero height.
        p.drawLine(s(pi.rect.topLeft()), s(pi.rect.bottomRight()));
        return;
    }
    // The fill is painted before the content, so text and pictures draw over it; lines returned
    // earlier and get none.
    if (it.fill.isValid()) p.fillRect(r, it.fill);
    switch (it.kind) {
    case ItemKind::Text: drawText(p, s, pi, shapes); break;
    case ItemKind::CheckBox:
        p.setPen(pen(s, it.borderColor, it.lineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        if (pi.checked) {
            // The cross is inset by 18% on each side. In a 4 mm box it spans 2.56 mm.
            const QRectF in = r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18);
            p.setPen(pen(s, it.color, it.lineWidth * 1.5));
            p.drawLine(in.topLeft(), in.bottomRight());
            p.drawLine(in.topRight(), in.bottomLeft());
        }
        return;
    case ItemKind::Picture:
        if (!pi.picture.isNull()) {
            QSizeF size = pi.picture.size();
            // The picture is scaled to fit while keeping its aspect ratio and is centred; without
            // a picture the item's text is drawn.
            size.scale(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2, size.width(), size.height());
            p.drawImage(target, pi.picture);
        } else {
            drawText(p, s, pi, shapes);
        }
        break;
    case ItemKind::Rect:
    case ItemKind::Line: break;
    }
    // The border is drawn last, over the content; check boxes returned earlier because their frame
    // is already drawn.
    if (it.border) {
        p.setPen(pen(s, it.borderColor, it.lineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

QPageLayout pageLayoutOf(const Document& doc)
{
    // A page wider than A4 is given to QPageSize in portrait dimensions with a landscape flag. For
    // example, 297×210 mm becomes 210×297 mm landscape.
    if (doc.page.extraWidth > 0) {
        // A page wider than A4 is described as it lies: width across, height down.
        const QSizeF size(doc.page.width(), doc.page.height());
        const bool across = size.width() > size.height();
        return QPageLayout(QPageSize(across ? size.transposed() : size, QPageSize::Millimeter),
                           across ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    // Margins are zero, so the painter's origin is the paper's corner, as the item positions
    // expect.
    return QPageLayout(QPageSize(QPageSize::A4),
                       doc.page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paint(QPainter& painter, const Page& page, double dpi, ShapedTexts& shapes)
{
    const Scale s{dpi / 25.4};
    // Save and restore keep these render hints from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedItem& pi : page.items) drawItem(painter, s, pi, shapes);
    painter.restore();
}

void paint(QPainter& painter, const Document& doc, int pageIndex, double dpi, ShapedTexts& shapes)
{
    // An out-of-range index paints nothing.
    if (pageIndex < 0 || pageIndex >= int(doc.pages.size())) return;
    paint(painter, doc.pages[size_t(pageIndex)], dpi, shapes);
}

bool printsPageCount(const Template& tpl)
{
    for (const Band& b : tpl.bands)
        for (const Item& it : b.items)
            if (it.kind == ItemKind::Text && !it.literal && it.text.contains(u"TOTALPAGES#"_s, Qt::CaseInsensitive)) return true;
    return false;
}

QImage pageImage(const Document& doc, int pageIndex, int dpi, ShapedTexts& shapes)
{
    const double k = dpi / 25.4;
    // The image size follows the page in millimetres. A4 portrait at 150 dpi is 1240 × 1754 px.
    QImage img(int(std::lround(doc.page.width() * k)), int(std::lround(doc.page.height() * k)), QImage::Format_RGB32);
    // Dots per metre is dpi / 0.0254, so the saved image records its resolution (150 dpi gives
    // 5906).
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p, doc, pageIndex, dpi, shapes);
    return img;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double dpi)
{
    // Each call gets a fresh shaping cache that lives only for this page.
    ShapedTexts shapes;
    paint(painter, page, dpi, shapes);
}

void paintPage(QPainter& painter, const Document& doc, int pageIndex, double dpi)
{
    ShapedTexts shapes;
    paint(painter, doc, pageIndex, dpi, shapes);
}

void setupPagedDevice(QPagedPaintDevice& device, const Document& doc) { device.setPageLayout(pageLayoutOf(doc)); }

bool paintPages(QPainter& painter, QPagedPaintDevice& device, const Document& doc, int first, int last, double dpi,
                const WriteProgress& progress)
{
    ShapedTexts shapes;
    for (int i = first; i <= last; ++i) {
        // The device starts with one page open, so a new one is added only before the second and
        // later pages.
        if (i > first) device.newPage();
        paint(painter, doc, i, dpi, shapes);
        // The page is already painted when progress cancels, so a cancelled run stops after a
        // complete page.
        if (progress && !progress(i - first + 1, last - first + 1)) return false;
    }
    return true;
}

bool paintReport(QPainter& painter, QPagedPaintDevice& device, const Report& report, const LayoutOptions& options, int first, int last,
                 double dpi, int pageCount, const WriteProgress& progress)
{
    const qint64 rows = report.data.rows.size();
    // Counting doubles the progress total. With 300 rows there are 600 steps, and the painting
    // pass reports from 300 on. A report with no rows still gets at least one step per pass.
    const bool count = pageCount < 0 && printsPageCount(report.tpl);
    const qint64 steps = (count ? 2 : 1) * std::max<qint64>(rows, 1);
    if (count) {
        PagedLayout counting(report, options, PagedLayout::Mode::Count);
        // The counting layout advances 512 per call, since it paints nothing between calls.
        while (counting.advance(512))
            if (progress && !progress(counting.rowsDone(), steps)) return false;
        pageCount = int(counting.document().pages.size());
    }
    const qint64 before = count ? rows : 0;
    PagedLayout pages(report, options);
    ShapedTexts shapes;
    int next = 0; // the page handed on next
    bool painted = false;
    // Each page is painted when laid out and dropped, so only the page being filled is held.
    auto paintReady = [&] {
        // Ready pages are taken in order and removed from the layout. Pages outside first..last
        // are taken and skipped, so they do not pile up.
        for (const int ready = pages.readyPages(); next < ready; ++next) {
            Page page = pages.takePage(next);
            if (next < first || (last >= 0 && next > last)) continue;
            // The total is the counted one when known, otherwise the laid-out count once layout
            // has finished, otherwise -1.
            numberPage(page, next, pageCount >= 0 ? pageCount : (pages.finished() ? int(pages.document().pages.size()) : -1));
            if (painted) device.newPage();
            paint(painter, page, dpi, shapes);
            painted = true;
        }
    };
    // Layout advances one step at a time and only paints when a new page is ready, which keeps the
    // held pages to the one being filled.
    while (pages.advance(1)) {
        if (pages.readyPages() <= next) continue;
        paintReady();
        if (progress && !progress(before + pages.rowsDone(), steps)) return false;
        // Once the last wanted page is painted, the rest of the layout is skipped.
        if (last >= 0 && next > last) return true;
    }
    // When layout ends, the pages it still holds, at least the final one, are painted here. The
    // final progress call's answer is ignored.
    paintReady();
    if (progress) progress(steps, steps);
    return true;
}

bool writePdf(const Report& report, const QString& path, const LayoutOptions& options, const WriteProgress& progress, int pageCount)
{
    // Template errors are thrown before any file is opened.
    validate(report);
    QString reason;
    bool cancelled = false;
    const bool written = exporting::writeStreamed(
        path,
        [&](QIODevice& file) {
            // The streamed device is treated as a SafeFile, so a failure inside the writer can be
            // marked on it with a reason.
            auto& safe = static_cast<exporting::SafeFile&>(file);
            QPdfWriter writer(&file);
            // The same 1200 dpi is passed to paintReport as `dpi`, so millimetres scale to the
            // writer's own dots.
            writer.setResolution(1200);
            writer.setTitle(report.tpl.name);
            writer.setCreator(u"Tirsa Ravaveda Devur"_s);
            // A document carrying only the template's page is enough for setupPagedDevice to size
            // the writer before any page exists.
            Document shape;
            shape.page = report.tpl.page;
            setupPagedDevice(writer, shape);
            QPainter painter;
            if (!painter.begin(&writer)) {
                safe.fail(u"PDF çizilemedi"_s);
                return;
            }
            if (!paintReport(painter, writer, report, options, 0, -1, writer.resolution(), pageCount, progress)) {
                cancelled = true;
                safe.fail(u"vazgeçildi"_s);
            }
            painter.end();
        },
        &reason);
    // A cancel returns false before the failure check, so it never becomes a ReportError.
    if (cancelled) return false;
    if (!written) throw ReportError(exporting::writeFailureText(u"PDF dosyası"_s, path, reason));
    return true;
}

void writePdf(const Document& doc, const QString& path)
{
    QString reason;
    const bool written = exporting::writeStreamed(
        path,
        [&](QIODevice& file) {
            QPdfWriter writer(&file);
            writer.setResolution(1200);
            writer.setTitle(doc.title);
            writer.setCreator(u"Tirsa Ravaveda Devur"_s);
            setupPagedDevice(writer, doc);
            QPainter painter;
            if (!painter.begin(&writer)) {
                static_cast<exporting::SafeFile&>(file).fail(u"PDF çizilemedi"_s);
                return;
            }
            // No progress is passed, so this write always runs to the end.
            paintPages(painter, writer, doc, 0, int(doc.pages.size()) - 1, writer.resolution());
            painter.end();
        },
        &reason);
    if (!written) throw ReportError(exporting::writeFailureText(u"PDF dosyası"_s, path, reason));
}

QImage pageImage(const Document& doc, int pageIndex, int dpi)
{
    ShapedTexts shapes;
    return pageImage(doc, pageIndex, dpi, shapes);
}

QStringList writeImages(const Document& doc, const QString& path, const char* format, int dpi, const WriteProgress& progress)
{
    const QFileInfo fi(path);
    QStringList written;
    ShapedTexts shapes;
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        // One page keeps `path`; more pages are numbered from 1 in the same folder. For example,
        // "out.png" with three pages gives "out-1.png" to "out-3.png".
        const QString name =
            doc.pages.size() == 1 ? path : fi.dir().filePath(u"%1-%2.%3"_s.arg(fi.completeBaseName()).arg(i + 1).arg(fi.suffix()));
        const QImage image = pageImage(doc, i, dpi, shapes);
        QString reason;
        const bool saved = exporting::writeStreamed(
            name,
            [&](QIODevice& file) {
                // PNG uses the encoder's default quality (-1); other formats use 90.
                if (!image.save(&file, format, QByteArray(format).toUpper() == "PNG" ? -1 : 90))
                    static_cast<exporting::SafeFile&>(file).fail(u"resim kodlanamadı"_s);
            },
            &reason);
        if (!saved) throw ReportError(exporting::writeFailureText(u"Resim dosyası"_s, name, reason));
        written << name;
        // A cancel takes effect after the current page is fully saved, so every file listed is
        // complete.
        if (progress && !progress(i + 1, qint64(doc.pages.size()))) break;
    }
    return written;
}

} // namespace tirsa::report
