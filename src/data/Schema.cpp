/*
 * Builds the base tables of a new database from fixed Create Table texts and, when seeding is
 * asked for, fills the province and country lists and adds the first user. createBaseSchema runs
 * every text of kBaseTables in one transaction; the seeded path adds its inserts to that same
 * transaction, so the tables and their first rows are committed together only after the last
 * statement has run. baseTables returns the same table names in the same order as kBaseTables. The
 * two lists are kept in step by hand, so a table added to one must be added to the other.
 */
#include "Schema.h"

#include "AppSettings.h"
#include "Passwords.h"

#include "db/Database.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// The base tables as the original installation carried them. Texts whose width was never fixed
// get 255 characters, the widest Text column of the original engine.
const char16_t* const kBaseTables[] = {
    u"Create Table Personel (ID COUNTER CONSTRAINT PKEY Primary Key, Adi Text(25), Soyadi Text(50), "
    u"AdSoyad Text(50), DogumTarih Date, DogumYeri Integer, MedeniHal Text(5), CocukSayi Byte, GirisTarih Date, "
    u"BabaAdi Text(25), AnneAdi Text(25), TahsilDurum Text(25), MezunOkul Text(50), MezunBolum Text(50), "
    u"BitirmeYil Short, FirmaID Integer, DepartmanID Short, GorevID Short, SSKSicilNo Text(25), KanGrubu Text(10), "
    u"CalismaDurum Byte, HizmetAkti Byte, BasvuruSekli Text(20), Referans Text(50), IseAlanKisi Text(50), "
    u"Resim OleObject, Cinsiyet Text(5), AskerlikDurum Text(10), TecilTarih Date, Ehliyet Text(10), Adres Memo, "
    u"EvTel Text(18), CepTel Text(18), Sabika Byte, Mahkumiyet Byte, MahkumiyetNeden Memo, Hastalik Memo, "
    u"Fobi Memo, Hobi Memo, BilgisayarBilgi Memo, YabanciDil Text(20), YukumluKisiSayi Byte, SigaraIcme Text(20), "
    u"Boy Text(15), Kilo Float, DigerYetenek Memo, Nufus_Il Integer, Nufus_Ilce Text(30), Nufus_Koy Text(20), "
    u"Nufus_Cilt Text(20), Nufus_Hane Text(20), Nufus_Sira Text(20), Nufus_Ver_Yer Text(20), Nufus_Ver_Tarih Date, "
    u"Nufus_Cuz_No Text(20), Mernis Text(12), EMail Text(30), Uyruk Text(10), Evrak_Resim Byte, "
    u"Evrak_Resim_Sayi Byte, Evrak_Temiz_Kagidi Byte, Evrak_Sigorta_Karti Byte, Evrak_Kan_Grubu Byte, "
    u"Evrak_Odyo Byte, Evrak_Periyodik_Muayene Byte, Evrak_Ikametgah_Belge Byte, Evrak_Saglik_Raporu Byte, "
    u"Evrak_Per_Bilgi_Formu Byte, Evrak_Portor_Muayene Byte, Evrak_Tetanoz Byte, Evrak_Nufus_Sureti Byte, "
    u"Evrak_Agir_Is_Rapor Byte, Evrak_HepatitB_Anti Byte, Evrak_HepatitB Byte, Evrak_HepatitB_Anti_Sonuc Byte, "
    u"Evrak_HepatitB_Sonuc Byte, Evrak_Periyodik_Muayene_Tarih Date, Evrak_Nufus_Fotokopi Byte, "
    u"Evrak_Diploma_Fotokopi Byte, PersonelKod Text(20), Uytuk Text(10), UlkeID Integer, VergiNo Text(12), "
    u"IkametTarih Date, Barkod Text(20), IlkSoyad Text(50), Maas Currency, PostaKod Text(10), "
    u"Istihdam_Durum Text(20), PasaportSeriNo Text(30), PasaportTemditTarih Date, PasaportAlinanYer Text(30))",

    u"Create Table VizitePuantaj (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer, Yil Short, "
    u"Ay Text(10), PrimGunSayi Byte, UcretRakam Currency, UcretYazi Text(50), EkOdeme Currency, "
    u"MahkemeEkOdeme Currency)",

    u"Create Table VizitePer (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer, BelgeDuzenTarih Date, "
    u"ViziteCikisTarih Date, ViziteCikisSaat Date, SonIzinGunSayi Short, Kaza_IsciSayi Short, Kaza_IsMahiyet Memo, "
    u"Kaza_OlusSekli Memo, Kaza_Yer Text(100), Kaza_Tarih Date, Kaza_Saat Date, Kaza_IsbasiSaat Date, "
    u"Kaza_Gorenler Memo, Kaza_PrimDurum Text(15), Kaza_PrimTarih Date, ViziteTarih Date)",

    u"Create Table Vize (ID COUNTER CONSTRAINT PKEY Primary Key, PersonelID Integer, UlkeID Integer, "
    u"VizeBasTarih Date, VizeBitTarih Date, VizeUcret Currency)",

    u"Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50), Unvan Text(255), "
    u"Adres Text(255), SehirID Integer, Ilce Text(255), Semt Text(255), PostaKod Text(255), SicilNO Text(255))",

    u"Create Table Departman (ID COUNTER CONSTRAINT PKEY Primary Key, Departman Text(255))",
    u"Create Table Gorev (ID COUNTER CONSTRAINT PKEY Primary Key, Gorev Text(255))",
    u"Create Table Sehir (ID COUNTER CONSTRAINT PKEY Primary Key, Sehir Text(255))",
    u"Create Table Ulke (ID COUNTER CONSTRAINT PKEY Primary Key, Ulke Text(255))",
    u"Create Table Users (ID COUNTER CONSTRAINT PKEY Primary Key, UserName Text(50) NOT NULL, Password Text(50))",
    u"Create Table Config (ID COUNTER CONSTRAINT PKEY Primary Key, SMTPServer Text(255), MailUSerName Text(255), "
    u"MailPassword Text(255))",
};

