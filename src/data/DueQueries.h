#pragma once

#include "db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

// What falls due: the vehicles of the start-up warnings, and the one list of everything that has
// run out or runs out soon. Every date is compared as a day number bound to the statement, so
// "today" is whatever the caller says it is.
namespace tirsa::data {

// The five dates of a vehicle that fall due, in the order the start-up warnings check them.
enum class VehicleDate { TrafikSig, KaskoSig, Muayene, CevrePulu, SonrakiBakim };
inline constexpr VehicleDate kVehicleDates[] = {VehicleDate::TrafikSig, VehicleDate::KaskoSig, VehicleDate::Muayene, VehicleDate::CevrePulu,
                                                VehicleDate::SonrakiBakim};

// The Araclar column that holds the date.
QString vehicleDateColumn(VehicleDate date);

// Every vehicle whose `date` is `today` + `days` or earlier (dates already passed included), by that
// date; a vehicle without the date is not listed. The columns are those the warning shows: ID,
// Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu, SONRAKIBAKIMTARIH.
// Throws db::DbError (a database without Araclar, for one).
db::ResultSet vehiclesDue(db::Database& db, VehicleDate date, const QDate& today, int days = 10);

// The pay days whose salaries are paid on `today`: today's day of the month, and on the month's
// last day every later day as well (up to 31), so no one's pay day is skipped in a short month.
struct DayRange {
    int from = 1;
    int to = 31;
};
DayRange payDaysOf(const QDate& today);

// What one line of the due list is about.
enum class DueKind { TrafikSig = 1, KaskoSig, Muayene, CevrePulu, SonrakiBakim, Pasaport, Vize, MaasGunu };

// One thing that has run out, runs out within the days asked for, or (a pay day) falls today.
struct DueItem {
    DueKind kind = DueKind::TrafikSig;
    QString code;     // the kind for machines: "trafik", "kasko", "muayene", "cevre-pulu", "bakim", "pasaport", "vize", "maas"
    QString kindText; // the kind as a person reads it: "Trafik sigortası", "Vize (Almanya)"...
    QDate date;
    int daysLeft = 0; // negative once the date has passed
    QString name;     // the person, or the vehicle's plate
    QString company;  // empty without a company
};

// The due list as one statement, for a list window: columns Sira (the kind's number), Kod, Tur,
// Tarih, KalanGun, Ad, Firma; sorted by date, then kind, then name.
QString dueListSql();
db::Params dueListParams(const QDate& today, int days);

// Everything that has run out or runs out within `days` of `today`: the five vehicle dates,
// passports, visas, and the salaries paid today. Items without a date are in no list.
QList<DueItem> dueList(db::Database& db, const QDate& today, int days = 10);

} // namespace tirsa::data
