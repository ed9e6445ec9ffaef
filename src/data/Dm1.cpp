/*
 * Configures every shared dataset of Dm1 from the constant tables below: query text and empty
 * parameters, lookup fields, coded-text fields, display formats and the derived full name. Lookups
 * whose source is another Dm1 dataset are added in the constructor. Lookups into Dm2's lists wait
 * for attach, which Dm2 calls once those lists exist. datasets() and dataset() walk kDatasets in
 * table order, so a dataset missing from that table is invisible to both. editMask is static and
 * answers only for VizitePer's three time-of-day columns.
 */
#include "data/Dm1.h"

#include "data/DisplayFormats.h"
#include "data/Dm2.h"

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

using Member = db::Dataset Dm1::*;
using ListMember = db::Dataset Dm2::*;

// A pointer to member, so one table can configure the matching dataset of any Dm1 object. params
// are written without the colon of the :Name they bind; PerMaas, for example, declares PerID, MDY
// and MDA.
struct DatasetDef {
    Member member;
    const char* sql;
    std::initializer_list<const char*> params;
};

// The shared datasets with their query texts and parameters.
const DatasetDef kDatasets[] = {
    {&Dm1::Personel, "Select * from Personel order by ID", {}},
    {&Dm1::Firma, "Select * from Firma Order by ID", {}},
    {&Dm1::Departman, "Select * from Departman Order by ID", {}},
    {&Dm1::Gorev, "Select * from Gorev Order by ID", {}},
    {&Dm1::Ulke, "Select * from Ulke Order by ID", {}},
    {&Dm1::Sehir, "Select * from Sehir Order by ID", {}},
    {&Dm1::User, "Select * from Users Order By ID", {}},
    {&Dm1::Config, "Select * from Config Order By ID", {}},
    {&Dm1::VizitePuan, "Select * From VizitePuantaj Where PersonelID=:PerID", {"PerID"}},
    {&Dm1::VizitePer, "Select * From VizitePer Order by ID Desc", {}},
    {&Dm1::Vize, "Select * From Vize Where PersonelID=:PerID Order by ID Desc", {"PerID"}},
    {&Dm1::ViziteYakin, "Select * From ViziteYakin Order by ID Desc", {}},
    {&Dm1::YakinSaglik, "Select * From YakinSaglik Order by ID Desc", {}},
    {&Dm1::IseGiris, "Select * From IseGiris Order by ID Desc", {}},
    {&Dm1::IAB, "Select * From IAB Order by ID Desc", {}},
    {&Dm1::OncekiIS, "Select * From OncekiIS Where PersonelID=:PerID Order by ID Desc", {"PerID"}},
    {&Dm1::IABDil, "Select * From IABDil Order by ID Desc", {}},
    {&Dm1::IsAkit, "Select * From IsAkit Order by ID Desc", {}},
    {&Dm1::Araclar, "Select * From Araclar Order by ID Desc", {}},
    {&Dm1::AracHareket, "Select * From AracHareket Where AracID=:ID Order by ID Desc", {"ID"}},
    {&Dm1::AracYakit, "Select * From AracYakit Where AracID=:ID Order by ID Desc", {"ID"}},
    {&Dm1::AracBakim, "Select * From AracBakim Where AracID=:ID Order by ID Desc", {"ID"}},
    {&Dm1::PerIzin, "Select * From PerIzin Where PersonelID=:PerID Order by ID Desc", {"PerID"}},
    {&Dm1::PerIzinKota, "Select * From PerIzinKota Where PersonelID=:PerID Order by ID Desc", {"PerID"}},
    {&Dm1::PerMaas,
     "Select * From PerMaas Where PersonelID=:PerID and MaasDonemYil=:MDY and MaasDonemAY=:MDA Order by ID Desc",
     {"PerID", "MDY", "MDA"}},
    {&Dm1::PerMaasKesinti,
     "Select * From PerMaasKesinti Where PersonelID=:PerID and KesDonemYil=:MDY and KesDonemAY=:MDA Order by ID Desc",
     {"PerID", "MDY", "MDA"}},
    {&Dm1::SSKEk7, "Select * From SSKEk7 Order by ID Desc", {}},
    {&Dm1::PerHarcirah, "Select * From PERHARCIRAH Where PersonelID=:PERID and Tarih=:TRH Order by PERHARCIRAH_ID Desc", {"PERID", "TRH"}},
    {&Dm1::PerHarcama, "Select * From PERHARCAMA Where PersonelID=:PERID and Tarih=:TRH Order by PERHARCAMA_ID Desc", {"PERID", "TRH"}},
};

