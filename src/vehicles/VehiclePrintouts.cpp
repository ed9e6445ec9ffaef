/*
 * Defines the printouts of the vehicle module and registers them with the report registry: a list
 * of all vehicles, and four reports on one vehicle covering movements, fuel, maintenance and
 * toll-tag top-ups. Each printout pairs a query with a layout. The per-vehicle reports share the
 * parameter AID and the key table Araclar. The movement, fuel and maintenance layouts are public
 * so that the fleet statistics can reuse them. registerVehiclePrintouts has to run before
 * printVehicleReport, because printVehicleReport looks the kind up in the registry to learn which
 * parameter carries the vehicle's key.
 */
#include "VehiclePrintouts.h"

#include "VehicleStatisticsPrintouts.h"

#include "app/PrintReport.h"
#include "report/ListFrame.h"

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

using report::ListColumn;
using report::ListFrameDef;
using report::Orientation;
using report::PrintoutDef;
using report::Template;

namespace {

// These column formats are shared by every layout in this file, and the statistics printouts keep
// identical copies of them.
const QString kDate = u"dd.mm.yyyy"_s;
const QString kWhole = u"%2.n"_s;    // thousands, no decimals
const QString kDecimal = u"%2.2n"_s; // thousands, two decimals
constexpr Qt::Alignment kRight = Qt::AlignRight;

// Takes the column by value so that a brace-initialised entry can be wrapped inline in a column
// list; a flagged column is totalled at the foot, next to the frame's summaryLabel.
ListColumn sum(ListColumn c)
{
    c.sum = true;
    return c;
}

// This list has no summed column, so it sets no summaryLabel.
Template vehicleList()
{
    ListFrameDef s;
    s.title = u"Araç Listesi"_s;
    s.columns = {
        {u"Marka"_s, u"Marka"_s, 30},
        {u"Model"_s, u"Model"_s, 30},
        {u"Model Yılı"_s, u"ModelYili"_s, 17, {}, Qt::AlignHCenter},
        {u"Plaka"_s, u"PlakaNo"_s, 24},
        {u"Trafik Sig."_s, u"TrafikSig"_s, 20, kDate},
        {u"Kasko"_s, u"KaskoSig"_s, 20, kDate},
        {u"Muayene"_s, u"Muayene"_s, 20, kDate},
        {u"Çevre Pulu"_s, u"CevrePulu"_s, 20, kDate},
    };
    return report::makeListFrame(s);
}

} // namespace

// The nine widths add up to 219. The statistics version narrows three of them and appends a goods
// column, and the total stays the same.
ListFrameDef movementReportFrame()
{
    ListFrameDef s;
    s.title = u"Araç Hareket Raporu"_s;
    s.orientation = Orientation::Landscape;
    s.columns = {
        {u"Plaka"_s, u"PlakaNo"_s, 20},
        {u"Personel"_s, u"AdSoyad"_s, 38},
        {u"Araç Alınış Tarihi"_s, u"AlTarih"_s, 22, kDate, Qt::AlignHCenter},
        {u"Teslim Tar."_s, u"GetTarih"_s, 18, kDate, Qt::AlignHCenter},
        {u"Seyahat Yeri"_s, u"GIDISYER"_s, 36},
        {u"Seyahat Sebebi"_s, u"GIDISNEDEN"_s, 36},
        {u"Alınış KM"_s, u"AlKm"_s, 16, kWhole, kRight},
        {u"Teslim KM"_s, u"GetKm"_s, 16, kWhole, kRight},
        sum({u"Yapılan KM"_s, u"YAPKM"_s, 17, kWhole, kRight}),
    };
    // YAPKM is GetKm minus AlKm in the query. For example, readings of 12000 and 12350 give 350,
    // and the foot adds up these values for all lines.
    s.summaryLabel = u"Toplam Yapılan KM : "_s;
    return s;
}

ListFrameDef fuelReportFrame()
{
    ListFrameDef s;
    s.title = u"Araç Yakıt Hareket Raporu"_s;
    s.columns = {
        {u"Plaka"_s, u"PlakaNo"_s, 20},
        {u"Personel"_s, u"AdSoyad"_s, 36},
        {u"Yakıt Alınış Tarihi"_s, u"AlTarih"_s, 22, kDate, Qt::AlignHCenter},
        {u"Yakıt Türü"_s, u"YakitTur"_s, 15},
        {u"Alış KM"_s, u"YakitAlKM"_s, 18, kDecimal, kRight},
        sum({u"Miktar"_s, u"Miktar"_s, 16, kDecimal, kRight}),
        sum({u"Tutar"_s, u"Tutar"_s, 18, kDecimal, kRight}),
    };
    // Miktar and Tutar are summed together under this one label.
    s.summaryLabel = u"Toplam"_s;
    return s;
}

ListFrameDef maintenanceReportFrame()
{
    ListFrameDef s;
    s.title = u"Araç Bakım Raporu"_s;
    // The column is built by name first because grows and suppressRepeats cannot be reached by the
    // brace initialisers used for the other columns.
    ListColumn remark{u"Açıklama"_s, u"Aciklama"_s, 50};
    remark.grows = true;
    remark.suppressRepeats = true;
    s.columns = {
        {u"Plaka"_s, u"PlakaNo"_s, 18},
        {u"Bakım Tarihi"_s, u"BakimTarih"_s, 18, kDate, Qt::AlignHCenter},
        {u"Bakımın yaptırıldığı firma/servis"_s, u"BakimFirma"_s, 40},
        sum({u"Tutar"_s, u"Tutar"_s, 18, kDecimal, kRight}),
        remark,
    };
    s.summaryLabel = u"Toplam"_s;
    return s;
}

