#pragma once

// A table of the target's own in a scratch database, and the program's dataset over it.

#include "FuzzSupport.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include <QStringList>

namespace tirsa::fuzz {

// Creates `table` by the Jet statement `create`, inserts `rows` (each the text of a VALUES list
// for the columns after ID) and opens a dataset over the whole table; made once, kept for the run.
inline db::Dataset* openTable(const QString& table, const QString& create, const QStringList& rows = {})
{
    auto* db = new db::Database(scratch().filePath(table + u".db"_s));
    db->exec(create);
    for (const QString& r : rows) db->exec(u"INSERT INTO %1 VALUES (NULL, %2)"_s.arg(table, r));
    auto* ds = new db::Dataset(*db, table, u"SELECT * FROM %1"_s.arg(table));
    ds->open();
    return ds;
}

} // namespace tirsa::fuzz
