/*
 * Sorts tables, and some of their columns, into areas, keeps each user's rights as rows of
 * KullaniciYetki, and answers what a user may do. Each user has one row per area plus one
 * administrator row; rightsFromRows turns rows into a RightSet, writeRows replaces them, and
 * saveRights guards that write with a transaction, a row lock and a last-administrator check.
 * Rights::allowed turns a RightSet into db::AccessGuard bits per table and column, while
 * namesHidden and printRefusal judge a whole statement by the upper-cased words it contains.
 */
#include "Rights.h"

#include "ControlQueries.h"
#include "DueQueries.h"
#include "Users.h"

#include "db/Database.h"
#include "db/TurkishText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The row of an area in the rights table; the administrator right is a row of its own.
const char16_t* const kAreaKeys[kAreaCount] = {u"Personel", u"Maas",    u"Saglik",  u"Formlar",
                                               u"Araclar",  u"Kontrol", u"Ayarlar", u"Kullanicilar"};
// Its row stores only the Gor column: writeRows writes See for an administrator, and
// isAdministrator and administratorCount test Gor<>0.
const QString kAdminKey = u"Yonetici"_s;

// Ties a table to the area whose rights govern its rows.
struct TableArea {
    const char16_t* table;
    Area area;
};
// Matched case-insensitively through key(); a table not listed counts as Personnel in tableArea.
// No table here belongs to ControlLists, whose print right printRefusal checks through
// readsControlList instead.
const TableArea kTables[] = {
    {u"Personel", Area::Personnel},   {u"OncekiIS", Area::Personnel}, {u"PerIzin", Area::Personnel},     {u"PerIzinKota", Area::Personnel},
    {u"Vize", Area::Personnel},       {u"PerMaas", Area::Salary},     {u"PerMaasKesinti", Area::Salary}, {u"PERHARCIRAH", Area::Salary},
    {u"PERHARCAMA", Area::Salary},    {u"VizitePer", Area::Health},   {u"ViziteYakin", Area::Health},    {u"YakinSaglik", Area::Health},
    {u"VizitePuantaj", Area::Health}, {u"IAB", Area::Forms},          {u"IABDil", Area::Forms},          {u"IsAkit", Area::Forms},
    {u"IseGiris", Area::Forms},       {u"SSKEK7", Area::Forms},       {u"Araclar", Area::Vehicles},      {u"AracHareket", Area::Vehicles},
    {u"AracYakit", Area::Vehicles},   {u"AracBakim", Area::Vehicles}, {u"OGSHAREKET", Area::Vehicles},   {u"Firma", Area::Settings},
    {u"Departman", Area::Settings},   {u"Gorev", Area::Settings},     {u"Sehir", Area::Settings},        {u"Ulke", Area::Settings},
    {u"Config", Area::Settings},      {u"Users", Area::Users},        {u"KullaniciYetki", Area::Users},
    // The history holds every area's old and new values: read whole only by those who manage users.
    {u"Gecmis", Area::Users},
};

