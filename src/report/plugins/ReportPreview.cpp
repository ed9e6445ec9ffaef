/*
 * Shows a report in a modal preview. A PagedLayout lays out the pages a slice at a time from a
 * zero-interval timer, and PageView draws the pages laid out so far, asking the dialog for each
 * page and reporting scrolls back through callbacks. Going to a page not yet laid out, printing,
 * and image export finish the layout in a loop that shows a Waiting box and lets the user cancel.
 * m_busy stops the timer's slices while such a loop or a write runs, because Waiting processes
 * events. Printing, page setup and the exports report ReportError through guarded and the
 * services' error callback.
 */
#include "ReportPreview.h"

#include "report/Render.h"
#include "report/TableExport.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::report {

void printDocument(const Document& doc, QPrinter& printer)
{
    // setFullPage(true) puts the painter's origin at the paper's corner rather than at the corner
    // of the printable area.
    printer.setFullPage(true);
    setupPagedDevice(printer, doc);
    printer.setDocName(doc.title);
    const int count = int(doc.pages.size());
    // The dialog's range is 1-based, with 0 meaning unset. No range prints every page, and a range
    // past the end stops at the last page: 3 to 9 of 5 pages prints pages 3–5, passed on as 2 and
    // 4.
    const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    QPainter painter;
    if (!painter.begin(&printer)) throw ReportError(u"Yazıcıya yazdırılamadı."_s);
    paintPages(painter, printer, doc, from - 1, to - 1, printer.resolution());
    painter.end();
}

namespace {

// A progress box for work that makes the clerk wait, with "Vazgeç"; shown only once the work has
// taken a moment, and meanwhile the window keeps answering.
class Waiting {
public:
    Waiting(QWidget* parent, QString label)
        : m_parent(parent)
        , m_label(std::move(label))
    {
        m_clock.start();
        m_sinceEvents.start();
    }

    // false once the clerk has cancelled.
    bool operator()(qint64 done, qint64 total)
    {
        // Returns at once unless 25 ms have passed, so a caller can call this on every step
        // without processing events each time.
        if (m_sinceEvents.elapsed() < 25) return true;
        // The box appears only after 60 ms of work, so quick jobs finish without it flashing up.
        if (!m_box && m_clock.elapsed() >= 60) {
            m_box = std::make_unique<QProgressDialog>(m_label, u"Vazgeç"_s, 0, 1000, m_parent);
            m_box->setWindowTitle(u"Lütfen bekleyin"_s);
            m_box->setWindowModality(Qt::WindowModal);
            m_box->setMinimumDuration(0);
            // Without auto close and auto reset the box stays up at full value until the Waiting
            // object, which owns it, is destroyed.
            m_box->setAutoClose(false);
            m_box->setAutoReset(false);
            m_box->show();
        }
        if (m_box) {
            // Progress is scaled to 0–1000: 3 of 7 gives 428, and an unknown total shows 0.
            m_box->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
            QCoreApplication::processEvents();
            if (m_box->wasCanceled()) return false;
        } else {
            // Until the box is up a click must not start other work; the window still answers.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        m_sinceEvents.restart();
        return true;
    }

private:
    QWidget* m_parent;
    QString m_label;
    QElapsedTimer m_clock, m_sinceEvents;
    std::unique_ptr<QProgressDialog> m_box;
};

} // namespace

// The pages one under another, each drawn when it comes into sight from the pages laid out so far.
class PageView final : public QAbstractScrollArea {
public:
    enum class Fit { Width, Page, None };

    // Callbacks set by the owner. pageAt supplies the page to draw, and null draws a blank sheet;
    // moved reports a user scroll that changed the current page.
    std::function<const Page*(int index)> pageAt;
    std::function<void(int page)> goTo; // keys asking for a page (1-based; 0: the last)
    std::function<void()> moved;

    explicit PageView(QWidget* parent)
        : QAbstractScrollArea(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
    }

    void setPaper(const QSizeF& mm)
    {
        m_paper = mm;
        refit();
    }

    void setPageCount(int count)
    {
        if (count == m_count) return;
        m_count = count;
        updateRange();
        viewport()->update();
    }

    void clearPictures()
    {
        m_pictures.clear();
        viewport()->update();
    }

