/*
 * Implements the due command. It checks the options first, so that every command-line mistake
 * returns 2 before the database is touched. It then opens the program database for reading, asks
 * dueList for the items from `today` up to N days ahead, and prints them either as an aligned text
 * table or as an indented JSON array. A missing database or a database error returns 1.
 */
#include "DueCommand.h"

#include "CommandOptions.h"

#include "data/DatabaseFile.h"
#include "data/DueQueries.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

const char* const kDueUsage = "Kullanım: tirsa due [--days N] [--format txt|json]\n"
                              "Süresi dolmuş ya da N gün içinde dolacak olanları (araç tarihleri, pasaportlar, vizeler) ve\n"
                              "bugün ödenecek maaşları tarih sırasıyla yazar; N verilmezse 10. Liste boşsa hiçbir şey yazmaz.\n";

// Upper bound for --days. A larger value is refused with exit 2 instead of being passed on to
// dueList.
constexpr int kMaxDays = 3650;

QString dateText(const QDate& d) { return d.toString(u"dd.MM.yyyy"_s); }

// Columns padded to their widest cell, two blanks apart; no blanks at the end of a line.
void writeText(const QList<data::DueItem>& items, QTextStream& out)
{
    // The header row goes into `rows` first so that its captions count toward the column widths.
    // Each item then adds five cells in the same order as the header.
    QList<QStringList> rows{{u"Tür"_s, u"Tarih"_s, u"Kalan gün"_s, u"Personel / Plaka"_s, u"Firma"_s}};
    for (const data::DueItem& it : items)
        rows << QStringList{it.kindText, dateText(it.date), QString::number(it.daysLeft), it.name, it.company};
    // One width per header column. Every row has exactly five cells, so `c` stays in range.
    // Example: "Tarih" is 5 characters but a date in dd.MM.yyyy form is 10, so that column gets
    // width 10.
    QList<int> widths(rows.first().size(), 0);
    for (const QStringList& r : rows)
        for (int c = 0; c < r.size(); ++c) widths[c] = std::max(widths[c], int(r[c].size()));
    for (const QStringList& r : rows) {
        QString line;
        for (int c = 0; c < r.size(); ++c) {
            // The days left line up on their right edge.
            const QString cell = c == 2 ? r[c].rightJustified(widths[c]) : r[c].leftJustified(widths[c]);
            // Two blanks go between cells, but none after the last cell.
            line += cell + (c + 1 < r.size() ? u"  "_s : QString());
        }
        // Trimming drops the padding of the last column, for example when a company is shorter
        // than the widest one or is empty.
        out << QStringView(line).trimmed() << '\n';
    }
}

void writeJson(const QList<data::DueItem>& items, QTextStream& out)
{
    QJsonArray array;
    for (const data::DueItem& it : items)
        array.append(QJsonObject{{u"kind"_s, it.code},
                                 {u"title"_s, it.kindText},
                                 {u"date"_s, it.date.toString(Qt::ISODate)},
                                 {u"daysLeft"_s, it.daysLeft},
                                 {u"name"_s, it.name},
                                 {u"company"_s, it.company}});
    // The array is written as UTF-8 text converted to QString. Each item gets both its code and
    // its title, and the date in ISO form.
    out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace

int runDue(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err, const QDate& today)
{
    CommandOptions options({
        {u"days"_s, u"N"_s, u"--days için bir gün sayısı gerekli"_s},
        {u"format"_s, u"BİÇİM"_s, u"--format için bir değer gerekli (txt ya da json)"_s},
    });
    // Help prints the usage to `out` and succeeds. Any mistake from parse returns 2.
    switch (options.parse(args, err, QString::fromUtf8(kDueUsage))) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << kDueUsage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    // The due command takes no free words.
    if (!options.positional().isEmpty()) {
        err << "Fazla bağımsız değişken: " << options.positional().first() << '\n' << kDueUsage;
        return 2;
    }
    // The default window when --days is not given.
    int days = 10;
    if (options.isSet(u"days"_s)) {
        bool ok = false;
        days = options.value(u"days"_s).toInt(&ok);
        // toInt fails on non-numbers, so "abc" is refused here, and so are "-1" and 3651.
        if (!ok || days < 0 || days > kMaxDays) {
            err << "--days 0 ile " << kMaxDays << " arasında bir tam sayı olmalı: " << options.value(u"days"_s) << '\n';
            return 2;
        }
    }
    // The format is matched case-insensitively, so "JSON" works. The error message repeats the
    // value exactly as it was typed.
    const QString format = options.isSet(u"format"_s) ? options.value(u"format"_s).toLower() : u"txt"_s;
    if (format != u"txt" && format != u"json") {
        err << "Bilinmeyen biçim: " << options.value(u"format"_s) << " (txt ya da json)\n";
        return 2;
    }
    // databaseFound writes its own reason to `err`. Checking here turns a missing file into exit 1
    // without trying to open it.
    if (!databaseFound(databasePath, err)) return 1;
    try {
        const std::unique_ptr<db::Database> database = data::openProgramDatabaseForReading(databasePath);
        const QList<data::DueItem> items = data::dueList(*database, today, days);
        // An empty list writes nothing at all: no header line and no "[]" either.
        if (items.isEmpty()) return 0;
        if (format == u"json")
            writeJson(items, out);
        else
            writeText(items, out);
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

} // namespace tirsa::cli
