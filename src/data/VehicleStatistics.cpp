/*
 * Builds the SQL and parameters of the six vehicle reports and reads their rows. vehicleReportSql
 * picks a builder by choice.report: 0 kilometres and fuel, 1 due dates, 2 costs, 3 movements, 4
 * fuel purchases, 5 maintenance. vehicleReportParams must bind exactly the names that builder
 * wrote, so the two switch on the same numbers and must change together. vehicleReportRows runs
 * the pair read-only, either whole or streamed with a way to give up, and adds an average
 * consumption column to report 0. reportCompanies and reportPlates fill the choice lists, sorted
 * by Turkish rules.
 */
#include "VehicleStatistics.h"

#include "db/JetDate.h"
#include "db/TurkishText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Reports 3 to 5 share their conditions; only the table of the dated column differs.
QString joinedConditions(const VehicleReportChoice& c, const QString& datedColumn)
{
    // Where 1=1 lets every condition start with "and", whether or not an earlier one was added.
    QString sql = u" Where 1=1 "_s;
    if (c.datesApply()) sql += u" and %1 Between :T1 and :T2 "_s.arg(datedColumn);
    if (c.companyChosen()) sql += u" and Firma.Firma=:FR "_s;
    if (c.vehicleChosen()) sql += u" and Araclar.PlakaNo=:Plk "_s;
    return sql;
}

// Gives one row per vehicle with two correlated subqueries: the litres of its fuel purchases and
// the kilometres of its movements. Each is limited to the period separately, hence two pairs of
// date parameters. A movement without a return reading adds 0 km, since both terms of its
// difference become 0.
QString kmAndFuel(const VehicleReportChoice& c)
{
    QString where = u" Where 1=1"_s;
    if (c.companyChosen()) where += u" and ARACLAR.FirmaID in (Select ID From Firma Where Firma=:Fr) "_s;
    if (c.vehicleChosen()) where += u" and ARACLAR.ID in (Select ID From Araclar Where PlakaNo=:Plk) "_s;
    const QString dy = c.datesApply() ? u" and AY.ALTarih Between :T3 and :T4 "_s : QString();
    const QString dh = c.datesApply() ? u" and ARH.ALTarih Between :T1 and :T2 "_s : QString();
    return u" SELECT ARACLAR.Marka, ARACLAR.Model, ARACLAR.PLAKANO,  (Select Sum(AY.MiKTAR) From ARACYAKiT AY Where "
           "AY.ARACID=ARACLAR.ID "_s +
           dy + u") AS YakMiktar, "_s +
           u" (Select Sum(IIf(Arh.GetKm Is Null,0,Arh.GetKm)-IIf(Arh.GetKm Is Null,0,Arh.AlKm)) From ARACHAREKET ARH Where "
           "ARH.ARACID=ARACLAR.ID "_s +
           dh + u") as TOPKM "_s + u" FROM ARACLAR ARACLAR "_s + where;
}

// Reads every column of the chosen vehicles and takes no dates, so vehicleReportParams binds none
// for report 1.
QString dueDates(const VehicleReportChoice& c)
{
    QString where = u" Where 1=1"_s;
    if (c.companyChosen()) where += u" and ARC.FirmaID in (Select ID From Firma Where Firma=:Fr) "_s;
    if (c.vehicleChosen()) where += u" and ARC.PlakaNo=:Plk "_s;
    return u" SELECT * From Araclar ARC "_s + where + u" Order by ARC.Model, ARC.Marka, ARC.PlakaNo "_s;
}

