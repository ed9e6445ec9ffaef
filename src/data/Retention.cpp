/*
 * Finds persons who have left and whose retention period for a category of personal data is over,
 * counts the values still held, and erases them. categoryColumns maps each category to the columns
 * it covers per table; plan reads the leaving dates and the years per category, and counts
 * non-empty values for the categories that are due. applyRetention, for administrators only, plans
 * again inside a transaction, overwrites the name, nulls the listed columns and then has
 * erasePersonalHistoryValues rewrite the history entries of erased persons. logDestruction and
 * writeDestructionRecord then record the result in the history and as an A4 PDF.
 */
#include "Retention.h"
#include "Rights.h"

#include "AppSettings.h"
#include "History.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "export/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QSet>
#include <QSettings>
#include <QTextDocument>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The personal columns of one table, and the column naming the person a row belongs to.
struct PersonalColumns {
    // Table name; a table the file lacks is skipped by presentColumns.
    const char16_t* table;
    // Column holding the person's ID: ID in Personel itself, PersonelID in the other tables.
    const char16_t* person;
    QList<const char16_t*> columns;
};

// Its key matches a key in retentionCategories, which holds the category's name and years.
struct CategoryColumns {
    const char16_t* key;
    QList<PersonalColumns> tables;
};

// What each category erases. Amounts, days, dates, counts, yes/no marks, the keys of firms,
// departments, places and vehicles and the vehicle figures are not listed: totals and statistics
// read them. The person's name is handled on its own (erasedName).
const QList<CategoryColumns>& categoryColumns()
{
    // Built on the first call and kept for the rest of the run.
    static const QList<CategoryColumns> columns = {
        {u"kimlik",
         {{u"Personel", u"ID", {u"IlkSoyad",      u"BabaAdi",         u"AnneAdi",      u"DogumYeri",       u"MedeniHal",
                                u"SSKSicilNo",    u"Adres",           u"EvTel",        u"CepTel",          u"FaxNo",
                                u"EMail",         u"PostaKod",        u"Mernis",       u"VergiNo",         u"Nufus_Il",
                                u"Nufus_Ilce",    u"Nufus_Koy",       u"Nufus_Cilt",   u"Nufus_Hane",      u"Nufus_Sira",
                                u"Nufus_SayfaNo", u"Nufus_Ver_Yer",   u"Nufus_Cuz_No", u"PasaportSeriNo",  u"PasaportAlinanYer",
                                u"Referans",      u"IseAlanKisi",     u"MezunOkul",    u"MezunBolum",      u"Barkod",
                                u"AskerlikDurum", u"MahkumiyetNeden", u"Hobi",         u"BilgisayarBilgi", u"DigerYetenek",
                                u"YabanciDil"}},
          {u"OncekiIS", u"PersonelID", {u"FirmaAd", u"FirmaAdres", u"Gorev"}},
          {u"AracHareket", u"PersonelID", {u"GIDISYER", u"GIDISNEDEN"}}}},
        {u"saglik",
         {{u"Personel", u"ID", {u"Hastalik", u"Fobi", u"KanGrubu", u"SigaraIcme", u"Boy", u"Kilo"}},
          {u"VizitePer", u"PersonelID", {u"Kaza_IsMahiyet", u"Kaza_OlusSekli", u"Kaza_Yer", u"Kaza_Gorenler"}},
          {u"ViziteYakin",
           u"PersonelID",
           {u"Yakin_TCKimlik", u"Yakin_AdSoyad", u"Yakin_DogumYer", u"Yakin_Adres", u"Yakin_PostaKod", u"Yakin_EvTel", u"Yakin_CepTel"}},
          {u"YakinSaglik",
           u"PersonelID",
           {u"Yakin_TCKimlik", u"Yakin_AdSoyad", u"Yakin_DogumYer", u"Yakin_Adres", u"Yakin_PostaKod", u"Yakin_EvTel", u"Yakin_CepTel"}}}},
        {u"maas",
         {{u"Personel", u"ID", {u"BankaAdi", u"BankaSube", u"SubeKod", u"HesapNo"}},
          {u"PerMaas", u"PersonelID", {u"Aciklama"}},
          {u"PerMaasKesinti", u"PersonelID", {u"KesAciklama"}},
          {u"PERHARCIRAH", u"PersonelID", {u"Aciklama"}},
          {u"PERHARCAMA", u"PersonelID", {u"Aciklama"}}}},
        {u"resmi",
         {{u"IseGiris", u"PersonelID", {u"KontrolNo", u"DigerKurum", u"OncIs_Sehir", u"OncIs_Ilce", u"OncIs_Unvan", u"OncIs_Adres"}},
          {u"SSKEK7", u"PersonelID", {u"KontrolNo", u"DigerKurum", u"OncIs_Sehir", u"OncIs_Ilce", u"OncIs_Unvan", u"OncIs_Adres"}},
          {u"IAB", u"PersonelID", {u"San_Adi", u"San_SicilNo", u"Cikis_Neden", u"Iskur_Birim"}},
          {u"IABDil", u"PersonelID", {u"Odenek_Kurum", u"Odenek_Banka", u"Odenek_Sube", u"Belge_Kurum"}},
          {u"IsAkit", u"PersonelID", {u"Yapicalak_Is", u"EkOdemeA", u"EkOdemeB", u"EkOdemeC"}}}},
        {u"belge", {{u"Personel", u"ID", {u"Resim"}}}},
    };
    return columns;
}

