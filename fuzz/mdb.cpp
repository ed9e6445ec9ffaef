// An older installation's .mdb file: opened, its catalogue and every row read, and the import's
// dry run with its mapping onto the program's schema.

#include "FuzzSupport.h"

#include "legacy/JetFile.h"
#include "legacy/LegacyImport.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace tirsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString path = fuzz::scratch().filePath(u"old.mdb"_s);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) std::abort();
    }
    (void)legacy::storedPassword(bytes.left(4096));

    try {
        legacy::JetFile jet(path, QString());
        for (const legacy::JetTable& t : jet.tables()) {
            qint64 rows = 0;
            jet.readRows(t.name, [&](const legacy::JetRow& row) {
                fuzz::require(row.size() == t.columns.size());
                return ++rows < 10000;
            });
        }
    } catch (const legacy::JetError&) {
        // A file that cannot be read is refused with a message.
    }

    legacy::ImportOptions options;
    options.source = path;
    options.target = fuzz::scratch().filePath(u"new.db"_s);
    options.dryRun = true;
    const legacy::ImportReport report = legacy::importLegacyFile(options);
    fuzz::require(!QFile::exists(options.target));
    (void)legacy::formatReport(report);
    return 0;
}
