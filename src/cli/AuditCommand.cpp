/*
 * Runs the audit command. It parses and checks every option first, then opens the database for
 * reading and does one of two things: it checks the history chain, or it reads the history entries
 * that match a person, a vehicle and a start date and prints them as text or indented JSON.
 * Mistakes in the options exit with 2 before the database is touched. A missing database or any
 * database error exits with 1, and a broken chain exits with kHistoryBroken. The text writer needs
 * the database to render field values, while the JSON writer passes the raw values through
 * jsonValue.
 */
#include "AuditCommand.h"

#include "CommandOptions.h"

#include "data/DatabaseFile.h"
#include "data/History.h"
#include "db/AccessGuard.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "input/DateInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

// Printed for --help, after every argument mistake, and handed to the option parser so that it can
// print it too; keep it in step with the option list below.
const char* const kAuditUsage = "Kullanım: tirsa audit [--person ID] [--vehicle ID] [--since gg.aa.yyyy] [--format txt|json]\n"
                                "          tirsa audit verify\n"
                                "Değişiklik geçmişini eskiden yeniye yazar: kim, ne zaman, hangi bilgisayardan, hangi kayıtta ne\n"
                                "yaptı; değişen her alan için eski → yeni değer. --person ve --vehicle bir personelin ya da aracın\n"
                                "kaydıyla listelerinin geçmişini verir. \"verify\" dosyadaki geçmişin zincirini denetler: sağlamsa\n"
                                "0, bir kayıt sonradan değiştirilmiş ya da silinmişse 3 ile çıkar.\n";

// Null or invalid values become JSON null, and strings and doubles keep their kind. Every other
// type goes through toLongLong, which gives 0 for a value it cannot convert.
QJsonValue jsonValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QJsonValue::Null;
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    return v.toLongLong();
}

// A null key prints as nothing, so the text line then shows the table name alone.
QString keyText(const QVariant& key) { return key.isNull() ? QString() : key.toString(); }

void writeText(db::Database& db, const QList<data::HistoryEntry>& entries, QTextStream& out)
{
    // One line per entry: time, user, computer, action, then table and key, then note, joined by
    // two spaces. Empty table-and-key or note parts are dropped instead of left as blank columns.
    // Each changed field follows on its own indented line.
    for (const data::HistoryEntry& e : entries) {
        QStringList head{e.when.toString(u"dd.MM.yyyy HH:mm:ss"_s), e.user, e.computer, e.action};
        QString what = e.table;
        if (!e.key.isNull()) what += u' ' + keyText(e.key);
        if (!what.isEmpty()) head << what;
        if (!e.note.isEmpty()) head << e.note;
        out << head.join(u"  "_s) << '\n';
        // Both sides go through historyValueText with the same table and field, so the old and new
        // values are rendered alike.
        for (const data::HistoryChange& c : e.changes)
            out << "    " << c.field << ": " << data::historyValueText(db, e.table, c.field, c.before) << " → "
                << data::historyValueText(db, e.table, c.field, c.after) << '\n';
    }
}

void writeJson(const QList<data::HistoryEntry>& entries, QTextStream& out)
{
    QJsonArray array;
    for (const data::HistoryEntry& e : entries) {
        QJsonArray changes;
        for (const data::HistoryChange& c : e.changes)
            changes.append(QJsonObject{{u"field"_s, c.field}, {u"before"_s, jsonValue(c.before)}, {u"after"_s, jsonValue(c.after)}});
        array.append(QJsonObject{{u"id"_s, e.id},
                                 {u"time"_s, e.when.toString(Qt::ISODate)},
                                 {u"user"_s, e.user},
                                 {u"computer"_s, e.computer},
                                 {u"action"_s, e.action},
                                 {u"table"_s, e.table},
                                 {u"key"_s, jsonValue(e.key)},
                                 {u"personId"_s, jsonValue(e.personId)},
                                 {u"vehicleId"_s, jsonValue(e.vehicleId)},
                                 {u"note"_s, e.note},
                                 {u"changes"_s, changes}});
    }
    // The whole array is built before anything is written, so the output is a single JSON
    // document; an empty history still prints an empty array.
    out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// An absent option succeeds and leaves `into` unset. A present one must parse as a positive
// integer, so "0", "-3" or "12a" write a message to err and return false.
bool readId(const CommandOptions& options, const QString& name, std::optional<qint64>& into, QTextStream& err)
{
    if (!options.isSet(name)) return true;
    bool ok = false;
    const qint64 id = options.value(name).toLongLong(&ok);
    if (!ok || id <= 0) {
        err << "--" << name << " bir kayıt numarası (pozitif tam sayı) olmalı: " << options.value(name) << '\n';
        return false;
    }
    into = id;
    return true;
}

} // namespace

