/*
 * Starts from the default preview services and replaces two of them: the save-path question goes
 * to Dialogs::saveFileName and errors go to Messages::error.
 */
#include "ProgramPreview.h"

#include "Messages.h"

namespace tirsa::app {

report::PreviewServices programPreviewServices()
{
    report::PreviewServices s = report::defaultPreviewServices();
    s.askSavePath = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
        return Dialogs::saveFileName(parent, caption, suggested, filter);
    };
    s.showError = [](QWidget* parent, const QString& message) { Messages::error(parent, message); };
    return s;
}

} // namespace tirsa::app
