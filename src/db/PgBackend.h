#pragma once

#include "Backend.h"
#include "ServerAddress.h"

namespace tirsa::db {

// A connection to a PostgreSQL server (13 or newer) through libpq. The address may not hold a
// password: libpq takes it from its password file (PGPASSFILE, ~/.pgpass) or PGPASSWORD. Throws
// DbError naming the server (never the password) when it cannot be reached, refuses the login or
// is too old.
std::unique_ptr<Backend> openPgBackend(const QString& address, Database::Mode mode);

} // namespace tirsa::db