// The category whose due period also covers the person's name: plan counts it and applyRetention
// overwrites it.
constexpr auto kNameCategory = u"kimlik";

// While it lives the connection erases: see db::Database::eraseHistoryValues.
class ErasingHistory {
public:
    // Turns value erasing on for the whole scope, so every exit, an exception included, turns it
    // off again in the destructor.
    explicit ErasingHistory(db::Database& db)
        : m_db(db)
    {
        m_db.eraseHistoryValues(true);
    }
    // The destructor swallows DbError, since an exception leaving a destructor during unwinding
    // would end the program.
    ~ErasingHistory()
    {
        try {
            m_db.eraseHistoryValues(false);
        } catch (const db::DbError&) {
            // A server forgets it with the transaction anyway.
        }
    }
    ErasingHistory(const ErasingHistory&) = delete;
    ErasingHistory& operator=(const ErasingHistory&) = delete;

private:
    db::Database& m_db;
};
// The erased name is this plus "#ID" as surname; erasedName joins them, so person 42 becomes
// "Silinmiş kişi #42".
constexpr auto kErasedFirstName = u"Silinmiş kişi";

// Leaving dates come as QDate, QDateTime or a Jet day number converted by JetDate; any other type
// gives an invalid date, and plan skips that person.
QDate asDate(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int: return db::JetDate::toDate(v.toDouble());
    default: return {};
    }
}

// A value counts only when not null and, for strings and bytes, not empty: an empty photo or ""
// counts 0, while a number 0 counts 1.
bool holdsValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) return !v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray) return !v.toByteArray().isEmpty();
    return true;
}

// The listed columns the table really has (an older file may lack some).
QStringList presentColumns(db::Database& db, const PersonalColumns& t)
{
    const QString table = QString::fromUtf16(t.table);
    if (!db.tableExists(table)) return {};
    QSet<QString> have;
    // Names are compared lowercased, so a file spelling a column in other case still matches; the
    // listed spelling is returned for the queries.
    for (const db::ColumnInfo& c : db.tableColumns(table)) have.insert(c.name.toLower());
    QStringList present;
    for (const char16_t* c : t.columns)
        if (have.contains(QString::fromUtf16(c).toLower())) present << QString::fromUtf16(c);
    return present;
}

// Example: category "maas" is stored under "retention/maas".
QString settingKey(const QString& key) { return u"retention/"_s + key; }

