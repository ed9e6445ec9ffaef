/*
 * Loads the preview library on first need and sends the preview and its print and page-setup
 * dialogs through it. previewLibrary() resolves the library's factory once and keeps the object it
 * makes. defaultPreviewServices() answers save paths and errors with local dialogs and asks that
 * object for the print and page-setup dialogs. showPreview() hands the report to the same object
 * and turns its failure into a ReportError.
 */
#include "Preview.h"

#include "FileDialogs.h"

#include "modules/Modules.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

// The library's object, made once; null when the library is missing.
PreviewLibrary* previewLibrary()
{
    // A function-local static is initialised once, on the first call; a failed load is kept as
    // null too, so a missing library is not looked up again.
    static PreviewLibrary* const library = [] {
        const auto create = reinterpret_cast<CreatePreviewLibrary>(modules::moduleFunction(kPrintLibrary, kCreatePreviewLibrary));
        return create ? create() : nullptr;
    }();
    return library;
}

} // namespace

PreviewServices defaultPreviewServices()
{
    PreviewServices s;
    s.askSavePath = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
        return saveFileName(parent, caption, suggested, filter);
    };
    s.showError = [](QWidget* parent, const QString& message) { QMessageBox::critical(parent, u"Hata"_s, message); };
    // Asked only by the preview, which comes from the library.
    s.askPrint = [](QWidget* parent, QPrinter& printer, int pageCount) {
        PreviewLibrary* library = previewLibrary();
        // Without the library the print and page-setup dialogs count as declined, so these answers
        // return false instead of failing.
        return library && library->askPrint(parent, printer, pageCount);
    };
    s.askPageSetup = [](QWidget* parent, QPrinter& printer) {
        PreviewLibrary* library = previewLibrary();
        return library && library->askPageSetup(parent, printer);
    };
    return s;
}

void showPreview(Report report, const PreviewServices& services, QWidget* parent)
{
    PreviewLibrary* library = previewLibrary();
    // A missing library is reported through showError, not thrown; with no showError set the call
    // just returns.
    if (!library) {
        if (services.showError) services.showError(parent, modules::missingModuleText(kPrintLibrary));
        return;
    }
    QString error;
    // The library reports a failed layout through `error`, which is rethrown here as a ReportError
    // for the caller.
    if (!library->show(report, services, parent, error)) throw ReportError(error);
}

} // namespace tirsa::report
