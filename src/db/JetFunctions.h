#pragma once

struct sqlite3;

namespace tirsa::db {

// Registers the functions of the Jet dialect (Date(), CINT) and the Turkish text collation on
// a connection. Must run before any statement is prepared, or those keep SQLite's own date().
// Returns an SQLite result code.
int registerJetFunctions(sqlite3* db);

} // namespace tirsa::db