// Fields of a table that belong to another area: every amount of money paid to a person, and
// what tells of a person's health.
struct FieldArea {
    const char16_t* table;
    const char16_t* column;
    Area area;
};
// areaOf looks these up before the table's own area, so for example Personel.KanGrubu needs Health
// rights, not Personnel ones.
const FieldArea kFields[] = {
    {u"Personel", u"Maas", Area::Salary},
    {u"Vize", u"VizeUcret", Area::Salary},
    {u"VizitePuantaj", u"UcretRakam", Area::Salary},
    {u"VizitePuantaj", u"UcretYazi", Area::Salary},
    {u"VizitePuantaj", u"EkOdeme", Area::Salary},
    {u"VizitePuantaj", u"MahkemeEkOdeme", Area::Salary},
    {u"IAB", u"Son_NetUcret", Area::Salary},
    {u"IsAkit", u"BrutTur", Area::Salary},
    {u"IsAkit", u"BrutUcret", Area::Salary},
    {u"IsAkit", u"EkOdemeA", Area::Salary},
    {u"IsAkit", u"EkOdemeB", Area::Salary},
    {u"IsAkit", u"EkOdemeC", Area::Salary},
    {u"Personel", u"KanGrubu", Area::Health},
    {u"Personel", u"Hastalik", Area::Health},
    {u"Personel", u"Fobi", Area::Health},
    {u"Personel", u"Boy", Area::Health},
    {u"Personel", u"Kilo", Area::Health},
    {u"Personel", u"Sak_Derece", Area::Health},
    {u"Personel", u"Sak_Dilim", Area::Health},
    {u"Personel", u"Evrak_Saglik_Raporu", Area::Health},
    {u"Personel", u"Evrak_Kan_Grubu", Area::Health},
    {u"Personel", u"Evrak_Odyo", Area::Health},
    {u"Personel", u"Evrak_Periyodik_Muayene", Area::Health},
    {u"Personel", u"Evrak_Periyodik_Muayene_Tarih", Area::Health},
    {u"Personel", u"Evrak_Portor_Muayene", Area::Health},
    {u"Personel", u"Evrak_Tetanoz", Area::Health},
    {u"Personel", u"Evrak_Agir_Is_Rapor", Area::Health},
    {u"Personel", u"Evrak_HepatitB_Anti", Area::Health},
    {u"Personel", u"Evrak_HepatitB", Area::Health},
    {u"Personel", u"Evrak_HepatitB_Anti_Sonuc", Area::Health},
    {u"Personel", u"Evrak_HepatitB_Sonuc", Area::Health},
};

// Every lookup key and statement word goes through this, so "personel", "Personel" and "PERSONEL"
// all match one entry.
QString key(const QString& s) { return s.toUpper(); }

// Built once, on first use, from kTables.
const QHash<QString, Area>& tableAreas()
{
    static const QHash<QString, Area> map = [] {
        QHash<QString, Area> m;
        for (const TableArea& t : kTables) m.insert(key(QString::fromUtf16(t.table)), t.area);
        return m;
    }();
    return map;
}

// Keyed as "TABLE.COLUMN" upper-cased, e.g. "PERSONEL.MAAS" to Salary.
const QHash<QString, Area>& fieldAreas()
{
    static const QHash<QString, Area> map = [] {
        QHash<QString, Area> m;
        for (const FieldArea& f : kFields) m.insert(key(QString::fromUtf16(f.table) + u'.' + QString::fromUtf16(f.column)), f.area);
        return m;
    }();
    return map;
}

// Unknown tables fall back to Personnel, the most common owner of rows.
Area tableArea(const QString& table) { return tableAreas().value(key(table), Area::Personnel); }

// The words of a statement, upper-cased: what it names.
QSet<QString> wordsOf(const QString& sql)
{
    // Identifiers only, so words inside quoted text count too: "Select Maas From Personel" gives
    // SELECT, MAAS, FROM and PERSONEL.
    static const QRegularExpression word(u"[A-Za-z_][A-Za-z0-9_]*"_s);
    QSet<QString> words;
    for (auto it = word.globalMatch(sql); it.hasNext();) words.insert(key(it.next().captured()));
    return words;
}

// Expects the columns Alan, Gor, Ekle, Degistir, Sil, Yazdir in that order, as loadRights selects
// them. Rows for unknown area names are skipped, and areas without a row keep the RightSet's
// default.
RightSet rightsFromRows(const db::ResultSet& rs)
{
    RightSet set;
    for (const QVariantList& row : rs.rows) {
        const QString area = row[0].toString();
        if (area.compare(kAdminKey, Qt::CaseInsensitive) == 0) {
            set.admin = row[1].toInt() != 0;
            continue;
        }
        // The index into kAreaKeys is used as the Area value, so kAreaKeys must follow the order
        // of the Area enum.
        for (int a = 0; a < kAreaCount; ++a) {
            if (area.compare(QString::fromUtf16(kAreaKeys[a]), Qt::CaseInsensitive) != 0) continue;
            int bits = 0;
            // Column 1+r is the r-th right of rightAt: Gor See, Ekle Add, Degistir Change, Sil
            // Delete, Yazdir Print.
            for (int r = 0; r < kRightCount; ++r)
                if (row[1 + r].toInt() != 0) bits |= rightAt(r);
            set.areas[size_t(a)] = bits;
        }
    }
    return set;
}