RetentionPlan plan(db::Database& db, const QDate& day)
{
    RetentionPlan result;
    result.day = day;
    // The years are filled before any check, so even a plan with no persons reports the periods in
    // force.
    for (const RetentionCategory& c : retentionCategories()) result.years.insert(c.key, retentionYears(c.key));
    if (!db.tableExists(u"Personel"_s)) return result;

    // The persons who left, and the categories whose period is over for each.
    QMap<qint64, RetentionPerson> left;
    QMap<qint64, QSet<QString>> due;
    const db::ResultSet people =
        db.query(u"SELECT ID, Adi, Soyadi, AdSoyad, IstenAyrilisTarihi FROM Personel WHERE IstenAyrilisTarihi IS NOT NULL"_s);
    for (const QVariantList& row : people.rows) {
        const qint64 id = row[0].toLongLong();
        const QDate leftOn = asDate(row[4]);
        if (!leftOn.isValid()) continue;
        QSet<QString> over;
        for (auto it = result.years.cbegin(); it != result.years.cend(); ++it)
            if (leftOn.addYears(it.value()) <= day) over.insert(it.key());
        if (over.isEmpty()) continue;
        RetentionPerson p;
        p.id = id;
        p.name = row[3].toString();
        p.left = leftOn;
        // A name already in the erased form (first name, "#ID" surname and full name all matching)
        // counts 0, so an erased person is not planned again for the name alone.
        if (over.contains(QString::fromUtf16(kNameCategory))) {
            // The name counts as one value until it is the erased person's.
            const bool erased = row[1].toString() == QString::fromUtf16(kErasedFirstName) && row[2].toString() == u"#%1"_s.arg(id) &&
                                row[3].toString() == erasedName(id);
            p.items[QString::fromUtf16(kNameCategory)] += erased ? 0 : 1;
        }
        left.insert(id, p);
        due.insert(id, over);
    }
    // Nobody is due: the column queries are skipped.
    if (left.isEmpty()) return result;

    for (const CategoryColumns& category : categoryColumns()) {
        const QString key = QString::fromUtf16(category.key);
        for (const PersonalColumns& t : category.tables) {
            const QStringList columns = presentColumns(db, t);
            if (columns.isEmpty()) continue;
            const QString person = QString::fromUtf16(t.person);
            // The subquery only limits the rows to persons who left; whether this category is due
            // for each is checked per row below.
            const db::ResultSet rows =
                db.query(u"SELECT %1, %2 FROM %3 WHERE %1 IN (SELECT ID FROM Personel WHERE IstenAyrilisTarihi IS NOT NULL)"_s.arg(
                    person, columns.join(u", "_s), QString::fromUtf16(t.table)));
            for (const QVariantList& row : rows.rows) {
                const qint64 id = row[0].toLongLong();
                const auto found = due.constFind(id);
                if (found == due.cend() || !found->contains(key)) continue;
                int n = 0;
                // Column 0 is the person; the counted values start at column 1.
                for (qsizetype i = 1; i < row.size(); ++i) n += holdsValue(row[i]) ? 1 : 0;
                left[id].items[key] += n;
            }
        }
    }
    // Persons with nothing left to erase, such as ones erased in an earlier run, are left out of
    // the plan.
    for (const RetentionPerson& p : std::as_const(left))
        if (p.total() > 0) result.persons << p;
    return result;
}

} // namespace

const QList<RetentionCategory>& retentionCategories()
{
    // Examples the office replaces with its own policy, not the law's periods.
    static const QList<RetentionCategory> categories = {
        {u"kimlik"_s, u"Kimlik ve iletişim bilgileri"_s, 10},
        {u"saglik"_s, u"Sağlık formları"_s, 15},
        {u"maas"_s, u"Maaş ve ödemeler"_s, 10},
        {u"resmi"_s, u"Resmi formlar"_s, 10},
        {u"belge"_s, u"Fotoğraflar ve belgeler"_s, 2},
    };
    return categories;
}

int retentionYears(const QString& key)
{
    // A key not among the categories falls back to 10 years.
    int fallback = 10;
    for (const RetentionCategory& c : retentionCategories())
        if (c.key == key) fallback = c.defaultYears;
    const QSettings s(u"Solvatrik"_s, u"Tirsa"_s);
    bool ok = false;
    const int years = s.value(settingKey(key), fallback).toInt(&ok);
    // A setting that is not a number or is negative gives the default; 0 is accepted and makes
    // every leaver due from the leaving day itself.
    return ok && years >= 0 ? years : fallback;
}

// A negative number of years is stored as 0.
QString setRetentionYears(const QString& key, int years) { return writeSetting(settingKey(key), qMax(0, years)); }

int RetentionPerson::total() const
{
    int n = 0;
    for (int v : items) n += v;
    return n;
}

int RetentionPlan::total() const
{
    int n = 0;
    for (const RetentionPerson& p : persons) n += p.total();
    return n;
}

// Counts persons with at least one value in the category, not the values.
int RetentionPlan::personsIn(const QString& key) const
{
    int n = 0;
    for (const RetentionPerson& p : persons) n += p.items.value(key) > 0 ? 1 : 0;
    return n;
}

QString erasedName(qint64 id) { return u"%1 #%2"_s.arg(QString::fromUtf16(kErasedFirstName)).arg(id); }

RetentionPlan planRetention(db::Database& db, const QDate& day) { return plan(db, day); }

