#pragma once

#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Helpers for the schema and upgrade tests: reading a file's schema back, and writing a file the
// way another tool would, straight through SQLite without the dialect layer.
namespace schema_fixtures {

// Every table and index with its SQL, in name order: equal dumps mean an unchanged schema.
inline QString schemaDump(tirsa::db::Database& db)
{
    QStringList out;
    for (const QVariantList& r :
         db.query("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name").rows)
        out << u"%1 %2 %3 %4"_s.arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
    return out.join(u'\n');
}

inline QStringList columnNames(tirsa::db::Database& db, const QString& table)
{
    QStringList names;
    for (const auto& c : db.tableColumns(table)) names << c.name;
    return names;
}

inline QStringList indexesOf(tirsa::db::Database& db, const QString& table)
{
    QStringList names;
    for (const QVariantList& r :
         db.query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :t COLLATE NOCASE AND sql IS NOT NULL ORDER BY name",
                  {{"t", table}})
             .rows)
        names << r[0].toString();
    return names;
}

inline qint64 rowCount(tirsa::db::Database& db, const QString& table)
{
    return db.scalar(u"SELECT count(*) FROM \"%1\""_s.arg(table)).toLongLong();
}

// Runs plain SQL on a file with SQLite alone (no collation, no Jet translation).
inline void plainSql(const QString& path, const QStringList& statements)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    for (const QString& s : statements) {
        char* err = nullptr;
        const int rc = sqlite3_exec(raw, s.toUtf8().constData(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << s.toStdString() << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close(raw);
}

// The base tables as an older tool may have left them: plain TEXT columns without collation or
// widths, just enough columns for the program's probes, a clear-text password.
inline QStringList anotherToolsBaseTables()
{
    return {
        "CREATE TABLE Personel (ID INTEGER PRIMARY KEY, Adi TEXT, Soyadi TEXT, AdSoyad TEXT, FirmaID INTEGER)",
        "CREATE TABLE VizitePuantaj (ID INTEGER PRIMARY KEY, PersonelID INTEGER, Yil INTEGER, Ay TEXT)",
        "CREATE TABLE VizitePer (ID INTEGER PRIMARY KEY, PersonelID INTEGER, BelgeDuzenTarih REAL)",
        "CREATE TABLE Vize (ID INTEGER PRIMARY KEY, PersonelID INTEGER, UlkeID INTEGER)",
        "CREATE TABLE Firma (ID INTEGER PRIMARY KEY, Firma TEXT, Unvan TEXT)",
        "CREATE TABLE Departman (ID INTEGER PRIMARY KEY, Departman TEXT)",
        "CREATE TABLE Gorev (ID INTEGER PRIMARY KEY, Gorev TEXT)",
        "CREATE TABLE Sehir (ID INTEGER PRIMARY KEY, Sehir TEXT)",
        "CREATE TABLE Ulke (ID INTEGER PRIMARY KEY, Ulke TEXT)",
        "CREATE TABLE Users (ID INTEGER PRIMARY KEY, UserName TEXT, Password TEXT)",
        "CREATE TABLE Config (ID INTEGER PRIMARY KEY, SMTPServer TEXT, MailUSerName TEXT, MailPassword TEXT)",
    };
}

} // namespace schema_fixtures
