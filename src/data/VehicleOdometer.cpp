/*
 * Checks an odometer entry against the vehicle's other readings before it is saved. checkOdometer
 * first compares a movement's two readings with each other. For each given reading it then asks
 * the database twice through first(): once for the highest reading on any earlier day, once for
 * the lowest on any later day, with the entry's own stored row left out. Every mismatch becomes
 * one OdometerProblem, so one reading can yield both kinds.
 */
#include "data/VehicleOdometer.h"

#include "db/Database.h"
#include "db/JetDate.h"

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Every reading of the vehicle but the entry's own; HID, YID, BID name the entry's key in its table.
const QString kReadings = u"Select Gun, KM From ("
                          "Select AlTarih as Gun, AlKm as KM From AracHareket Where AracID=:AID and ID<>:HID "
                          "Union All Select GetTarih, GetKm From AracHareket Where AracID=:AID and ID<>:HID "
                          "Union All Select AlTarih, YakitAlKM From AracYakit Where AracID=:AID and ID<>:YID "
                          "Union All Select BakimTarih, BakimKM From AracBakim Where AracID=:AID and ID<>:BID"
                          ") Where KM > 0 and Gun Is Not Null "_s;

struct Found {
    bool any = false;
    qint64 km = 0;
    QDate date;
};

// Appends the condition and order to kReadings and keeps one row, binding DAY as the day number of
// `day`. An empty result gives a Found whose any is false.
Found first(db::Database& db, const QString& where, const QString& order, db::Params params, const QDate& day)
{
    params.insert(u"DAY"_s, db::JetDate::fromDate(day));
    const db::ResultSet rs = db.query(kReadings + where + u" Order By "_s + order + u" Limit 1"_s, params);
    if (rs.rows.isEmpty()) return {};
    return {true, rs.value(0, u"KM"_s).toLongLong(), db::JetDate::toDate(rs.value(0, u"Gun"_s).toDouble())};
}

} // namespace

QList<OdometerProblem> checkOdometer(db::Database& db, const OdometerEntry& entry)
{
    using Kind = OdometerProblem::Kind;
    QList<OdometerProblem> out;
    const bool movement = entry.source == OdometerSource::Movement;
    if (movement && entry.taken.km > 0 && entry.returned.km > 0 && entry.returned.km < entry.taken.km)
        out.append({Kind::ReturnBelowTaken, true, entry.returned.km, entry.taken.km, {}});

    const auto own = [&](OdometerSource s) { return entry.source == s ? entry.id : qint64(0); };
    const db::Params params{{u"AID"_s, entry.vehicleId},
                            {u"HID"_s, own(OdometerSource::Movement)},
                            {u"YID"_s, own(OdometerSource::Fuel)},
                            {u"BID"_s, own(OdometerSource::Maintenance)}};
    // A fuel or maintenance entry gets an empty second reading, which fails given() and is
    // skipped.
    const OdometerReading readings[2] = {entry.taken, movement ? entry.returned : OdometerReading{}};
    for (int i = 0; i < 2; ++i) {
        const OdometerReading& r = readings[i];
        if (!r.given()) continue;
        // Days are whole numbers: a day number below DAY is an earlier day, from DAY + 1 a later one.
        const Found earlier = first(db, u"and Gun < :DAY"_s, u"KM Desc"_s, params, r.date);
        // Example: 15000 km on the 10th against a highest of 16000 km on the 5th gives
        // BelowEarlier with otherKm 16000 and the 5th as otherDate.
        if (earlier.any && r.km < earlier.km) out.append({Kind::BelowEarlier, i == 1, r.km, earlier.km, earlier.date});
        // Searching from the next day keeps same-day readings out. For a reading on the 10th, DAY
        // is the 11th, so only the 11th and later days count, lowest kilometres first.
        const Found later = first(db, u"and Gun >= :DAY"_s, u"KM Asc"_s, params, r.date.addDays(1));
        if (later.any && r.km > later.km) out.append({Kind::AboveLater, i == 1, r.km, later.km, later.date});
    }
    return out;
}

} // namespace tirsa::data
