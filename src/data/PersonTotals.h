#pragma once

#include <QDate>
#include <QtGlobal>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// One salary period of a person: the balance carried from the earlier periods (earnings less
// deductions), and the period's own earnings and deductions.
struct PeriodTotals {
    double carried = 0;
    double earned = 0;
    double deducted = 0;
    double balance() const { return carried + earned - deducted; }
};

// Every line carries the first day of its period (AUTOTarih); `periodStart` is that day.
PeriodTotals periodTotals(db::Database& db, qint64 personId, const QDate& periodStart);

// One day of a person's travel account: the balance carried from the earlier days (advances less
// expenses), and the day's own advances and expenses.
struct TravelTotals {
    double carried = 0;
    double advances = 0;
    double expenses = 0;
    double balance() const { return carried + advances - expenses; }
};

TravelTotals travelTotals(db::Database& db, qint64 personId, const QDate& day);

} // namespace tirsa::data
