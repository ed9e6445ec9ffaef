/*
 * Deletes a dataset's current row after a yes/no warning, turning a database error or any other
 * standard exception into an error message and a false result.
 */
#include "DeleteRecord.h"

#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"

using namespace Qt::StringLiterals;

namespace tirsa::app {

bool deleteCurrentRecord(db::Dataset& dataset, QWidget* parent)
{
    // A closed or empty dataset has no current row, so no question is asked.
    if (!dataset.isOpen() || dataset.isEmpty()) return false;
    if (!Messages::warningYesNo(parent, u"Kaydı silmek istediğinize eminmisiniz ?"_s)) return false;
    try {
        dataset.remove();
        return true;
    } catch (const db::DbError& e) {
        Messages::error(parent, u" Dikkat bu kaydı silemezsiniz !!! "_s + e.message());
    } catch (const std::exception& e) {
        Messages::error(parent, u" Dikkat bu kaydı silemezsiniz !!! "_s + QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace tirsa::app