// Replaces all of a user's rows with kAreaCount area rows plus the administrator row; it opens no
// transaction of its own.
void writeRows(db::Database& db, qint64 userId, const RightSet& rights)
{
    db.exec(u"Delete From KullaniciYetki Where UserID=:U"_s, {{u"U"_s, userId}});
    const QString insert =
        u"Insert Into KullaniciYetki (UserID, Alan, Gor, Ekle, Degistir, Sil, Yazdir) Values (:U, :A, :G, :E, :D, :S, :Y)"_s;
    const auto row = [&](const QString& area, int bits) {
        db.exec(insert, {{u"U"_s, userId},
                         {u"A"_s, area},
                         {u"G"_s, (bits & See) ? 1 : 0},
                         {u"E"_s, (bits & Add) ? 1 : 0},
                         {u"D"_s, (bits & Change) ? 1 : 0},
                         {u"S"_s, (bits & Delete) ? 1 : 0},
                         {u"Y"_s, (bits & Print) ? 1 : 0}});
    };
    for (int a = 0; a < kAreaCount; ++a) row(QString::fromUtf16(kAreaKeys[a]), rights.areas[size_t(a)]);
    row(kAdminKey, rights.admin ? See : 0);
}

// True only when the user has an administrator row with Gor set.
bool isAdministrator(db::Database& db, qint64 userId)
{
    return db.scalar(u"Select Count(*) From KullaniciYetki Where UserID=:U And Alan=:A And Gor<>0"_s,
                     {{u"U"_s, userId}, {u"A"_s, kAdminKey}})
               .toLongLong() > 0;
}

} // namespace

// Outside the enum's values the title is empty.
QString areaTitle(Area area)
{
    switch (area) {
    case Area::Personnel: return u"Personel kayıtları"_s;
    case Area::Salary: return u"Maaş ve ödemeler"_s;
    case Area::Health: return u"Sağlık"_s;
    case Area::Forms: return u"Resmi formlar"_s;
    case Area::Vehicles: return u"Araçlar"_s;
    case Area::ControlLists: return u"Kontrol listeleri"_s;
    case Area::Settings: return u"Ayarlar"_s;
    case Area::Users: return u"Kullanıcılar"_s;
    }
    return {};
}

QString rightTitle(Right right)
{
    switch (right) {
    case See: return u"Görme"_s;
    case Add: return u"Ekleme"_s;
    case Change: return u"Değiştirme"_s;
    case Delete: return u"Silme"_s;
    case Print: return u"Yazdırma / Dışa aktarma"_s;
    }
    return {};
}

Right rightAt(int index)
{
    // The position of each right matches the order of the columns Gor to Yazdir, as rightsFromRows
    // and writeRows use them.
    static constexpr Right order[kRightCount] = {See, Add, Change, Delete, Print};
    return order[index];
}

// Sets or clears one right in one area and leaves the other bits as they were.
void RightSet::set(Area area, Right right, bool on)
{
    int& bits = areas[size_t(area)];
    bits = on ? (bits | right) : (bits & ~right);
}

RightSet everything()
{
    RightSet set;
    // Full rights in every area, user management and control lists included.
    set.areas.fill(kAllRights);
    set.admin = true;
    return set;
}

const QList<Preset>& presets()
{
    // Only the Yönetici preset carries the administrator right; areas a preset does not name keep
    // the RightSet's default, so Muhasebe has no Health or Users rights.
    static const QList<Preset> list = [] {
        const auto make = [](std::initializer_list<std::pair<Area, int>> areas) {
            RightSet set;
            for (const auto& [area, bits] : areas) set.areas[size_t(area)] = bits;
            return set;
        };
        const int look = See | Print;
        return QList<Preset>{
            {u"Yönetici"_s, everything()},
            {u"Muhasebe"_s, make({{Area::Personnel, look},
                                  {Area::Salary, kAllRights},
                                  {Area::Forms, look},
                                  {Area::Vehicles, look},
                                  {Area::ControlLists, look},
                                  {Area::Settings, See}})},
            {u"İnsan Kaynakları"_s, make({{Area::Personnel, kAllRights},
                                          {Area::Health, kAllRights},
                                          {Area::Forms, kAllRights},
                                          {Area::Vehicles, look},
                                          {Area::ControlLists, look},
                                          {Area::Settings, See | Add | Change}})},
            {u"Sadece Görüntüleme"_s, make({{Area::Personnel, See},
                                            {Area::Salary, See},
                                            {Area::Health, See},
                                            {Area::Forms, See},
                                            {Area::Vehicles, See},
                                            {Area::ControlLists, See},
                                            {Area::Settings, See}})},
        };
    }();
    return list;
}

