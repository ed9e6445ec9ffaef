/*
 * Registers the personnel printouts with the report registry. Each entry pairs a query text with a
 * template builder from PersonnelReportTemplates. The period, yearly and travel entries also get a
 * defaults function that fills in parameters the caller left out. The small helpers below look up,
 * test and overwrite parameters by name without regard to case, and turn text or date values into
 * the stored day numbers. printPersonnelReport passes the kind and parameters on to
 * app::printReport.
 */
#include "PersonnelPrintouts.h"

#include "PersonnelReportTemplates.h"

#include "app/PrintReport.h"
#include "db/JetDate.h"

#include <QDate>

#include <utility>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

namespace {

using report::PrintoutDef;

// The registry card's and the photo list's join: repeated city names keep their alias.
const char16_t* const kPerSicilSql =
    u"SELECT Personel.*, DogumSehir.Sehir, UyrukUlke.Ulke, NufusSehir.Sehir, Departman.Departman, Gorev.Gorev, "
    u"Firma.Firma FROM Firma RIGHT JOIN (Gorev RIGHT JOIN (Departman RIGHT JOIN (Sehir AS NufusSehir RIGHT JOIN "
    u"(Ulke AS UyrukUlke RIGHT JOIN (Sehir AS DogumSehir RIGHT JOIN Personel ON DogumSehir.ID = Personel.DogumYeri) "
    u"ON UyrukUlke.ID = Personel.UlkeID) ON NufusSehir.ID = Personel.Nufus_Il) ON Departman.ID = "
    u"Personel.DepartmanID) ON Gorev.ID = Personel.GorevID) ON Firma.ID = Personel.FirmaID  Where Personel.ID=:PERID;";

// Same join as the registry card but without Firma and without an ID filter, so it returns every
// person; each row becomes one card of the photo list.
const char16_t* const kPerSicilTopSql =
    u"SELECT Personel.*, DogumSehir.Sehir, UyrukUlke.Ulke, NufusSehir.Sehir, Departman.Departman, Gorev.Gorev FROM "
    u"Gorev RIGHT JOIN (Departman RIGHT JOIN (Sehir AS NufusSehir RIGHT JOIN (Ulke AS UyrukUlke RIGHT JOIN (Sehir AS "
    u"DogumSehir RIGHT JOIN Personel ON DogumSehir.ID = Personel.DogumYeri) ON UyrukUlke.ID = Personel.UlkeID) ON "
    u"NufusSehir.ID = Personel.Nufus_Il) ON Departman.ID = Personel.DepartmanID) ON Gorev.ID = Personel.GorevID;";

// Leave lines of the one person named by :PerID, joined to the name; the ordering by AdSoyad feeds
// the template's grouping on that column.
const char16_t* const kPerIzinSql =
    u"SELECT Personel.AdSoyad, PerIzin.IzinNeden, PerIzin.BasTarih, PerIzin.BitTarih, PerIzin.GunSayi FROM PerIzin "
    u"INNER JOIN Personel ON PerIzin.PersonelID = Personel.ID Where Personel.ID=:PerID Order By Personel.AdSoyad";

// The period statement reads three things (the period's earnings lines, its deduction lines, the
// balance carried from before the period); the engine binds one row set per printout, so the two
// kinds of lines come as sections of one union, and the name, the period and the totals ride on
// every row. A section without lines still gets one empty row, so its heading and a 0,00 total
// print; an empty sum counts as 0 everywhere.
const char16_t* const kPerMaasSql =
    u"With Ozet As (Select "
    u" (Select P.AdSoyad From Personel P Where P.ID=:PerID and Exists (Select 1 From PerMaas X Where "
    u"X.PersonelID=:PerID and X.MaasDonemAy=:MDA and X.MaasDonemYil=:MDY)) as AdSoyad, "
    u" (Select X.MaasDonemAy || '.' || X.MaasDonemYil From PerMaas X Where X.PersonelID=:PerID and "
    u"X.MaasDonemAy=:MDA and X.MaasDonemYil=:MDY Limit 1) as Donem, "
    u" IfNull((Select Sum(PM.Maas) From PerMaas PM Where PM.AUTOTarih<:T1 and PM.PersonelID=:PerID),0) - "
    u"IfNull((Select Sum(PMK.Kesinti) From PerMaasKesinti PMK Where PMK.PersonelID=:PerID and PMK.AUTOTarih<:T2),0) "
    u"as Bakiye, "
    u" IfNull((Select Sum(X.Maas) From PerMaas X Where X.PersonelID=:PerID and X.MaasDonemAy=:MDA and "
    u"X.MaasDonemYil=:MDY),0) as HakToplam, "
    u" IfNull((Select Sum(X.Kesinti) From PerMaasKesinti X Where X.PersonelID=:PerID and X.KesDonemAy=:MDA and "
    u"X.KesDonemYil=:MDY),0) as KesToplam), "
    u"Satir As ("
    u" Select 1 as Bolum, PM.ID as SatirID, PM.MaasTur as Tur, PM.Tarih as Tarih, PM.Maas as Tutar From PerMaas PM "
    u"Where PM.PersonelID=:PerID and PM.MaasDonemAy=:MDA and PM.MaasDonemYil=:MDY"
    u" UNION ALL Select 1, Null, Null, Null, Null Where Not Exists (Select 1 From PerMaas X Where "
    u"X.PersonelID=:PerID and X.MaasDonemAy=:MDA and X.MaasDonemYil=:MDY)"
    u" UNION ALL Select 2, PK.ID, PK.KesTur, PK.Tarih, PK.Kesinti From PerMaasKesinti PK Where "
    u"PK.PersonelID=:PerID and PK.KesDonemAy=:MDA and PK.KesDonemYil=:MDY"
    u" UNION ALL Select 2, Null, Null, Null, Null Where Not Exists (Select 1 From PerMaasKesinti X Where "
    u"X.PersonelID=:PerID and X.KesDonemAy=:MDA and X.KesDonemYil=:MDY)) "
    u"Select Satir.Bolum, Satir.SatirID, Satir.Tur, Satir.Tarih, Satir.Tutar, "
    u" Case Satir.Bolum When 1 Then 'Dönem Hakedişleri' Else 'Dönem Kesintileri' End as Baslik, "
    u" Case Satir.Bolum When 1 Then 'Hakediş Türü' Else 'Kesinti Türü' End as TurBaslik, "
    u" Case Satir.Bolum When 1 Then 'Hakediş Tutarı' Else 'Kesinti Tutarı' End as TutarBaslik, "
    u" Case Satir.Bolum When 1 Then 'Hakediş Toplamı' Else 'Kesinti Toplamı' End as ToplamBaslik, "
    u" Ozet.AdSoyad, Ozet.Donem, Ozet.Bakiye, Ozet.HakToplam, Ozet.KesToplam, "
    u" Ozet.HakToplam - Ozet.KesToplam + Ozet.Bakiye as Tahakkuk "
    u"From Satir, Ozet Order By Satir.Bolum, Satir.SatirID";

// The salary control window's period selection, with the accrual worked out per person.
const char16_t* const kMaasTopSql =
    u"Select Q.*, IfNull(Q.MaasToplam,0) - IfNull(Q.KesToplam,0) as Tahakkuk From ("
    u" SELECT Personel.AdSoyad, Personel.ID,  Firma.Firma, Personel.MaasGun, Personel.Maas,  (Select Sum(kesinti) "
    u"from PerMaasKesinti          Where KesDonemAy=:Ay and KesDonemYil=:Yil and PersonelID=Personel.ID) as "
    u"KesToplam,  (Select Sum(Maas) from PerMaas          Where MaasDonemAy=:Ay2 and MaasDonemYil=:Yil2 and "
    u"PersonelID=Personel.ID) as MaasToplam  FROM Firma RIGHT JOIN Personel ON Firma.ID = Personel.FirmaID  "
    u"Order by Personel.AdSoyad ) Q Order By Q.AdSoyad";

// One row per salary month of year :P2 for person :P1. Earnings are summed per period and that
// month's deductions come from correlated subqueries. Each Iif turns a null sum into 0, so a month
// with earnings but no deductions shows KESINTI 0 and a Bakiye equal to HAKEDIS. Rows start from
// PERMAAS, so a month with deductions only does not appear.
const char16_t* const kPerYillikSql =
    u"Select Pr.AdSoyad, PM.MaasDonemAy, PM.MaasDonemYil, PM.PersonelID, Iif(Sum(IIf(PM.Maas Is Null,0,PM.Maas)) is "
    u"null,0,Sum(IIf(PM.Maas Is Null,0,PM.Maas))) as HAKEDIS, Iif((Select Sum(IIf(PK.Kesinti Is Null,0,PK.Kesinti)) "
    u"From PerMaasKesinti PK Where PK.PersonelID=PM.PersonelID and Pk.KesDonemAy=Pm.MaasDonemAy and "
    u"Pk.KesDonemYil=Pm.MaasDonemYil) is null, 0, (Select Sum(IIf(PK.Kesinti Is Null,0,PK.Kesinti)) From "
    u"PerMaasKesinti PK Where PK.PersonelID=PM.PersonelID and Pk.KesDonemAy=Pm.MaasDonemAy and "
    u"Pk.KesDonemYil=Pm.MaasDonemYil)) as KESINTI, Iif(Sum(IIf(PM.Maas Is Null,0,PM.Maas)) is "
    u"null,0,Sum(IIf(PM.Maas Is Null,0,PM.Maas)))- Iif((Select Sum(IIf(PK.Kesinti Is Null,0,PK.Kesinti)) From "
    u"PerMaasKesinti PK Where PK.PersonelID=PM.PersonelID and Pk.KesDonemAy=Pm.MaasDonemAy and "
    u"Pk.KesDonemYil=Pm.MaasDonemYil) is null, 0, (Select Sum(IIf(PK.Kesinti Is Null,0,PK.Kesinti)) From "
    u"PerMaasKesinti PK Where PK.PersonelID=PM.PersonelID and Pk.KesDonemAy=Pm.MaasDonemAy and "
    u"Pk.KesDonemYil=Pm.MaasDonemYil)) as Bakiye From PERMAAS PM Left Join Personel Pr on (Pr.ID=Pm.PersonelID) "
    u"Where Pr.ID=:P1 and Pm.MaasDonemYil=:P2 Group By MaasDonemAy, MaasDonemYil, PM.PersonelID, Pr.AdSoyad "
    u"Order By PM.MaasDonemYil, PM.MaasDonemAy";

// The person's advances and expenses of a range, both ends included, by day and then "AVANS"
// before "MASRAF"; each row also carries its day's carried balance and new balance, worked out
// like the travel tab's totals (empty sums count as 0).
const char16_t* const kPerMasrafSql =
    u"Select Q.*, "
    u" IfNull((Select Sum(A.Avans_Tutar) From PERHARCIRAH A Where A.PersonelID=Q.PersonelID and A.Tarih<Q.Tarih),0)"
    u" - IfNull((Select Sum(H.Harcama_Tutar) From PERHARCAMA H Where H.PersonelID=Q.PersonelID and "
    u"H.Tarih<Q.Tarih),0) as ONCBAKIYE, "
    u" IfNull((Select Sum(A.Avans_Tutar) From PERHARCIRAH A Where A.PersonelID=Q.PersonelID and A.Tarih<=Q.Tarih),0)"
    u" - IfNull((Select Sum(H.Harcama_Tutar) From PERHARCAMA H Where H.PersonelID=Q.PersonelID and "
    u"H.Tarih<=Q.Tarih),0) as GUNBAKIYE "
    u"From (Select 'AVANS' as TUR, PER.ADSOYAD, PRH.* From PERHARCIRAH PRH Inner Join PERSONEL PER on "
    u"(PER.ID=PRH.PersonelID)  Where Tarih Between :T1 and :T2 and PER.ID=:PERID1  UNION ALL Select 'MASRAF' as TUR, "
    u"PER.ADSOYAD, PRM.* From PERHARCAMA PRM Inner Join PERSONEL PER on (PER.ID=PRM.PersonelID) Where Tarih Between "
    u":T3 and :T4 and PER.ID=:PERID2) Q Order By Q.Tarih, Q.TUR";

// Linear scan comparing keys case-insensitively. It returns a pointer to the stored value so
// callers can overwrite it in place, or null when no key matches. The pointer is only good until
// the map is changed.
QVariant* find(db::Params& p, const QString& name)
{
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return &it.value();
    return nullptr;
}

// A name counts as given only when it is present with a valid, non-null value; an entry holding a
// null QVariant is treated like a missing one.
bool has(db::Params& p, const QString& name)
{
    QVariant* v = find(p, name);
    return v && v->isValid() && !v->isNull();
}

// The first of the names that was given, else `fallback`.
QVariant firstOf(db::Params& p, std::initializer_list<const char*> names, const QVariant& fallback)
{
    // Names are tried in order and null entries are skipped. Example: with names {"Ay", "MDA"} and
    // params {Ay: null, MDA: 5}, Ay fails has() and 5 is returned.
    for (const char* n : names)
        if (has(p, QString::fromLatin1(n))) return *find(p, QString::fromLatin1(n));
    return fallback;
}

// Overwrites the value under an existing key of any case, keeping that key's spelling, and inserts
// only when none exists. A caller's "perid" is therefore updated rather than joined by a second
// "PERID" entry.
void set(db::Params& p, const char* name, const QVariant& v)
{
    if (QVariant* old = find(p, QString::fromLatin1(name)))
        *old = v;
    else
        p.insert(QString::fromLatin1(name), v);
}

// Dates compare with the stored day numbers: a date given as text or QDate becomes its day number.
QVariant dayNumber(const QVariant& v)
{
    // Only text in day.month.year form with two-digit day and month is converted; other text falls
    // through and comes back unchanged.
    if (v.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString(), u"dd.MM.yyyy"_s);
        if (d.isValid()) return db::JetDate::fromDate(d);
    }
    // Numbers and other types are returned as they are, so a value that already is a day number
    // passes straight through.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return db::JetDate::toDayNumber(v);
    return v;
}

