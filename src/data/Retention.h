#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tirsa::db {
class Database;
}

// Keeping a person's data for the office's periods after they left ("İşten Ayrılış Tarihi"), and
// erasing it afterwards: the personal values go, what totals and statistics need stays (amounts,
// days, dates, counts, the vehicle figures, the keys that tie the rows together).
namespace tirsa::data {

// One kind of data with its own keeping period.
struct RetentionCategory {
    QString key;      // the setting retention/<key>
    QString name;     // as the page and the record name it
    int defaultYears; // years after leaving, where the office set none
};

// Identity and contact, health forms, salary and payments, official forms, photos and documents.
const QList<RetentionCategory>& retentionCategories();

// The years after leaving the category is kept: the setting retention/<key>, else its default.
int retentionYears(const QString& key);
// Empty when the setting was written; else why not.
QString setRetentionYears(const QString& key, int years);

// A person whose period is over in at least one category.
struct RetentionPerson {
    qint64 id = 0;
    QString name;             // as the record holds it now
    QDate left;               // İşten Ayrılış Tarihi
    QMap<QString, int> items; // by category key: how many values would be erased (0: none left)
    int total() const;
};

struct RetentionPlan {
    QDate day;                // the day the periods were measured on
    QMap<QString, int> years; // the setting used, by category key
    QList<RetentionPerson> persons;
    int total() const;
    // The persons with something to erase in the category.
    int personsIn(const QString& key) const;
};

// What would be erased on `day`; nothing is written. The persons are those with a leaving date
// whose period is over in some category and who still have a value of it to erase.
RetentionPlan planRetention(db::Database& db, const QDate& day = QDate::currentDate());

// Erases what planRetention finds on `day`, in one transaction (all or nothing); returns what was
// erased, which is what the plan of the same moment showed. Irreversible.
RetentionPlan applyRetention(db::Database& db, const QDate& day = QDate::currentDate());

// The name an erased person keeps: "Silinmiş kişi #ID".
QString erasedName(qint64 id);

// The personal old and new values of the change history rows of these persons, emptied to the
// field names (that a change happened, when and by whom stays), for those already erased
// ("Silinmiş kişi #ID") only. Runs inside applyRetention's transaction; on a server through the
// history owner's function tirsa_gecmis_imha, as the program's role may not update the history.
void erasePersonalHistoryValues(db::Database& db, const QList<qint64>& personIds);

// Where the destruction records go: "ImhaTutanaklari" in the backup folder.
QString destructionRecordFolder();

// The destruction record ("İmha Tutanağı") as a PDF at `path`: when, by whom, under which
// settings, which categories and how many persons. Empty when written; else why not.
QString writeDestructionRecord(const QString& path, const RetentionPlan& erased, const QString& by, const QDateTime& when);

// Keeps the destruction record in the change history: when, by whom, which categories under which
// setting, how many persons, and where the PDF went (empty: it could not be written).
void logDestruction(db::Database& db, const RetentionPlan& erased, const QString& by, const QString& recordPath);

} // namespace tirsa::data