    int currentPage() const { return m_current; }

    void setCurrentPage(int page)
    {
        // m_setting stops scrollContentsBy from reading this scroll back as a user scroll, which
        // would recompute the page and call moved.
        m_current = std::clamp(page, 1, std::max(1, m_count));
        m_setting = true;
        // Scrolls so the page's top sits at the viewport's top: with 1000 px pages, page 3 starts
        // at 2 × 1012 = 2024.
        verticalScrollBar()->setValue(int(std::lround(double(m_current - 1) * (pageHeight() + kGap))));
        m_setting = false;
        viewport()->update();
    }

    double zoom() const { return m_zoom; }
    void setFit(Fit fit)
    {
        m_fit = fit;
        refit();
    }
    void scaleBy(double factor)
    {
        m_fit = Fit::None;
        // A manual zoom leaves fit mode, so a later resize keeps the chosen scale; the zoom stays
        // between 10% and 800%.
        setZoom(std::clamp(m_zoom * factor, 0.1, 8.0));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        const double step = pageHeight() + kGap;
        const int y = verticalScrollBar()->value();
        // A page narrower than the viewport is centred. When the page and its gaps do not fit, a
        // gap stays at the left and the horizontal scroll moves the page.
        const double x = std::max(0.0, (viewport()->width() - pageWidth()) / 2) +
                         (viewport()->width() < pageWidth() + 2 * kGap ? kGap : 0) - horizontalScrollBar()->value();
        // Starts at the first page that can reach the viewport and stops at the first one below
        // it, so only visible pages are drawn.
        for (int i = std::max(0, int((y - kGap) / step)); i < m_count; ++i) {
            const double top = kGap + i * step - y;
            if (top > viewport()->height()) break;
            const QRectF box(x, top, pageWidth(), pageHeight());
            // A translucent shadow, offset 3 px, behind each page.
            p.fillRect(box.translated(3, 3), QColor(0, 0, 0, 60));
            p.drawImage(box, picture(i));
        }
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        refit();
    }

    void scrollContentsBy(int, int) override
    {
        if (!m_setting) {
            const double step = pageHeight() + kGap;
            const int y = verticalScrollBar()->value();
            // The current page is the one under a point half a viewport, or half a page if that is
            // smaller, below the top. With 1012 px per page, an 800 px viewport and y = 700, (700
            // + 400) / 1012 gives page 2.
            m_current = std::clamp(int((y + std::min(double(viewport()->height()), pageHeight()) / 2) / step) + 1, 1, std::max(1, m_count));
            if (moved) moved();
        }
        viewport()->update();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        int page = -1;
        switch (e->key()) {
        // Page Down asks for the next page even past those laid out, and goTo lays it out. End
        // asks for 0, meaning the last page. Other keys scroll as usual.
        case Qt::Key_PageDown: page = m_current + 1; break;
        case Qt::Key_PageUp: page = std::max(1, m_current - 1); break;
        case Qt::Key_Home: page = 1; break;
        case Qt::Key_End: page = 0; break;
        default: QAbstractScrollArea::keyPressEvent(e); return;
        }
        if (goTo) goTo(page);
    }

private:
    static constexpr double kGap = 12;

    // Screen pixels per millimetre at the current zoom: 96 dpi at zoom 1 gives 3.78, so the 210 mm
    // width of A4 is about 794 px.
    double dotsPerMm() const { return m_zoom * logicalDpiX() / 25.4; }
    double pageWidth() const { return m_paper.width() * dotsPerMm(); }
    double pageHeight() const { return m_paper.height() * dotsPerMm(); }

    void setZoom(double zoom)
    {
        // A zoom that has not changed keeps the cached pictures.
        if (std::abs(zoom - m_zoom) < 1e-9) return;
        m_zoom = zoom;
        // The cached pictures are at the old scale and are dropped; the current page is then
        // scrolled back to the top.
        m_pictures.clear();
        updateRange();
        setCurrentPage(m_current);
    }

