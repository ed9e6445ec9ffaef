/*
 * Holds the declarative setup of the vehicle screens: the list window's columns, the record
 * window's field sections and tab captions, the four entry-tab definitions with their editors, the
 * details panels, and the SQL of three list queries. Each entry tab pairs an editable dataset with
 * a list query joined to Personel; the tab's listKey names the list column that carries the
 * entry's own ID. The movement, fuel and maintenance editors run confirmOdometer before saving.
 * confirmOdometer turns each problem that checkOdometer reports into a yes/no question, and any
 * "no" refuses the save.
 */
#include "VehicleFields.h"

#include "app/FieldDefs.h"
#include "app/Messages.h"
#include "data/DisplayFormats.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DisplayFormat.h"

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

namespace {

using app::ListTabDef;
using namespace app::defs;

// Field in each entry table that holds the vehicle's ID.
const QString kAracID = u"AracID"_s;

// The four entry tabs share their toolbar: "Yeni", "Düzenle", "Sil", "Rapor", acting only on a
// saved vehicle, without a word otherwise.
ListTabDef entryTab(const QString& dataset, const QString& parentKey, const QString& list, const QString& listKey)
{
    ListTabDef s;
    s.title = QString(); // the page carries the title strip
    s.dataset = dataset;
    // parentKey is the entry's field holding the vehicle id; listKey is the list column holding
    // the entry's own key, e.g. YKTID for fuel, which aliases AracYakit.ID.
    s.parentKey = parentKey;
    s.list = list;
    s.listKey = listKey;
    s.newCaption = u"Yeni"_s;
    s.hints = {u"Yeni Kayıt"_s, u"Düzenle"_s, u"Sil"_s};
    // FrmAraclarKayit::addSection turns this button into a printout of the tab's report kind for
    // the saved vehicle.
    s.extraButtons = {u"Rapor"_s};
    return s;
}

std::function<bool(db::Dataset&, QWidget*)> odometerCheck(db::Database& db, data::OdometerSource source)
{
    // db is captured by reference, so the Database must outlive every editor holding this check.
    return [&db, source](db::Dataset& row, QWidget* dialog) { return confirmOdometer(db, source, row, dialog); };
}

// Readings in the odometer questions use the Turkish display format.
QString km(qint64 value) { return db::DisplayFormat::turkish().toString(value); }

} // namespace

app::ListWindowDef araclarDef()
{
    app::ListWindowDef s;
    s.windowClass = u"FrmAraclar"_s;
    s.caption = u"Araç Tanımlamaları"_s;
    s.title = u"             Araç Tanımlamaları"_s;
    s.icon = app::IconKind::Vehicle;
    // "Ya&zdır" and "Araç İst. Rapor" are the window's own buttons, put before the arrows.
    s.toolbar = app::browsingToolbar({});
    s.wheelToArrows = true;
    s.groupStatistics = false;
    s.doubleClickEdits = true;
    // araclarList reuses these columns and the caption for its list definition.
    s.columns = {
        col(u"Araç No"_s, u"AracNo"_s, 70).right(),
        col(u"Marka"_s, u"Marka"_s, 120),
        col(u"Model"_s, u"Model"_s, 120),
        col(u"Model Yılı"_s, u"ModelYili"_s, 80),
        col(u"Plaka"_s, u"PlakaNo"_s, 100),
        col(u"Trafik Sig. Tar."_s, u"TrafikSig"_s, 110),
        col(u"Kasko Sig. Tarihi"_s, u"KaskoSig"_s, 110),
        col(u"Muayene Tarihi"_s, u"Muayene"_s, 110),
        col(u"Çevre Pulu Tar."_s, u"CevrePulu"_s, 110),
        // Hidden: only the filter offers them, headed by their field names.
        col(u"OGSNo"_s, u"OGSNo"_s).hide(),
        col(u"OGSTur"_s, u"OGSTur"_s).hide(),
        col(u"OGSSifre"_s, u"OGSSifre"_s).hide(),
        col(u"OGSSinif"_s, u"OGSSinif"_s).hide(),
        col(u"OGSBanka"_s, u"OGSBanka"_s).hide(),
        col(u"OGSHesap"_s, u"OGSHesap"_s).hide(),
        col(u"SONRAKIBAKIMTARIH"_s, u"SONRAKIBAKIMTARIH"_s).hide(),
    };
    return s;
}

