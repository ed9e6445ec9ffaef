#pragma once

#include "db/Database.h"

#include <QDate>
#include <QString>

// The selections of the control lists: salaries due, passports, visas and vehicles by how soon
// their dates run out. Each list is one statement whose criterion is a bound parameter, so the
// window, its printout and the command line run the same text; "today" is a bound day number.
namespace tirsa::data {

// --- Salary and accrual: persons with their pay day, salary, the period's earnings and
// deductions, and Tahakkuk = earnings - deductions (an empty sum counts as 0). Columns AdSoyad,
// ID, Firma, MaasGun, Maas, KesToplam, MaasToplam, Tahakkuk, by name.
enum class PaySelection { Today, Day, Period };

struct PayCriteria {
    PaySelection selection = PaySelection::Today;
    int day = 1;   // Day: the pay day listed
    int month = 1; // Period: the period's month and year
    int year = 2000;
    QDate today;
};

// Today: the persons paid today (on a month's last day also those paid on the later days), with
// this month's lines. Day: the persons paid on `day`, with this month's lines. Period: every
// person, with the lines of `month`/`year`. Persons without a pay day are only in Period.
QString payCheckSql();
db::Params payCheckParams(const PayCriteria& criteria);
db::ResultSet payCheck(db::Database& db, const PayCriteria& criteria);

// --- Passports (one row per person with a date; columns AdSoyad, ID, Firma, PasaportSeriNo,
// PasaportAlinanYer, PasaportTemditTarih) and visas (one row per visa; AdSoyad, Firma,
// VizeBasTarih, VizeBitTarih, Ulke, ID), by name, then company descending.
// Criteria: 0 run out (before today); 1 within 30 days; 2 more than 30 days ahead; 3 all.
// Passports: 1 is today through today + 30, both included, so 0-2 split every date; 3 is every
// person with a date. Visas: 1 leaves out both ends (today, today + 30); 3 is every visa.
inline constexpr int kPassportCriteria = 4;
inline constexpr int kVisaCriteria = 4;
QString passportCheckSql();
QString visaCheckSql();
db::ResultSet passportCheck(db::Database& db, int criterion, const QDate& today);
db::ResultSet visaCheck(db::Database& db, int criterion, const QDate& today);

// --- Vehicles of an existing company (columns ID, Firma, Marka, Model, ModelYili, PlakaNo,
// TrafikSig, KaskoSig, Muayene, CevrePulu, AracNo), by company, make, model and number.
// Criteria in pairs for traffic insurance (0, 1), comprehensive insurance (2, 3), inspection
// (4, 5) and emission sticker (6, 7): the even one has run out (before today), the odd one runs
// out after today and before today + 30; 8 is every vehicle.
inline constexpr int kVehicleCriteria = 9;
QString vehicleCheckSql();
db::ResultSet vehicleCheck(db::Database& db, int criterion, const QDate& today);

// The parameters of the passport, visa and vehicle statements.
db::Params criterionParams(int criterion, const QDate& today);

} // namespace tirsa::data
