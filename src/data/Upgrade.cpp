#include "Upgrade.h"

#include "DatabaseFile.h"
#include "History.h"
#include "Rights.h"

#include "db/Database.h"
#include "db/JetDate.h"

#include <QDate>
#include <QPair>
#include <QSet>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Gives every existing salary or deduction line its period date, the first day of its month.
struct BackFill {
    const char16_t* select;
    const char16_t* table;
    const char16_t* monthColumn;
    const char16_t* yearColumn;
};

const BackFill kBackFillPerMaas{u" Select * From PerMaas  ", u"PerMaas", u"MaasDonemAy", u"MaasDonemYil"};
const BackFill kBackFillKesinti{u" Select * From PerMaasKesinti  ", u"PerMaasKesinti", u"KesDonemAy", u"KesDonemYil"};

enum class Kind {
    Probe,    // statements run when the probe fails
    Always,   // runs on every start unless its probe counts what it makes; its failure is expected on a
              // current file and discarded
    BackFill, // like Probe, then the back-fill
};

struct Step {
    int number;
    const char16_t* label;
    Kind kind;
    const char16_t* probe;
    const char16_t* statements[6];
    const BackFill* backFill;
    // Where the probe is not a statement every engine runs the same: whether what the step makes is
    // there, asked of the catalog. The probe text then only names what the step is about.
    bool (*present)(db::Database&) = nullptr;
};

