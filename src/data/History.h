#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// The change history: one row of Gecmis per event (who, when, from which computer, which table
// and key, what was done) with the changed fields' old and new values as one JSON object
// ({"Maas":[1000,1200]}). Rows are written by triggers in the same transaction as the change; on a
// file each row also carries the hash of the row before it, so that an altered or cut history is
// found (verifyHistory).
inline constexpr char16_t kHistoryTable[] = u"Gecmis";

// The actions a history row names.
namespace HistoryAction {
inline constexpr char16_t Insert[] = u"Ekleme";
inline constexpr char16_t Update[] = u"Değişiklik";
inline constexpr char16_t Delete[] = u"Silme";
inline constexpr char16_t Import[] = u"Aktarma";
inline constexpr char16_t Print[] = u"Yazdırma";
inline constexpr char16_t Export[] = u"Dışa aktarma";
inline constexpr char16_t Open[] = u"Açma";
inline constexpr char16_t Destruction[] = u"İmha";
} // namespace HistoryAction

// Makes the history table where missing (no triggers): for a copy that brings another
// database's history along before the upgrade installs the rest.
void createHistoryTable(db::Database& db);

// Makes the history table where missing and gives every other table of the database its
// triggers, replacing those made for an older shape of the table. Cheap when all is in place
// (run by every upgrade, so tables an upgrade adds are covered). Throws DbError.
void installHistory(db::Database& db);

// An event that is no change of a row: a printout, an export, a record opened, an import, a
// destruction. `table` and `key` name what it was about where there is one; `note` says the rest
// ("Personel listesi, 120 satır, xlsx"). Written with the same who/when/computer as the triggers'
// rows, and into the chain on a file. Throws DbError.
struct HistoryEvent {
    QString action; // one of HistoryAction, or another short word
    QString table;  // may be empty
    QVariant key;
    QVariant personId;
    QVariant vehicleId;
    QString note;
};
void logHistoryEvent(db::Database& db, const HistoryEvent& event);
// The same through a connection of its own, for a command that reads through a read-only one.
void logHistoryEvent(const QString& databasePath, const HistoryEvent& event);

// A bulk load (sample data, an import) is recorded as one entry per table it added rows to, not
// one per row: while this lives the file's row-by-row history is paused; finish() (inside the
// load's transaction) writes the entries ("Personel: 2.000 satır"). A server records every row
// of every client regardless, and gets the entries besides.
class BulkHistory {
public:
    BulkHistory(db::Database& db, QString action, QString note);
    ~BulkHistory();
    BulkHistory(const BulkHistory&) = delete;
    BulkHistory& operator=(const BulkHistory&) = delete;
    void finish();

private:
    db::Database& m_db;
    QString m_action, m_note;
    QHash<QString, qint64> m_before; // rows per table when the load began
    bool m_paused = true;
};

// Reading the history.
struct HistoryChange {
    QString field;
    QVariant before; // null where the field was empty (or the row did not exist)
    QVariant after;
};

struct HistoryEntry {
    qint64 id = 0;
    QDateTime when;
    QString user;
    QString computer;
    QString table;
    QVariant key;
    QString action;
    QVariant personId;
    QVariant vehicleId;
    QString note;
    QList<HistoryChange> changes;
};

struct HistoryFilter {
    std::optional<qint64> personId;  // the person's own row and the rows of their lists
    std::optional<qint64> vehicleId; // the same for a vehicle
    QDate since;                     // from that day on; invalid: all
    int limit = 0;                   // the newest this many; 0: all
};

// Oldest first.
QList<HistoryEntry> readHistory(db::Database& db, const HistoryFilter& filter);
QList<HistoryChange> parseChanges(const QString& json);

// A value as a person reads it: dates as dd.MM.yyyy, amounts with the Turkish separators, the
// field's kind taken from `table`'s column.
QString historyValueText(db::Database& db, const QString& table, const QString& field, const QVariant& value);

// What a look over a file's chain found.
struct HistoryCheck {
    bool ok = true;
    qint64 rows = 0;
    qint64 firstBad = 0; // the first row whose link does not match, 0 when none
    QString lastHash;    // the newest row's hash: noted down elsewhere, it shows a cut tail later
    QString message;     // Turkish, for the user
};
HistoryCheck verifyHistory(db::Database& db);

} // namespace tirsa::data
