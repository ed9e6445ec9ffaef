#pragma once

#include "report/Preview.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPrinter;
class QSpinBox;
class QTimer;

namespace tirsa::report {

class PageView;

// The modal preview of a prepared report: print, page setup, zoom, page navigation and export to
// PDF, PNG/JPEG pages and, for tabular reports, .xlsx and CSV. It opens on the first page as soon
// as that is laid out; the rest is laid out in short slices between the window's events, and a page
// asked for before its turn is laid out on the spot, behind a progress box with "Vazgeç" when
// that takes a moment.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(Report report, PreviewServices services = defaultPreviewServices(), QWidget* parent = nullptr,
                  LayoutOptions options = {});
    ~ReportPreview() override;

    // The pages laid out so far: all of them once layoutFinished().
    const Document& document() const;
    int pageCount() const;
    bool layoutFinished() const;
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
    void startLayout();
    void layoutSlice();
    // Lays out up to page `page` (1-based; 0: all), showing a progress box with "Vazgeç" when it
    // takes a while; false when cancelled before getting there.
    bool layoutUpTo(int page);
    const Page* shownPage(int index);
    void relayout();
    void updatePageInfo();
    QString askPath(const QString& caption, const QString& suffix, const QString& filter);
    template <typename F>
    bool guarded(F&& f);

    Report m_report;
    PreviewServices m_services;
    LayoutOptions m_options;
    std::unique_ptr<PagedLayout> m_layout;
    Page m_numbered; // a page shown before the page count is known, numbered as far as known
    QTimer* m_background = nullptr;
    bool m_busy = false; // laying out on the spot: the background slices wait
    PageView* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCountLabel = nullptr;
};

// Prints on a printer the user has set up (page range honoured). Throws ReportError.
void printDocument(const Document& doc, QPrinter& printer);

} // namespace tirsa::report
