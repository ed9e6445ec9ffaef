#include "LegacyImport.h"

#include "JetFile.h"

#include "data/DatabaseCopy.h"
#include "data/History.h"
#include "data/Passwords.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/ServerAddress.h"
#include "export/SafeWrite.h"
#include "export/Scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace tirsa::legacy {

namespace {

using db::FieldKind;

// The references between tables that the program's queries join along. Nothing in either engine
// keeps them, so an old file may hold a number without its row.
struct Relation {
    const char16_t* table;
    const char16_t* column;
    const char16_t* target;
};

const Relation kRelations[] = {
    {u"VizitePuantaj", u"PersonelID", u"Personel"},
    {u"Vize", u"PersonelID", u"Personel"},
    {u"OncekiIS", u"PersonelID", u"Personel"},
    {u"PerIzin", u"PersonelID", u"Personel"},
    {u"PerIzinKota", u"PersonelID", u"Personel"},
    {u"PerMaas", u"PersonelID", u"Personel"},
    {u"PerMaasKesinti", u"PersonelID", u"Personel"},
    {u"PERHARCIRAH", u"PersonelID", u"Personel"},
    {u"PERHARCAMA", u"PersonelID", u"Personel"},
    {u"VizitePer", u"PersonelID", u"Personel"},
    {u"ViziteYakin", u"PersonelID", u"Personel"},
    {u"YakinSaglik", u"PersonelID", u"Personel"},
    {u"IseGiris", u"PersonelID", u"Personel"},
    {u"SSKEK7", u"PersonelID", u"Personel"},
    {u"IAB", u"PersonelID", u"Personel"},
    {u"IABDil", u"PersonelID", u"Personel"},
    {u"IsAkit", u"PersonelID", u"Personel"},
    {u"AracHareket", u"PersonelID", u"Personel"},
    {u"AracYakit", u"PersonelID", u"Personel"},
    {u"OGSHAREKET", u"PERSONELID", u"Personel"},
    {u"Personel", u"FirmaID", u"Firma"},
    {u"IseGiris", u"FirmaID", u"Firma"},
    {u"SSKEK7", u"FirmaID", u"Firma"},
    {u"IAB", u"FirmaID", u"Firma"},
    {u"IsAkit", u"FirmaID", u"Firma"},
    {u"Araclar", u"FirmaID", u"Firma"},
    {u"AracHareket", u"AracID", u"Araclar"},
    {u"AracYakit", u"AracID", u"Araclar"},
    {u"AracBakim", u"AracID", u"Araclar"},
    {u"OGSHAREKET", u"ARACID", u"Araclar"},
    {u"Personel", u"DepartmanID", u"Departman"},
    {u"Personel", u"GorevID", u"Gorev"},
    {u"Personel", u"DogumYeri", u"Sehir"},
    {u"Personel", u"Nufus_Il", u"Sehir"},
    {u"Firma", u"SehirID", u"Sehir"},
    {u"Personel", u"UlkeID", u"Ulke"},
    {u"Vize", u"UlkeID", u"Ulke"},
    {u"ViziteYakin", u"Yakin_UyrukUlke", u"Ulke"},
    {u"YakinSaglik", u"Yakin_UyrukUlke", u"Ulke"},
};

// The lists a new installation is seeded with; a file holding only these counts as empty.
const QStringList& seededTables()
{
    // A new file's first user gets its rights, and the history records that: neither is data.
    static const QStringList t{u"sehir"_s, u"ulke"_s, u"users"_s, u"kullaniciyetki"_s, u"gecmis"_s};
    return t;
}

// The engine's date range: 1 Jan 100 to 31 Dec 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kPastLastDay = 2958466.0;

// The old engine counts days before 30 Dec 1899 negative with the time of day added away from
// zero; here the time is always the fraction above the day (so -1.25, 29 Dec 06:00, is -0.75).
double dayNumber(double ole)
{
    if (ole >= 0) return ole;
    const double day = std::ceil(ole);
    return day + (day - ole);
}

QString currencyText(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    const quint64 a = negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
    return u"%1%2.%3"_s.arg(negative ? u"-"_s : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QChar(u'0'));
}

// A value as the report shows it: texts in quotes and shortened, the rest as read.
QString shown(const QVariant& v, JetType type)
{
    if (v.isNull()) return u"(boş)"_s;
    switch (type) {
    case JetType::Currency: return currencyText(v.toLongLong());
    case JetType::Binary:
    case JetType::Ole: return u"(%1 bayt)"_s.arg(v.toByteArray().size());
    case JetType::Text:
    case JetType::Memo: {
        QString s = v.toString();
        if (s.size() > 80) s = s.left(77) + u"..."_s;
        return u'"' + s + u'"';
    }
    case JetType::Single: return QString::number(v.toFloat(), 'g', 9);
    case JetType::Double:
    case JetType::DateTime: return QString::number(v.toDouble(), 'g', 17);
    default: return v.toString();
    }
}

int codePoints(const QString& s)
{
    int n = int(s.size());
    for (QChar c : s)
        if (c.isLowSurrogate()) --n;
    return n;
}

QString cutToCodePoints(const QString& s, int width)
{
    int units = 0;
    for (int cp = 0; cp < width && units < s.size(); ++cp) units += s[units].isHighSurrogate() && units + 1 < s.size() ? 2 : 1;
    return s.left(units);
}

struct Converted {
    QVariant value;
    QString refusal; // why the schema would refuse the value
    bool cut = false;
};

struct IntRange {
    qint64 lo, hi;
};

IntRange rangeOf(FieldKind k)
{
    switch (k) {
    case FieldKind::Byte: return {0, 255};
    case FieldKind::Short: return {-32768, 32767};
    case FieldKind::Boolean: return {-1, 1};
    default: return {-2147483648LL, 2147483647LL};
    }
}

// One old value in the kind of the column it goes into. Exact where both kinds allow: Currency
// keeps its four places, Single its bits, dates their time of day.
Converted convert(const QVariant& v, JetType from, const db::ColumnInfo& to, bool truncate)
{
    Converted out;
    if (v.isNull()) {
        if (to.notNull || to.primaryKey) out.refusal = u"boş bırakılamaz"_s;
        return out;
    }
    const FieldKind kind = to.type.kind;
    auto notNumber = [&] { out.refusal = u"sayı değil"_s; };
    switch (kind) {
    case FieldKind::Counter:
    case FieldKind::Long:
    case FieldKind::Short:
    case FieldKind::Byte:
    case FieldKind::Boolean: {
        qint64 n = 0;
        switch (from) {
        case JetType::Boolean: n = v.toBool() ? 1 : 0; break;
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long: n = v.toLongLong(); break;
        case JetType::Currency:
            if (v.toLongLong() % 10000 != 0) return out.refusal = u"tam sayı değil"_s, out;
            n = v.toLongLong() / 10000;
            break;
        case JetType::Single:
        case JetType::Double:
        case JetType::Numeric:
        case JetType::Text:
        case JetType::Memo: {
            bool ok = false;
            const double d = from == JetType::Single ? double(v.toFloat()) : v.toString().trimmed().toDouble(&ok);
            if ((from != JetType::Single && !ok) || !std::isfinite(d)) return notNumber(), out;
            if (d != std::floor(d) || std::fabs(d) > 9.0e15) return out.refusal = u"tam sayı değil"_s, out;
            n = qint64(d);
            break;
        }
        default: return notNumber(), out;
        }
        const IntRange r = rangeOf(kind);
        if (n < r.lo || n > r.hi) return out.refusal = u"%1 ile %2 arasında değil"_s.arg(r.lo).arg(r.hi), out;
        out.value = n;
        return out;
    }
    case FieldKind::Currency:
    case FieldKind::Single:
    case FieldKind::Float: {
        double d = 0;
        switch (from) {
        case JetType::Boolean: d = v.toBool() ? 1 : 0; break;
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long: d = double(v.toLongLong()); break;
        case JetType::Currency: d = double(v.toLongLong()) / 10000.0; break;
        case JetType::Single: d = double(v.toFloat()); break;
        case JetType::Double: d = v.toDouble(); break;
        case JetType::Numeric:
        case JetType::Text:
        case JetType::Memo: {
            bool ok = false;
            d = v.toString().trimmed().toDouble(&ok);
            if (!ok) return notNumber(), out;
            break;
        }
        default: return notNumber(), out;
        }
        if (!std::isfinite(d)) return notNumber(), out;
        if (kind == FieldKind::Currency && from != JetType::Currency) d = std::round(d * 10000.0) / 10000.0;
        out.value = d;
        return out;
    }
    case FieldKind::Date: {
        if (from != JetType::DateTime && from != JetType::Double && from != JetType::Single) return out.refusal = u"tarih değil"_s, out;
        const double ole = from == JetType::Single ? double(v.toFloat()) : v.toDouble();
        if (!std::isfinite(ole) || ole < kFirstDay - 1 || ole >= kPastLastDay) return out.refusal = u"tarih değil"_s, out;
        out.value = dayNumber(ole);
        return out;
    }
    case FieldKind::Text:
    case FieldKind::Memo: {
        QString s;
        switch (from) {
        case JetType::Currency: s = currencyText(v.toLongLong()); break;
        case JetType::Single: s = QString::number(v.toFloat(), 'g', 9); break;
        case JetType::Double: s = QString::number(v.toDouble(), 'g', 17); break;
        case JetType::Boolean: s = v.toBool() ? u"1"_s : u"0"_s; break;
        case JetType::DateTime: s = db::JetDate::toDateTime(dayNumber(v.toDouble())).toString(u"dd.MM.yyyy HH:mm:ss"_s); break;
        case JetType::Binary:
        case JetType::Ole: return out.refusal = u"metin değil"_s, out;
        default: s = v.toString(); break;
        }
        if (kind == FieldKind::Text && codePoints(s) > to.type.width) {
            if (!truncate)
                return out.refusal = u"%1 karakter, sütun en fazla %2 karakter alır"_s.arg(codePoints(s)).arg(to.type.width), out;
            s = cutToCodePoints(s, to.type.width);
            out.cut = true;
        }
        out.value = s;
        return out;
    }
    case FieldKind::Blob:
        if (from != JetType::Ole && from != JetType::Binary) return out.refusal = u"nesne değil"_s, out;
        out.value = v.toByteArray();
        return out;
    default: out.value = v; return out;
    }
}

// The table and the columns a probe of the upgrade asks for: "Select A, B From T" or "Select * From T".
struct Probe {
    QString table;
    QStringList columns; // empty for *
};

Probe parseProbe(const QString& text)
{
    static const QRegularExpression re(uR"(^\s*select\s+(.+?)\s+from\s+(\w+)\s*$)"_s, QRegularExpression::CaseInsensitiveOption);
    Probe p;
    const auto m = re.match(text);
    if (!m.hasMatch()) return p;
    p.table = m.captured(2);
    if (m.captured(1).trimmed() != u"*")
        for (const QString& c : m.captured(1).split(u',')) p.columns << c.trimmed();
    return p;
}

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"'; }

// What a column of the old table becomes.
struct ColumnMap {
    int source = -1; // index in the old row
    JetType from = JetType::Other;
    db::ColumnInfo to;
    bool password = false; // Users.Password: hashed, never kept in clear text
};

// Where a row is: its key, or its place in the table when it has none.
struct RowKey {
    QString column; // the key column, empty for a table without one
    QVariant value;
    qint64 row = 0;
    QString text() const
    {
        if (column.isEmpty()) return u"satır %1"_s.arg(row);
        return u"%1=%2"_s.arg(column, value.isNull() ? u"(boş)"_s : value.toString());
    }
};

struct Reference {
    int relation;
    qint64 value;
    RowKey key; // made into text only for the few that dangle
};

// The command's option for texts too long for their column; the program's window has no such option.
QString truncationHint() { return u" Uzun metinler --truncate-long-texts ile kısaltılarak aktarılabilir."_s; }

QString failureOfDisk(const QString& target, const QString& engine)
{
    return u"%1 dosyasına yazılamadı: %2\nAktarma yapılmadı, dosya olduğu gibi kaldı."_s.arg(target, engine);
}

// An old installation's file always has the persons' table; another program's Access file has
// none of the tables this program knows, or not that one.
QString notOurs(const JetFile& jet)
{
    for (const JetTable& t : jet.tables())
        if (t.name.compare(u"Personel"_s, Qt::CaseInsensitive) == 0) return {};
    QStringList names;
    for (const JetTable& t : jet.tables()) names << t.name;
    const QString found = names.isEmpty()
                              ? u"içinde hiç tablo yok"_s
                              : u"tabloları: %1"_s.arg(names.size() > 8 ? names.mid(0, 8).join(u", "_s) + u", …"_s : names.join(u", "_s));
    return u"%1: bu dosya Tirsa'nın eski bir veritabanı değil, Personel tablosu yok (%2). Eski programın Personel.mdb "
           u"dosyasını seçin.\nAktarma yapılmadı."_s.arg(jet.path(), found);
}

} // namespace