    void refit()
    {
        const double base = logicalDpiX() / 25.4;
        // The zoom that fits the viewport less one gap on each side, never worked out from less
        // than 50 px. An 818 px wide viewport at 96 dpi fits A4 at (818 − 24) / 793.7 ≈ 1.0.
        const double byWidth = std::max(50.0, viewport()->width() - 2 * kGap) / (m_paper.width() * base);
        const double byHeight = std::max(50.0, viewport()->height() - 2 * kGap) / (m_paper.height() * base);
        if (m_fit == Fit::Width) setZoom(byWidth);
        if (m_fit == Fit::Page) setZoom(std::min(byWidth, byHeight));
        // With Fit::None the zoom stays as it is and only the scroll ranges follow the new
        // viewport.
        updateRange();
    }

    void updateRange()
    {
        // The height of all pages, with a gap above each page and one below the last.
        const double total = kGap + m_count * (pageHeight() + kGap);
        verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(total - viewport()->height()))));
        verticalScrollBar()->setPageStep(viewport()->height());
        // One arrow step scrolls a twentieth of a page, and at least 1 px.
        verticalScrollBar()->setSingleStep(int(pageHeight() / 20) + 1);
        horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(pageWidth() + 2 * kGap - viewport()->width()))));
        horizontalScrollBar()->setPageStep(viewport()->width());
    }

    // A page drawn at the view's scale; the few last drawn are kept for scrolling back and forth.
    const QImage& picture(int index)
    {
        for (const auto& [i, image] : m_pictures)
            if (i == index) return image;
        // Drawn at the device pixel ratio so pages stay sharp on high-density screens, with the
        // image's resolution set to match so paintPage converts millimetres at that density.
        const qreal ratio = devicePixelRatioF();
        const double dpi = dotsPerMm() * 25.4 * ratio;
        QImage image(int(std::lround(pageWidth() * ratio)), int(std::lround(pageHeight() * ratio)), QImage::Format_RGB32);
        const int dpm = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        image.fill(Qt::white);
        if (const Page* page = pageAt ? pageAt(index) : nullptr) {
            QPainter painter(&image);
            paintPage(painter, *page, dpi);
        }
        // At most 8 pictures are kept, and the oldest drawn is dropped first.
        if (m_pictures.size() >= 8) m_pictures.erase(m_pictures.begin());
        m_pictures.emplace_back(index, std::move(image));
        return m_pictures.back().second;
    }

    QSizeF m_paper{210, 297};
    double m_zoom = 1;
    Fit m_fit = Fit::Width;
    int m_count = 0;
    int m_current = 1;
    bool m_setting = false;
    std::vector<std::pair<int, QImage>> m_pictures;
};