// With an access guard, only a Rights guard whose user is an administrator passes; when the
// connection has no guard there is no check.
RetentionPlan applyRetention(db::Database& db, const QDate& day)
{
    // Erasing is irreversible and reaches every area: an administrator's alone.
    if (const db::AccessGuard* guard = db.accessGuard()) {
        const auto* rights = dynamic_cast<const Rights*>(guard);
        if (!rights || !rights->isAdmin())
            throw db::DbError(u"Süresi dolan kişisel verileri yalnızca yöneticiler imha edebilir; hiçbir şey silinmedi."_s);
    }
    // The name updates, the column updates and the history rewrite commit together at the end; an
    // exception before commit() skips the commit.
    db::Database::Transaction erasing(db);
    // The erasure's own changes are recorded by field name only: the history keeps no copy of
    // what it erases.
    const ErasingHistory mode(db);
    // Planned again inside the transaction, so what is erased is what the plan of this moment shows.
    const RetentionPlan erased = plan(db, day);
    QList<qint64> ids;
    for (const RetentionPerson& p : erased.persons) {
        ids << p.id;
        // Only when the name's period is due and the name is not yet erased.
        if (p.items.value(QString::fromUtf16(kNameCategory)) > 0)
            db.exec(u"UPDATE Personel SET Adi = :A, Soyadi = :S, AdSoyad = :N WHERE ID = :ID"_s,
                    {{u"A"_s, QString::fromUtf16(kErasedFirstName)},
                     {u"S"_s, u"#%1"_s.arg(p.id)},
                     {u"N"_s, erasedName(p.id)},
                     {u"ID"_s, p.id}});
        for (const CategoryColumns& category : categoryColumns()) {
            // Zero means the category is not due or nothing in it is left.
            if (p.items.value(QString::fromUtf16(category.key)) == 0) continue;
            for (const PersonalColumns& t : category.tables) {
                const QStringList columns = presentColumns(db, t);
                if (columns.isEmpty()) continue;
                QStringList sets;
                // All present columns of a table are nulled in one statement, e.g. "UPDATE PerMaas
                // SET Aciklama = NULL WHERE PersonelID = :ID".
                for (const QString& c : columns) sets << c + u" = NULL"_s;
                db.exec(
                    u"UPDATE %1 SET %2 WHERE %3 = :ID"_s.arg(QString::fromUtf16(t.table), sets.join(u", "_s), QString::fromUtf16(t.person)),
                    {{u"ID"_s, p.id}});
            }
        }
    }
    // Runs after the name updates, so the erased-name check inside it sees the names just written.
    erasePersonalHistoryValues(db, ids);
    erasing.commit();
    return erased;
}

void erasePersonalHistoryValues(db::Database& db, const QList<qint64>& personIds)
{
    // Nothing to do for no persons or a file without the history table.
    if (personIds.isEmpty() || !db.tableExists(QString::fromUtf16(kHistoryTable))) return;
    const ErasingHistory mode(db);
    for (const qint64 id : personIds) {
        // Only a person already erased: one whose name is still theirs (a photo's period over
        // before the rest) keeps the history of what the record still shows.
        const QString name = db.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = :ID"_s, {{u"ID"_s, id}}).toString();
        // A person whose name was not overwritten, e.g. only the photo was due, is skipped.
        if (name != erasedName(id)) continue;
        if (db.isServer()) {
            // The function leaves its own entry.
            db.scalar(u"SELECT tirsa_gecmis_imha(:ID)"_s, {{u"ID"_s, id}});
            continue;
        }
        // Only entries whose Degisiklik still differs, compared byte for byte, from what
        // tirsa_adlar returns for it are counted and rewritten, so a second run finds 0.
        const QString rows = u"FROM Gecmis WHERE PersonelID = :ID AND Degisiklik IS NOT NULL AND Degisiklik COLLATE BINARY <> "
                             "tirsa_adlar(Degisiklik)"_s;
        const qint64 n = db.scalar(u"SELECT count(*) "_s + rows, {{u"ID"_s, id}}).toLongLong();
        // No such entries: no history event is logged.
        if (n == 0) continue;
        db.exec(u"UPDATE Gecmis SET Degisiklik = tirsa_adlar(Degisiklik) WHERE ID IN (SELECT ID "_s + rows + u")"_s, {{u"ID"_s, id}});
        // The count is written with Turkish grouping, e.g. 1234 as "1.234".
        logHistoryEvent(db, {QString::fromUtf16(HistoryAction::Destruction),
                             u"Personel"_s,
                             id,
                             id,
                             {},
                             u"Geçmişteki %1 kaydın değerleri silindi"_s.arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(n))});
    }
}

