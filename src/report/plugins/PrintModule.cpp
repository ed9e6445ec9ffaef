// The print library: the report preview and the printer dialogs, over Qt's print support.

#include "ReportPreview.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT bool tirsaShowPreview(tirsa::report::Report& report, const tirsa::report::PreviewServices& services,
                                               QWidget* parent, QString& error)
{
    try {
        tirsa::report::ReportPreview preview(std::move(report), services, parent);
        preview.exec();
        return true;
    } catch (const tirsa::report::ReportError& e) {
        // Handed back as text: the caller throws its own ReportError.
        error = e.message();
        return false;
    }
}

extern "C" Q_DECL_EXPORT bool tirsaAskPrint(QWidget* parent, QPrinter& printer, int pageCount)
{
    return tirsa::report::askPrintWithQtDialog(parent, printer, pageCount);
}

extern "C" Q_DECL_EXPORT bool tirsaAskPageSetup(QWidget* parent, QPrinter& printer)
{
    return tirsa::report::askPageSetupWithQtDialog(parent, printer);
}

static_assert(std::is_same_v<decltype(&tirsaShowPreview), tirsa::report::ShowPreviewFunction>);
static_assert(std::is_same_v<decltype(&tirsaAskPrint), tirsa::report::AskPrintFunction>);
static_assert(std::is_same_v<decltype(&tirsaAskPageSetup), tirsa::report::AskPageSetupFunction>);