int ImportReport::count(ImportIssue::Kind kind) const
{
    int n = 0;
    for (const ImportIssue& i : issues)
        if (i.kind == kind) ++n;
    return n;
}

bool targetHoldsData(const QString& path)
{
    if (!QFileInfo::exists(path)) return false;
    db::Database db(path, db::Database::Mode::ReadOnly);
    return databaseHoldsData(db);
}

bool databaseHoldsData(db::Database& db)
{
    for (const QString& name : db.tableNames()) {
        if (seededTables().contains(name.toLower())) continue;
        if (db.scalar(u"SELECT EXISTS (SELECT 1 FROM %1)"_s.arg(quoted(name))).toInt() != 0) return true;
    }
    return false;
}

namespace {

// A server database is filled from a complete file built in a private folder, in one
// transaction: a failure anywhere leaves the server as it was.
ImportReport importIntoServer(const ImportOptions& options)
{
    const auto refused = [&options](const QString& why) {
        ImportReport r;
        r.source = QFileInfo(options.source).absoluteFilePath();
        r.target = options.target;
        r.dryRun = options.dryRun;
        r.error = why;
        return r;
    };
    const QString holdsData = u"%1 veritabanında kayıtlar var; eski dosya yalnızca yeni ya da boş bir veritabanına aktarılır. "
                              "Veritabanına dokunulmadı."_s.arg(options.target);
    try {
        db::Database server(options.target);
        if (databaseHoldsData(server)) return refused(holdsData);
    } catch (const db::DbError& e) {
        return refused(e.message());
    }
    exporting::sweepTempScratch();
    exporting::ScratchDir work(exporting::tempScratchPattern());
    if (!work.isValid()) return refused(u"Geçici klasör oluşturulamadı: %1"_s.arg(exporting::diskErrorText(work.error())));
    ImportOptions local = options;
    local.target = work.filePath(u"Personel.db"_s);
    ImportReport report = importLegacyFile(local);
    report.target = options.target;
    if (!report.error.isEmpty() || options.dryRun) return report;
    try {
        db::Database file(local.target, db::Database::Mode::ReadOnly);
        db::Database server(options.target);
        // Another program may have written in the meantime.
        if (databaseHoldsData(server)) throw db::DbError(holdsData);
        // The file's history already holds the import's entries.
        data::copyProgramDatabase(file, server, {}, {}, false);
    } catch (const db::DbError& e) {
        report.error = e.message() + u"\nAktarma yapılmadı; sunucudaki veritabanı olduğu gibi kaldı."_s;
        for (TableCount& c : report.tables) c.written = 0;
    }
    return report;
}

} // namespace

