#pragma once

#include <QDate>
#include <QList>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// The kinds of entry that carry an odometer reading of a vehicle.
enum class OdometerSource { Movement, Fuel, Maintenance };

// One reading of an entry: the day it was taken and the kilometres shown.
struct OdometerReading {
    QDate date;
    qint64 km = 0;
    bool given() const { return date.isValid() && km > 0; }
};

// An entry about to be saved: what it is, its own key (0 while new, so that it is not compared
// with its stored self), its vehicle, and its readings (a movement has two: taken and returned).
struct OdometerEntry {
    OdometerSource source = OdometerSource::Movement;
    qint64 id = 0;
    qint64 vehicleId = 0;
    OdometerReading taken;
    OdometerReading returned; // movements only
};

// A reading that does not fit the vehicle's others.
struct OdometerProblem {
    enum class Kind {
        ReturnBelowTaken, // the return reading is below the take-over reading of the same movement
        BelowEarlier,     // below the highest reading of an earlier day
        AboveLater,       // above the lowest reading of a later day
    };
    Kind kind = Kind::BelowEarlier;
    bool returnedReading = false; // which reading of the entry: the returned one of a movement
    qint64 km = 0;                // the entry's reading
    qint64 otherKm = 0;           // the reading it was compared with
    QDate otherDate;              // the day of that reading (not for ReturnBelowTaken)
};

// Compares the entry's readings with each other and with every reading of the vehicle's
// movements (taken and returned), fuel purchases and maintenance entries on earlier and later
// days. Readings of the same day are not compared (their order within the day is unknown), nor
// are empty readings, readings of 0 or readings without a day. An odometer may have been
// replaced, so these are questions for the user, never refusals.
QList<OdometerProblem> checkOdometer(db::Database& db, const OdometerEntry& entry);

} // namespace tirsa::data