// True only when no rights rows exist while users do; with no users at all it is false.
bool rightsNeverSet(db::Database& db)
{
    return db.scalar(u"Select Count(*) From KullaniciYetki"_s).toLongLong() == 0 &&
           db.scalar(u"Select Count(*) From Users"_s).toLongLong() > 0;
}

// Overwrites whatever rows each user had with full administrator rights.
void grantAdminToAllUsers(db::Database& db)
{
    const db::ResultSet rs = db.query(u"Select ID From Users Order By ID"_s);
    for (const QVariantList& row : rs.rows) writeRows(db, row[0].toLongLong(), everything());
}

RightSet loadRights(db::Database& db, qint64 userId)
{
    return rightsFromRows(
        db.query(u"Select Alan, Gor, Ekle, Degistir, Sil, Yazdir From KullaniciYetki Where UserID=:U"_s, {{u"U"_s, userId}}));
}

// Counts only rows whose user still exists in Users, so rows left by a deleted user do not keep
// the count up.
int administratorCount(db::Database& db)
{
    return int(db.scalar(u"Select Count(*) From KullaniciYetki Where Alan=:A And Gor<>0 And UserID In (Select ID From Users)"_s,
                         {{u"A"_s, kAdminKey}})
                   .toLongLong());
}

// A guard that is not a Rights object, or no guard, lets the write through; a Rights guard must be
// an administrator.
void saveRights(db::Database& db, qint64 userId, const RightSet& rights)
{
    // Whoever the database works for must be an administrator (a command on a file or a
    // database without a login works for its owner).
    if (const auto* acting = dynamic_cast<const Rights*>(db.accessGuard()); acting && !acting->isAdmin())
        throw db::DbError(u"Yetkileri yalnızca yönetici değiştirebilir."_s);
    db::Database::Transaction t(db);
    // Taken under the transaction, so two clerks cannot each take the right from one of the
    // last two administrators.
    db.lockRow(u"Users"_s, u"ID"_s, userId, true);
    // The check runs under the lock: with administrators A and B, taking the right from A sees a
    // count of 2 and passes; then taking it from B sees 1 and is refused. Users who are not
    // administrators now are never refused here.
    if (!rights.admin && isAdministrator(db, userId) && administratorCount(db) <= 1)
        throw db::DbError(
            u"Son yöneticinin yönetici yetkisi kaldırılamaz: kullanıcıları ve yetkileri yönetecek en az bir yönetici kalmalıdır."_s);
    writeRows(db, userId, rights);
    t.commit();
}

// Empty when the user may be deleted; the same last-administrator rule as saveRights.
QString userDeleteRefusal(db::Database& db, qint64 userId)
{
    if (isAdministrator(db, userId) && administratorCount(db) <= 1)
        return u"Son yönetici silinemez: kullanıcıları ve yetkileri yönetecek en az bir yönetici kalmalıdır."_s;
    return {};
}

// Drops every rights row of the user, administrator row included.
void forgetRights(db::Database& db, qint64 userId) { db.exec(u"Delete From KullaniciYetki Where UserID=:U"_s, {{u"U"_s, userId}}); }

// The rights are read once; later changes to the rows do not reach this object.
std::shared_ptr<const Rights> Rights::forUser(db::Database& db, qint64 userId) { return std::make_shared<Rights>(loadRights(db, userId)); }

// A listed column wins over its table, so Personel.KanGrubu gives Health while Personel.Ad gives
// Personnel.
Area Rights::areaOf(const QString& table, const QString& column)
{
    if (!column.isEmpty()) {
        const auto it = fieldAreas().constFind(key(table + u'.' + column));
        if (it != fieldAreas().cend()) return *it;
    }
    return tableArea(table);
}