listview::ListDefinition araclarList()
{
    // Shares the window's caption and columns; the dataset lists vehicles with the highest ID
    // first.
    const app::ListWindowDef def = araclarDef();
    listview::ListDefinition l;
    l.name = u"araclar"_s;
    l.caption = def.caption;
    l.columns = def.columns;
    // Each call makes a fresh Araclar dataset on the given database rather than using Dm1's.
    l.makeDataset = [](db::Database& db) {
        return std::make_unique<db::Dataset>(db, u"Araclar"_s, u"Select * From Araclar Order by ID Desc"_s);
    };
    return l;
}

app::FieldSection vehicleFields()
{
    // The FirmaID lookup reads AracFirma, which FrmAraclarKayit::opening opens when it is closed
    // and then focuses this first input.
    return {QString(),
            1,
            {
                lookup(u"Firma"_s, u"FirmaID"_s, u"AracFirma"_s, u"Firma"_s).width(260),
                text(u"Araç Plakası"_s, u"PlakaNo"_s).upper().width(120),
                number(u"Firma Araç No"_s, u"AracNo"_s).width(90),
                text(u"Araç Markası"_s, u"Marka"_s).width(180),
                text(u"Araç Modeli"_s, u"Model"_s).width(180),
                number(u"Model Yılı"_s, u"ModelYili"_s).width(70),
                date(u"Trafik Sigortası Bitiş Tarihi"_s, u"TrafikSig"_s).width(120),
                date(u"Kasko Bitiş Tarifi"_s, u"KaskoSig"_s).width(120),
                date(u"Araç Muayenesi Bitiş Tarihi"_s, u"Muayene"_s).width(120),
                date(u"Çevre Pulu Son  Geç. Tarihi"_s, u"CevrePulu"_s).width(120),
                date(u"Bir sonraki Per. Bakım Tarihi"_s, u"SONRAKIBAKIMTARIH"_s).width(120),
            }};
}

app::FieldSection tollTagFields()
{
    // These fields are also the hidden OGS columns of the list window, and the record window's
    // history includes their captions.
    return {u"  OGS Bilgileri"_s,
            2,
            {
                text(u"OGS Etiket No"_s, u"OGSNo"_s).width(140),
                text(u"Banka Şubesi"_s, u"OGSBanka"_s),
                text(u"Hesap No"_s, u"OGSHesap"_s),
                text(u"Şifre"_s, u"OGSSifre"_s).width(140),
                text(u"Sınıf"_s, u"OGSSinif"_s).width(140),
                radio(u"Türü"_s, u"OGSTur"_s, {u"Şahıs"_s, u"Şirket"_s}, {0, 1}),
            }};
}

QStringList recordTabCaptions()
{
    // Five captions, in the order the record window adds its tabs: master, movements, fuel,
    // maintenance, toll tag.
    return {u"Araç Bilgileri"_s, u"Araç Hareketleri"_s, u"Araç Yakıt Hareketleri"_s, u"Araç Bakımları"_s, u"OGS Bilgileri"_s};
}

