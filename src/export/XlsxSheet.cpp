/*
 * Loads the library's workbook writer, cleans the sheet name and lets writeViaTemporary run the
 * writer on a scratch file beside `path`. The target is replaced only when the writer reports
 * success.
 */
#include "XlsxSheet.h"

#include "SafeWrite.h"
#include "modules/Modules.h"

using namespace Qt::StringLiterals;

namespace tirsa::exporting {

namespace {

// At most 31 characters, none of those a sheet name may not hold.
QString cleanSheetName(const QString& name, const QString& fallback)
{
    // The name is cut to 31 characters before the replacing, so the result stays 31 long; "Ay:Yıl"
    // becomes "Ay Yıl".
    QString out = name.left(31);
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) out.replace(bad, u' ');
    // A name of only spaces or forbidden characters trims to empty and takes `fallback`.
    return out.trimmed().isEmpty() ? fallback : out;
}

} // namespace

bool writeXlsx(const QString& path, const QString& sheetName, const QString& fallbackName, bool rowsInOrder,
               const std::function<void(XlsxSheet&)>& fill, QString* why)
{
    // The lookup runs once per process; a null result is kept too, so every later call takes the
    // missing-module branch.
    static const auto write = reinterpret_cast<WriteWorkbook>(modules::moduleFunction(kXlsxLibrary, kWriteWorkbook));
    if (!write) {
        if (why) *why = modules::missingModuleText(kXlsxLibrary);
        return false;
    }
    const QString name = cleanSheetName(sheetName, fallbackName);
    QString reason;
    if (writeViaTemporary(
            path, [&](const QString& temporary) { return write(temporary, name, rowsInOrder, fill); }, &reason))
        return true;
    if (why) *why = reason;
    return false;
}

} // namespace tirsa::exporting