// Example: Health See without Personnel See gives no See on Personel.KanGrubu, as the rows it sits
// in are hidden. Print has no AccessGuard bit and is dropped here; printRefusal handles it.
int Rights::allowed(const QString& table, const QString& column) const
{
    const Area rowArea = tableArea(table);
    const int rowBits = m_set.areas[size_t(rowArea)];
    int bits = m_set.areas[size_t(areaOf(table, column))];
    // A field of another area is seen only with its rows.
    if (!(rowBits & See)) bits &= ~See;
    // The reference lists name what every window shows (a person's company, city, post).
    if (rowArea == Area::Settings) bits |= See;
    // Who the users are is no secret (the login, a user's own name); their passwords and rights are.
    if (table.compare(u"Users"_s, Qt::CaseInsensitive) == 0 &&
        (column.compare(u"ID"_s, Qt::CaseInsensitive) == 0 || column.compare(u"UserName"_s, Qt::CaseInsensitive) == 0))
        bits |= See;
    int out = 0;
    if (bits & See) out |= db::AccessGuard::See;
    if (bits & Add) out |= db::AccessGuard::Add;
    if (bits & Change) out |= db::AccessGuard::Change;
    if (bits & Delete) out |= db::AccessGuard::Delete;
    return out;
}

QString Rights::areaTitle(const QString& table, const QString& column) const { return data::areaTitle(areaOf(table, column)); }

// True when the statement names a table the user cannot see, or a listed field together with its
// table; a field word alone, without its table's name, is not counted.
bool Rights::namesHidden(const QString& sql) const
{
    const QSet<QString> words = wordsOf(sql);
    for (const TableArea& t : kTables) {
        const QString table = QString::fromUtf16(t.table);
        if (words.contains(key(table)) && !(allowed(table, {}) & db::AccessGuard::See)) return true;
    }
    for (const FieldArea& f : kFields) {
        const QString table = QString::fromUtf16(f.table), column = QString::fromUtf16(f.column);
        if (words.contains(key(column)) && words.contains(key(table)) && !(allowed(table, column) & db::AccessGuard::See)) return true;
    }
    return false;
}

namespace {

// A control list is known by its statement: its window, its printout and the command line all
// run the same text. It reads the tables of other areas, whose print rights it needs as well.
bool readsControlList(const QString& sql)
{
    // Built once; a statement matches when it contains a list's whole text, so a list wrapped in
    // another statement still counts.
    static const QStringList lists = {payCheckSql(), passportCheckSql(), visaCheckSql(), vehicleCheckSql(), dueListSql()};
    return std::any_of(lists.cbegin(), lists.cend(), [&](const QString& list) { return sql.contains(list); });
}

QString printRefusalText(Area area) { return u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (%1)."_s.arg(data::areaTitle(area)); }

} // namespace

// Checks the control-list print right first, then the Print right of every area whose table the
// statement names, returning the first refusal in kTables order; empty means printing is allowed.
// Columns are not checked here.
QString Rights::printRefusal(const QString& sql) const
{
    if (!may(Area::ControlLists, Print) && readsControlList(sql)) return printRefusalText(Area::ControlLists);
    const QSet<QString> words = wordsOf(sql);
    for (const TableArea& t : kTables) {
        // The reference lists print with whatever names them.
        if (t.area == Area::Settings || !words.contains(key(QString::fromUtf16(t.table)))) continue;
        if (!may(t.area, Print)) return printRefusalText(t.area);
    }
    return {};
}

qint64 actAsCommandUser(db::Database& db)
{
    // Only on a server whose database already holds the rights table; otherwise nothing is set and
    // 0 comes back.
    if (!db.isServer() || !db.tableExists(u"KullaniciYetki"_s)) return 0;
    const QString role = db.scalar(u"Select current_user"_s).toString();
    const qint64 id = otherUserNamed(db, role, 0);
    // The guard is set only when the login role matched a user; with id 0 the database keeps its
    // current guard.
    if (id > 0) db.setAccessGuard(Rights::forUser(db, id));
    return id;
}

// The message names both the area and the right missing, e.g. "Sağlık" and "Görme".
QString missingRightText(Area area, Right right)
{
    return u"Bu pencere için \"%1\" alanında \"%2\" yetkiniz yok."_s.arg(areaTitle(area), rightTitle(right));
}

} // namespace tirsa::data