ListTabDef movementsDef(db::Database& db)
{
    // ARACID here is the list query's alias for AracHareket.ID (see aracHrkQSql), not the vehicle
    // key.
    ListTabDef s = entryTab(u"AracHareket"_s, kAracID, u"AracHRKQ"_s, u"ARACID"_s);
    s.columns = {col(u"Personel"_s, u"AdSoyad"_s, 150),
                 col(u"Alınış Tarihi"_s, u"AlTarih"_s, 90),
                 col(u"Teslim Tarihi"_s, u"GetTarih"_s, 90),
                 col(u"Alındığı KM"_s, u"AlKm"_s, 80).right(),
                 col(u"Teslim KM"_s, u"GetKm"_s, 80).right(),
                 col(u"Gidiş Nedeni"_s, u"GIDISNEDEN"_s, 140),
                 col(u"Gidiş Yeri"_s, u"GIDISYER"_s, 140),
                 col(u"KM"_s, u"KM"_s, 60).right(),
                 col(u"Mal Miktarı"_s, u"MALMIKTAR"_s, 80).right()};
    // "Yapılan KM" is read-only in the editor; the list query computes KM as GetKm minus AlKm.
    s.editor = {u"FrmAracHareket"_s,
                u"Araç Hareket Bilgileri"_s,
                u"          Araç Hareket Bilgileri"_s,
                {lookup(u"Aracı kullanan personel"_s, u"PersonelID"_s, u"AHarPer"_s, u"AdSoyad"_s),
                 date(u"Aracı aldığı tarih"_s, u"AlTarih"_s), date(u"Aracı getirdiği tarih"_s, u"GetTarih"_s),
                 number(u"Aracı aldığı KM"_s, u"AlKm"_s), number(u"Aracı getirdiği KM"_s, u"GetKm"_s),
                 text(u"Seyahat Yeri"_s, u"GIDISYER"_s), text(u"Seyahat Nedeni"_s, u"GIDISNEDEN"_s),
                 number(u"Yapılan KM"_s, u"KM"_s).readOnly(), number(u"Varsa Taşınan Mal Miktarı"_s, u"MALMIKTAR"_s)}};
    // Movement is the one source that also checks the returned reading against the taken one.
    s.editor.confirmSave = odometerCheck(db, data::OdometerSource::Movement);
    return s;
}

ListTabDef fuelDef(db::Database& db)
{
    // YKTID is the fuel list's alias for AracYakit.ID.
    ListTabDef s = entryTab(u"AracYakit"_s, kAracID, u"AracYKTQ"_s, u"YKTID"_s);
    s.columns = {col(u"Personel"_s, u"AdSoyad"_s, 150), col(u"Alım Tarihi"_s, u"AlTarih"_s, 90), col(u"Yakıt Türü"_s, u"YakitTur"_s, 80),
                 col(u"Miktar"_s, u"Miktar"_s, 80).right(), col(u"Tutar"_s, u"Tutar"_s, 90).right()};
    s.editor = {u"FrmAracYakitHareket"_s,
                u"Araç Hareket Bilgileri"_s,
                u"          Araç Yakıt Hareket Bilgileri"_s,
                {lookup(u"Aracı kullanan personel"_s, u"PersonelID"_s, u"AHarPer"_s, u"AdSoyad"_s),
                 date(u"Yakıt alım tarihi"_s, u"AlTarih"_s), number(u"Araç KM"_s, u"YakitAlKM"_s),
                 list(u"Yakıt Türü"_s, u"YakitTur"_s, {u"Benzin"_s, u"Mazot"_s, u"LPG"_s}), money(u"Alınan Miktar [Litre]"_s, u"Miktar"_s),
                 money(u"Toplam Tutar"_s, u"Tutar"_s)}};
    s.editor.confirmSave = odometerCheck(db, data::OdometerSource::Fuel);
    return s;
}

ListTabDef maintenanceDef(db::Database& db)
{
    // The list is the dataset itself.
    ListTabDef s = entryTab(u"AracBakim"_s, kAracID, QString(), QString());
    // With no list query, the columns read the AracBakim fields directly.
    s.columns = {col(u"Bakım Tarihi"_s, u"BakimTarih"_s, 90), col(u"Bakım KM"_s, u"BakimKM"_s, 80).right(),
                 col(u"Tutar"_s, u"Tutar"_s, 90).right(), col(u"Bakım Yapan firma"_s, u"BakimFirma"_s, 220)};
    s.editor = {u"FrmAracBakim"_s,
                u"Araç Bakım Bilgileri"_s,
                u"          Araç Bakım Bilgileri"_s,
                {date(u"Bakım tarihi"_s, u"BakimTarih"_s), number(u"Araç KM"_s, u"BakimKM"_s), money(u"Toplam Tutar"_s, u"Tutar"_s),
                 text(u"Aracın bakım yaptırıldığı firma/servis ismi"_s, u"BakimFirma"_s), memo(u"Açıklama"_s, u"Aciklama"_s).height(80)}};
    s.editor.confirmSave = odometerCheck(db, data::OdometerSource::Maintenance);
    return s;
}