// Writes one history note of persons and values erased, the categories with at least one person
// and their years, who did it, and where the record went or that it was not written.
void logDestruction(db::Database& db, const RetentionPlan& erased, const QString& by, const QString& recordPath)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QStringList categories;
    for (const RetentionCategory& c : retentionCategories())
        if (erased.personsIn(c.key) > 0) categories << u"%1 %2 yıl"_s.arg(c.key, tr.toString(erased.years.value(c.key, c.defaultYears)));
    const QString note = u"İmha Tutanağı: %1 kişi, %2 değer; %3; işlemi yapan %4; %5"_s.arg(
        tr.toString(erased.persons.size()), tr.toString(erased.total()),
        categories.isEmpty() ? u"silinen veri yok"_s : categories.join(u", "_s), by,
        recordPath.isEmpty() ? u"tutanak yazılamadı"_s : u"tutanak "_s + recordPath);
    logHistoryEvent(db, {QString::fromUtf16(HistoryAction::Destruction), {}, {}, {}, {}, note});
}

QString destructionRecordFolder() { return backupFolder() + u"/ImhaTutanaklari"_s; }

// Builds the record as HTML, escaping every text that is not a fixed tag, and prints it to a PDF;
// returns empty on success, else the failure text.
QString writeDestructionRecord(const QString& path, const RetentionPlan& erased, const QString& by, const QDateTime& when)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString html = u"<h2 align=\"center\">İmha Tutanağı</h2>"_s;
    html += u"<p>Kişisel verilerin saklama süresi dolduğu için aşağıdaki veriler silinmiştir. Silme işlemi geri alınamaz.</p>"_s;
    html += u"<table cellpadding=\"3\">"_s;
    html += u"<tr><td><b>Tarih</b></td><td>%1</td></tr>"_s.arg(esc(tr.toString(when, u"dd.MM.yyyy HH:mm"_s)));
    html += u"<tr><td><b>İşlemi yapan</b></td><td>%1</td></tr>"_s.arg(esc(by));
    html += u"<tr><td><b>Süreler hesaplanan gün</b></td><td>%1</td></tr>"_s.arg(esc(tr.toString(erased.day, u"dd.MM.yyyy"_s)));
    html += u"<tr><td><b>Verisi silinen kişi sayısı</b></td><td>%1</td></tr>"_s.arg(tr.toString(erased.persons.size()));
    html += u"<tr><td><b>Silinen değer sayısı</b></td><td>%1</td></tr>"_s.arg(tr.toString(erased.total()));
    html += u"</table><h3>Kategoriler</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"_s;
    html += u"<tr><th>Kategori</th><th>Saklama süresi (ayrılıştan sonra)</th><th>Kişi sayısı</th></tr>"_s;
    for (const RetentionCategory& c : retentionCategories())
        html += u"<tr><td>%1</td><td align=\"right\">%2 yıl</td><td align=\"right\">%3</td></tr>"_s.arg(
            esc(c.name), tr.toString(erased.years.value(c.key, c.defaultYears)), tr.toString(erased.personsIn(c.key)));
    html += u"</table><h3>Kişiler</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"_s;
    html += u"<tr><th>Kayıt No</th><th>İşten Ayrılış Tarihi</th><th>Silinen kategoriler</th></tr>"_s;
    for (const RetentionPerson& p : erased.persons) {
        QStringList names;
        for (const RetentionCategory& c : retentionCategories())
            if (p.items.value(c.key) > 0) names << c.name;
        // The record names the person by number only: it outlives the data it records.
        html += u"<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td></tr>"_s.arg(p.id).arg(esc(tr.toString(p.left, u"dd.MM.yyyy"_s)),
                                                                                              esc(names.join(u", "_s)));
    }
    html += u"</table><p><br>İmza:</p>"_s;

    QString reason;
    // The PDF goes to a scratch file that writeViaTemporary puts at `path`; the lambda returns
    // true because QTextDocument::print reports no result.
    const bool written = exporting::writeViaTemporary(
        path,
        [&](const QString& scratch) {
            QPdfWriter pdf(scratch);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setTitle(u"İmha Tutanağı"_s);
            pdf.setCreator(u"Tirsa"_s);
            QTextDocument doc;
            doc.setHtml(html);
            doc.print(&pdf);
            return true;
        },
        &reason);
    // On failure the reason from writeViaTemporary goes into the message naming the record and the
    // path.
    return written ? QString() : exporting::writeFailureText(u"İmha tutanağı"_s, path, reason);
}

} // namespace tirsa::data
