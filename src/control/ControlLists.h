#pragma once

#include "app/ListWindow.h"
#include "db/Database.h"
#include "report/Template.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tirsa::report {
class Registry;
}

// The control lists as data: each one's window, criteria, statement, printout and the parameters
// the command line may give. The window, `tirsa print` and `tirsa export` read the same
// description, so they list the same rows.
namespace tirsa::control {

// Makes a list's statement parameters out of the choices as a person or the command line gives
// them ("Kriter", "Secim", "Gun", "Ay", "Yil", "Bugun"); a choice left out takes the value the
// window opens with, "Bugun" is `today` unless given. The result holds the choices too. Throws
// db::DbError with a message for the user when a choice is out of its range.
using PrepareParams = std::function<db::Params(const db::Params& choices, const QDate& today)>;

struct ControlListDef {
    QString key; // the printout's kind and the exported list's name ("pasaport-kontrol")
    app::ListWindowDef window;
    QStringList criteria; // the radio choices, top to bottom; the first is chosen at opening
    QString sql;
    QList<QPair<QString, QString>> formats; // display formats of the window's list, by field
    QStringList choices;                    // what the command line may give, as named in `tirsa print --list`
    PrepareParams prepare;
    QString reportTitle; // empty: no printout of its own
    std::function<report::Template()> makeTemplate;
    bool opensPerson = false; // double-click and Enter open the listed person's record
};

// The salary, passport, visa and vehicle control lists, then the due list.
const QList<ControlListDef>& controlLists();
const ControlListDef* controlList(const QString& key); // by key or window class; nullptr when unknown

inline constexpr const char* kMaasKontrol = "maas-kontrol";
inline constexpr const char* kPasaportKontrol = "pasaport-kontrol";
inline constexpr const char* kVizeKontrol = "vize-kontrol";
inline constexpr const char* kAracKontrol = "arac-kontrol";
inline constexpr const char* kYaklasanlar = "due";

// The printouts of the lists in the report registry, and the lists in the registry of exportable
// lists. Calling them again changes nothing.
void registerControlPrintouts(report::Registry& registry);
void registerControlExports();

} // namespace tirsa::control