// Lookup fields: `name` shows `result` of the source row whose `sourceKey` equals this row's
// `key`. The source is a dataset of Dm1 or a list of Dm2.
struct LookupDef {
    // Each row sets exactly one of source and listSource. The constructor uses the rows with
    // source, attach the rows with listSource.
    Member member;
    const char* name;
    const char* key;
    Member source;
    ListMember listSource;
    const char* sourceKey;
    const char* result;
    int width;
};

// For example, Personel's FIRMAADI takes the row's FirmaID, finds the Firma row whose ID equals
// it, and shows that row's Firma column. A lookup name such as PERSONEL may repeat, because each
// belongs to a different dataset.
const LookupDef kLookups[] = {
    {&Dm1::Personel, "FIRMAADI", "FirmaID", &Dm1::Firma, nullptr, "ID", "Firma", 50},
    {&Dm1::Personel, "DEPARTMAN", "DepartmanID", &Dm1::Departman, nullptr, "ID", "Departman", 50},
    {&Dm1::Personel, "GOREV", "GorevID", &Dm1::Gorev, nullptr, "ID", "Gorev", 50},
    {&Dm1::Personel, "DOGUMSEHIR", "DogumYeri", &Dm1::Sehir, nullptr, "ID", "Sehir", 50},
    {&Dm1::VizitePer, "PERSONEL", "PersonelID", nullptr, &Dm2::Personel, "ID", "AdSoyad", 50},
    {&Dm1::Vize, "ULKE", "UlkeID", &Dm1::Ulke, nullptr, "ID", "Ulke", 50},
    {&Dm1::ViziteYakin, "PERSONEL", "PersonelID", nullptr, &Dm2::VYakinPer, "ID", "AdSoyad", 50},
    {&Dm1::YakinSaglik, "PERSONEL", "PersonelID", nullptr, &Dm2::SYakinPer, "ID", "AdSoyad", 50},
    {&Dm1::IseGiris, "PERSONEL", "PersonelID", nullptr, &Dm2::IseGirisPer, "ID", "AdSoyad", 20},
    {&Dm1::IseGiris, "FIRMA", "FirmaID", nullptr, &Dm2::IseGirisFirma, "ID", "Firma", 30},
    {&Dm1::IAB, "PERSONEL", "PersonelID", nullptr, &Dm2::IAB_Per, "ID", "AdSoyad", 50},
    {&Dm1::IAB, "FIRMA", "FirmaID", &Dm1::Firma, nullptr, "ID", "Firma", 50},
    {&Dm1::IABDil, "PERSONEL", "PersonelID", nullptr, &Dm2::IABDil_Per, "ID", "AdSoyad", 50},
    {&Dm1::IsAkit, "PERSONEL", "PersonelID", nullptr, &Dm2::IsAkitPer, "ID", "AdSoyad", 50},
    {&Dm1::IsAkit, "FIRMA", "FirmaID", nullptr, &Dm2::IsAkitFirma, "ID", "Firma", 50},
    {&Dm1::AracHareket, "PERSONEL", "PersonelID", &Dm1::Personel, nullptr, "ID", "AdSoyad", 50},
    {&Dm1::AracYakit, "PERSONEL", "PersonelID", &Dm1::Personel, nullptr, "ID", "AdSoyad", 50},
    {&Dm1::SSKEk7, "PERSONEL", "PersonelID", nullptr, &Dm2::Ek7Per, "ID", "AdSoyad", 50},
    {&Dm1::SSKEk7, "FIRMA", "FirmaID", nullptr, &Dm2::Ek7firma, "ID", "Firma", 50},
};

// Calculated texts: the text of a small code; a code outside the list gives "".
struct CodedTextDef {
    // values pairs each code with its text. The table is copied into a hash per field at
    // construction.
    Member member;
    const char* name;
    const char* source;
    int width;
    std::initializer_list<std::pair<int, const char*>> values;
};