const db::ColumnInfo* findColumn(const QList<db::ColumnInfo>& columns, const QString& name)
{
    for (const db::ColumnInfo& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool miktarIsSingle(db::Database& db)
{
    const QList<db::ColumnInfo> columns = db.tableColumns(u"AracYakit"_s);
    const db::ColumnInfo* c = findColumn(columns, u"Miktar"_s);
    return c && c->declType.compare(u"Single"_s, Qt::CaseInsensitive) == 0 && !c->notNull;
}

bool hasMalMiktar(db::Database& db) { return findColumn(db.tableColumns(u"ARACHAREKET"_s), u"MALMIKTAR"_s) != nullptr; }

bool hasIndex(db::Database& db, const QString& table, const QString& index)
{
    for (const db::IndexInfo& i : db.tableIndexes(table))
        if (i.name.compare(index, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool hasLookupIndexes(db::Database& db)
{
    const auto has = [&db](const QString& table, const QString& index) { return hasIndex(db, table, index); };
    return has(u"VizitePuantaj"_s, u"VizitePuantaj_PersonelIDX"_s) && has(u"PerMaas"_s, u"PerMaas_PersonelDonemX"_s) &&
           has(u"PerMaasKesinti"_s, u"PerMaasKesinti_PersonelDonemX"_s);
}

bool hasNameIndex(db::Database& db) { return hasIndex(db, u"Personel"_s, u"Personel_AdSoyadX"_s); }

// The texts are those older versions of the program ran, blanks included, so a file upgraded by
// any version ends in the same state.
const Step kSteps[] = {
    {1,
     u"Personel.Nufus_SayfaNo",
     Kind::Probe,
     u"Select Nufus_SayfaNo From Personel",
     {u" Alter Table Personel  Add Nufus_SayfaNo Text(10) "},
     nullptr},
    {2, u"Vize.OdemeTur", Kind::Probe, u"Select OdemeTur From Vize", {u" Alter Table Vize  Add OdemeTur Text(5) "}, nullptr},
    {3,
     u"ViziteYakin",
     Kind::Probe,
     u"Select * From ViziteYakin",
     {u" Create Table ViziteYakin  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID  Integer NOT NULL,  BelgeTarih  Date,   "
      u"Yakin_Derece Byte,   Yakin_TCKimlik Text(15),   Yakin_AdSoyad Text(50),   Yakin_Cinsiyet Byte,   Yakin_Uyruk Byte,   "
      u"Yakin_UyrukUlke Integer,   Yakin_DogumYer Text(25),   Yakin_DogumTarih Date ,   Yakin_Adres Memo,   Yakin_PostaKod Text(10) ,   "
      u"Yakin_EvTel Text(20) ,   Yakin_CepTel Text(20),   Yakin_PrimDurum Text(20),   Yakin_PrimTarih Date) ",
      u" Create Index ViziteYakin_PersonelIDX  On ViziteYakin (PersonelID)",
      u" Create Index ViziteYakin_BelgeTarihX  On ViziteYakin (BelgeTarih)"},
     nullptr},
    {4,
     u"YakinSaglik",
     Kind::Probe,
     u"Select * From YakinSaglik",
     {u" Create Table YakinSaglik  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID  Integer NOT NULL,  BelgeTarih  Date,   "
      u"BelgeSonTarih  Date,   Yakin_Derece Byte,   Yakin_TCKimlik Text(15),   Yakin_AdSoyad Text(50),   Yakin_Cinsiyet Byte,   "
      u"Yakin_Uyruk Byte,   Yakin_UyrukUlke Integer,   Yakin_DogumYer Text(25),   Yakin_DogumTarih Date ,   Yakin_Adres Memo,   "
      u"Yakin_PostaKod Text(10) ,   Yakin_EvTel Text(20) ,   Yakin_CepTel Text(20),   Yakin_PrimDurum Text(20),   Yakin_PrimTarih Date) ",
      u" Create Index YakinSaglik_PersonelIDX  On YakinSaglik (PersonelID)",
      u" Create Index YakinSaglik_BelgeTarihX  On YakinSaglik (BelgeTarih)",
      u" Create Index YakinSaglik_BelgeSonTarihX  On YakinSaglik (BelgeSonTarih)"},
     nullptr},
    {5,
     u"IseGiris",
     Kind::Probe,
     u"Select * From IseGiris",
     {u" Create Table IseGiris  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID  Integer NOT NULL,  FirmaID Integer NOT NULL,  "
      u"BelgeMahiyet Byte,  KontrolNo  Text(10),  SigortaKolu  Byte,  DigerKurum Text(30),  Maas_ES  Text(20),  Maas_Bagkur Text(20),  "
      u"Maas_Diger  Text(20),  MaasAlmaES  Byte,  MaasAlmaBagkur Byte,  MaasAlmaDiger Byte,  OncIs_Sehir Text(20),  OncIs_Ilce Text(20),  "
      u"OncIs_Unvan Memo,  OncIs_Adres Memo,  Is_BasTarih Date,  EskiHukum Byte,  Sakat Byte) ",
      u" Create Index IseGiris_PersonelIDX  On IseGiris (PersonelID)", u" Create Index IseGiris_FirmaIDX  On IseGiris (FirmaID)",
      u" Create Index IseGiris_IS_BasTarihX  On IseGiris (Is_BasTarih)"},
     nullptr},
    {6,
     u"Firma.TicSicilNo",
     Kind::Probe,
     u"Select TicSicilNo From Firma",
     {u" Alter Table Firma  Add TicSicilNo Text(20),  FaxNo Text(20),  TelNo Text(20),  CalismaAlan Text(50),  Kapsam Byte,  KurTarih "
      u"Date "},
     nullptr},
    {7,
     u"Personel.FaxNo",
     Kind::Probe,
     u"Select FaxNo From Personel",
     {u" Alter Table Personel  Add FaxNo Text(20),       Sak_Derece Byte,      Sak_Dilim  Byte  "},
     nullptr},
    {8,
     u"IAB",
     Kind::Probe,
     u"Select * From IAB",
     {u" Create Table IAB  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  FirmaID Integer NOT NULL,  San_Adi "
      u"Text(30),  San_SicilNo Text(20),  Sak_Derece Byte,  Sak_Dilim Byte,  Is_Giris Date,  Is_Cikis Date,  Cikis_Neden Text(50),  "
      u"Son_NetUcret Currency,  SonPrim_GunSayi Integer,  Iskur_Birim Text(30),  Duzen_Tarih Date,  Madde193 Byte,  Madde506 Byte,  "
      u"Teblig_Tarih Date) ",
      u" Create Index IAB_PersonelIDX  On IAB (PersonelID)", u" Create Index IAB_FirmaIDX  On IAB (FirmaID)",
      u" Create Index IAB_DuzenTarihX  On IAB (Duzen_Tarih)"},
     nullptr},
    {9,
     u"VizitePuantaj.EksikGun",
     Kind::Probe,
     u"Select EksikGun From VizitePuantaj",
     {u" Alter Table VizitePuantaj  Add EksikGun Text(30)  "},
     nullptr},
    {10,
     u"OncekiIS",
     Kind::Probe,
     u"Select * From OncekiIs",
     {u" Create Table OncekiIS  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  FirmaAd Text(50),  FirmaAdres "
      u"Text(100),  Gorev Text(50),  Is_Giris Date,  Is_Cikis Date) ",
      u" Create Index OncekiIS_PersonelIDX  On OncekiIS (PersonelID)"},
     nullptr},
    {11,
     u"IABDil",
     Kind::Probe,
     u"Select * From IABDil",
     {u" Create Table IABDil  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  Hiz_Son_Tarih Date,  Odenek_Alma "
      u"Byte,  Odenek_Bas Date,  Odenek_Bit Date,  Odenek_Kurum Text(50),  Odenek_Banka Text(50),  Odenek_Sube Text(50),  Belge_Kurum "
      u"Text(30),  Belge_IAB Byte , Belge_Nufus Byte , Belge_Tarih Date) ",
      u" Create Index IABDil_PersonelIDX  On IABDil (PersonelID)", u" Create Index IAB_Belge_Tarih_PersonelIDX  On IABDil (Belge_Tarih)"},
     nullptr},
    {12,
     u"IsAkit",
     Kind::Probe,
     u"Select * From IsAkit",
     {u" Create Table IsAkit  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  FirmaID Integer NOT NULL,  Akit_Bas "
      u"Date,  Akit_Bit Date,  Yapicalak_Is Text(50),  BrutTur Byte , BrutUcret Currency , EkOdemeA Text(100) , EkOdemeB Text(100) , "
      u"EkOdemeC Text(100) , Akit_Tarih Date) ",
      u" Create Index IsAkit_PersonelIDX  On IsAkit (PersonelID)", u" Create Index IsAkit_FirmaIDX  On IsAkit (FirmaID)",
      u" Create Index IsAKit_Akit_TarihIDX  On IsAkit (Akit_Tarih)"},
     nullptr},
    {13,
     u"Araclar",
     Kind::Probe,
     u"Select * From Araclar",
     {u" Create Table Araclar  (ID COUNTER CONSTRAINT PKEY Primary Key,   FirmaID Integer NOT NULL,  Marka Text(20),  Model Text(20),  "
      u"ModelYili Integer,  PlakaNo Text(12),  TrafikSig Date,  KaskoSig Date,  Muayene Date,  CevrePulu Date,  AracNo Integer) ",
      u" Create Index Araclar_FirmaIDX  On Araclar (FirmaID)", u" Create Index Araclar_TrafikSigIDX  On Araclar (TrafikSig)",
      u" Create Index Araclar_KaskoSigIDX  On Araclar (KaskoSig)", u" Create Index Araclar_MuayeneIDX  On Araclar (Muayene)",
      u" Create Index Araclar_CevrePuluIDX  On Araclar (CevrePulu)"},
     nullptr},
    {14,
     u"AracHareket",
     Kind::Probe,
     u"Select * From AracHareket",
     {u" Create Table AracHareket  (ID COUNTER CONSTRAINT PKEY Primary Key,   AracID Integer NOT NULL,  PersonelID Integer NOT NULL,  "
      u"AlTarih Date,  GetTarih Date,  AlKm Integer,  GetKm Integer) ",
      u" Create Index AracHareket_AracIDX  On AracHareket (AracID)", u" Create Index AracHareket_PersonelIDX  On AracHareket (PersonelID)"},
     nullptr},
    {15,
     u"AracYakit",
     Kind::Probe,
     u"Select * From AracYakit",
     {u" Create Table AracYakit  (ID COUNTER CONSTRAINT PKEY Primary Key,   AracID Integer NOT NULL,  PersonelID Integer NOT NULL,  "
      u"AlTarih Date Not Null,  YakitTur Text(6),  Miktar Integer,  Tutar Currency,  YakitAlKM Integer) ",
      u" Create Index AracYakit_AracIDX  On AracYakit (AracID)", u" Create Index AracYakit_PersonelIDX  On AracYakit (PersonelID)",
      u" Create Index AracYakit_AlTarihIDX  On AracYakit (AlTarih)", u" Create Index AracYakit_YakitTurX  On AracYakit (YakitTur)"},
     nullptr},
    {16,
     u"PerIzinKota",
     Kind::Probe,
     u"Select * From PerIzinKota",
     {u" Create Table PerIzinKota  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  HakYil Integer Not Null,  "
      u"IzinTur Text(30),  GunSayi Integer) ",
      u" Create Index PerIzinKota_PersonelIDX  On PerIzinKota (PersonelID)"},
     nullptr},
    {17,
     u"PerIzin",
     Kind::Probe,
     u"Select * From PerIzin",
     {u" Create Table PerIzin  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  IzinNeden Text(30),  BasTarih Date "
      u"Not Null,  BitTarih Date Not Null,  GunSayi Integer Not Null) ",
      u" Create Index PerIzin_PersonelIDX  On PerIzin (PersonelID)"},
     nullptr},
    {18,
     u"AracBakim",
     Kind::Probe,
     u"Select * From AracBakim",
     {u" Create Table AracBakim  (ID COUNTER CONSTRAINT PKEY Primary Key,   AracID Integer NOT NULL,  BakimTarih Date Not Null,  "
      u"BakimFirma Text(50) Not Null,  BakimKM Integer,  Tutar Currency,  Aciklama Memo) ",
      u" Create Index AracBakim_AracIDX  On AracBakim (AracID)", u" Create Index AracBakim_BakimTarihX  On AracBakim (BakimTarih)"},
     nullptr},
    {19,
     u"Personel.BankaAdi",
     Kind::Probe,
     u"Select BankaAdi From Personel",
     {u" Alter Table Personel  Add BankaAdi  Text(50),       BankaSube Text(50),      SubeKod   Text(10),       HesapNo   Text(15)  "},
     nullptr},
    {20,
     u"PerMaas",
     Kind::Probe,
     u"Select * From PerMaas",
     {u" Create Table PerMaas  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  MaasDonemAy  Integer Not Null,  "
      u"MaasDonemYil Integer Not Null,  MaasTur Text(20),  Maas Currency,  Aciklama Memo) ",
      u" Create Index PerMaas_PersonelIDX  On PerMaas (PersonelID)", u" Create Index PerMaas_MaasDonemAyX  On PerMaas (MaasDonemAy)",
      u" Create Index PerMaas_MaasDonemYilX  On PerMaas (MaasDonemYil)"},
     nullptr},
    {21, u"PerMaas.Tarih", Kind::Probe, u"Select Tarih From PerMaas", {u" Alter Table PerMaas Add Tarih Date  "}, nullptr},
    {22,
     u"PerMaasKesinti",
     Kind::Probe,
     u"Select * From PerMaasKesinti",
     {u" Create Table PerMaasKesinti  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  KesDonemAy  Integer Not "
      u"Null,  KesDonemYil Integer Not Null,  KesTur Text(20),  Kesinti Currency,  KesAciklama Memo) ",
      u" Create Index PerMaasKesinti_PersonelIDX  On PerMaasKesinti (PersonelID)",
      u" Create Index PerMaasKesinti_KesDonemAyX  On PerMaasKesinti (KesDonemAy)",
      u" Create Index PerMaasKesinti_KesDonemYilX  On PerMaasKesinti (KesDonemYil)"},
     nullptr},
    {23,
     u"PerMaasKesinti.Tarih",
     Kind::Probe,
     u"Select Tarih From PerMaasKesinti",
     {u" Alter Table PerMaasKesinti Add Tarih Date  "},
     nullptr},
    {24,
     u"SSKEK7",
     Kind::Probe,
     u"Select * From SSKEK7",
     {u" Create Table SSKEK7  (ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  FirmaID Integer NOT NULL,  "
      u"BelgeMahiyet Byte,  KontrolNo Text(20),  SigortaKolu Byte,  DigerKurum Text(30),  Maas_Es Text(20),  Maas_Bagkur Text(20),  "
      u"Maas_Diger  Text(20),  MaasAlmaEs Byte,  MaasAlmaBagkur Byte,  MaasAlmaDiger Byte,  OncIs_Sehir Text(20),  OncIs_Ilce Text(20),  "
      u"OncIs_Unvan Memo,  OncIs_Adres Memo,  Is_BasTarih Date,  SigortaMudur Text(30) ) ",
      u" Create Index SSKEk7_PersonelIDX  On SSKEk7 (PersonelID)", u" Create Index SSKEk7_FirmaIDX  On SSKEk7 (FirmaID)",
      u" Create Index SSKEk7_Is_BasTarih  On SSKEk7 (Is_BasTarih)"},
     nullptr},
    {25, u"Personel.MaasGun", Kind::Probe, u"Select MaasGun From Personel", {u" Alter Table Personel  Add MaasGun Byte  "}, nullptr},
    {26, u"Araclar.Resim", Kind::Probe, u"Select Resim From Araclar", {u" Alter Table Araclar  Add Resim OleObject  "}, nullptr},
    {27, u"Araclar.OGSNo", Kind::Probe, u" Select OGSNo  From Araclar", {u" Alter Table Araclar  Add OGSNo Text(12) "}, nullptr},
    {28,
     u"Araclar.OGSTur",
     Kind::Probe,
     u" Select OGSTur, OGSBanka, OGSHesap,  OGSSifre, OGSSinif  From Araclar",
     {u" Alter Table Araclar  Add OGSTur Byte,      OGSSifre Text(12),      OGSSinif Text(12),      OGSBanka Text(50),      OGSHesap "
      u"Text(50) "},
     nullptr},
    {29,
     u"OGSHAREKET",
     Kind::Probe,
     u"Select * From OGSHareket",
     {u" Create Table OGSHAREKET  (OGSHAREKET_ID COUNTER CONSTRAINT PKEY Primary Key,   PERSONELID Integer NOT NULL,  ARACID Integer NOT "
      u"NULL,  TARIH Date,  MEVCUT_BAKIYE Currency,  YATAN_BAKIYE Currency ) ",
      u" Create Index OGSHAREKET_ARACIDX  On OGSHAREKET (ARACID)", u" Create Index OGSHAREKET_PERSONELIDX  On OGSHAREKET (PERSONELID)",
      u" Create Index OGSHAREKET_TARIH  On OGSHAREKET (TARIH)"},
     nullptr},
    {30,
     u"AracHareket.GIDISYER",
     Kind::Probe,
     u"Select GIDISYER From AracHareket",
     {u" Alter Table AracHareket Add GIDISYER   Text(30),      GIDISNEDEN Text(30) "},
     nullptr},
    {31,
     u"Araclar.SONRAKIBAKIMTARIH",
     Kind::Probe,
     u"Select SONRAKIBAKIMTARIH From Araclar",
     {u" Alter Table Araclar Add SONRAKIBAKIMTARIH Date "},
     nullptr},
    {32,
     u"PERHARCIRAH",
     Kind::Probe,
     u"Select * From PERHARCIRAH",
     {u" Create Table PERHARCIRAH  (PERHARCIRAH_ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  Tarih Date Not "
      u"Null,  Gorev Text(30),  Aciklama Text(25),  Avans_Tutar Currency) ",
      u" Create Index PERHARCIRAH_PersonelIDX  On PERHARCIRAH (PersonelID)", u" Create Index PERHARCIRAH_TarihX  On PERHARCIRAH (Tarih)"},
     nullptr},
    {33,
     u"PERHARCAMA",
     Kind::Probe,
     u"Select * From PERHARCAMA",
     {u" Create Table PERHARCAMA  (PERHARCAMA_ID COUNTER CONSTRAINT PKEY Primary Key,   PersonelID Integer NOT NULL,  Tarih Date Not Null, "
      u" Gorev Text(30),  Aciklama Text(25),  Harcama_Tutar Currency) ",
      u" Create Index PERHARCAMA_PersonelIDX  On PERHARCAMA (PersonelID)", u" Create Index PERHARCAMA_TarihX  On PERHARCAMA (Tarih)"},
     nullptr},
    // A current file already has both; the probes find them without reading the whole schema twice
    // a step, which is most of what opening a current file costs.
    {34,
     u"AracYakit.Miktar",
     Kind::Always,
     u"AracYakit.Miktar Single",
     {u"Alter Table [AracYakit] Alter Column Miktar Single"},
     nullptr,
     miktarIsSingle},
    {35,
     u"AracHareket.MALMIKTAR",
     Kind::Always,
     u"ARACHAREKET.MALMIKTAR",
     {u"Alter Table ARACHAREKET Add MALMIKTAR Integer "},
     nullptr,
     hasMalMiktar},
    {36,
     u"PerMaas.AUTOTarih",
     Kind::BackFill,
     u"Select AUTOTarih From PerMaas",
     {u" Alter Table PerMaas  Add AUTOTarih Date "},
     &kBackFillPerMaas},
    {37,
     u"PerMaasKesinti.AUTOTarih",
     Kind::BackFill,
     u" Select AUTOTarih From PerMaasKesinti",
     {u" Alter Table PerMaasKesinti  Add AUTOTarih Date "},
     &kBackFillKesinti},
    // Our own: the keys the printouts look rows up by. The day lines of a visit form are found by
    // person; a person's salary and deductions of one period by person and period, which without
    // these the engine may look up through the year alone. The probe fails while any is missing.
    {38,
     u"Dizinler: VizitePuantaj, PerMaas, PerMaasKesinti",
     Kind::Probe,
     u"Select 1 From VizitePuantaj Indexed By VizitePuantaj_PersonelIDX Where PersonelID=0 Union All Select 1 From PerMaas "
     u"Indexed By PerMaas_PersonelDonemX Where PersonelID=0 Union All Select 1 From PerMaasKesinti Indexed By "
     u"PerMaasKesinti_PersonelDonemX Where PersonelID=0",
     {u"Create Index If Not Exists VizitePuantaj_PersonelIDX On VizitePuantaj (PersonelID)",
      u"Create Index If Not Exists PerMaas_PersonelDonemX On PerMaas (PersonelID, MaasDonemYil, MaasDonemAy)",
      u"Create Index If Not Exists PerMaasKesinti_PersonelDonemX On PerMaasKesinti (PersonelID, KesDonemYil, KesDonemAy)"},
     nullptr,
     hasLookupIndexes},
    // Our own: who may see and change what. Every user already there becomes an administrator
    // (see runUpgrade), so nothing changes for an office until it sets rights.
    {39,
     u"KullaniciYetki",
     Kind::Probe,
     u"Select * From KullaniciYetki",
     {u"Create Table KullaniciYetki (ID COUNTER CONSTRAINT PKEY Primary Key, UserID Integer NOT NULL, Alan Text(20) NOT NULL, "
      u"Gor Byte, Ekle Byte, Degistir Byte, Sil Byte, Yazdir Byte)",
      u"Create Unique Index KullaniciYetki_UserAlanX On KullaniciYetki (UserID, Alan)"},
     nullptr},
    // Our own: the day a person left, from which the keeping periods of their data run.
    {40,
     u"Personel.IstenAyrilisTarihi",
     Kind::Probe,
     u"Select IstenAyrilisTarihi From Personel",
     {u"Alter Table Personel Add IstenAyrilisTarihi Date"},
     nullptr},
    // Our own: the persons in the order of their names, as every official form's list of persons
    // shows them; the index is in the column's own (Turkish) collation, so the engine reads the
    // names in order instead of sorting them all on each opening.
    {41,
     u"Dizin: Personel.AdSoyad",
     Kind::Probe,
     u"Select 1 From Personel Indexed By Personel_AdSoyadX Where AdSoyad=''",
     {u"Create Index If Not Exists Personel_AdSoyadX On Personel (AdSoyad)"},
     nullptr,
     hasNameIndex},
};

// Fills AUTOTarih row by row in the order of the select. A row whose period makes no date stops
// the back-fill there: the rows before it keep their dates, the rest stay empty; returns the
// message then.
QString runBackFill(db::Database& db, const BackFill& bf)
{
    const QString table = QString::fromUtf16(bf.table);
    const QString month = QString::fromUtf16(bf.monthColumn);
    const QString year = QString::fromUtf16(bf.yearColumn);
    // When every period is a whole month and year (as the entry windows and an import write them),
    // one statement per period gives its rows the same day number as the loop below, without a
    // round trip per row.
    const db::ResultSet periods = db.query(u"SELECT %1, %2 FROM %3"_s.arg(month, year, table));
    QSet<QPair<qint64, qint64>> wellFormed;
    bool allWellFormed = true;
    for (const QVariantList& row : periods.rows) {
        const auto whole = [](const QVariant& v) { return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int; };
        if (!whole(row[0]) || !whole(row[1])) {
            allWellFormed = false;
            break;
        }
        const qint64 m = row[0].toLongLong(), y = row[1].toLongLong();
        if (m < 1 || m > 12 || y < 1 || y > 9999) {
            allWellFormed = false;
            break;
        }
        wellFormed.insert({m, y});
    }
    if (allWellFormed) {
        const QString update = u"UPDATE %1 SET AUTOTarih = :T WHERE %2 = :M AND %3 = :Y"_s.arg(table, month, year);
        for (const auto& [m, y] : std::as_const(wellFormed))
            db.exec(update, {{u"T"_s, db::JetDate::fromDate(QDate(int(y), int(m), 1))}, {u"M"_s, m}, {u"Y"_s, y}});
        return {};
    }

    const db::ResultSet rs = db.query(QString::fromUtf16(bf.select));
    const int idCol = rs.columnIndex(u"ID"_s);
    const int monthCol = rs.columnIndex(month);
    const int yearCol = rs.columnIndex(year);
    const QString update = u"Update %1 Set AUTOTarih=:T where ID=:ID"_s.arg(table);
    for (const QVariantList& row : rs.rows) {
        const int m = row[monthCol].toInt();
        const int y = row[yearCol].toInt();
        const QDate period(y, m, 1);
        if (y < 1 || y > 9999 || !period.isValid())
            return u"%1 tablosunda %2 numaralı satırın dönemi (ay %3, yıl %4) bir tarih değil; "
                   "AUTOTarih bu satırdan sonrası için doldurulamadı"_s.arg(table)
                       .arg(row[idCol].toLongLong())
                       .arg(m)
                       .arg(y);
        db.exec(update, {{u"T"_s, db::JetDate::fromDate(period)}, {u"ID"_s, row[idCol]}});
    }
    return {};
}

QString stepName(const Step& s) { return u"%1: %2"_s.arg(s.number).arg(QString::fromUtf16(s.label)); }

// One statement, any error discarded, skipped when its probe finds what it makes already there.
// Reported when what it makes is there afterwards (re-applying Miktar's type to a current file
// is skipped by the probe).
void runAlways(db::Database& db, const Step& s, UpgradeReport& report)
{
    try {
        if (s.present && s.present(db)) return;
        db::Database::Transaction t(db);
        db.exec(QString::fromUtf16(s.statements[0]));
        t.commit();
        if (!s.present || s.present(db)) report.stepsRun << stepName(s);
    } catch (const db::DbError&) {
        // These steps only re-apply what a current file already has; a refusal leaves it as it was.
    }
}

// The planner's statistics. A file without any (new, older, or just imported) or whose indexes
// just changed gets them now, sampled so that a large file does not hold up the start; after that
// the close of each connection keeps them current.
void refreshStatistics(db::Database& db, bool stepsRan)
{
    try {
        if (db.hasStatistics() && !stepsRan) return;
        db.refreshStatistics();
    } catch (const db::DbError&) {
        // Statistics only make queries faster; a file that cannot take them now works without.
    }
}

} // namespace

int upgradeStepCount() { return int(std::size(kSteps)); }

UpgradeReport runUpgrade(db::Database& db)
{
    // Marks the file as the program's, so that an open tells it from another program's by its
    // header alone; files of older versions get the mark with their first upgrade.
    if (!db.isServer() && db.applicationId() != kProgramFileMark) {
        try {
            db.setApplicationId(kProgramFileMark);
        } catch (const db::DbError&) {
            // Still recognised by its tables.
        }
    }
    UpgradeReport report;
    if (db.isServer()) {
        // Inside one transaction a server answers the probes from one reading of its catalog;
        // outside, each probe would read its whole table. What a failed step leaves is rolled
        // back to its own savepoint, so the steps before it are kept as they always were.
        db::Database::Transaction t(db);
        report = runUpgradeSteps(db, [](const QString&) { return true; });
        t.commit();
    } else {
        report = runUpgradeSteps(db, [](const QString&) { return true; });
    }
    // Every table the steps left, those just made included, records its changes.
    if (report.ok()) {
        try {
            installHistory(db);
        } catch (const db::DbError& e) {
            report.error = u"Değişiklik geçmişi kurulamadı: %1"_s.arg(e.message());
        }
    }
    // The first user of a new database, and the users of an older one, an import or a copy, come
    // without rights: they keep all.
    try {
        if (report.ok() && rightsNeverSet(db)) {
            db::Database::Transaction t(db);
            grantAdminToAllUsers(db);
            t.commit();
        }
    } catch (const db::DbError& e) {
        report.error = e.message();
    }
    refreshStatistics(db, !report.stepsRun.isEmpty());
    return report;
}

UpgradeReport runUpgradeSteps(db::Database& db, const std::function<bool(const QString& probe)>& wanted)
{
    UpgradeReport report;
    for (const Step& s : kSteps) {
        if (s.kind == Kind::Always) {
            runAlways(db, s, report);
            continue;
        }
        if (!wanted(QString::fromUtf16(s.probe))) continue;
        if (s.present ? s.present(db) : db.statementRuns(QString::fromUtf16(s.probe))) continue;
        try {
            db::Database::Transaction t(db);
            for (const char16_t* stmt : s.statements)
                if (stmt) db.exec(QString::fromUtf16(stmt));
            QString backFillError;
            if (s.backFill) backFillError = runBackFill(db, *s.backFill);
            // A back-fill that stops keeps the column and the rows it reached, as it always did;
            // the message still stops the upgrade.
            t.commit();
            report.stepsRun << stepName(s);
            if (!backFillError.isEmpty()) {
                report.error = backFillError;
                return report;
            }
        } catch (const db::DbError& e) {
            report.error = e.message();
            return report;
        }
    }
    return report;
}

} // namespace tirsa::data
