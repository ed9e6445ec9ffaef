#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tirsa::db {
class Dataset;
}

namespace tirsa::data {

class Dm1;

// The procedures bound to the events of Dm1's shared datasets: photos, delete cascades, person
// rules, the disability rule, list refreshes and the totals of the personnel record window. They
// reach windows only through Dm1::targets() and do nothing for a window that does not exist.
class RecordRules {
public:
    explicit RecordRules(Dm1& dm1);
    RecordRules(const RecordRules&) = delete;
    RecordRules& operator=(const RecordRules&) = delete;

    // The person rule of one of VizitePer, ViziteYakin, YakinSaglik, IseGiris, IAB, IABDil,
    // IsAkit, SSKEk7 (nothing for any other dataset).
    void personRule(db::Dataset& ds);
    // Copies the chosen person's disability degree and bracket into IAB while it is edited.
    void disabilityRule();

    // The statements of the delete cascades, in the order they run.
    static const QStringList& personDeleteStatements();  // parameter PerID
    static const QStringList& vehicleDeleteStatements(); // parameter AID

private:
    void bind();
    void ownerRule(db::Dataset& row);
    void photoRule(db::Dataset& ds, bool vehicle);
    void leaveTotals();
    void periodTotals();
    void travelTotals();
    qint64 currentPersonId() const;
    // Columns of person `id`, from the current row of `list` when it stands on that person,
    // else found in the list, else read from the table.
    QVariantMap personColumns(qint64 id, db::Dataset* list, const QStringList& columns);
    static void reopenForPerson(db::Dataset* query, qint64 personId);

    Dm1& m_dm1;
    qint64 m_deletingPersonId = 0;
    qint64 m_deletingVehicleId = 0;
};

} // namespace tirsa::data
