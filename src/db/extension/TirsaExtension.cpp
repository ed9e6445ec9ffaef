// The dialect's functions and Turkish collation for any SQLite tool:
//   sqlite3 Personel.db
//   sqlite> .load /path/to/libtirsa_sqlite
#include "db/HistoryFunctions.h"
#include "db/JetFunctions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_tirsasqlite_init(sqlite3* db, char** errMsg, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    int rc = tirsa::db::registerJetFunctions(db);
    // Changes made through the shell are recorded as the operating-system user's.
    if (rc == SQLITE_OK) rc = tirsa::db::registerHistoryFunctions(db, nullptr);
    if (rc != SQLITE_OK && errMsg) *errMsg = sqlite3_mprintf("tirsa: functions could not be registered");
    return rc;
}