ReportPreview::ReportPreview(Report report, PreviewServices services, QWidget* parent, LayoutOptions options)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_services(std::move(services))
    , m_options(std::move(options))
{
    setWindowTitle(u"Önizleme - %1"_s.arg(m_report.title.isEmpty() ? m_report.tpl.name : m_report.title));
    setModal(true);
    resize(980, 820);

    m_view = new PageView(this);
    // pageAt goes through shownPage, so pages shown before the layout ends carry provisional page
    // numbers.
    m_view->pageAt = [this](int index) { return shownPage(index); };
    m_view->goTo = [this](int page) {
        // 0 from the End key means the last page, which needs the whole layout.
        if (page == 0) {
            layoutUpTo(0);
            page = pageCount();
        }
        setCurrentPage(page);
    };
    m_view->moved = [this] { updatePageInfo(); };
    m_background = new QTimer(this);
    // A zero interval runs a slice whenever the event loop is idle.
    m_background->setInterval(0);
    connect(m_background, &QTimer::timeout, this, &ReportPreview::layoutSlice);
    // This runs before the toolbar exists, so anything it triggers has to cope with m_pageBox
    // being null.
    startLayout();

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(u"Yazdır"_s, this, [this] { print(); });
    bar->addAction(u"Sayfa Yapısı"_s, this, [this] { pageSetup(); });
    auto* exportButton = new QToolButton(bar);
    exportButton->setText(u"Dışa Aktar"_s);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportButton);
    menu->addAction(u"PDF Dosyası..."_s, this, [this] { exportPdf(); });
    menu->addAction(u"PNG Resim Dosyası..."_s, this, [this] { exportImages("PNG"); });
    menu->addAction(u"JPEG Resim Dosyası..."_s, this, [this] { exportImages("JPEG"); });
    // The spreadsheet exports are offered only when the report has columns to export.
    if (isTabular(m_report)) {
        menu->addSeparator();
        menu->addAction(u"Excel Dosyası (.xlsx)..."_s, this, [this] { exportXlsx(); });
        menu->addAction(u"CSV Dosyası..."_s, this, [this] { exportCsv(); });
    }
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    bar->addSeparator();
    bar->addAction(u"Yakınlaştır"_s, this, [this] { zoomIn(); });
    bar->addAction(u"Uzaklaştır"_s, this, [this] { zoomOut(); });
    bar->addAction(u"Tam Sayfa"_s, this, [this] { fitInView(); });
    bar->addAction(u"Sayfa Genişliği"_s, this, [this] { fitToWidth(); });
    bar->addSeparator();
    bar->addAction(u"|<"_s, this, [this] { setCurrentPage(1); })->setToolTip(u"İlk Sayfa"_s);
    bar->addAction(u"<"_s, this, [this] { setCurrentPage(currentPage() - 1); })->setToolTip(u"Önceki Sayfa"_s);
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setMinimum(1);
    m_pageBox->setAccelerated(true);
    // Without keyboard tracking the box signals only when a number is confirmed, not on each digit
    // typed.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel(bar);
    bar->addWidget(m_pageCountLabel);
    bar->addAction(u">"_s, this, [this] { setCurrentPage(currentPage() + 1); })->setToolTip(u"Sonraki Sayfa"_s);
    bar->addAction(u">|"_s, this,
                   [this] {
                       // The last page needs the whole layout. If the wait is cancelled, the view
                       // goes to the last page laid out so far.
                       layoutUpTo(0);
                       setCurrentPage(pageCount());
                   })
        ->setToolTip(u"Son Sayfa"_s);
    bar->addSeparator();
    bar->addAction(u"Kapat"_s, this, &QDialog::accept);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int p) {
        // Comparing with the current page keeps a value the view already shows from moving it
        // again.
        if (p != currentPage()) setCurrentPage(p);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    updatePageInfo();
    m_view->setFocus();
}

ReportPreview::~ReportPreview() = default;

const Document& ReportPreview::document() const { return m_layout->document(); }
// The pages laid out so far; the count grows until layoutFinished.
int ReportPreview::pageCount() const { return m_layout->readyPages(); }
bool ReportPreview::layoutFinished() const { return m_layout->finished(); }

void ReportPreview::startLayout()
{
    m_layout = std::make_unique<PagedLayout>(m_report, m_options);
    m_view->setPaper(QSizeF(m_report.tpl.page.width(), m_report.tpl.page.height()));
    // The first page at once; a short report is laid out whole before the window shows.
    QElapsedTimer clock;
    clock.start();
    // The first loop runs until page 1 exists or the layout ends, however long that takes. The
    // second continues until 40 ms have passed in all, so a short report is complete before the
    // window shows.
    while (m_layout->readyPages() < 1 && m_layout->advance(16)) {}
    while (clock.elapsed() < 40 && m_layout->advance(16)) {}
    m_view->setPageCount(pageCount());
    m_view->clearPictures();
    m_view->setCurrentPage(1);
    if (!m_layout->finished()) m_background->start();
}

void ReportPreview::layoutSlice()
{
    // Skipped while another loop advances the layout or a write runs; those loops process events,
    // so this timer can fire inside them.
    if (m_busy) return;
    QElapsedTimer clock;
    clock.start();
    // About 15 ms of layout per slice keeps the window responsive.
    while (clock.elapsed() < 15 && m_layout->advance(16)) {}
    if (m_layout->finished()) {
        m_background->stop();
        m_view->clearPictures(); // the page count is known: the shown pages print it now
    }
    m_view->setPageCount(pageCount());
    updatePageInfo();
}

bool ReportPreview::layoutUpTo(int page)
{
    // A page of 0 means the whole document.
    auto reached = [&] { return m_layout->finished() || (page > 0 && m_layout->readyPages() >= page); };
    if (reached()) return true;
    m_busy = true;
    Waiting wait(this, u"Sayfalar hazırlanıyor…"_s);
    bool cancelled = false;
    while (!reached()) {
        m_layout->advance(16);
        // Progress is measured in query rows rather than pages, because the page total is not
        // known yet.
        if (!wait(m_layout->rowsDone(), m_layout->rowCount())) {
            cancelled = true;
            break;
        }
    }
    m_busy = false;
    if (m_layout->finished()) {
        m_background->stop();
        m_view->clearPictures();
    }
    m_view->setPageCount(pageCount());
    updatePageInfo();
    // Returns false when the user cancelled. The layout is then left part done, and the background
    // timer, still running, goes on from there.
    return !cancelled;
}

