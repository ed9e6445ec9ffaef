#include "DeleteRecord.h"

#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"

namespace tirsa::app {

bool deleteCurrentRecord(db::Dataset& dataset, QWidget* parent)
{
    if (!dataset.isOpen() || dataset.isEmpty()) return false;
    if (!Messages::warningYesNo(parent, QStringLiteral("Kaydı silmek istediğinize eminmisiniz ?"))) return false;
    try {
        dataset.remove();
        return true;
    } catch (const db::DbError& e) {
        Messages::error(parent, QStringLiteral(" Dikkat bu kaydı silemezsiniz !!! ") + e.message());
    } catch (const std::exception& e) {
        Messages::error(parent, QStringLiteral(" Dikkat bu kaydı silemezsiniz !!! ") + QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace tirsa::app
