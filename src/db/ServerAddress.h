#pragma once

#include <QString>

namespace tirsa::db {

// Whether `path` names a PostgreSQL database (postgresql://… or postgres://…) rather than a file.
bool isServerAddress(const QString& path);

} // namespace tirsa::db