// Defaults for the period statement. The month comes from MDA, else Ay, else today, and the year
// likewise from MDY, else Yil. Both are written back under MDA and MDY, the names the query uses.
// Missing T1 and T2 become the day number of the period's first day, so Bakiye sums only rows
// dated before the period starts. Example: month 3 of year Y gives T1 = T2 = day number of 1 March
// Y.
void periodDefaults(db::Params& p)
{
    const QDate today = QDate::currentDate();
    const int month = firstOf(p, {"MDA", "Ay"}, today.month()).toInt();
    const int year = firstOf(p, {"MDY", "Yil"}, today.year()).toInt();
    set(p, "MDA", month);
    set(p, "MDY", year);
    // The clamp only keeps the QDate valid: month 13 gives the first of December here while MDA
    // stays 13, and a month that fails toInt (0) gives January.
    const double first = db::JetDate::fromDate(QDate(year, std::clamp(month, 1, 12), 1));
    set(p, "T1", dayNumber(firstOf(p, {"T1"}, first)));
    set(p, "T2", dayNumber(firstOf(p, {"T2"}, first)));
}

// Builds one PrintoutDef from plain C strings and hands it to the registry by move; `defaults` may
// stay empty for printouts that need no filling in.
void add(report::Registry& r, const char* kind, const char16_t* title, const char* module, const char16_t* sql, const char* idParam,
         report::Template (*make)(), std::function<void(db::Params&)> defaults = {})
{
    PrintoutDef d;
    d.kind = QString::fromLatin1(kind);
    d.title = QString::fromUtf16(title);
    d.module = QString::fromLatin1(module);
    d.sql = QString::fromUtf16(sql);
    d.idParam = QString::fromLatin1(idParam);
    // With an id parameter the printout lists it as its only parameter and keys on the Personel
    // table. An empty idParam (photo list, period report) leaves both unset, since those queries
    // cover every person.
    if (!d.idParam.isEmpty()) d.params = QStringList{d.idParam};
    if (!d.idParam.isEmpty()) d.keyTable = u"Personel"_s;
    d.makeTemplate = make;
    d.defaults = std::move(defaults);
    r.add(std::move(d));
}

} // namespace