int runAudit(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err)
{
    CommandOptions options({
        {u"person"_s, u"ID"_s, u"--person için bir personel numarası gerekli"_s},
        {u"vehicle"_s, u"ID"_s, u"--vehicle için bir araç numarası gerekli"_s},
        {u"since"_s, u"TARİH"_s, u"--since için bir tarih gerekli (gg.aa.yyyy)"_s},
        {u"format"_s, u"BİÇİM"_s, u"--format için bir değer gerekli (txt ya da json)"_s},
    });
    switch (options.parse(args, err, QString::fromUtf8(kAuditUsage))) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << kAuditUsage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    // "verify" counts only as the first bare word. With it, one word is allowed; without it, none
    // is. So "audit verify x" reports "x" and "audit foo" reports "foo".
    const QStringList words = options.positional();
    const bool verify = !words.isEmpty() && words.first() == u"verify";
    if (words.size() > (verify ? 1 : 0)) {
        err << "Fazla bağımsız değişken: " << words.value(verify ? 1 : 0) << '\n' << kAuditUsage;
        return 2;
    }
    // verify checks the whole chain, so filters and a format are refused rather than silently
    // ignored.
    if (verify && (options.isSet(u"person"_s) || options.isSet(u"vehicle"_s) || options.isSet(u"since"_s) || options.isSet(u"format"_s))) {
        err << "verify başka seçenek almaz\n" << kAuditUsage;
        return 2;
    }
    data::HistoryFilter filter;
    // readId has already written the message, so only the exit code is left to give here.
    if (!readId(options, u"person"_s, filter.personId, err) || !readId(options, u"vehicle"_s, filter.vehicleId, err)) return 2;
    if (options.isSet(u"since"_s)) {
        const input::TypedDate d = input::parseTypedDate(options.value(u"since"_s));
        // Both parseTypedDate's ok flag and a valid date are required before the date becomes the
        // filter's start.
        if (!d.ok || !d.date.isValid()) {
            err << "--since geçerli bir tarih değil (gg.aa.yyyy, örneğin 15.06.2024): " << options.value(u"since"_s) << '\n';
            return 2;
        }
        filter.since = d.date;
    }
    // The format is compared in lower case, so "JSON" is accepted; no --format means text.
    const QString format = options.isSet(u"format"_s) ? options.value(u"format"_s).toLower() : u"txt"_s;
    if (format != u"txt" && format != u"json") {
        err << "Bilinmeyen biçim: " << options.value(u"format"_s) << " (txt ya da json)\n";
        return 2;
    }
    // The file is looked for only after every option has passed, so a bad option gives 2 even when
    // the database is missing.
    if (!databaseFound(databasePath, err)) return 1;
    try {
        const std::unique_ptr<db::Database> database = data::openProgramDatabaseForReading(databasePath);
        if (verify) {
            const data::HistoryCheck check = data::verifyHistory(*database);
            (check.ok ? out : err) << check.message << '\n';
            return check.ok ? 0 : kHistoryBroken;
        }
        // A database without the history table has no history: nothing is printed and the exit
        // code is 0.
        if (!database->tableExists(QString::fromUtf16(data::kHistoryTable))) return 0;
        // The history holds every area's old and new values: on a server only a role whose user
        // manages users reads it (on a file the file system decides).
        if (const db::AccessGuard* guard = database->accessGuard();
            guard && !guard->may(QString::fromUtf16(data::kHistoryTable), {}, db::AccessGuard::See)) {
            err << "Değişiklik geçmişini görme yetkiniz yok (Kullanıcılar).\n";
            return 1;
        }
        const QList<data::HistoryEntry> entries = data::readHistory(*database, filter);
        if (format == u"json")
            writeJson(entries, out);
        else
            writeText(*database, entries, out);
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

} // namespace tirsa::cli
