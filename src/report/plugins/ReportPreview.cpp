#include "ReportPreview.h"

#include "report/Render.h"
#include "report/TableExport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::report {

void printDocument(const Document& doc, QPrinter& printer)
{
    printer.setFullPage(true);
    setupPagedDevice(printer, doc);
    printer.setDocName(doc.title);
    const int count = int(doc.pages.size());
    const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    QPainter painter;
    if (!painter.begin(&printer)) throw ReportError(u"Yazıcıya yazdırılamadı."_s);
    paintPages(painter, printer, doc, from - 1, to - 1, printer.resolution());
    painter.end();
}

ReportPreview::ReportPreview(Report report, PreviewServices services, QWidget* parent, LayoutOptions options)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_services(std::move(services))
    , m_options(std::move(options))
    , m_previewPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_doc = report::layout(m_report, m_options);
    setWindowTitle(u"Önizleme - %1"_s.arg(m_report.title.isEmpty() ? m_report.tpl.name : m_report.title));
    setModal(true);
    resize(980, 820);

    m_previewPrinter->setFullPage(true);
    setupPagedDevice(*m_previewPrinter, m_doc);
    m_view = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        for (int i = 0; i < pageCount(); ++i) {
            if (i > 0) printer->newPage();
            paintPage(painter, m_doc, i, printer->resolution());
        }
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageInfo);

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
    bar->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel(bar);
    bar->addWidget(m_pageCountLabel);
    bar->addAction(u">"_s, this, [this] { setCurrentPage(currentPage() + 1); })->setToolTip(u"Sonraki Sayfa"_s);
    bar->addAction(u">|"_s, this, [this] { setCurrentPage(pageCount()); })->setToolTip(u"Son Sayfa"_s);
    bar->addSeparator();
    bar->addAction(u"Kapat"_s, this, &QDialog::accept);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int p) {
        if (p != currentPage()) m_view->setCurrentPage(p);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    m_view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    m_view->updatePreview();
    updatePageInfo();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::currentPage() const { return m_view->currentPage(); }

void ReportPreview::setCurrentPage(int page)
{
    m_view->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageInfo();
}

double ReportPreview::zoomFactor() const { return m_view->zoomFactor(); }
void ReportPreview::zoomIn() { m_view->zoomIn(); }
void ReportPreview::zoomOut() { m_view->zoomOut(); }
void ReportPreview::fitToWidth() { m_view->fitToWidth(); }
void ReportPreview::fitInView() { m_view->fitInView(); }

void ReportPreview::updatePageInfo()
{
    QSignalBlocker block(m_pageBox);
    m_pageBox->setMaximum(std::max(1, pageCount()));
    m_pageBox->setValue(std::max(1, m_view->currentPage()));
    m_pageCountLabel->setText(u" / %1 "_s.arg(pageCount()));
}

void ReportPreview::relayout()
{
    m_doc = report::layout(m_report, m_options);
    setupPagedDevice(*m_previewPrinter, m_doc);
    m_view->updatePreview();
    updatePageInfo();
}

template <typename F>
bool ReportPreview::guarded(F&& f)
{
    try {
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
    for (const QChar c : u"/\\:*?\"<>|"_s) name.replace(c, u'_');
    QString path = m_services.askSavePath(this, caption, name + u'.' + suffix, filter);
    if (path.trimmed().isEmpty()) return {};
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + suffix;
    return path;
}

bool ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    setupPagedDevice(printer, m_doc);
    printer.setDocName(m_doc.title);
    if (!m_services.askPrint || !m_services.askPrint(this, printer, pageCount())) return false;
    return guarded([&] {
        printDocument(m_doc, printer);
        return true;
    });
}

bool ReportPreview::pageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    setupPagedDevice(printer, m_doc);
    const PageSetup& p = m_report.tpl.page;
    printer.setPageMargins(QMarginsF(p.left, p.top, p.right, p.bottom), QPageLayout::Millimeter);
    if (!m_services.askPageSetup || !m_services.askPageSetup(this, printer)) return false;
    const QPageLayout pl = printer.pageLayout();
    PageSetup& page = m_report.tpl.page;
    page.orientation = pl.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    page.left = m.left();
    page.top = m.top();
    page.right = m.right();
    page.bottom = m.bottom();
    return guarded([&] {
        relayout();
        return true;
    });
}

bool ReportPreview::exportPdf()
{
    const QString path = askPath(u"PDF Olarak Kaydet"_s, u"pdf"_s, u"PDF dosyaları (*.pdf)"_s);
    if (path.isEmpty()) return false;
    return guarded([&] {
        writePdf(m_doc, path);
        return true;
    });
}

bool ReportPreview::exportImages(const char* format)
{
    const bool png = QByteArray(format).compare("PNG", Qt::CaseInsensitive) == 0;
    const QString path = png ? askPath(u"PNG Resim Olarak Kaydet"_s, u"png"_s, u"PNG resimleri (*.png)"_s)
                             : askPath(u"JPEG Resim Olarak Kaydet"_s, u"jpg"_s, u"JPEG resimleri (*.jpg *.jpeg)"_s);
    if (path.isEmpty()) return false;
    return guarded([&] {
        writeImages(m_doc, path, png ? "PNG" : "JPEG");
        return true;
    });
}

bool ReportPreview::exportXlsx()
{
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
