/*
 * Turns each of the eight fleet charts into points. kQueries pairs a chart's grouped sum with the
 * ORDER BY it is read in, and fleetChartPoints runs both over the period's bounds, reading the
 * value, the date where the query has one, and the fuel type or plate by column name. The label
 * depends on the chart: the date for the date charts, date and plate for chart 7, otherwise the
 * fuel type or plate.
 */
#include "FleetCharts.h"

#include "VehicleStatistics.h"

#include "db/JetDate.h"

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Each text as the charts run it; the ORDER BY after it gives the order the charts rely on, which
// a GROUP BY alone does not promise.
struct ChartQuery {
    const char16_t* sql;
    // Appended directly after the text: a text ending without a space is paired with an order that
    // starts with one, so "Group by AR.PlakaNo" plus " Order by AR.PlakaNo" stays two clauses.
    const char16_t* order;
};

const ChartQuery kQueries[kFleetChartCount] = {
    {u" Select AlTarih, Sum(Tutar) as TopTutar From AracYakit  Where AlTarih Between :T1 and :T2  Group by AlTarih ", u"Order by AlTarih"},
    {u" Select YakitTur, Sum(Tutar) as TopTutar From AracYakit  Where AlTarih Between :T1 and :T2  Group by YakitTur ",
     u"Order by YakitTur"},
    {u" Select Sum(AY.Tutar) as TopTutar, AR.PlakaNo  From AracYakit AY  Inner Join Araclar AR on AR.ID=AY.AracID  Where AY.AlTarih "
     u"Between :T1 and :T2  Group by AR.PlakaNo",
     u" Order by AR.PlakaNo"},
    {u" Select Sum(AB.Tutar) as TopTutar, AR.PlakaNo  From Aracbakim AB  Inner Join Araclar AR on AR.ID=AB.AracID  Where AB.BakimTarih "
     u"Between :T1 and :T2  Group by AR.PlakaNo",
     u" Order by AR.PlakaNo"},
    {u" Select Sum(AY.Miktar) as TopTutar, AR.PlakaNo  From AracYakit AY  Inner Join Araclar AR on AR.ID=AY.AracID  Where AY.AlTarih "
     u"Between :T1 and :T2  Group by AR.PlakaNo",
     u" Order by AR.PlakaNo"},
    {u" Select YakitTur, Sum(Miktar) as TopTutar From AracYakit  Where AlTarih Between :T1 and :T2  Group by YakitTur ",
     u"Order by YakitTur"},
    {u" Select AlTarih, Sum(Miktar) as TopTutar From AracYakit  Where AlTarih Between :T1 and :T2  Group by AlTarih ", u"Order by AlTarih"},
    {u" Select AR.PlakaNo, AlTarih, Sum(Miktar) as TopTutar From AracYakit AY Inner Join Araclar AR on AR.ID=AY.AracID  Where AlTarih "
     u"Between :T1 and :T2  Group by AR.PlakaNo, AlTarih ",
     u"Order by AR.PlakaNo, AlTarih"},
};

// Guards every kQueries index: an out-of-range number gives an empty text or an empty list.
bool valid(int number) { return number >= 0 && number < kFleetChartCount; }

// The Jet day number becomes a date; any time of day is dropped by the format.
QString dateText(const QVariant& day) { return db::JetDate::toDate(day.toDouble()).toString(u"dd.MM.yyyy"_s); }

} // namespace

// The text without its ORDER BY, which only fleetChartPoints appends.
QString fleetChartSql(int number) { return valid(number) ? QString::fromUtf16(kQueries[number].sql) : QString(); }

QList<ChartPoint> fleetChartPoints(db::Database& db, int number, const QDate& start, const QDate& end)
{
    QList<ChartPoint> points;
    if (!valid(number)) return points;
    const db::ResultSet rs = db.queryReadOnly(fleetChartSql(number) + QString::fromUtf16(kQueries[number].order),
                                              {{u"T1"_s, periodStart(start)}, {u"T2"_s, periodEnd(end)}});
    // `date` is negative for charts 1 to 5, whose queries have no AlTarih, which leaves `day` at
    // 0.
    const int value = rs.columnIndex(u"TopTutar"_s), date = rs.columnIndex(u"AlTarih"_s);
    // Charts 1 and 5 group by fuel type; every other chart carries the plate.
    const int name = rs.columnIndex(number == 1 || number == 5 ? u"YakitTur"_s : u"PlakaNo"_s);
    for (const QVariantList& row : rs.rows) {
        ChartPoint p;
        p.value = row.value(value).toDouble();
        if (date >= 0) p.day = row.value(date).toDouble();
        // Chart 7 groups by plate and date, so its label joins both, the date first.
        if (number == 7)
            p.label = dateText(row.value(date)) + u'-' + row.value(name).toString();
        else if (date >= 0)
            p.label = dateText(row.value(date));
        else
            p.label = row.value(name).toString();
        points << p;
    }
    return points;
}

} // namespace tirsa::data
