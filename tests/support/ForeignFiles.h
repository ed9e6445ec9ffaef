#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

// Files that are not a sound database of the program, made as their own tools make them: other
// programs' SQLite files straight through SQLite, and damaged files by garbling pages of a real one.
namespace tirsa::support {

using namespace Qt::StringLiterals;

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Runs `statements` on a new or existing file with SQLite alone.
inline void sqliteFile(const QString& path, const QStringList& statements)
{
    sqlite3* raw = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &raw) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    for (const QString& s : statements) {
        char* error = nullptr;
        if (sqlite3_exec(raw, s.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string what = s.toStdString() + ": " + (error ? error : "");
            sqlite3_free(error);
            sqlite3_close(raw);
            throw std::runtime_error(what);
        }
    }
    sqlite3_close(raw);
}

// A browser's history: its own tables and version number, no mark, the rollback journal.
inline void browserHistory(const QString& path)
{
    sqliteFile(path, {u"PRAGMA user_version = 78"_s,
                      u"CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT, visit_count INTEGER)"_s,
                      u"CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER, visit_date INTEGER)"_s,
                      u"INSERT INTO moz_places (url, title, visit_count) VALUES ('https://www.example.com.tr/', 'Örnek', 3)"_s});
}

// Another program's staff file: a table named Personel among others, none of the program's.
inline void otherStaffFile(const QString& path)
{
    sqliteFile(path, {u"CREATE TABLE Personel (ID INTEGER PRIMARY KEY, AdSoyad TEXT, Maas REAL)"_s,
                      u"CREATE TABLE Izin (ID INTEGER PRIMARY KEY, PersonelID INTEGER, Gun INTEGER)"_s,
                      u"INSERT INTO Personel (AdSoyad, Maas) VALUES ('Ali Veli', 1000)"_s});
}

// Writes a pattern over `count` pages from page `first` (1 is the header's page): what a failing
// disk or a half-written copy leaves.
inline void garblePages(const QString& path, int first, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) throw std::runtime_error("garble: open");
    const QByteArray header = f.read(100);
    int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1) pageSize = 65536;
    for (int page = first; page < first + count; ++page) {
        if (qint64(page) * pageSize > f.size()) break;
        f.seek(qint64(page - 1) * pageSize);
        QByteArray junk(pageSize, '\0');
        for (int i = 0; i < pageSize; ++i) junk[i] = char((i * 37 + page * 11) & 0xff);
        f.write(junk);
    }
}

// The same over the last pages of the file: rows written after the schema was made.
inline void garbleLastPages(const QString& path, int count)
{
    const QByteArray header = fileBytes(path).left(100);
    int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1) pageSize = 65536;
    const int pages = int(QFileInfo(path).size() / pageSize);
    garblePages(path, pages - count + 1, count);
}

} // namespace tirsa::support
