#pragma once

#include "Layout.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;
class QToolButton;

namespace tirsa::report {

// What the preview asks of the program: file names, error boxes, the print and page-setup
// dialogs. The defaults use Qt's own dialogs; the program routes them through its dialog and
// message services, tests answer them from a script.
struct PreviewServices {
    // A file to save to, or empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)> askSavePath;
    std::function<void(QWidget* parent, const QString& message)> showError;
    // The system's print dialog on `printer`; true to print.
    std::function<bool(QWidget* parent, QPrinter& printer, int pageCount)> askPrint;
    // The page-setup dialog on `printer`; true when accepted.
    std::function<bool(QWidget* parent, QPrinter& printer)> askPageSetup;
};

PreviewServices defaultPreviewServices();

// The modal preview of a prepared report: print, page setup, zoom, page navigation and export to
// PDF, PNG/JPEG pages and, for tabular reports, .xlsx and CSV.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(Report report, PreviewServices services = defaultPreviewServices(), QWidget* parent = nullptr,
                  LayoutOptions options = {});
    ~ReportPreview() override;

    const Document& document() const { return m_doc; }
    int pageCount() const { return int(m_doc.pages.size()); }
    int currentPage() const; // 1-based
    void setCurrentPage(int page);
    double zoomFactor() const;
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitInView();

    // The toolbar's actions; each returns true when it did its work.
    bool print();
    bool pageSetup();
    bool exportPdf();
    bool exportImages(const char* format); // "PNG" or "JPEG"
    bool exportXlsx();
    bool exportCsv();

private:
    void relayout();
    void updatePageInfo();
    QString askPath(const QString& caption, const QString& suffix, const QString& filter);
    template <typename F>
    bool guarded(F&& f);

    Report m_report;
    PreviewServices m_services;
    LayoutOptions m_options;
    Document m_doc;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCountLabel = nullptr;
};

// Shows the report modally; returns when the preview closes. Errors in the template surface as
// ReportError before any window opens.
void showPreview(Report report, const PreviewServices& services = defaultPreviewServices(), QWidget* parent = nullptr);

} // namespace tirsa::report