ListTabDef tollTagDef()
{
    // The toll-tag entry links to the vehicle through ARACID, and its editor has no confirmSave,
    // since a top-up carries no odometer reading.
    ListTabDef s = entryTab(u"OGSHareket"_s, u"ARACID"_s, u"OGSQ"_s, u"OGSHAREKET_ID"_s);
    s.title = u"  OGS Hareketleri"_s;
    // The table's key is OGSHAREKET_ID rather than ID; none of the other tabs sets keyField.
    s.keyField = u"OGSHAREKET_ID"_s;
    s.columns = {col(u"Ödemeyi Yapan Personel"_s, u"AdSoyad"_s, 180), col(u"Tarih"_s, u"TARIH"_s, 90),
                 col(u"Mevcut Bakiye"_s, u"MEVCUT_BAKIYE"_s, 100).right(), col(u"Yatan Bakiye"_s, u"YATAN_BAKIYE"_s, 100).right()};
    // The bare class name the dialog had as its title gives way to its header text.
    s.editor = {u"DlgOgsHareket"_s,
                u"OGS Hareket Girişi"_s,
                u"         OGS Hareket Girişi"_s,
                {lookup(u"Ödemeyi Yapan Personel"_s, u"PERSONELID"_s, u"Personel"_s, u"AdSoyad"_s), date(u"Tarih"_s, u"TARIH"_s),
                 money(u"Mevcut Bakiye"_s, u"MEVCUT_BAKIYE"_s), money(u"Yatan Bakiye"_s, u"YATAN_BAKIYE"_s)},
                true};
    return s;
}

DetailsDef movementDetails()
{
    // The driver's name comes from the list, which joins it.
    return {u"  Araç Hareketleri"_s,
            {{u" Personel :"_s, u"AdSoyad"_s},
             {u" Alınış Tarihi :"_s, u"AlTarih"_s},
             {u" Teslim Tarihi :"_s, u"GetTarih"_s},
             {u" Alınış KM :"_s, u"AlKm"_s},
             {u" Teslim KM :"_s, u"GetKm"_s},
             {u" Yapılan KM :"_s, u"KM"_s},
             {u" Gidiş Nedeni :"_s, u"GIDISNEDEN"_s},
             {u" Gidiş Yeri :"_s, u"GIDISYER"_s}}};
}

// The fuel reading shows from YakitAlKM, the field the fuel editor and the odometer check use.
DetailsDef fuelDetails()
{
    return {u"  Araç Yakıt Hareketleri"_s,
            {{u" Personel :"_s, u"AdSoyad"_s},
             {u" Yakıt Türü :"_s, u"YakitTur"_s},
             {u" Yakıt Alım Tar :"_s, u"AlTarih"_s},
             {u" Alınış KM :"_s, u"YakitAlKM"_s},
             {u" Toplam Tutar :"_s, u"Tutar"_s},
             {u" Alınan Miktar [LT] :"_s, u"Miktar"_s}}};
}

DetailsDef maintenanceDetails()
{
    return {u"  Araç Bakımları"_s,
            {{u" Bakım Tarihi :"_s, u"BakimTarih"_s},
             {u" Bakım KM :"_s, u"BakimKM"_s},
             {u" Açıklama :"_s, u"Aciklama"_s},
             {u" Tutar :"_s, u"Tutar"_s},
             {u" Firma/ Servis :"_s, u"BakimFirma"_s}}};
}

QString aracHrkQSql()
{
    // The RIGHT JOIN keeps entries whose driver has no Personel row, with an empty AdSoyad; an
    // entry taken at 1200 and returned at 1350 lists KM 150.
    return u"SELECT AracHareket.AlTarih, AracHareket.GetTarih, AracHareket.AlKm, AracHareket.GetKm, AracHareket.GIDISYER, "
           "AracHareket.GIDISNEDEN, Personel.AdSoyad, AracHareket.GetKm-AracHareket.AlKm as KM, AracHareket.ID as ARACID, "
           "ARACHAreket.MALMIKTAR FROM Personel RIGHT JOIN AracHareket ON Personel.ID = AracHareket.PersonelID Where "
           "AracHareket.ARACID=:ARACID"_s;
}