const Page* ReportPreview::shownPage(int index)
{
    if (index < 0 || index >= pageCount()) return nullptr;
    const Page& page = m_layout->document().pages[size_t(index)];
    // Once the layout is done, or when the page prints no page numbers, the laid-out page is shown
    // as it is.
    if (m_layout->finished() || page.numbered.empty()) return &page;
    m_numbered = page;
    // Otherwise a copy is numbered with -1 for the unknown total. Each call overwrites m_numbered,
    // and the view paints from it at once.
    numberPage(m_numbered, index, -1);
    return &m_numbered;
}

int ReportPreview::currentPage() const { return m_view->currentPage(); }

void ReportPreview::setCurrentPage(int page)
{
    // A page beyond those laid out is laid out first, and the clamp then limits it to what exists.
    // Page 50 of a 30-page report shows page 30, and a cancelled wait shows the last page ready.
    if (page > pageCount()) layoutUpTo(page);
    m_view->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageInfo();
}

double ReportPreview::zoomFactor() const { return m_view->zoom(); }
void ReportPreview::zoomIn() { m_view->scaleBy(1.25); }
void ReportPreview::zoomOut() { m_view->scaleBy(1 / 1.25); }
void ReportPreview::fitToWidth() { m_view->setFit(PageView::Fit::Width); }
void ReportPreview::fitInView() { m_view->setFit(PageView::Fit::Page); }

void ReportPreview::updatePageInfo()
{
    if (!m_pageBox) return; // still being made
    // Blocks valueChanged so that setting the box does not call setCurrentPage back.
    QSignalBlocker block(m_pageBox);
    const bool known = m_layout->finished();
    // While the count is not known any page may be asked for; it is laid out when asked.
    m_pageBox->setMaximum(known ? std::max(1, pageCount()) : 9999999);
    m_pageBox->setValue(std::max(1, m_view->currentPage()));
    m_pageCountLabel->setText(known ? u" / %1 "_s.arg(pageCount()) : u" / … "_s);
}

void ReportPreview::relayout()
{
    // The timer is stopped first so that no slice runs on the layout that startLayout replaces.
    m_background->stop();
    startLayout();
    updatePageInfo();
}

template <typename F>
bool ReportPreview::guarded(F&& f)
{
    try {
        // Only ReportError is caught. It is shown through showError when that service is set, and
        // the call then yields false.
        return f();
    } catch (const ReportError& e) {
        if (m_services.showError) m_services.showError(this, e.message());
    }
    return false;
}

QString ReportPreview::askPath(const QString& caption, const QString& suffix, const QString& filter)
{
    if (!m_services.askSavePath) return {};
    QString name = m_report.tpl.name;
    // Characters not allowed in Windows file names become '_': "Araç/Liste" suggests
    // "Araç_Liste.pdf".
    for (const QChar c : u"/\\:*?\"<>|"_s) name.replace(c, u'_');
    QString path = m_services.askSavePath(this, caption, name + u'.' + suffix, filter);
    // No service, a cancelled dialog or a blank name gives an empty path, which every caller
    // treats as a cancel.
    if (path.trimmed().isEmpty()) return {};
    // The suffix is added only when the name typed has none.
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + suffix;
    return path;
}

