#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tirsa::db {
class Database;
}

// All the program holds about one person, for the person's right to know it: their record, every
// row of every table that names them (lists, forms, vehicle entries naming them as driver, salary,
// leave), the photo.
namespace tirsa::data {

struct PersonDataSection {
    QString table;
    QString title;
    QStringList columns;
    QList<QVariantList> rows;
};

struct PersonData {
    qint64 id = 0;
    QString name;
    QList<PersonDataSection> sections; // the person's record first, then the tables by name
};

// Why the user the database works for may not export a person's data (it reaches every area and
// the history: an administrator's), in Turkish; empty when they may.
QString personDataRefusal(db::Database& db);

// Throws db::DbError when there is no such person.
PersonData collectPersonData(db::Database& db, qint64 personId);

// As JSON: {"kisi": ID, "adSoyad": ..., "olusturma": ..., "tablolar": {TABLE: [{COLUMN: VALUE}]}};
// dates as yyyy-MM-dd, times of day as yyyy-MM-ddTHH:mm:ss, pictures and other bytes as base64.
QByteArray personDataJson(const PersonData& data, const QDateTime& when);

// As a readable PDF in sections. Empty when written; else why not.
QString writePersonDataPdf(const QString& path, const PersonData& data, const QDateTime& when);
// The same as JSON.
QString writePersonDataJson(const QString& path, const PersonData& data, const QDateTime& when);

// Logs in the change history that the person's data was exported (who, when, in which form,
// where). Throws db::DbError.
void logPersonDataExport(db::Database& db, qint64 personId, const QString& format, const QString& path);
// The same through a connection of its own, for a command that reads through a read-only one.
void logPersonDataExport(const QString& databasePath, qint64 personId, const QString& format, const QString& path);

} // namespace tirsa::data