// Fuel rows and maintenance rows are combined by UNION ALL, each half with its own parameter names
// (Fr2, Plk2, T3 and T4 in the second), which vehicleReportParams binds for report 2. The left
// joins give a vehicle without purchases or maintenance a row with empty cost columns, unless a
// date condition removes it.
QString costs(const VehicleReportChoice& c)
{
    QString fuel = u" Where 1=1"_s, care = u" Where 1=1"_s;
    if (c.companyChosen()) {
        fuel += u" and ARC.FirmaID in (Select ID From Firma Where Firma=:Fr) "_s;
        care += u" and ARC.FirmaID in (Select ID From Firma Where Firma=:Fr2) "_s;
    }
    if (c.vehicleChosen()) {
        fuel += u" and ARC.PlakaNo=:Plk "_s;
        care += u" and ARC.PlakaNo=:Plk2 "_s;
    }
    if (c.datesApply()) {
        fuel += u" and ARY.ALTarih Between :T1 and :T2  "_s;
        care += u" and ARB.BakimTarih Between :T3 and :T4 "_s;
    }
    return u" SELECT ARC.Model, ARC.Marka, ARC.PlakaNo,  ARY.YakitTur as ACIKLAMA, ARY.Tutar,  'YAKIT' as TUR  From Araclar ARC  "
           "Left Join AracYakit ARY on (ARY.AracID=ARC.ID) "_s +
           fuel + u" UNION ALL "_s + u" SELECT ARC.Model, ARC.Marka, ARC.PlakaNo, "_s +
           u" ARB.BakimFirma as ACIKLAMA, ARB.Tutar, 'BAKIM' as TUR "_s + u" From Araclar ARC "_s +
           u" Left Join AracBakim ARB on (ARB.AracID=ARC.ID) "_s + care + u" Order By ARC.MODEL, ARC.Marka, ARC.PlakaNo "_s;
}

QString movements(const VehicleReportChoice& c)
{
    return u" SELECT Araclar.PlakaNo, Personel.AdSoyad, AracHareket.AlTarih,  AracHareket.GetTarih, AracHareket.AlKm, "
           "AracHareket.GetKm,  AracHareket.GIDISYER, AracHareket.GIDISNEDEN, ARACHAREKET.MALMIKTAR,  "
           "(AracHareket.GetKm-AracHareket.AlKm) AS YAPKM  FROM Firma INNER JOIN (Personel INNER JOIN (Araclar INNER JOIN "
           "AracHareket  ON Araclar.ID = AracHareket.AracID) ON Personel.ID = AracHareket.PersonelID)  ON Firma.ID = "
           "Araclar.FirmaID "_s +
           joinedConditions(c, u"AracHareket.AlTarih"_s);
}

QString fuel(const VehicleReportChoice& c)
{
    return u" SELECT Personel.AdSoyad, Araclar.PlakaNo, AracYakit.AlTarih,  AracYakit.YakitTur, AracYakit.Miktar, AracYakit.Tutar, "
           "AracYakit.YakitAlKM  FROM Firma INNER JOIN (Personel INNER JOIN (Araclar INNER JOIN AracYakit  ON Araclar.ID = "
           "AracYakit.AracID) ON Personel.ID = AracYakit.PersonelID)  ON Firma.ID = Araclar.FirmaID "_s +
           joinedConditions(c, u"AracYakit.AlTarih"_s);
}

QString maintenance(const VehicleReportChoice& c)
{
    // The right join keeps maintenance rows whose vehicle or company is missing, but a company or
    // plate condition drops them again.
    return u" SELECT Araclar.PlakaNo, AracBakim.BakimTarih, AracBakim.BakimFirma,  AracBakim.BakimKM, AracBakim.Tutar, "
           "AracBakim.Aciklama  FROM Firma RIGHT JOIN (AracBakim LEFT JOIN Araclar ON AracBakim.AracID = Araclar.ID)  ON "
           "Firma.ID = Araclar.FirmaID "_s +
           joinedConditions(c, u"AracBakim.BakimTarih"_s);
}

QStringList sortedColumn(const db::ResultSet& rs)
{
    QStringList out;
    for (const QVariantList& row : rs.rows)
        if (!row.isEmpty() && !row.first().isNull()) out << row.first().toString(); // the list has its one empty entry already
    // stable_sort keeps duplicate names and their order among equal ones.
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return db::TurkishText::compare(a, b) < 0; });
    return out;
}

} // namespace

double periodStart(const QDate& start) { return db::JetDate::fromDate(start); }

// Example: for the end day numbered N this gives the largest double below N + 1, so Between takes
// in every time of that day and nothing of the next.
double periodEnd(const QDate& end) { return std::nextafter(db::JetDate::fromDate(end) + 1.0, 0.0); }

QString vehicleReportSql(const VehicleReportChoice& choice)
{
    switch (choice.report) {
    case 0: return kmAndFuel(choice);
    case 1: return dueDates(choice);
    case 2: return costs(choice);
    case 3: return movements(choice);
    case 4: return fuel(choice);
    case 5: return maintenance(choice);
    default: return {};
    }
}

