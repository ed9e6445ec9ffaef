/*
 * Prints an official form by passing the shared report printer a single binding of the form's ID
 * parameter to the row id.
 */
#include "FormPrint.h"

#include "app/PrintReport.h"

namespace tirsa::forms {

bool printOfficialForm(db::Database& db, const QString& kind, const QString& param, qint64 id, bool freeModule, QWidget* parent)
{
    return app::printReport(db, kind, {{param, id}}, freeModule, parent);
}

} // namespace tirsa::forms
