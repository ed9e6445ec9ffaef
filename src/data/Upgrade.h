#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

struct UpgradeReport {
    QStringList stepsRun; // "3: ViziteYakin", one entry per step that changed the file
    QString error;        // the engine's message of the statement that stopped the upgrade
    bool ok() const { return error.isEmpty(); }
};

// Brings an older file up to date in place: each of the 37 steps older versions ran probes for a
// table or column and, when the probe fails, creates it; a 38th adds the indexes the printouts
// look rows up by, a 39th the table of the users' rights (every user there then becomes an
// administrator, as does the first user of a new file), a 40th the person's leaving date, a 41st the index of the persons' names. A step runs in one transaction, so it is done or not done; the first failing
// step stops the upgrade and its message is returned (start-up goes on). A file without planner
// statistics, or whose steps just ran, gets them at the end.
UpgradeReport runUpgrade(db::Database& db);

// Runs only the steps whose probe text `wanted` accepts; the two steps without a probe always run.
// Gives a new file the shape of an older one, so that the older file's rows can be copied in
// before the full upgrade adds (and back-fills) what the older file lacked.
UpgradeReport runUpgradeSteps(db::Database& db, const std::function<bool(const QString& probe)>& wanted);

// The number of steps (for tests and messages).
int upgradeStepCount();

} // namespace tirsa::data
