/*
 * Holds the SQL texts of the control lists and binds their parameters. payCheckParams turns a
 * PayCriteria into the period and the pay-day range. criterionParams turns a criterion and today's
 * date into the :Kriter and :Bugun values that the passport, visa and vehicle statements share.
 * Each check function runs its text with those parameters through db.query and returns the result
 * set.
 */
#include "ControlQueries.h"

#include "DueQueries.h"

#include "db/JetDate.h"

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The period's sums come from one grouped pass over each table, not one look-up per person.
const char16_t* const kPayCheckSql =
    u"SELECT Personel.AdSoyad, Personel.ID, Firma.Firma, Personel.MaasGun, Personel.Maas, K.KesToplam as KesToplam, "
    u"M.MaasToplam as MaasToplam, IfNull(M.MaasToplam, 0) - IfNull(K.KesToplam, 0) as Tahakkuk "
    u"FROM Personel LEFT JOIN Firma ON Firma.ID = Personel.FirmaID "
    u"LEFT JOIN (Select PersonelID, Sum(Kesinti) as KesToplam From PerMaasKesinti Where KesDonemAy=:Ay and KesDonemYil=:Yil "
    u"Group By PersonelID) K ON K.PersonelID = Personel.ID "
    u"LEFT JOIN (Select PersonelID, Sum(Maas) as MaasToplam From PerMaas Where MaasDonemAy=:Ay2 and MaasDonemYil=:Yil2 "
    u"Group By PersonelID) M ON M.PersonelID = Personel.ID "
    // The range first: a server types the parameter where it first stands.
    u"Where Personel.MaasGun Between :GunAlt and :GunUst Or :GunAlt Is Null "
    u"Order by Personel.AdSoyad, Personel.ID";

// The criterion is compared in each branch, and the branches are conditions throughout, so that
// a server typing the parameter by its place reads it as a number and the CASE as a condition.
const char16_t* const kPassportCheckSql =
    u"SELECT Personel.AdSoyad, Personel.ID, Firma.Firma, Personel.PasaportSeriNo, Personel.PasaportAlinanYer, "
    u"Personel.PasaportTemditTarih FROM Firma RIGHT JOIN Personel ON Firma.ID = Personel.FirmaID "
    u"Where Personel.PasaportTemditTarih Is Not Null and Case "
    u"When :Kriter = 0 Then Personel.PasaportTemditTarih < :Bugun "
    u"When :Kriter = 1 Then Personel.PasaportTemditTarih Between :Bugun and :Bugun + 30 "
    u"When :Kriter = 2 Then Personel.PasaportTemditTarih > :Bugun + 30 Else 1 = 1 End "
    u"Order by Personel.AdSoyad, Firma.Firma Desc, Personel.ID";

// Any criterion outside 0-2 reaches the Else branch and lists every visa; the inner join keeps
// only visas that have a person.
const char16_t* const kVisaCheckSql =
    u"SELECT Personel.AdSoyad, Firma.Firma, Vize.VizeBasTarih, Vize.VizeBitTarih, Ulke.Ulke, Personel.ID "
    u"FROM Vize INNER JOIN Personel ON Personel.ID = Vize.PersonelID LEFT JOIN Firma ON Firma.ID = Personel.FirmaID "
    u"LEFT JOIN Ulke ON Ulke.ID = Vize.UlkeID "
    u"Where Case "
    u"When :Kriter = 0 Then Vize.VizeBitTarih < :Bugun "
    u"When :Kriter = 1 Then Vize.VizeBitTarih > :Bugun and Vize.VizeBitTarih < :Bugun + 30 "
    u"When :Kriter = 2 Then Vize.VizeBitTarih > :Bugun + 30 Else 1 = 1 End "
    u"Order by Personel.AdSoyad, Firma.Firma Desc, Vize.VizeBitTarih, Vize.ID";

