#pragma once

#include "Layout.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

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

// Shows the report modally in the preview (print, page setup, zoom, page navigation, export);
// returns when the preview closes. Errors in the template surface as ReportError before any
// window opens.
void showPreview(Report report, const PreviewServices& services = defaultPreviewServices(), QWidget* parent = nullptr);

// The preview and the printer dialogs, made by the library tirsa_print, loaded with the first
// preview so the start does not load Qt's print support.
class PreviewLibrary {
public:
    virtual ~PreviewLibrary() = default;
    // Shows the preview modally; false with `error` set when laying the report out failed.
    virtual bool show(Report& report, const PreviewServices& services, QWidget* parent, QString& error) = 0;
    // Qt's own print and page-setup dialogs on `printer`; true when the user accepts.
    virtual bool askPrint(QWidget* parent, QPrinter& printer, int pageCount) = 0;
    virtual bool askPageSetup(QWidget* parent, QPrinter& printer) = 0;
};

using CreatePreviewLibrary = PreviewLibrary* (*)();
inline constexpr char kPrintLibrary[] = "tirsa_print";
inline constexpr char kCreatePreviewLibrary[] = "tirsaCreatePreviewLibrary";

} // namespace tirsa::report
