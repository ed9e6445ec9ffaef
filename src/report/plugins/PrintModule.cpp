// The print library: the report preview and the printer dialogs, over Qt's print support.

#include "ReportPreview.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

namespace tirsa::report {

namespace {

class QtPreviewLibrary final : public PreviewLibrary {
public:
    bool show(Report& report, const PreviewServices& services, QWidget* parent, QString& error) override
    {
        try {
            ReportPreview preview(std::move(report), services, parent);
            preview.exec();
            return true;
        } catch (const ReportError& e) {
            // Handed back as text: the caller throws its own ReportError.
            error = e.message();
            return false;
        }
    }

    bool askPrint(QWidget* parent, QPrinter& printer, int pageCount) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pageCount);
        return dialog.exec() == QDialog::Accepted;
    }

    bool askPageSetup(QWidget* parent, QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

} // namespace tirsa::report

extern "C" Q_DECL_EXPORT tirsa::report::PreviewLibrary* tirsaCreatePreviewLibrary() { return new tirsa::report::QtPreviewLibrary; }