namespace {

Template tollTag()
{
    ListFrameDef s;
    s.title = u"OGS Hareket Raporu"_s;
    // The bracketed names are filled from the query's Marka, Model and PlakaNo columns, which is
    // why the toll-tag query selects them even though no column shows them.
    s.subtitle = u"[Marka] [Model]   [PlakaNo]"_s;
    s.columns = {
        {u"Ödemeyi Yapan Personel"_s, u"AdSoyad"_s, 45},
        {u"Tarih"_s, u"TARIH"_s, 20, kDate, Qt::AlignHCenter},
        {u"Son Bakiye"_s, u"MEVCUT_BAKIYE"_s, 20, kDecimal, kRight},
        sum({u"Yatan Tutar"_s, u"YATAN_BAKIYE"_s, 20, kDecimal, kRight}),
    };
    s.summaryLabel = u"Toplam"_s;
    return report::makeListFrame(s);
}

// Holds plain character pointers so that kReports can be a constant array; they become QStrings
// only at registration. The make member is a function pointer, which the captureless lambdas in
// kReports convert to.
struct VehicleReport {
    const char* kind;
    const char16_t* title;
    const char16_t* sql;
    Template (*make)();
};

// The printouts of one vehicle, each over the vehicle's key AID. The movement and fuel reports
// join the person strictly: lines of a deleted person are left out.
const VehicleReport kReports[] = {
    {kMovementKind, u"Araç Hareket Raporu",
     u"SELECT Araclar.PlakaNo, Personel.AdSoyad, AracHareket.AlTarih, AracHareket.GetTarih, AracHareket.AlKm, AracHareket.GetKm, "
     u"AracHareket.GIDISYER, AracHareket.GIDISNEDEN, (AracHareket.GetKm-AracHareket.AlKm) as YAPKM FROM Personel INNER JOIN "
     u"(Araclar INNER JOIN AracHareket ON Araclar.ID = AracHareket.AracID) ON Personel.ID = AracHareket.PersonelID Where "
     u"Araclar.ID=:AID",
     [] { return report::makeListFrame(movementReportFrame()); }},
    {kFuelKind, u"Araç Yakıt Hareket Raporu",
     u"SELECT Personel.AdSoyad, Araclar.PlakaNo, AracYakit.AlTarih, AracYakit.YakitTur, AracYakit.Miktar, AracYakit.Tutar, "
     u"AracYakit.YakitAlKM FROM Personel INNER JOIN (Araclar INNER JOIN AracYakit ON Araclar.ID = AracYakit.AracID) ON "
     u"Personel.ID = AracYakit.PersonelID Where Araclar.ID=:AID;",
     [] { return report::makeListFrame(fuelReportFrame()); }},
    {kMaintenanceKind, u"Araç Bakım Raporu",
     u"SELECT Araclar.PlakaNo, AracBakim.BakimTarih, AracBakim.BakimFirma, AracBakim.BakimKM, AracBakim.Tutar, AracBakim.Aciklama "
     u"FROM AracBakim INNER JOIN Araclar ON AracBakim.AracID = Araclar.ID Where Araclar.ID=:AID;",
     [] { return report::makeListFrame(maintenanceReportFrame()); }},
    {kTollTagKind, u"OGS Hareket Raporu",
     u"SELECT Araclar.Marka, Araclar.Model, Araclar.ModelYili, Araclar.PlakaNo, Personel.AdSoyad, OGSHAREKET.TARIH, "
     u"OGSHAREKET.MEVCUT_BAKIYE, OGSHAREKET.YATAN_BAKIYE FROM Personel RIGHT JOIN (Araclar RIGHT JOIN OGSHAREKET ON Araclar.ID = "
     u"OGSHAREKET.ARACID) ON Personel.ID = OGSHAREKET.PERSONELID Where ARACLAR.ID=:AID Order BY OGSHAREKET.OGSHAREKET_ID Desc;",
     tollTag},
};

// Every printout in this file, the vehicle list included, is registered under this module.
const QString kModule = u"Report4"_s;

} // namespace

// The vehicle list is registered first and without an idParam, so it runs over every vehicle;
// after it come the per-vehicle reports in the order of kReports.
void registerVehiclePrintouts(report::Registry& registry)
{
    PrintoutDef list;
    list.kind = QString::fromLatin1(kListKind);
    list.title = u"Araç Listesi"_s;
    list.module = kModule;
    list.sql = u"Select * From Araclar"_s;
    list.makeTemplate = vehicleList;
    registry.add(std::move(list));

    // Each per-vehicle report reads the vehicle's key from the parameter AID, and its key table is
    // Araclar.
    for (const VehicleReport& r : kReports) {
        PrintoutDef d;
        d.kind = QString::fromLatin1(r.kind);
        d.title = QString::fromUtf16(r.title);
        d.module = kModule;
        d.sql = QString::fromUtf16(r.sql);
        d.idParam = u"AID"_s;
        d.keyTable = u"Araclar"_s;
        // AID is the only named parameter of these printouts.
        d.params = {d.idParam};
        d.makeTemplate = r.make;
        registry.add(std::move(d));
    }
    // The fleet statistics go into the same registry right after the vehicle printouts.
    registerVehicleStatistics(registry);
}

// The registry lookup decides whether vehicleId is used at all, so a kind has to be registered
// before it is printed.
bool printVehicleReport(db::Database& db, const QString& kind, qint64 vehicleId, QWidget* parent)
{
    const report::PrintoutDef* def = report::Registry::instance().find(kind);
    db::Params params;
    // The vehicle list has an empty idParam, so vehicleId is ignored for it. A kind the registry
    // does not know also reaches printReport with no parameters.
    if (def && !def->idParam.isEmpty()) params.insert(def->idParam, vehicleId);
    return app::printReport(db, kind, params, true, parent);
}

} // namespace tirsa::vehicles