// The whole print procedure is app::printReport; this only fixes its fourth argument for the
// personnel kinds.
bool printPersonnelReport(db::Database& db, const QString& kind, const db::Params& params, QWidget* parent)
{
    return app::printReport(db, kind, params, true, parent);
}

void registerPersonnelPrintouts(report::Registry& registry)
{
    // Registry card: one person by :PERID, no defaults, so the caller must supply the id.
    add(registry, kSicilKind, u"Personel Sicil Kartı", "Report4", kPerSicilSql, "PERID", makePerSicil);
    add(registry, kFotoListeKind, u"Fotoğraflı Liste", "Report4", kPerSicilTopSql, "", makePerSicilTop);
    add(registry, kIzinKind, u"Personel İzin Raporu", "Report4", kPerIzinSql, "PerID", makePerIzin);
    // The period statement is the only printout using periodDefaults.
    add(registry, kMaasKind, u"Personel Tahakkuk", "Report4", kPerMaasSql, "PerID", makePerMaas, periodDefaults);
    // Month and year come from Ay/Yil, else MDA/MDY, else today. Ay2 and Yil2 copy them unless
    // given, because the query names the period twice under separate parameter names.
    add(registry, kMaasDonemKind, u"Maaş/Tahakkuk Kontrol Formu Raporu", "Report5", kMaasTopSql, "", makeMaasTop, [](db::Params& p) {
        const QDate today = QDate::currentDate();
        const QVariant month = firstOf(p, {"Ay", "MDA"}, today.month());
        const QVariant year = firstOf(p, {"Yil", "MDY"}, today.year());
        set(p, "Ay", month);
        set(p, "Yil", year);
        set(p, "Ay2", firstOf(p, {"Ay2"}, month));
        set(p, "Yil2", firstOf(p, {"Yil2"}, year));
    });
    // Year defaults to P2, then MDY, then Yil, then the current year; the person stays whatever P1
    // the caller passed.
    add(registry, kYillikKind, u"Personel Yıllık Hakediş Raporu", "Report5", kPerYillikSql, "P1", makePerYillik, [](db::Params& p) {
        set(p, "P2", firstOf(p, {"P2", "MDY", "Yil"}, QDate::currentDate().year()));
    });
    // One id goes to both PerID1 and PerID2, and one range to T1/T3 and T2/T4, because each half
    // of the query's union has its own parameter names. A missing id becomes 0 and a missing end
    // becomes today's day number.
    add(registry, kHarcirahKind, u"Personel Harcırah Hareketleri", "Report6", kPerMasrafSql, "PerID1", makePerMasraf, [](db::Params& p) {
        // Any of the three id spellings is accepted, the first one given winning.
        const QVariant id = firstOf(p, {"PerID1", "PerID", "PERID2"}, 0);
        const QVariant from = dayNumber(firstOf(p, {"T1", "T3"}, db::JetDate::today()));
        const QVariant to = dayNumber(firstOf(p, {"T2", "T4"}, db::JetDate::today()));
        set(p, "PerID1", id);
        set(p, "PerID2", id);
        set(p, "T1", from);
        set(p, "T3", from);
        set(p, "T2", to);
        set(p, "T4", to);
    });
}

} // namespace tirsa::personnel
