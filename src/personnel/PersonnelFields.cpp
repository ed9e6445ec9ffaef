#include "PersonnelFields.h"

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

using app::FieldDef;
using app::FieldSection;
using K = app::InputKind;

namespace {

FieldDef text(const char* caption, const char* field, int width = 0)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), K::Text, width};
}
FieldDef number(const char* caption, const char* field, int width = 0)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), K::Integer, width};
}
FieldDef money(const char* caption, const char* field, int width = 0)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), K::Money, width};
}
FieldDef date(const char* caption, const char* field) { return {QString::fromUtf8(caption), QString::fromLatin1(field), K::Date, 110}; }
FieldDef memo(const char* caption, const char* field, int height = 46)
{
    FieldDef s{QString::fromUtf8(caption), QString::fromLatin1(field), K::Memo};
    s.height = height;
    return s;
}
FieldDef check(const char* caption, const char* field) { return {QString::fromUtf8(caption), QString::fromLatin1(field), K::Check}; }
FieldDef list(const char* caption, const char* field, const QStringList& items, int width = 0)
{
    FieldDef s{QString::fromUtf8(caption), QString::fromLatin1(field), K::FixedList, width};
    s.items = items;
    return s;
}
FieldDef lookup(const char* caption, const char* field, const char* dataset, const char* shown, int rows = 10)
{
    FieldDef s{QString::fromUtf8(caption), QString::fromLatin1(field), K::Lookup};
    s.lookup = QString::fromLatin1(dataset);
    s.lookupField = QString::fromLatin1(shown);
    s.dropDownRows = rows;
    return s;
}
FieldDef radio(const char* caption, const char* field, const QStringList& items, const QVariantList& codes, int columns)
{
    FieldDef s{QString::fromUtf8(caption), QString::fromLatin1(field), K::Radio};
    s.items = items;
    s.codes = codes;
    s.radioColumns = columns;
    return s;
}

FieldSection byColumns(FieldSection s)
{
    s.byColumn = true;
    return s;
}

FieldDef onNewRow(FieldDef s)
{
    s.newRow = true;
    return s;
}

QStringList dayNumbers()
{
    QStringList days;
    for (int d = 1; d <= 31; ++d) days << QString::number(d);
    return days;
}

} // namespace

FieldSection standardFields()
{
    FieldDef code = text("Personel Kodu", "PersonelKod", 120);
    code.redText = true;
    return byColumns(
        {u"           Standart Bilgiler"_s,
         2,
         {
             code,
             text("Barkod Bilgisi", "Barkod", 150),
             text("Adı", "Adi"),
             text("Soyadı", "Soyadi"),
             text("İIlk Soyadı", "IlkSoyad"),
             lookup("Doğum Yeri", "DogumYeri", "Sehir", "Sehir"),
             date("Doğum Tarihi", "DogumTarih"),
             list("Cinsiyeti", "Cinsiyet", {u"Erkek"_s, u"Kadın"_s}),
             text("Anne Adı", "AnneAdi"),
             text("Baba Adı", "BabaAdi"),
             text("TC Kimlik No (Mernis)", "Mernis", 120),
             text("SSK Sicil No", "SSKSicilNo"),
             list("İstihdam Durumu", "Istihdam_Durum", {u"Daimi"_s, u"Mevsimlik"_s, u"Geçici"_s, u"Full-Time"_s, u"Part-Time"_s}),
             text("Vergi KimlikNo", "VergiNo", 120),
             list("Askerlik Durumu", "AskerlikDurum", {u"Bitirdi"_s, u"Tecilli"_s, u"Muaf"_s, u"Bakaya"_s, u"Kaçak"_s, u"Bedelli Yaptı"_s}),
             date("Tecil Tarihi", "TecilTarih"),
             list("Medeni Hali", "MedeniHal", {u"Evli"_s, u"Bekar"_s}),
             number("Çocuk Sayısı", "CocukSayi", 60),
             list("Kan Grubu", "KanGrubu",
                  {u"0 RH-"_s, u"0 RH+"_s, u"A RH-"_s, u"A RH+"_s, u"B RH-"_s, u"B RH+"_s, u"AB RH-"_s, u"AB RH+"_s, QString()}),
             list("Uyruk", "Uyruk", {u"TC"_s, u"Yabancı"_s}),
             lookup("Ülke", "UlkeID", "Ulke", "Ulke"),
             date("İkamet Tezk. Tarihi", "IkametTarih"),
             list("Ehliyet", "Ehliyet", {u"Yok"_s, u"A tipi"_s, u"B tipi"_s, u"C tipi"_s, u"D tipi"_s, u"E tipi"_s}),
             lookup("Firma", "FirmaID", "Firma", "Firma"),
             lookup("Departman", "DepartmanID", "Departman", "Departman"),
             lookup("Görev", "GorevID", "Gorev", "Gorev"),
             date("İşe Giriş Tarihi", "GirisTarih"),
             list("Tahsil Durumu", "TahsilDurum",
                  {u"Diğer"_s, u"Okuryazar"_s, u"Ilkokul Mezunu"_s, u"Ortaokul Mezunu"_s, u"Lise Mezunu"_s, u"Yuksekokul Mezunu"_s}),
             text("Son Bitirdiği Okul / Üniversite", "MezunOkul"),
             number("Bitr. Yılı", "BitirmeYil", 60),
             text("Okuduğu Bölüm", "MezunBolum"),
             money("Maaş", "Maas", 110),
             list("Maaş Günü", "MaasGun", dayNumbers(), 60),
             check("Hizmet Akdi Yaptı", "HizmetAkti"),
             check("Çalışıyor", "CalismaDurum"),
         }});
}

