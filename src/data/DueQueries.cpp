/*
 * Finds upcoming and overdue deadlines: vehicle insurance, inspection, environment stamp and
 * service dates, passport renewals, visa ends, and persons' pay days. Dates are compared as day
 * numbers from JetDate. The cutoff :Son is today's number plus the window, so past dates match
 * too, and KalanGun is negative for them. dueList runs one union query and maps its rows to
 * DueItem. vehiclesDue lists vehicles by a single date column.
 */
#include "DueQueries.h"

#include "db/JetDate.h"

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Vehicles are listed whatever their company, as the start-up warnings list them; a person's
// company is the one of the person's row. SQLite takes a compound column's declared type from the
// last part, so the visas come last: Tarih keeps the kind Date and shows as a date.
const char16_t* const kDueListSql =
    u"Select D.*, Cast(D.Tarih As Integer) - :Bugun as KalanGun From ("
    u" Select 8 as Sira, 'maas' as Kod, 'Maaş günü' as Tur, :Bugun as Tarih, P.AdSoyad as Ad, F.Firma as Firma"
    u" From Personel P Left Join Firma F On F.ID = P.FirmaID Where P.MaasGun Between :GunAlt and :GunUst"
    u" Union All Select 1, 'trafik', 'Trafik sigortası', A.TrafikSig, A.PlakaNo, F.Firma"
    u" From Araclar A Left Join Firma F On F.ID = A.FirmaID Where A.TrafikSig <= :Son"
    u" Union All Select 2, 'kasko', 'Kasko sigortası', A.KaskoSig, A.PlakaNo, F.Firma"
    u" From Araclar A Left Join Firma F On F.ID = A.FirmaID Where A.KaskoSig <= :Son"
    u" Union All Select 3, 'muayene', 'Muayene', A.Muayene, A.PlakaNo, F.Firma"
    u" From Araclar A Left Join Firma F On F.ID = A.FirmaID Where A.Muayene <= :Son"
    u" Union All Select 4, 'cevre-pulu', 'Çevre pulu', A.CevrePulu, A.PlakaNo, F.Firma"
    u" From Araclar A Left Join Firma F On F.ID = A.FirmaID Where A.CevrePulu <= :Son"
    u" Union All Select 5, 'bakim', 'Periyodik bakım', A.SONRAKIBAKIMTARIH, A.PlakaNo, F.Firma"
    u" From Araclar A Left Join Firma F On F.ID = A.FirmaID Where A.SONRAKIBAKIMTARIH <= :Son"
    u" Union All Select 6, 'pasaport', 'Pasaport', P.PasaportTemditTarih, P.AdSoyad, F.Firma"
    u" From Personel P Left Join Firma F On F.ID = P.FirmaID Where P.PasaportTemditTarih <= :Son"
    u" Union All Select 7, 'vize', 'Vize' || IfNull(' (' || U.Ulke || ')', ''), V.VizeBitTarih, P.AdSoyad, F.Firma"
    u" From Vize V Inner Join Personel P On P.ID = V.PersonelID Left Join Ulke U On U.ID = V.UlkeID"
    u" Left Join Firma F On F.ID = P.FirmaID Where V.VizeBitTarih <= :Son"
    u") D Order By D.Tarih, D.Sira, D.Ad";

// Converts to the day number the date columns are compared with, dropping any fraction of a day.
qint64 dayNumber(const QDate& d) { return qint64(db::JetDate::fromDate(d)); }

} // namespace

// Every enumerator has a case; the final "" is reached only by a value outside the enum.
QString vehicleDateColumn(VehicleDate date)
{
    switch (date) {
    case VehicleDate::TrafikSig: return u"TrafikSig"_s;
    case VehicleDate::KaskoSig: return u"KaskoSig"_s;
    case VehicleDate::Muayene: return u"Muayene"_s;
    case VehicleDate::CevrePulu: return u"CevrePulu"_s;
    case VehicleDate::SonrakiBakim: return u"SONRAKIBAKIMTARIH"_s;
    }
    return {};
}

db::ResultSet vehiclesDue(db::Database& db, VehicleDate date, const QDate& today, int days)
{
    // The column comes from the fixed list above, never from outside.
    const QString column = vehicleDateColumn(date);
    // Both %1 occurrences take the column. ID breaks ties so vehicles sharing a date keep a stable
    // order. With today's number N and days 30, Son is N + 30.
    return db.query(u"Select ID, Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu, SONRAKIBAKIMTARIH "
                    "From Araclar Where %1 <= :Son Order By %1, ID"_s.arg(column),
                    {{u"Son"_s, dayNumber(today) + days}});
}

DayRange payDaysOf(const QDate& today)
{
    // On a month's last day the range stretches to 31, so pay days the month lacks are not
    // skipped. On 30 April it gives 30..31; on 28 February of a common year, 28..31; on 15 March,
    // 15..15.
    const bool lastDay = today.day() == today.daysInMonth();
    return {today.day(), lastDay ? 31 : today.day()};
}

QString dueListSql() { return QString::fromUtf16(kDueListSql); }

db::Params dueListParams(const QDate& today, int days)
{
    const DayRange pay = payDaysOf(today);
    // Bugun also fills the pay-day rows' Tarih, so those rows show today with KalanGun 0.
    return {{u"Bugun"_s, dayNumber(today)}, {u"Son"_s, dayNumber(today) + days}, {u"GunAlt"_s, pay.from}, {u"GunUst"_s, pay.to}};
}

QList<DueItem> dueList(db::Database& db, const QDate& today, int days)
{
    const db::ResultSet rs = db.query(dueListSql(), dueListParams(today, days));
    // Column positions are looked up once by name, not once per row.
    const int sira = rs.columnIndex(u"Sira"_s), kod = rs.columnIndex(u"Kod"_s), tur = rs.columnIndex(u"Tur"_s),
              tarih = rs.columnIndex(u"Tarih"_s), kalan = rs.columnIndex(u"KalanGun"_s), ad = rs.columnIndex(u"Ad"_s),
              firma = rs.columnIndex(u"Firma"_s);
    QList<DueItem> items;
    items.reserve(rs.rows.size());
    for (const QVariantList& row : rs.rows) {
        DueItem it;
        // The query's Sira number is cast straight to DueKind, so those numbers and the enum's
        // values must agree.
        it.kind = DueKind(row[sira].toInt());
        it.code = row[kod].toString();
        it.kindText = row[tur].toString();
        // Tarih arrives as a day number and is turned back into a date.
        it.date = db::JetDate::toDate(row[tarih].toDouble());
        it.daysLeft = row[kalan].toInt();
        it.name = row[ad].toString();
        // A person or vehicle without a matching company has a null Firma, which reads as "".
        it.company = row[firma].toString();
        items << it;
    }
    return items;
}

} // namespace tirsa::data
