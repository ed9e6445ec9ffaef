#include "WindowRights.h"

#include "Session.h"

#include "data/Rights.h"
#include "db/Dataset.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

struct Need {
    data::Area area;
    data::Area also; // a second area the window shows (the salary check shows amounts)
};

const QHash<QString, Need>& windowNeeds()
{
    using data::Area;
    static const QHash<QString, Need> needs = {
        {u"FrmPersonel"_s, {Area::Personnel, Area::Personnel}},
        {u"FrmNavigator"_s, {Area::Personnel, Area::Personnel}},
        {u"FrmAraclar"_s, {Area::Vehicles, Area::Vehicles}},
        {u"FrmGrafik"_s, {Area::Vehicles, Area::Vehicles}},
        {u"FrmServis"_s, {Area::Settings, Area::Settings}},
        {u"FrmHizmetAkdi"_s, {Area::Forms, Area::Forms}},
        {u"FrmIseGiris"_s, {Area::Forms, Area::Forms}},
        {u"FrmSSKEk7"_s, {Area::Forms, Area::Forms}},
        {u"FrmIAB"_s, {Area::Forms, Area::Forms}},
        {u"FrmIABDil"_s, {Area::Forms, Area::Forms}},
        {u"FrmVizitePer"_s, {Area::Health, Area::Health}},
        {u"FrmViziteYakin"_s, {Area::Health, Area::Health}},
        {u"FrmYakinSaglik"_s, {Area::Health, Area::Health}},
        {u"FrmMaasKontrol"_s, {Area::ControlLists, Area::Salary}},
        {u"FrmPasKontrol"_s, {Area::ControlLists, Area::ControlLists}},
        {u"FrmVizeKontrol"_s, {Area::ControlLists, Area::ControlLists}},
        {u"FrmAracKontrol"_s, {Area::ControlLists, Area::ControlLists}},
        {u"FrmYaklasanlar"_s, {Area::ControlLists, Area::ControlLists}},
    };
    return needs;
}

} // namespace

const data::Rights* sessionRights()
{
    // The rights live with the database the program works on, so a database opened without a
    // login (a test's, a command's) carries none.
    const db::Database* db = context().db;
    return db ? dynamic_cast<const data::Rights*>(db->accessGuard()) : nullptr;
}

void startSession(db::Database& db, qint64 userId)
{
    db.setAccessGuard(data::Rights::forUser(db, userId));
    // Lists opened before the login (the data modules') are read again as this user may see them.
    for (db::Dataset* ds : db::Dataset::openOn(db)) ds->requery();
}

bool mayOpenWindow(const QString& windowClass, QString* why)
{
    const data::Rights* rights = sessionRights();
    if (!rights) return true;
    const auto it = windowNeeds().constFind(windowClass);
    if (it == windowNeeds().cend()) return true;
    for (const data::Area area : {it->area, it->also}) {
        if (rights->may(area, data::See)) continue;
        if (why) *why = data::missingRightText(area, data::See);
        return false;
    }
    return true;
}

} // namespace tirsa::app