db::Params vehicleReportParams(const VehicleReportChoice& choice)
{
    db::Params p;
    // Reports 0 to 2 bind company and plate as shown and under Fr. Reports 3 to 5 trim them and
    // bind FR, the name joinedConditions writes.
    const bool asShown = choice.report <= 2;
    const QString company = asShown ? choice.company : choice.company.trimmed();
    const QString plate = asShown ? choice.plate : choice.plate.trimmed();
    if (choice.companyChosen()) {
        p.insert(asShown ? u"Fr"_s : u"FR"_s, company);
        if (choice.report == 2) p.insert(u"Fr2"_s, company);
    }
    if (choice.vehicleChosen()) {
        p.insert(u"Plk"_s, plate);
        if (choice.report == 2) p.insert(u"Plk2"_s, plate);
    }
    // Report 1's SQL has no dates, so none are bound for it. Reports 0 and 2 use the period twice,
    // as T1/T2 and as T3/T4.
    if (choice.datesApply() && choice.report != 1) {
        const double from = periodStart(*choice.start), to = periodEnd(*choice.end);
        p.insert(u"T1"_s, from);
        p.insert(u"T2"_s, to);
        if (choice.report == 0 || choice.report == 2) {
            p.insert(u"T3"_s, from);
            p.insert(u"T4"_s, to);
        }
    }
    return p;
}

namespace {

void addAverage(db::ResultSet& rs)
{
    // Appends OrtTuketim, litres per kilometre: 50 litres over 1000 km give 0.05. A row with
    // either sum missing or not above 0 gets a null.
    const int litres = rs.columnIndex(u"YakMiktar"_s), km = rs.columnIndex(u"TOPKM"_s);
    db::Column average;
    average.name = u"OrtTuketim"_s;
    average.kind = db::FieldKind::Float;
    rs.columns << average;
    for (QVariantList& row : rs.rows) {
        const QVariant l = row.value(litres), k = row.value(km);
        const bool both = !l.isNull() && !k.isNull() && l.toDouble() > 0 && k.toDouble() > 0;
        // Worked out here, on doubles: the engine would divide whole numbers as whole numbers.
        row << (both ? QVariant(l.toDouble() / k.toDouble()) : QVariant());
    }
}

} // namespace

db::ResultSet vehicleReportRows(db::Database& db, const VehicleReportChoice& choice)
{
    db::ResultSet rs = db.queryReadOnly(vehicleReportSql(choice), vehicleReportParams(choice));
    // The average is not part of the SQL, so report 0 gets it only after the rows are read.
    if (choice.report == 0) addAverage(rs);
    return rs;
}

std::optional<db::ResultSet> vehicleReportRows(db::Database& db, const VehicleReportChoice& choice, const std::function<bool()>& wait)
{
    // The due dates are one row per vehicle, its picture among the columns: read whole.
    if (!wait || choice.report == 1) return vehicleReportRows(db, choice);
    db::ResultSet rs;
    bool going = true;
    // The first callback takes the columns once; the second receives each row in turn.
    db.streamReadOnly(
        vehicleReportSql(choice), vehicleReportParams(choice), [&](const QList<db::Column>& columns) { rs.columns = columns; },
        [&](const QVariantList& row) {
            // Given up: the rest only runs through, which ends the statement cleanly on either engine.
            if (going) going = wait();
            if (going) rs.rows << row;
        });
    // A report given up returns nothing at all, not the rows read up to that point.
    if (!going) return std::nullopt;
    if (choice.report == 0) addAverage(rs);
    return rs;
}

QStringList reportCompanies(db::Database& db) { return sortedColumn(db.query(u"Select Firma From Firma"_s)); }

QStringList reportPlates(db::Database& db, const QString& company)
{
    // An empty company lists every plate; otherwise only the plates of vehicles whose company has
    // exactly that name.
    if (company.isEmpty()) return sortedColumn(db.query(u"Select PlakaNo From Araclar"_s));
    return sortedColumn(
        db.query(u"Select PlakaNo From Araclar Where FirmaID in (Select ID From Firma Where Firma=:Param1)"_s, {{u"Param1"_s, company}}));
}

} // namespace tirsa::data
