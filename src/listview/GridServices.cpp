/*
 * Holds the grid's single set of services, filled on first use with plain Qt message, save and
 * font dialogs; the program may replace any of them through the returned reference.
 */
#include "GridServices.h"

#include "report/FileDialogs.h"

#include <QFontDialog>
#include <QMessageBox>

namespace tirsa::listview {

GridServices& gridServices()
{
    // Initialised once, on the first call, so replacements made later through the reference
    // persist.
    static GridServices services = [] {
        GridServices s;
        s.error = [](QWidget* parent, const QString& text) { QMessageBox::critical(parent, QString(), text); };
        s.engineError = s.error;
        s.information = [](QWidget* parent, const QString& text) { QMessageBox::information(parent, QString(), text); };
        s.saveFileName = [](QWidget* parent, const QString& caption, const QString& proposed, const QString& filter) {
            return report::saveFileName(parent, caption, proposed, filter);
        };
        s.font = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
            bool ok = false;
            const QFont f = QFontDialog::getFont(&ok, initial, parent);
            // Cancelling gives an empty optional rather than the initial font.
            return ok ? std::optional<QFont>(f) : std::nullopt;
        };
        return s;
    }();
    return services;
}

} // namespace tirsa::listview
