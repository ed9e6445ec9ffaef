#pragma once

#include <QString>

#include <memory>

namespace tirsa::db {
class Database;
}
namespace tirsa::data {
class Rights;
}

namespace tirsa::app {

// The rights of the user who logged in, kept with the program's database (context().db); none
// before the login, or on a database opened without one, when everything is allowed.
const data::Rights* sessionRights();
// Loads the user's rights, has the database consult them for every read and write, and reads
// the lists already open again under them.
void startSession(db::Database& db, qint64 userId);

// Whether the user may open a window class ("FrmPersonel"); when not, `why` gets the tooltip's
// sentence.
bool mayOpenWindow(const QString& windowClass, QString* why = nullptr);

} // namespace tirsa::app
