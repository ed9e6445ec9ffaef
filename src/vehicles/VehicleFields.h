#pragma once

#include "app/FieldForm.h"
#include "app/ListTab.h"
#include "app/ListWindow.h"
#include "data/VehicleOdometer.h"
#include "listview/ListRegistry.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tirsa::db {
class Database;
class Dataset;
} // namespace tirsa::db

namespace tirsa::vehicles {

// The vehicle windows as tables, read by the patterns of app.

// "Araç Tanımlamaları": the list window over Dm1.Araclar.
app::ListWindowDef araclarDef();
// The same list for the command line's export ("araclar").
listview::ListDefinition araclarList();

// The vehicle's own fields: tab "Araç Bilgileri" and the upper part of tab "OGS Bilgileri".
app::FieldSection vehicleFields();
app::FieldSection tollTagFields();
// The tabs of the record window, in order.
QStringList recordTabCaptions();

// The four entry lists of the record window, each with its dataset, list, columns and entry
// dialog. The datasets are resolved by name: "AracHareket", "AracYakit", "AracBakim" (Dm1),
// "OGSHareket" and the lists "AracHRKQ", "AracYKTQ", "OGSQ" (the record window's own), the
// personnel lists "AHarPer" (Dm2) and "Personel" (the record window's own). Kilometres are
// checked against the vehicle's other readings in `db` before a line is saved.
app::ListTabDef movementsDef(db::Database& db);
app::ListTabDef fuelDef(db::Database& db);
app::ListTabDef maintenanceDef(db::Database& db);
app::ListTabDef tollTagDef();

// The details panels beside the lists: title strip and caption/field pairs.
struct DetailsDef {
    QString title;
    QList<QPair<QString, QString>> items;
};
DetailsDef movementDetails();
DetailsDef fuelDetails();
DetailsDef maintenanceDetails();

// The list queries of the record window.
QString aracHrkQSql(); // movements with the driver's name; ARACID is the movement's own key
QString aracYktQSql(); // fuel purchases with the buyer's name; YKTID is the purchase's key
QString ogsQSql();     // toll-tag top-ups with the payer's name

// Before a movement, fuel or maintenance line is saved: each reading that does not fit the
// vehicle's others is asked about ("…, yine de kaydedilsin mi?"); false when the user said no.
bool confirmOdometer(db::Database& db, data::OdometerSource source, db::Dataset& row, QWidget* parent);

} // namespace tirsa::vehicles