FieldSection personalFields()
{
    return byColumns({u"           Kişisel Bilgiler"_s,
                      3,
                      {
                          memo("Adres", "Adres"),
                          text("Posta Kodu", "PostaKod", 80),
                          text("Tel. No", "EvTel", 130),
                          text("Mobil/GSM Tel", "CepTel", 130),
                          text("Faks No", "FaxNo", 130),
                          text("Yabancı Dil", "YabanciDil"),
                          memo("Bilgisayar Bilgisi", "BilgisayarBilgi"),
                          number("Bakm. Yük. Old. Kişi Say.", "YukumluKisiSayi", 60),
                          list("Sigara Kullanma Durumu", "SigaraIcme",
                               {u"Kullanmıyor"_s, u"Kullanıyor"_s, u"Bırakmış"_s, u"Bırakmaya Çalışıyor"_s, QString()}),
                          text("Boy", "Boy", 60),
                          number("Kilo", "Kilo", 60),
                          text("E-Mail adresi", "EMail"),
                          check("Sabıka Kaydı Var", "Sabika"),
                          check("Mahkumiyeti Var", "Mahkumiyet"),
                          memo("Mahkumiyet Nedeni", "MahkumiyetNeden"),
                          lookup("Nüfusa Kayıtlı Olduğu İl", "Nufus_Il", "Sehir", "Sehir", 0),
                          text("İlçe", "Nufus_Ilce"),
                          text("Köy", "Nufus_Koy"),
                          text("Cilt No", "Nufus_Cilt", 90),
                          text("Hane No", "Nufus_Hane", 90),
                          text("Sıra No", "Nufus_Sira", 90),
                          text("Sayfa No", "Nufus_SayfaNo", 90),
                          text("Verilidği Yer", "Nufus_Ver_Yer"),
                          date("Veriliş Tarihi", "Nufus_Ver_Tarih"),
                          text("Cüzdan No", "Nufus_Cuz_No"),
                          number("Sakatlık Derecesi", "Sak_Derece", 60),
                          radio("Sakatlık Vergi Dilimi", "Sak_Dilim", {u"1"_s, u"2"_s, u"3"_s}, {1, 2, 3}, 3),
                          memo("Geçirmiş Olduğu Hastalık ve Ameliyatlar", "Hastalik"),
                          memo("Hobileri", "Hobi"),
                          memo("Fobileri", "Fobi"),
                          memo("Diğer Sahip Olduğu Yetenekler", "DigerYetenek"),
                      }});
}

FieldSection personalDocumentFields()
{
    // The title strip of this part spans the bank account beside it; the window draws it.
    return {QString(),
            2,
            {
                check("Resim", "Evrak_Resim"),
                number("Sayı", "Evrak_Resim_Sayi", 50),
                check("Diploma Fotokopisi", "Evrak_Diploma_Fotokopi"),
                check("Savcılık Temiz Kağıdı", "Evrak_Temiz_Kagidi"),
                check("İkametgah Belgesi", "Evrak_Ikametgah_Belge"),
                check("Sigorta Kartı Fotokopisi", "Evrak_Sigorta_Karti"),
                check("Nüfus Cüzdanı Sureti", "Evrak_Nufus_Sureti"),
                check("Kan Grubu", "Evrak_Kan_Grubu"),
                check("Nüfus Cüzdanı Fotokopisi", "Evrak_Nufus_Fotokopi"),
                check("Personel Bilgi Formu", "Evrak_Per_Bilgi_Formu"),
            }};
}

FieldSection bankFields()
{
    return {QString(),
            1,
            {
                text("Banka İsmi", "BankaAdi"),
                text("Şube Adı", "BankaSube"),
                text("Şube Kodu", "SubeKod", 90),
                text("Hesap No", "HesapNo", 150),
            }};
}

FieldSection healthDocumentFields()
{
    const QStringList results{u"Pozitif"_s, u"Negatif"_s};
    const QVariantList codes{1, 0};
    return {u"             Kayıt Evrakı [Sağlık Kurumları]"_s,
            2,
            {
                check("Sağlık Raporu", "Evrak_Saglik_Raporu"),
                check("Ağır İş Raporu", "Evrak_Agir_Is_Rapor"),
                check("Portör Muayenesi", "Evrak_Portor_Muayene"),
                check("Tetanoz Testi", "Evrak_Tetanoz"),
                check("6 Aylık Periyodik Muayene", "Evrak_Periyodik_Muayene"),
                date("Son Muayene Tarihi", "Evrak_Periyodik_Muayene_Tarih"),
                check("Odyo Testi", "Evrak_Odyo"),
                onNewRow(check("Hepatit B (Anti HBs)", "Evrak_HepatitB_Anti")),
                radio("Sonuç", "Evrak_HepatitB_Anti_Sonuc", results, codes, 2),
                check("Hepatit B (HBs Ag)", "Evrak_HepatitB"),
                radio("Sonuç", "Evrak_HepatitB_Sonuc", results, codes, 2),
            }};
}

FieldSection passportFields()
{
    return {u"          Pasaport Bilgileri"_s,
            1,
            {
                text("Pasaportun Alındığı Yer", "PasaportAlinanYer", 250),
                text("Pasaport Seri No", "PasaportSeriNo", 180),
                date("Pasaport Temdit Tarihi [Son geçerlilik tarihi]", "PasaportTemditTarih"),
            }};
}

QStringList recordTabCaptions()
{
    return {u"Standart Bilgiler"_s, u"Kişisel Bilg."_s, u"Kayıt Evr."_s,          u"Prim Öde. Bilg."_s, u"Önceki İşy."_s,
            u"Pasaport ve Vize"_s,  u"İzin Bilg."_s,    u"Maaş ve Avans Bilg."_s, u"Harcırah Hrk."_s};
}

} // namespace tirsa::personnel
