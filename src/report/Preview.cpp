#include "Preview.h"

#include "modules/Modules.h"

#include <QFileDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

template <typename F>
F printFunction(const char* symbol)
{
    return reinterpret_cast<F>(modules::moduleFunction(kPrintLibrary, symbol));
}

void missingLibrary(QWidget* parent)
{
    QMessageBox::critical(parent, u"Hata"_s, modules::missingModuleText(kPrintLibrary));
}

} // namespace

PreviewServices defaultPreviewServices()
{
    PreviewServices s;
    s.askSavePath = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
    s.showError = [](QWidget* parent, const QString& message) { QMessageBox::critical(parent, u"Hata"_s, message); };
    // Asked only from within the preview, so the library is already loaded.
    s.askPrint = [](QWidget* parent, QPrinter& printer, int pageCount) {
        static const auto ask = printFunction<AskPrintFunction>(kAskPrint);
        if (!ask) missingLibrary(parent);
        return ask && ask(parent, printer, pageCount);
    };
    s.askPageSetup = [](QWidget* parent, QPrinter& printer) {
        static const auto ask = printFunction<AskPageSetupFunction>(kAskPageSetup);
        if (!ask) missingLibrary(parent);
        return ask && ask(parent, printer);
    };
    return s;
}

void showPreview(Report report, const PreviewServices& services, QWidget* parent)
{
    static const auto show = printFunction<ShowPreviewFunction>(kShowPreview);
    if (!show) {
        if (services.showError) services.showError(parent, modules::missingModuleText(kPrintLibrary));
        return;
    }
    QString error;
    if (!show(report, services, parent, error)) throw ReportError(error);
}

} // namespace tirsa::report