// The provinces in the order of their plate codes: the position is the ID.
const char16_t* const kProvinces[] = {
    u"Adana",         u"Adıyaman",  u"Afyonkarahisar", u"Ağrı",      u"Amasya",   u"Ankara",   u"Antalya",  u"Artvin",    u"Aydın",
    u"Balıkesir",     u"Bilecik",   u"Bingöl",         u"Bitlis",    u"Bolu",     u"Burdur",   u"Bursa",    u"Çanakkale", u"Çankırı",
    u"Çorum",         u"Denizli",   u"Diyarbakır",     u"Edirne",    u"Elazığ",   u"Erzincan", u"Erzurum",  u"Eskişehir", u"Gaziantep",
    u"Giresun",       u"Gümüşhane", u"Hakkari",        u"Hatay",     u"Isparta",  u"Mersin",   u"İstanbul", u"İzmir",     u"Kars",
    u"Kastamonu",     u"Kayseri",   u"Kırklareli",     u"Kırşehir",  u"Kocaeli",  u"Konya",    u"Kütahya",  u"Malatya",   u"Manisa",
    u"Kahramanmaraş", u"Mardin",    u"Muğla",          u"Muş",       u"Nevşehir", u"Niğde",    u"Ordu",     u"Rize",      u"Sakarya",
    u"Samsun",        u"Siirt",     u"Sinop",          u"Sivas",     u"Tekirdağ", u"Tokat",    u"Trabzon",  u"Tunceli",   u"Şanlıurfa",
    u"Uşak",          u"Van",       u"Yozgat",         u"Zonguldak", u"Aksaray",  u"Bayburt",  u"Karaman",  u"Kırıkkale", u"Batman",
    u"Şırnak",        u"Bartın",    u"Ardahan",        u"Iğdır",     u"Yalova",   u"Karabük",  u"Kilis",    u"Osmaniye",  u"Düzce",
};
// A province's ID is its position plus one, so adding, dropping or reordering a name moves the ID
// of every province after it. For example, Adana at position 0 gets ID 1, Ankara at position 5
// gets ID 6 and İstanbul at position 33 gets ID 34. The assert stops a build whose list is not 81
// names long.
static_assert(std::size(kProvinces) == 81);

