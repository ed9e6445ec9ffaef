#pragma once

#include <QtGlobal>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

struct DemoOptions {
    int persons = 60;
    int vehicles = 12;
    quint32 seed = 1;
};

// Fills an upgraded database with realistic Turkish sample data: companies, departments, duties,
// persons with everything kept per person, every official form, vehicles with their entries,
// a second user. Dates are placed around today, so the control lists and start-up warnings have
// something to show; the same seed on the same day gives the same rows. Adds to what is there
// (reference lists only when empty). One transaction.
void fillDemo(db::Database& db, const DemoOptions& options);

} // namespace tirsa::data
