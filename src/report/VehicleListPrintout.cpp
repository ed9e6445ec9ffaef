/*
 * Registers the vehicle list printout: a registry entry with its kind, title, module and query.
 * Its template is built on demand by vehicleList, which makes a list frame with eight columns over
 * the fields of the Araclar table.
 */
#include "ListFrame.h"
#include "Registry.h"

namespace tirsa::report {

namespace {

Template vehicleList()
{
    const QString date = QStringLiteral("dd.mm.yyyy");
    ListFrameSpec s;
    s.title = QStringLiteral("Araç Listesi");
    // Four columns print dates with the dd.mm.yyyy format. Each field name must match a column
    // that the query returns.
    s.columns = {
        { QStringLiteral("Marka"), QStringLiteral("Marka"), 30 },
        { QStringLiteral("Model"), QStringLiteral("Model"), 30 },
        { QStringLiteral("Model Yılı"), QStringLiteral("ModelYili"), 17, {}, Qt::AlignHCenter },
        { QStringLiteral("Plaka"), QStringLiteral("PlakaNo"), 24 },
        { QStringLiteral("Trafik Sig."), QStringLiteral("TrafikSig"), 20, date },
        { QStringLiteral("Kasko"), QStringLiteral("KaskoSig"), 20, date },
        { QStringLiteral("Muayene"), QStringLiteral("Muayene"), 20, date },
        { QStringLiteral("Çevre Pulu"), QStringLiteral("CevrePulu"), 20, date },
    };
    return makeListFrame(s);
}

} // namespace

void registerVehicleListPrintout(Registry& registry)
{
    PrintoutDef d;
    d.kind = QStringLiteral("AracListesi");
    d.title = QStringLiteral("Araç Listesi");
    d.module = QStringLiteral("Report4");
    d.sql = QStringLiteral("Select * From Araclar");
    d.makeTemplate = vehicleList;
    registry.add(std::move(d));
}

} // namespace tirsa::report