// Each pair of criteria checks one date column. Criterion 8, or any number outside 0-7, reaches
// Else and lists every vehicle, while the inner join drops vehicles without a matching company.
const char16_t* const kVehicleCheckSql =
    u"SELECT Araclar.ID, Firma.Firma, Araclar.Marka, Araclar.Model, Araclar.ModelYili, Araclar.PlakaNo, Araclar.TrafikSig, "
    u"Araclar.KaskoSig, Araclar.Muayene, Araclar.CevrePulu, Araclar.AracNo FROM Firma INNER JOIN Araclar ON Firma.ID = Araclar.FirmaID "
    u"Where Case "
    u"When :Kriter = 0 Then Araclar.TrafikSig < :Bugun When :Kriter = 1 Then Araclar.TrafikSig > :Bugun and Araclar.TrafikSig < :Bugun + "
    u"30 "
    u"When :Kriter = 2 Then Araclar.KaskoSig < :Bugun When :Kriter = 3 Then Araclar.KaskoSig > :Bugun and Araclar.KaskoSig < :Bugun + 30 "
    u"When :Kriter = 4 Then Araclar.Muayene < :Bugun When :Kriter = 5 Then Araclar.Muayene > :Bugun and Araclar.Muayene < :Bugun + 30 "
    u"When :Kriter = 6 Then Araclar.CevrePulu < :Bugun When :Kriter = 7 Then Araclar.CevrePulu > :Bugun and Araclar.CevrePulu < :Bugun + "
    u"30 "
    u"Else 1 = 1 End "
    u"Order by Firma.Firma, Araclar.Marka, Araclar.Model, Araclar.AracNo, Araclar.ID";

} // namespace

QString payCheckSql() { return QString::fromUtf16(kPayCheckSql); }

db::Params payCheckParams(const PayCriteria& c)
{
    // Today and Day list this month's lines; only Period replaces the month and year.
    int month = c.today.month(), year = c.today.year();
    // Both stay null unless set below. A null :GunAlt makes the Where admit every person, which is
    // how Period lists everyone, including those with no pay day.
    QVariant from, to;
    switch (c.selection) {
    case PaySelection::Today: {
        const DayRange days = payDaysOf(c.today);
        from = days.from;
        to = days.to;
        break;
    }
    case PaySelection::Day:
        // From and to are the same day, so Between picks exactly that pay day; for example, day 15
        // gives 15 through 15.
        from = c.day;
        to = c.day;
        break;
    case PaySelection::Period:
        month = c.month;
        year = c.year;
        break;
    }
    // The earnings subquery takes the same month and year under its own names, Ay2 and Yil2.
    return {{u"Ay"_s, month}, {u"Yil"_s, year}, {u"Ay2"_s, month}, {u"Yil2"_s, year}, {u"GunAlt"_s, from}, {u"GunUst"_s, to}};
}

db::ResultSet payCheck(db::Database& db, const PayCriteria& criteria) { return db.query(payCheckSql(), payCheckParams(criteria)); }

QString passportCheckSql() { return QString::fromUtf16(kPassportCheckSql); }

QString visaCheckSql() { return QString::fromUtf16(kVisaCheckSql); }

QString vehicleCheckSql() { return QString::fromUtf16(kVehicleCheckSql); }

db::Params criterionParams(int criterion, const QDate& today)
{
    // Today goes as a JetDate day number, so ":Bugun + 30" in the statements is thirty days later.
    // For example, criterion 3 with passports matches no When and reaches Else 1 = 1.
    return {{u"Kriter"_s, criterion}, {u"Bugun"_s, qint64(db::JetDate::fromDate(today))}};
}

// The three list functions differ only in their statement text; each binds the same two
// parameters.
db::ResultSet passportCheck(db::Database& db, int criterion, const QDate& today)
{
    return db.query(passportCheckSql(), criterionParams(criterion, today));
}

db::ResultSet visaCheck(db::Database& db, int criterion, const QDate& today)
{
    return db.query(visaCheckSql(), criterionParams(criterion, today));
}

db::ResultSet vehicleCheck(db::Database& db, int criterion, const QDate& today)
{
    return db.query(vehicleCheckSql(), criterionParams(criterion, today));
}

} // namespace tirsa::data
