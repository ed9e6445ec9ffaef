#pragma once

#include "report/Preview.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;

namespace tirsa::report {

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

// Prints on a printer the user has set up (page range honoured). Throws ReportError.
void printDocument(const Document& doc, QPrinter& printer);

} // namespace tirsa::report
