/*
 * Registers the vehicle list printout. Its query reads every vehicle row, and its template is a
 * list frame that vehicleList builds with eight columns tied to fields, four of which are shown as
 * dates.
 */
#include "VehicleListPrintout.h"

#include "report/ListFrame.h"

using namespace Qt::StringLiterals;

namespace tirsa::app {

using report::ListFrameDef;
using report::PrintoutDef;
using report::Template;

namespace {

// Each column gives a heading, the field it shows and a number, then optionally a date format and
// an alignment; only the model year sets an alignment.
Template vehicleList()
{
    const QString date = u"dd.mm.yyyy"_s;
    ListFrameDef s;
    s.title = u"Araç Listesi"_s;
    s.columns = {
        {u"Marka"_s, u"Marka"_s, 30},
        {u"Model"_s, u"Model"_s, 30},
        {u"Model Yılı"_s, u"ModelYili"_s, 17, {}, Qt::AlignHCenter},
        {u"Plaka"_s, u"PlakaNo"_s, 24},
        {u"Trafik Sig."_s, u"TrafikSig"_s, 20, date},
        {u"Kasko"_s, u"KaskoSig"_s, 20, date},
        {u"Muayene"_s, u"Muayene"_s, 20, date},
        {u"Çevre Pulu"_s, u"CevrePulu"_s, 20, date},
    };
    return report::makeListFrame(s);
}

} // namespace

void registerVehicleListPrintout(report::Registry& registry)
{
    PrintoutDef d;
    d.kind = u"AracListesi"_s;
    d.title = u"Araç Listesi"_s;
    d.module = u"Report4"_s;
    d.sql = u"Select * From Araclar"_s;
    // The printout keeps the function, not a finished template, so the frame is only built when
    // the registry calls it.
    d.makeTemplate = vehicleList;
    registry.add(std::move(d));
}

} // namespace tirsa::app