ImportReport importLegacyFile(const ImportOptions& options)
{
    if (db::isServerAddress(options.target)) return importIntoServer(options);
    ImportReport report;
    report.source = QFileInfo(options.source).absoluteFilePath();
    report.target = QFileInfo(options.target).absoluteFilePath();
    report.dryRun = options.dryRun;

    std::unique_ptr<JetFile> jet;
    try {
        jet = std::make_unique<JetFile>(options.source, options.password);
    } catch (const JetError& e) {
        report.error = e.message() + u"\nAktarma yapılmadı."_s;
        return report;
    }
    report.jetVersion = jet->jetVersion();
    if (const QString foreign = notOurs(*jet); !foreign.isEmpty()) {
        report.error = foreign;
        return report;
    }

    if (const QString problem = exporting::databaseTargetProblem(report.target); !problem.isEmpty() && !options.dryRun) {
        report.error = failureOfDisk(report.target, problem);
        return report;
    }
    // The target is refused before anything is read when it holds data of its own.
    try {
        if (targetHoldsData(report.target)) {
            report.error = u"%1 veritabanında kayıtlar var; eski dosya yalnızca yeni ya da boş bir veritabanına aktarılır. "
                           "Dosyaya dokunulmadı."_s.arg(report.target);
            return report;
        }
    } catch (const db::DbError& e) {
        report.error = e.message();
        return report;
    }

    // The file is built beside the target and renamed over it only when complete; a dry run
    // builds the empty schema in a private folder and writes no row.
    // Both are locked while in use; what a killed run left behind is removed here.
    std::unique_ptr<exporting::ScratchDir> scratchDir;
    std::unique_ptr<exporting::ScratchFile> scratchFile;
    QString workPath;
    if (options.dryRun) {
        exporting::sweepTempScratch();
        scratchDir = std::make_unique<exporting::ScratchDir>(exporting::tempScratchPattern());
        if (!scratchDir->isValid()) {
            report.error = u"Geçici klasör oluşturulamadı: %1"_s.arg(exporting::diskErrorText(scratchDir->error()));
            return report;
        }
        workPath = scratchDir->filePath(u"schema.db"_s);
    } else {
        const QFileInfo t(report.target);
        if (!QDir().mkpath(t.absolutePath())) {
            report.error = failureOfDisk(report.target, u"klasör oluşturulamadı"_s);
            return report;
        }
        exporting::sweepScratch(t.absolutePath(), u".%1.import-??????"_s.arg(t.fileName()));
        scratchFile = std::make_unique<exporting::ScratchFile>(t.absoluteDir().filePath(u".%1.import-XXXXXX"_s.arg(t.fileName())));
        if (!scratchFile->isValid()) {
            report.error = failureOfDisk(report.target, exporting::diskErrorText(scratchFile->error()));
            return report;
        }
        workPath = scratchFile->fileName();
    }
    auto removeJournal = [&workPath] { QFile::remove(workPath + u"-journal"_s); };

    const QList<JetTable>& oldTables = jet->tables();
    auto oldTable = [&](const QString& name) -> const JetTable* {
        for (const JetTable& t : oldTables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
        return nullptr;
    };

    try {
        auto db = std::make_unique<db::Database>(workPath);
        // Nobody sees the file before it is complete, and a failure throws all of it away; the
        // whole import is one transaction and the file is synced once, at the end.
        db->setBulkLoadMode(true);
        // The shape of the old file: the base tables, then what the old file has of the upgrade's
        // tables and columns; the rest comes from the full upgrade after the rows.
        data::createBaseSchema(*db);
        const data::UpgradeReport shape = data::runUpgradeSteps(*db, [&](const QString& probeText) {
            const Probe p = parseProbe(probeText);
            const JetTable* t = oldTable(p.table);
            if (!t) return false;
            if (p.columns.isEmpty()) return true;
            for (const QString& c : p.columns)
                for (const JetColumn& oc : t->columns)
                    if (oc.name.compare(c, Qt::CaseInsensitive) == 0) return true;
            return false;
        });
        if (!shape.ok()) throw db::DbError(shape.error);

        QHash<QString, QString> ourTables; // lower-case name -> name
        for (const QString& name : db->tableNames()) ourTables.insert(name.toLower(), name);

        qint64 total = 0, done = 0;
        for (const JetTable& t : oldTables)
            if (ourTables.contains(t.name.toLower())) total += t.rowCount;
        if (options.progress) options.progress(0, total);

        QHash<QString, QSet<qint64>> keysOf; // per table (lower case), for duplicates and references
        QList<Reference> references;
        bool blocked = false;

        std::unique_ptr<db::Database::Transaction> transaction;
        if (!options.dryRun) transaction = std::make_unique<db::Database::Transaction>(*db);

        for (const JetTable& t : oldTables) {
            const auto found = ourTables.constFind(t.name.toLower());
            if (found == ourTables.constEnd()) {
                report.issues.append({ImportIssue::Kind::UnknownTable, t.name, {}, {}, {}, u"bu programda böyle bir tablo yok, atlandı"_s});
                continue;
            }
            const QString table = found.value();
            const QList<db::ColumnInfo> ourColumns = db->tableColumns(table);
            QList<ColumnMap> maps;
            int keyMap = -1;
            for (int i = 0; i < t.columns.size(); ++i) {
                const JetColumn& oc = t.columns[i];
                const db::ColumnInfo* match = nullptr;
                for (const db::ColumnInfo& c : ourColumns)
                    if (c.name.compare(oc.name, Qt::CaseInsensitive) == 0) match = &c;
                if (!match) {
                    report.issues.append(
                        {ImportIssue::Kind::UnknownColumn, table, {}, oc.name, {}, u"bu programda böyle bir sütun yok, atlandı"_s});
                    continue;
                }
                if (match->primaryKey) keyMap = int(maps.size());
                maps.append(
                    {i, oc.type, *match,
                     table.compare(u"Users"_s, Qt::CaseInsensitive) == 0 && match->name.compare(u"Password"_s, Qt::CaseInsensitive) == 0});
            }
            QList<int> relationOf(maps.size(), -1);
            for (int m = 0; m < maps.size(); ++m)
                for (int r = 0; r < int(std::size(kRelations)); ++r)
                    if (table.compare(QString::fromUtf16(kRelations[r].table), Qt::CaseInsensitive) == 0 &&
                        maps[m].to.name.compare(QString::fromUtf16(kRelations[r].column), Qt::CaseInsensitive) == 0)
                        relationOf[m] = r;

            QString insert;
            QStringList laterIndexes;
            if (!options.dryRun) {
                // The old file's rows replace what a new file was seeded with.
                db->exec(u"DELETE FROM %1"_s.arg(quoted(table)));
                // An index built once over all rows costs a fraction of one kept up row by row.
                // Unique ones stay, so that a duplicate is refused at its own row.
                for (const db::IndexInfo& index : db->tableIndexes(table)) {
                    if (index.unique) continue;
                    db->exec(u"DROP INDEX %1"_s.arg(quoted(index.name)));
                    laterIndexes << index.definition;
                }
                QStringList names, marks;
                for (const ColumnMap& m : maps) names << quoted(m.to.name), marks << u"?"_s;
                if (!maps.isEmpty())
                    insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoted(table), names.join(u", "_s), marks.join(u", "_s));
            }

            TableCount count{table};
            QSet<qint64>& keys = keysOf[table.toLower()];
            QVariantList values(maps.size());
            jet->readRows(t.name, [&](const JetRow& row) {
                ++count.read;
                if (options.progress && (++done & 0xff) == 0) options.progress(done, total);
                const QVariant keyValue = keyMap >= 0 ? row[maps[keyMap].source] : QVariant();
                const RowKey rowKey{keyMap >= 0 ? maps[keyMap].to.name : QString(), keyValue, count.read};
                bool refused = false;
                for (int m = 0; m < maps.size(); ++m) {
                    const ColumnMap& map = maps[m];
                    const QVariant& v = row[map.source];
                    Converted c = convert(v, map.from, map.to, options.truncateLongTexts);
                    if (!c.refusal.isEmpty()) {
                        report.issues.append(
                            {ImportIssue::Kind::Refused, table, rowKey.text(), map.to.name, shown(v, map.from), c.refusal});
                        refused = true;
                        values[m] = QVariant(); // nothing of an earlier row stays behind
                        continue;
                    }
                    if (c.cut)
                        report.issues.append({ImportIssue::Kind::Cut, table, rowKey.text(), map.to.name, shown(v, map.from),
                                              u"%1 karaktere kısaltıldı"_s.arg(map.to.type.width)});
                    // Hashing takes a deliberate moment per user; the dry run writes nothing to hash for.
                    if (map.password && !c.value.isNull() && !options.dryRun) c.value = data::Passwords::hash(c.value.toString());
                    values[m] = c.value;
                }
                // A row refused for another value is still in the old file: its key counts, so that
                // the rows pointing to it are not reported as dangling.
                if (keyMap >= 0 && !values[keyMap].isNull()) {
                    const qint64 k = values[keyMap].toLongLong();
                    if (keys.contains(k)) {
                        report.issues.append({ImportIssue::Kind::Refused, table, rowKey.text(), maps[keyMap].to.name, keyValue.toString(),
                                              u"aynı anahtar ikinci kez"_s});
                        refused = true;
                    } else {
                        keys.insert(k);
                    }
                }
                if (refused) {
                    blocked = true;
                    return true; // read on, so that every problem is listed at once
                }
                for (int m = 0; m < maps.size(); ++m)
                    if (relationOf[m] >= 0 && !values[m].isNull() && values[m].toLongLong() != 0)
                        references.append({relationOf[m], values[m].toLongLong(), rowKey});
                if (!insert.isEmpty() && !blocked) {
                    try {
                        db->insertRow(insert, values);
                    } catch (const db::DbError& e) {
                        if (e.cause() != db::DbError::Cause::Constraint) throw db::DbError(failureOfDisk(report.target, e.message()));
                        report.issues.append({ImportIssue::Kind::Refused, table, rowKey.text(), {}, {}, e.message()});
                        blocked = true;
                        return true;
                    }
                }
                ++count.written;
                return true;
            });
            for (const QString& sql : std::as_const(laterIndexes)) db->exec(sql);
            report.tables.append(count);
        }
        if (options.progress) options.progress(total, total);

        // References to rows the old file does not have stay as they are; the user hears of them.
        for (const Reference& r : references) {
            const Relation& rel = kRelations[r.relation];
            const QString target = QString::fromUtf16(rel.target).toLower();
            if (!oldTable(target)) continue; // the new file's own list stands in for it
            if (keysOf.value(target).contains(r.value)) continue;
            report.issues.append({ImportIssue::Kind::Dangling, QString::fromUtf16(rel.table), r.key.text(), QString::fromUtf16(rel.column),
                                  QString::number(r.value),
                                  u"%1 tablosunda bu numara yok; olduğu gibi aktarıldı"_s.arg(QString::fromUtf16(rel.target))});
        }

        if (blocked) {
            report.error = u"Veritabanının kabul etmediği değerler var (listede); aktarma yapılmadı."_s;
            if (!options.truncateLongTexts) report.error += truncationHint();
            for (TableCount& c : report.tables)
                if (!options.dryRun) c.written = 0;
            // The open transaction rolls back before its connection goes.
            transaction.reset();
            db.reset();
            removeJournal();
            return report;
        }
        if (options.dryRun) return report;

        transaction->commit();
        transaction.reset();
        // Every value was checked against its column as it was written, and the columns the
        // upgrade adds start empty: re-checking each column it adds would read every row
        // (photographs too) once per column. The integrity check below still checks every row.
        db->setCheckConstraints(false);
        const data::UpgradeReport upgrade = data::runUpgrade(*db);
        db->setCheckConstraints(true);
        report.upgradeSteps = upgrade.stepsRun;
        if (!upgrade.ok()) throw db::DbError(u"Güncelleme tamamlanamadı: %1\nAktarma yapılmadı."_s.arg(upgrade.error));
        {
            // One history entry a table, not one a row.
            const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
            db::Database::Transaction logged(*db);
            for (const TableCount& c : std::as_const(report.tables))
                if (c.written > 0)
                    data::logHistoryEvent(*db, {QString::fromUtf16(data::HistoryAction::Import),
                                                c.table,
                                                {},
                                                {},
                                                {},
                                                u"%1 satır eski dosyadan aktarıldı"_s.arg(turkish.toString(c.written))});
            logged.commit();
        }
        report.integrity = db->integrityCheck().join(u"; "_s);
        if (report.integrity != u"ok") throw db::DbError(u"Bütünlük denetimi başarısız: %1\nAktarma yapılmadı."_s.arg(report.integrity));
        db->setBulkLoadMode(false); // as every file of the program
        db.reset();
        {
            QFile written(workPath);
            if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
                throw db::DbError(failureOfDisk(report.target, QString::fromLocal8Bit(std::strerror(errno))));
        }

        // rename() replaces an empty target in one step; nobody sees half a file.
        if (std::rename(QFile::encodeName(workPath).constData(), QFile::encodeName(report.target).constData()) != 0)
            throw db::DbError(failureOfDisk(report.target, QString::fromLocal8Bit(std::strerror(errno))));
        scratchFile->keep();
    } catch (const db::DbError& e) {
        report.error = e.message();
        removeJournal();
    } catch (const JetError& e) {
        report.error = e.message() + u"\nAktarma yapılmadı."_s;
        removeJournal();
    }
    // A report never counts rows as written that a failure threw away.
    if (!report.ok() && !options.dryRun)
        for (TableCount& c : report.tables) c.written = 0;
    return report;
}