QString aracYktQSql()
{
    // The list key YKTID is AracYakit.ID under another name.
    return u"SELECT AracYakit.AlTarih, AracYakit.YakitTur, AracYakit.Miktar, AracYakit.Tutar, AracYakit.YakitAlKM, Personel.AdSoyad, "
           "AracYakit.ID as YKTID FROM Personel RIGHT JOIN AracYakit ON Personel.ID = AracYakit.PersonelID Where "
           "AracYakit.ARACID=:ARACID;"_s;
}

QString ogsQSql()
{
    // Top-ups are listed by OGSHAREKET_ID, highest first.
    return u"SELECT Personel.AdSoyad, OGSHAREKET.TARIH, OGSHAREKET.MEVCUT_BAKIYE, OGSHAREKET.YATAN_BAKIYE, OGSHAREKET.OGSHAREKET_ID "
           "FROM Personel RIGHT JOIN OGSHAREKET ON Personel.ID = OGSHAREKET.PERSONELID Where OGSHAREKET.ARACID=:ARACID Order By "
           "OGSHAREKET.OGSHAREKET_ID Desc"_s;
}

bool confirmOdometer(db::Database& db, data::OdometerSource source, db::Dataset& row, QWidget* parent)
{
    using Source = data::OdometerSource;
    // The entry collects the row's id, vehicle and readings with their dates, for checkOdometer to
    // compare against other records.
    data::OdometerEntry e;
    e.source = source;
    e.id = row.asInt(u"ID"_s);
    e.vehicleId = row.asInt(kAracID);
    // Fuel and maintenance keep "Araç KM", matching their editor captions; movement switches to
    // the caption of its taken reading.
    QString takenCaption = u"Araç KM"_s;
    switch (source) {
    case Source::Movement:
        // Only Movement fills returned; the other sources set just the taken reading.
        e.taken = {row.asDate(u"AlTarih"_s), row.asInt(u"AlKm"_s)};
        e.returned = {row.asDate(u"GetTarih"_s), row.asInt(u"GetKm"_s)};
        takenCaption = u"Aracı aldığı KM"_s;
        break;
    case Source::Fuel: e.taken = {row.asDate(u"AlTarih"_s), row.asInt(u"YakitAlKM"_s)}; break;
    case Source::Maintenance: e.taken = {row.asDate(u"BakimTarih"_s), row.asInt(u"BakimKM"_s)}; break;
    }

    using Kind = data::OdometerProblem::Kind;
    // The problems are asked in turn: the first "no" returns false without asking the rest, and no
    // problems at all returns true.
    for (const data::OdometerProblem& p : data::checkOdometer(db, e)) {
        // returnedReading selects the returned-reading caption; otherwise the taken caption for
        // this source is used.
        const QString caption = p.returnedReading ? u"Aracı getirdiği KM"_s : takenCaption;
        QString question;
        switch (p.kind) {
        case Kind::ReturnBelowTaken:
            // E.g. GetKm 1000 against AlKm 1200 asks about the returned reading (1000) being below
            // the taken one (1200).
            question = u"%1 (%2), aracı aldığı KM'den (%3) küçük, yine de kaydedilsin mi?"_s.arg(caption, km(p.km), km(p.otherKm));
            break;
        case Kind::BelowEarlier:
        case Kind::AboveLater:
            // The other record's date is shown as dd.MM.yyyy; BelowEarlier reads "küçük" and
            // AboveLater "büyük".
            question = u"%1 (%2), %3 tarihli kayıttaki KM'den (%4) %5, yine de kaydedilsin mi?"_s.arg(
                caption, km(p.km), p.otherDate.toString(u"dd.MM.yyyy"_s), km(p.otherKm),
                p.kind == Kind::BelowEarlier ? u"küçük"_s : u"büyük"_s);
            break;
        }
        if (!app::Messages::confirm(parent, question)) return false;
    }
    return true;
}

} // namespace tirsa::vehicles
