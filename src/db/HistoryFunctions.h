#pragma once

#include <QString>

struct sqlite3;

namespace tirsa::db {

// What the history triggers of a file ask of the connection that writes: who works through it
// and whether rows are recorded one by one (a bulk load writes one entry per table instead).
struct HistorySession {
    QString user; // the program's user once logged in; empty: the operating-system user
    bool paused = false;
    // The retention's erasure is under way: its changes are recorded by field name only, and
    // history rows may have their values emptied to the names-only form.
    bool erasing = false;
};

// Registers the functions the history triggers of a file call:
//   tirsa_kullanici()   the program's user, else the operating-system user
//   tirsa_bilgisayar()  this computer's name
//   tirsa_gecmis_acik() 1 unless the connection paused row-by-row history
//   tirsa_degisim(name, old, new, ...) the changed pairs as JSON members ("Ad":[old,new]), or NULL;
//                       while erasing, the names alone ("Ad":[])
//   tirsa_gecmis_imha() 1 while the connection erases personal values
//   tirsa_adlar(json)   a change's names-only form ({"Ad":[],"Soyad":[]}, names sorted), NULL for NULL
//   tirsa_birlestir(part, ...) the members as one JSON object, NULL when there are none
//   tirsa_ozet(value, ...) the SHA-256 of the values, in hex: a history row's link in the chain
// `session` may be null (the sqlite3 shell's extension): no program user, never paused.
int registerHistoryFunctions(sqlite3* db, HistorySession* session);

// The user a command or a tool records when no program user is logged in.
QString operatingSystemUser();

} // namespace tirsa::db