// The same source column can map differently per dataset. Yakin_Derece 3 reads "Anne" in
// YakinSaglik but "" in ViziteYakin, which lists only 1 and 2.
const CodedTextDef kCodedTexts[] = {
    {&Dm1::ViziteYakin, "CINSIYET", "Yakin_Cinsiyet", 20, {{1, "Erkek"}, {2, "Kadın"}}},
    {&Dm1::ViziteYakin, "YAKINDERECE", "Yakin_Derece", 50, {{1, "Eş"}, {2, "Çocuk"}}},
    {&Dm1::YakinSaglik, "CINSIYET", "Yakin_Cinsiyet", 10, {{1, "Erkek"}, {2, "Kadın"}}},
    {&Dm1::YakinSaglik, "YAKINDERECE", "Yakin_Derece", 10, {{1, "Eş"}, {2, "Çocuk"}, {3, "Anne"}, {4, "Baba"}}},
    {&Dm1::IseGiris, "BELGEMAH", "BelgeMahiyet", 10, {{1, "İlk"}, {2, "Tekrar"}}},
    {&Dm1::SSKEk7, "BELGEMAH", "BelgeMahiyet", 15, {{1, "İlk"}, {2, "Tekrar"}}},
};

// Each field named in fields gets the same format. A dataset may appear in several rows; AracYakit
// does, with different fields.
struct FormatDef {
    Member member;
    std::initializer_list<const char*> fields;
    const char* format;
};

const FormatDef kFormats[] = {
    {&Dm1::Personel, {"Maas"}, DisplayFormats::money},
    {&Dm1::VizitePuan, {"UcretRakam", "EkOdeme", "MahkemeEkOdeme"}, DisplayFormats::money},
    {&Dm1::Vize, {"VizeUcret"}, DisplayFormats::money},
    {&Dm1::IsAkit, {"BrutUcret"}, DisplayFormats::money},
    {&Dm1::PerMaas, {"Maas"}, DisplayFormats::money},
    {&Dm1::PerMaasKesinti, {"Kesinti"}, DisplayFormats::money},
    {&Dm1::PerHarcirah, {"Avans_Tutar"}, DisplayFormats::money},
    {&Dm1::PerHarcama, {"HArcama_Tutar"}, DisplayFormats::money},
    {&Dm1::AracYakit, {"Tutar"}, DisplayFormats::wholeNumber},
    {&Dm1::AracBakim, {"Tutar", "BakimKM"}, DisplayFormats::wholeNumber},
    {&Dm1::AracYakit, {"Miktar"}, DisplayFormats::money},
    {&Dm1::VizitePer, {"BelgeDuzenTarih", "ViziteCikisTarih", "Kaza_Tarih", "Kaza_PrimTarih", "ViziteTarih"}, DisplayFormats::date},
    {&Dm1::VizitePer, {"ViziteCikisSaat", "Kaza_Saat", "Kaza_IsbasiSaat"}, DisplayFormats::time},
    {&Dm1::Vize, {"VizeBasTarih", "VizeBitTarih"}, DisplayFormats::date},
    {&Dm1::YakinSaglik, {"BelgeTarih", "BelgeSonTarih", "Yakin_DogumTarih", "Yakin_PrimTarih"}, DisplayFormats::date},
    {&Dm1::PerHarcirah, {"Tarih"}, DisplayFormats::date},
    {&Dm1::PerHarcama, {"Tarih"}, DisplayFormats::date},
    {&Dm1::Personel, {"PasaportTemditTarih"}, DisplayFormats::date},
};