bool ReportPreview::print()
{
    // The print dialog needs the full page count for its range, so the layout is finished first;
    // cancelling that wait cancels the print.
    if (!layoutUpTo(0)) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    setupPagedDevice(printer, document());
    printer.setDocName(document().title);
    // The printer is set to the document's paper before the dialog, so the dialog opens with it.
    if (!m_services.askPrint || !m_services.askPrint(this, printer, pageCount())) return false;
    return guarded([&] {
        // As printDocument, with the pages' progress shown and "Vazgeç" abandoning the job.
        const Document& doc = document();
        printer.setFullPage(true);
        setupPagedDevice(printer, doc);
        printer.setDocName(doc.title);
        const int count = pageCount();
        const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
        const int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
        QPainter painter;
        if (!painter.begin(&printer)) throw ReportError(u"Yazıcıya yazdırılamadı."_s);
        m_busy = true;
        Waiting wait(this, u"Yazdırılıyor…"_s);
        // Waiting is passed by reference so that its clocks and its box carry over from page to
        // page.
        const bool printed = paintPages(painter, printer, doc, from - 1, to - 1, printer.resolution(), std::ref(wait));
        m_busy = false;
        if (!printed) {
            // A cancelled job is aborted instead of ended.
            printer.abort();
            return false;
        }
        painter.end();
        return true;
    });
}

bool ReportPreview::pageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    setupPagedDevice(printer, document());
    const PageSetup& p = m_report.tpl.page;
    // The template's margins go into the printer so the dialog opens with them.
    printer.setPageMargins(QMarginsF(p.left, p.top, p.right, p.bottom), QPageLayout::Millimeter);
    if (!m_services.askPageSetup || !m_services.askPageSetup(this, printer)) return false;
    const QPageLayout pl = printer.pageLayout();
    m_background->stop();
    m_layout.reset(); // it reads the template being changed
    PageSetup& page = m_report.tpl.page;
    // Only the orientation and the margins are taken from the dialog; the paper stays as the
    // template has it.
    page.orientation = pl.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    page.left = m.left();
    page.top = m.top();
    page.right = m.right();
    page.bottom = m.bottom();
    return guarded([&] {
        // relayout can throw for the changed page setup, and guarded shows the error.
        relayout();
        return true;
    });
}

bool ReportPreview::exportPdf()
{
    const QString path = askPath(u"PDF Olarak Kaydet"_s, u"pdf"_s, u"PDF dosyaları (*.pdf)"_s);
    if (path.isEmpty()) return false;
    // Written page by page from the report, not from the pages laid out so far.
    m_busy = true;
    Waiting wait(this, u"PDF dosyası yazılıyor…"_s);
    // writePdf lays out the report itself, so it does not wait for the preview's layout. The page
    // total is passed when it is known, and -1 otherwise.
    const bool written =
        guarded([&] { return writePdf(m_report, path, m_options, std::ref(wait), m_layout->finished() ? pageCount() : -1); });
    m_busy = false;
    return written;
}

bool ReportPreview::exportImages(const char* format)
{
    const bool png = QByteArray(format).compare("PNG", Qt::CaseInsensitive) == 0;
    const QString path = png ? askPath(u"PNG Resim Olarak Kaydet"_s, u"png"_s, u"PNG resimleri (*.png)"_s)
                             : askPath(u"JPEG Resim Olarak Kaydet"_s, u"jpg"_s, u"JPEG resimleri (*.jpg *.jpeg)"_s);
    if (path.isEmpty()) return false;
    // The images come from the preview's own document, so its layout must be complete.
    if (!layoutUpTo(0)) return false;
    m_busy = true;
    bool cancelled = false;
    Waiting wait(this, u"Resimler yazılıyor…"_s);
    const bool written = guarded([&] {
        writeImages(document(), path, png ? "PNG" : "JPEG", 150,
                    [&](qint64 done, qint64 total) { return !(cancelled = !wait(done, total)); });
        return true;
    });
    m_busy = false;
    return written && !cancelled;
}

bool ReportPreview::exportXlsx()
{
    // Checked again here; the menu offers this export only for tabular reports.
    if (!isTabular(m_report)) return false;
    const QString path = askPath(u"Excel Olarak Kaydet"_s, u"xlsx"_s, u"Excel dosyaları (*.xlsx)"_s);
    if (path.isEmpty()) return false;
    return guarded([&] {
        writeXlsx(m_report, path);
        return true;
    });
}

bool ReportPreview::exportCsv()
{
    if (!isTabular(m_report)) return false;
    const QString path = askPath(u"CSV Olarak Kaydet"_s, u"csv"_s, u"CSV dosyaları (*.csv)"_s);
    if (path.isEmpty()) return false;
    return guarded([&] {
        writeCsv(m_report, path);
        return true;
    });
}

} // namespace tirsa::report
