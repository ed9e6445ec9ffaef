/*
 * Gives each of Dm2's list datasets its query text from kLists. It then registers itself with Dm1,
 * so Dm1 can add the lookup fields that read these lists. The destructor deregisters it again.
 * Several lists share one query text but remain separate Dataset members. datasets() and dataset()
 * search kLists the same way Dm1 searches its own table.
 */
#include "data/Dm2.h"

#include "data/Dm1.h"

#include <iterator>

namespace tirsa::data {

namespace {

struct ListDef {
    db::Dataset Dm2::*member;
    const char* sql;
};

// A query text shared by several lists; each list still runs it as its own dataset.
const char* const kPersonNames = "Select ID, AdSoyad From Personel Order By AdSoyad";
const char* const kPersonCompany = "Select ID, AdSoyad, FirmaID From Personel Order By AdSoyad";
const char* const kPersonDetails = "Select ID, AdSoyad, Sak_Derece, Sak_Dilim, GirisTarih, FirmaID  From Personel Order By AdSoyad";
const char* const kCompaniesById = "Select * From Firma Order BY ID";
const char* const kCompaniesByName = "Select * from Firma Order By Firma";

// The joins are nested so that every one of them keeps all Personel rows. A person whose company,
// department, duty, country or city ID has no match still appears, with nulls in those columns.
// Sehir is joined twice, as birthplace (DogumYeri) and as registry city (Nufus_Il, alias Sehir_1).
// Each IIF turns a 1/0 flag into text, and any other value into ''.
const char* const kNavSql =
    "SELECT Personel.AdSoyad, Personel.DogumTarih, Sehir.Sehir AS DOGUMSEHIR, Personel.MedeniHal, "
    "Personel.CocukSayi, Personel.GirisTarih, Personel.TahsilDurum, Personel.MezunOkul, Personel.MezunBolum, "
    "Personel.SSKSicilNo, Personel.KanGrubu, Personel.Cinsiyet, Personel.AskerlikDurum, Gorev.Gorev, "
    "Sehir_1.Sehir AS NUFUS_SEHIR, Ulke.Ulke, Departman.Departman, Firma.Firma, Personel.SigaraIcme, "
    "Personel.Mernis, Personel.EMail, Personel.PersonelKod, Personel.Ehliyet, Personel.TecilTarih, "
    "Personel.Istihdam_Durum, "
    "IIF(Personel.CalismaDurum=1,'Çalışıyor', IIF(Personel.CalismaDurum=0,'Çalışmıyor','')) as CALISMADURUM, "
    "IIF(Personel.HizmetAkti=1,'Yaptı', IIF(Personel.HizmetAkti=0,'Yapmadı','')) as HizmetAkti, "
    "IIF(Personel.Sabika=1,'Var', IIF(Personel.Sabika=0,'Yok','')) as Sabika, "
    "IIF(Personel.Mahkumiyet=1,'Var', IIF(Personel.Mahkumiyet=0,'Yok','')) as Mahkumiyet "
    "FROM Firma RIGHT JOIN (Departman RIGHT JOIN (Ulke RIGHT JOIN (Sehir AS Sehir_1 RIGHT JOIN "
    "(Gorev RIGHT JOIN (Sehir RIGHT JOIN Personel ON Sehir.ID = Personel.DogumYeri) ON Gorev.ID = Personel.GorevID) "
    "ON Sehir_1.ID = Personel.Nufus_Il) ON Ulke.ID = Personel.UlkeID) ON Departman.ID = Personel.DepartmanID) "
    "ON Firma.ID = Personel.FirmaID;";

// The order here is the order datasets() returns. Nav uses the same text that navSql() returns.
const ListDef kLists[] = {
    {&Dm2::Personel, "Select ID, AdSoyad, SSKSicilNo From Personel Order By AdSoyad"},
    {&Dm2::Nav, kNavSql},
    {&Dm2::Vizite_Ulke, "Select * from Ulke"},
    {&Dm2::VYakinPer, kPersonNames},
    {&Dm2::SYakinPer, kPersonNames},
    {&Dm2::IseGirisPer, kPersonCompany},
    {&Dm2::Ek7Per, kPersonCompany},
    {&Dm2::IseGirisFirma, kCompaniesById},
    {&Dm2::Ek7firma, kCompaniesById},
    {&Dm2::IAB_Per, kPersonDetails},
    {&Dm2::IABDil_Per, kPersonDetails},
    {&Dm2::IsAkitPer, kPersonDetails},
    {&Dm2::AHarPer, kPersonDetails},
    {&Dm2::IAB_Firma, kCompaniesByName},
    {&Dm2::IsAkitFirma, kCompaniesByName},
    {&Dm2::AracFirma, kCompaniesByName},
};

} // namespace

Dm2::Dm2(db::Database& db, Dm1& dm1)
    : m_db(db)
    , m_dm1(dm1)
{
    // Only the query text is set; none of these lists declares parameters.
    for (const ListDef& def : kLists) (this->*def.member).setSql(QString::fromUtf8(def.sql));
    // Runs last, after every list has its SQL, because attach adds lookups pointing at these
    // members.
    m_dm1.attach(this);
}

// Clears Dm1's pointer, but the lookup fields added for this object stay bound to its members.
Dm2::~Dm2() { m_dm1.attach(nullptr); }

const QString& Dm2::navSql()
{
    // Built on first call and then reused; C++ initialises a function-local static only once, even
    // across threads.
    static const QString sql = QString::fromUtf8(kNavSql);
    return sql;
}

QList<db::Dataset*> Dm2::datasets()
{
    QList<db::Dataset*> all;
    all.reserve(int(std::size(kLists)));
    for (const ListDef& def : kLists) all << &(this->*def.member);
    return all;
}

db::Dataset* Dm2::dataset(const QString& name)
{
    for (db::Dataset* ds : datasets())
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

} // namespace tirsa::data
