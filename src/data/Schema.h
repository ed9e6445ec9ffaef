#pragma once

#include <QStringList>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// Makes the base tables of a new installation in their original form (the columns that later
// versions added come from the start-up upgrade, exactly as on an old file) and seeds them: the
// 81 provinces with their plate code as ID, a list of countries with Türkiye first, and the first
// user with the name and password of the settings, the password hashed. One transaction.
// Unseeded, for a database whose every row is about to come from another.
enum class Seed { Lists, None };
void createBaseSchema(db::Database& db, Seed seed = Seed::Lists);

// The names of the base tables, in the order they are created.
QStringList baseTables();

} // namespace tirsa::data