// The tables hold Turkish letters as UTF-8 literals, so they are decoded as UTF-8, not Latin-1.
QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The dataset members are already constructed when the body runs, so their addresses can serve as
// lookup sources. Dm1 cannot be copied, so those addresses stay valid for the object's life.
Dm1::Dm1(db::Database& db)
    : m_db(db)
{
    for (const DatasetDef& def : kDatasets) {
        // Resolves the table's member pointer against this object.
        db::Dataset& ds = this->*def.member;
        ds.setSql(u8(def.sql));
        // Declared parameters start empty: a dataset opened before its window sets them reads no rows.
        for (const char* p : def.params) ds.setParam(u8(p), QVariant());
    }
    for (const LookupDef& def : kLookups) {
        // Rows whose source lives in Dm2 are skipped here, since no Dm2 exists yet; attach adds
        // them.
        if (def.source)
            (this->*def.member)
                .addLookupField(u8(def.name), u8(def.key), &(this->*def.source), u8(def.sourceKey), u8(def.result), def.width);
    }
    for (const CodedTextDef& def : kCodedTexts) {
        // The hash and the column name are captured by value, so the lambda still holds them after
        // this loop's locals are gone.
        QHash<qint64, QString> texts;
        for (const auto& [code, text] : def.values) texts.insert(code, u8(text));
        const QString source = u8(def.source);
        (this->*def.member)
            .addCalcField(
                u8(def.name),
                [texts, source](const db::Dataset& ds) -> QVariant {
                    // A null code gives "" without reading asInt.
                    if (ds.isNull(source)) return QString();
                    // Yakin_Cinsiyet 2 gives "Kadın". An unlisted code such as 5 gives "", because
                    // QHash::value returns an empty QString for a missing key.
                    return texts.value(ds.asInt(source));
                },
                db::FieldKind::Text, def.width);
    }
    // Distance driven: GetKm 12500 and AlKm 12340 give 160.
    AracHareket.addCalcField(
        u"KM"_s, [](const db::Dataset& ds) -> QVariant { return ds.asInt(u"GetKm"_s) - ds.asInt(u"AlKm"_s); }, db::FieldKind::Long);
    for (const FormatDef& def : kFormats)
        for (const char* field : def.fields) (this->*def.member).setDisplayFormat(u8(field), u8(def.format));
    // The column keeps its stored spelling "HArcama_Tutar"; only the shown label changes.
    PerHarcama.setDisplayLabel(u"HArcama_Tutar"_s, u"Harcama_Tutar"_s);
    // The full name every list and chooser shows, made anew at each save of a person from the
    // name and surname as stored (another clerk may have changed one of them meanwhile). The
    // result itself is not trimmed: without a first name it begins with the blank.
    Personel.setDerived(u"AdSoyad"_s, [](const auto& value) -> QVariant {
        // Both parts are trimmed: Adi "  Ali " and Soyadi "Kaya " give "Ali Kaya".
        return value(u"Adi"_s).toString().trimmed() + u' ' + value(u"Soyadi"_s).toString().trimmed();
    });
}

Dm1::~Dm1() = default;

// Dm2 calls this with itself from its constructor and with nullptr from its destructor.
void Dm1::attach(Dm2* dm2)
{
    // Traced: attach(A) with nothing bound gives first = true and adds the lookups.
    // attach(nullptr) only clears m_dm2. A later attach(B) stores B, but m_listsBound is set, so
    // the lookups stay pointing at A's lists.
    const bool first = dm2 && !m_dm2 && !m_listsBound;
    m_dm2 = dm2;
    if (!first) return;
    m_listsBound = true;
    for (const LookupDef& def : kLookups) {
        if (def.listSource)
            (this->*def.member)
                .addLookupField(u8(def.name), u8(def.key), &(dm2->*def.listSource), u8(def.sourceKey), u8(def.result), def.width);
    }
}

QList<db::Dataset*> Dm1::datasets()
{
    QList<db::Dataset*> all;
    all.reserve(int(std::size(kDatasets)));
    // The order follows kDatasets, which follows the member declarations.
    for (const DatasetDef& def : kDatasets) all << &(this->*def.member);
    return all;
}

db::Dataset* Dm1::dataset(const QString& name)
{
    // A linear search over the names given to the Dataset members, not the table names in the SQL.
    // "user" finds User even though its query reads the Users table.
    for (db::Dataset* ds : datasets())
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

QString Dm1::editMask(const db::Dataset& ds, const QString& field)
{
    // The dataset name is compared with case, while the field name below is compared without
    // regard to case.
    if (ds.name() != "VizitePer"_L1) return {};
    for (const char* f : {"ViziteCikisSaat", "Kaza_Saat", "Kaza_IsbasiSaat"})
        if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return u8(DisplayFormats::timeMask);
    return {};
}

} // namespace tirsa::data
