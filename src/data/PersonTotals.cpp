/*
 * Computes a person's salary-period and travel-account figures with read-only aggregate queries,
 * turning absent sums into zero so that each result's balance() is carried plus money in less
 * money out. periodTotals sums salary and deduction lines dated before and on a period's first
 * day; travelTotals does the same for advances and expenses by day, and falls back to two separate
 * sums when the carried difference comes back null.
 */
#include "PersonTotals.h"

#include "db/Database.h"
#include "db/JetDate.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Sum over no matching rows is NULL; such a side counts as 0.
double orZero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

} // namespace

PeriodTotals periodTotals(db::Database& db, qint64 personId, const QDate& periodStart)
{
    // Both the earlier periods' sums and this period's compare the period's first day only.
    const db::ResultSet rs = db.queryReadOnly(u"Select (Select Sum(Maas) From PerMaas Where PersonelID=:PerID and AUTOTarih<:D) as OncMaas, "
                                      "(Select Sum(Kesinti) From PerMaasKesinti Where PersonelID=:PerID and AUTOTarih<:D) as OncKesinti, "
                                      "(Select Sum(Maas) From PerMaas Where PersonelID=:PerID and AUTOTarih=:D) as TopMaas, "
                                      "(Select Sum(Kesinti) From PerMaasKesinti Where PersonelID=:PerID and AUTOTarih=:D) as TopKesinti"_s,
                                      {{u"PerID"_s, personId}, {u"D"_s, db::JetDate::fromDate(periodStart)}});
    PeriodTotals t;
    // Example: earlier salary lines of 5000 and earlier deductions of 1200 give carried 3800; with
    // no earlier deductions the second sum is NULL, counts as 0, and carried is 5000.
    t.carried = orZero(rs.value(0, u"OncMaas"_s)) - orZero(rs.value(0, u"OncKesinti"_s));
    t.earned = orZero(rs.value(0, u"TopMaas"_s));
    t.deducted = orZero(rs.value(0, u"TopKesinti"_s));
    return t;
}

TravelTotals travelTotals(db::Database& db, qint64 personId, const QDate& day)
{
    db::Params p;
    const double d = db::JetDate::fromDate(day);
    // The query names the person and day under four spellings (no suffix, 2, 3, 4), one per part
    // of it; each pair gets the same person and day.
    for (const QString& suffix : {QString(), u"2"_s, u"3"_s, u"4"_s}) {
        p.insert(u"PERID"_s + suffix, personId);
        p.insert(u"TRH"_s + suffix, d);
    }
    // TOPAVANS sums the day's advance rows, TOPHARCAMA the day's expenses, and ONCBAKIYE subtracts
    // earlier expenses from earlier advances, which SQL leaves NULL when either side has no
    // earlier rows.
    const db::ResultSet rs =
        db.queryReadOnly(u" Select Sum(PRH.Avans_Tutar) as TOPAVANS,  (Select Sum(PRM.Harcama_Tutar) From PERHARCAMA PRM Where "
                 "PRM.PersonelID=:PERID and PRM.Tarih=:TRH) as TOPHARCAMA,  ((Select Sum(PRH.Avans_Tutar) From PERHARCIRAH "
                 "PRH Where PRH.PersonelID=:PERID4 and PRH.Tarih<:TRH4)-(Select Sum(PRM.Harcama_Tutar) From PERHARCAMA PRM "
                 "Where PRM.PersonelID=:PERID3 and PRM.Tarih<:TRH3)) as ONCBAKIYE  From PERHARCIRAH PRH Where "
                 "PRH.PersonelID=:PERID2 and PRH.Tarih=:TRH2"_s,
                 p);
    TravelTotals t;
    t.advances = orZero(rs.value(0, u"TOPAVANS"_s));
    t.expenses = orZero(rs.value(0, u"TOPHARCAMA"_s));
    const QVariant carried = rs.value(0, u"ONCBAKIYE"_s);
    t.carried = carried.toDouble();
    // Example: earlier advances of 800 and no earlier expenses make ONCBAKIYE NULL; the two
    // scalars then give 800 and 0, so carried is 800.
    if (carried.isNull()) {
        // One side has no earlier lines: the difference counts that side as 0.
        const db::Params q{{u"P"_s, personId}, {u"T"_s, d}};
        t.carried = orZero(db.scalar(u"Select Sum(Avans_Tutar) From PERHARCIRAH Where PersonelID=:P and Tarih<:T"_s, q)) -
                    orZero(db.scalar(u"Select Sum(Harcama_Tutar) From PERHARCAMA Where PersonelID=:P and Tarih<:T"_s, q));
    }
    return t;
}

} // namespace tirsa::data