void replaceContents(db::Database& into, const QString& from)
{
    db::Database source(from, db::Database::Mode::ReadOnly);
    // A server database is emptied and filled row by row in one transaction; a file is replaced whole.
    if (db::isServerAddress(into.path())) {
        db::Database::Transaction transaction(into);
        data::copyAllRows(source, into);
        transaction.commit();
        return;
    }
    into.replaceContentsWith(source);
}

QString formatReport(const ImportReport& r, ReportFor reader)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QString s;
    s += r.jetVersion > 0 ? u"Kaynak : %1 (Jet %2)\n"_s.arg(r.source).arg(r.jetVersion) : u"Kaynak : %1\n"_s.arg(r.source);
    s += u"Hedef  : %1%2\n"_s.arg(r.target, r.dryRun ? u" (deneme: hiçbir şey yazılmadı)"_s : QString());
    if (!r.tables.isEmpty()) {
        int width = 5;
        for (const TableCount& c : r.tables) width = qMax(width, int(c.table.size()));
        const QString written = r.dryRun ? u"Yazılacak"_s : u"Yazılan"_s;
        s += u"\n%1  %2  %3\n"_s.arg(u"Tablo"_s.leftJustified(width), u"Okunan"_s.rightJustified(10), written.rightJustified(10));
        qint64 read = 0, wrote = 0;
        for (const TableCount& c : r.tables) {
            s += u"%1  %2  %3\n"_s.arg(c.table.leftJustified(width), tr.toString(c.read).rightJustified(10),
                                       tr.toString(c.written).rightJustified(10));
            read += c.read;
            wrote += c.written;
        }
        s += u"%1  %2  %3\n"_s.arg(u"Toplam"_s.leftJustified(width), tr.toString(read).rightJustified(10),
                                   tr.toString(wrote).rightJustified(10));
    }
    struct Section {
        ImportIssue::Kind kind;
        QString title;
    };
    const Section sections[] = {
        {ImportIssue::Kind::Refused, u"Kabul edilmeyen değerler"_s},      {ImportIssue::Kind::Cut, u"Kısaltılan metinler"_s},
        {ImportIssue::Kind::Dangling, u"Karşılığı olmayan başvurular"_s}, {ImportIssue::Kind::UnknownTable, u"Atlanan tablolar"_s},
        {ImportIssue::Kind::UnknownColumn, u"Atlanan sütunlar"_s},
    };
    for (const Section& sec : sections) {
        const int n = r.count(sec.kind);
        if (n == 0) continue;
        s += u"\n%1 (%2):\n"_s.arg(sec.title, tr.toString(n));
        for (const ImportIssue& i : r.issues) {
            if (i.kind != sec.kind) continue;
            QString where = i.table;
            if (!i.key.isEmpty()) where += u" [%1]"_s.arg(i.key);
            if (!i.column.isEmpty()) where += u" %1"_s.arg(i.column);
            s += u"  %1%2: %3\n"_s.arg(where, i.value.isEmpty() ? QString() : u" = "_s + i.value, i.reason);
        }
    }
    if (!r.upgradeSteps.isEmpty()) s += u"\nGüncelleme adımları: %1\n"_s.arg(r.upgradeSteps.join(u", "_s));
    if (!r.integrity.isEmpty()) s += u"Bütünlük denetimi: %1\n"_s.arg(r.integrity);
    if (!r.ok())
        s += u"\n%1\n"_s.arg(reader == ReportFor::CommandLine ? r.error : QString(r.error).remove(truncationHint()));
    else if (!r.dryRun)
        s += u"\nAktarma tamamlandı.\n"_s;
    return s;
}

} // namespace tirsa::legacy