// No IDs are written for countries; the COUNTER column numbers them in the order of this array.
// Türkiye is inserted first and so takes the first number the engine hands out.
const char16_t* const kCountries[] = {
    u"Türkiye",
    u"Almanya",
    u"Amerika Birleşik Devletleri",
    u"Avustralya",
    u"Avusturya",
    u"Azerbaycan",
    u"Belçika",
    u"Birleşik Arap Emirlikleri",
    u"Birleşik Krallık",
    u"Bulgaristan",
    u"Cezayir",
    u"Çin",
    u"Danimarka",
    u"Finlandiya",
    u"Fransa",
    u"Gürcistan",
    u"Hollanda",
    u"Irak",
    u"İran",
    u"İrlanda",
    u"İspanya",
    u"İsveç",
    u"İsviçre",
    u"İtalya",
    u"Japonya",
    u"Kanada",
    u"Katar",
    u"Kazakistan",
    u"Kırgızistan",
    u"Kuzey Kıbrıs Türk Cumhuriyeti",
    u"Kuveyt",
    u"Libya",
    u"Macaristan",
    u"Mısır",
    u"Norveç",
    u"Özbekistan",
    u"Polonya",
    u"Portekiz",
    u"Romanya",
    u"Rusya Federasyonu",
    u"Suriye",
    u"Suudi Arabistan",
    u"Türkmenistan",
    u"Tunus",
    u"Ukrayna",
    u"Ürdün",
    u"Yunanistan",
};

} // namespace

// These names are typed out by hand rather than taken from kBaseTables. Keep them in the same
// order as the Create Table texts there.
QStringList baseTables()
{
    return {u"Personel"_s, u"VizitePuantaj"_s, u"VizitePer"_s, u"Vize"_s,  u"Firma"_s, u"Departman"_s,
            u"Gorev"_s,    u"Sehir"_s,         u"Ulke"_s,      u"Users"_s, u"Config"_s};
}

void createBaseSchema(db::Database& db, Seed seed)
{
    // Without seeding, only the tables are made: no provinces, no countries and no user. The rows
    // that follow from another database are then the only ones in these tables.
    if (seed == Seed::None) {
        db::Database::Transaction t(db);
        for (const char16_t* ddl : kBaseTables) db.exec(QString::fromUtf16(ddl));
        t.commit();
        return;
    }
    // Hashing takes a moment; do it before the transaction is opened.
    const QString firstPassword = Passwords::hash(firstUserPassword());

    // One transaction covers the Create Table statements and all the seed inserts. An exception
    // from any exec leaves the function before the commit below is reached.
    db::Database::Transaction t(db);
    for (const char16_t* ddl : kBaseTables) db.exec(QString::fromUtf16(ddl));

    // plate is pre-incremented, so the first name is written with ID 1, not 0, and the last of the
    // 81 with ID 81.
    int plate = 0;
    for (const char16_t* name : kProvinces)
        db.exec(u"Insert Into Sehir (ID, Sehir) Values (:ID, :Ad)"_s, {{u"ID"_s, ++plate}, {u"Ad"_s, QString::fromUtf16(name)}});
    // The Insert leaves ID out, so the engine's counter numbers each country.
    for (const char16_t* name : kCountries) db.exec(u"Insert Into Ulke (Ulke) Values (:Ad)"_s, {{u"Ad"_s, QString::fromUtf16(name)}});

    // The first user gets its name from the settings and the password that was hashed before the
    // transaction opened. The stored value is the hash, not the settings' password text.
    db.exec(u"Insert Into Users (UserName, Password) Values (:Ad, :Sifre)"_s, {{u"Ad"_s, firstUserName()}, {u"Sifre"_s, firstPassword}});
    // The commit comes only after the last insert, so a failed insert anywhere above never reaches
    // it.
    t.commit();
}

} // namespace tirsa::data
