/*
 * Builds the field layouts of the personnel record window as plain values: each function returns
 * an app::FieldSection holding a title, a number and a list of field definitions made with the
 * app::defs helpers, some adjusted by chained calls such as width, height, columns or newRow. No
 * state is shared: every call builds a new section, so callers may change what they get back. Two
 * of the sections are passed through byColumns, which sets byColumn; the rest keep FieldSection's
 * own default for that flag. recordTabCaptions supplies the captions of the window's tabs.
 */
#include "PersonnelFields.h"

#include "app/FieldDefs.h"

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

using app::FieldDef;
using app::FieldSection;
using namespace app::defs;

namespace {

// Takes the section by value, so it can wrap a brace-initialised section directly, and returns
// that copy with byColumn set. The other members are returned exactly as given.
FieldSection byColumns(FieldSection s)
{
    s.byColumn = true;
    return s;
}

// Returns the 31 strings "1" to "31", in that order, as the choices of the "Maaş Günü" list. The
// count does not depend on any month, so 29, 30 and 31 are always offered.
QStringList dayNumbers()
{
    QStringList days;
    for (int d = 1; d <= 31; ++d) days << QString::number(d);
    return days;
}

} // namespace

// The standard data of a person, passed through byColumns. Field order in the list is the order
// the section receives. Each lookup passes a caption, the record's field and then two more names,
// for example "Sehir" twice for "Doğum Yeri". The "Kan Grubu" list has nine choices: the eight
// blood groups and then an empty QString.
FieldSection standardFields()
{
    // The leading spaces are part of the title string and are kept as written. The number 2 here
    // and the 3 in personalFields are the only difference between the two section headers apart
    // from the title.
    return byColumns(
        {u"           Standart Bilgiler"_s,
         2,
         {
             text(u"Personel Kodu"_s, u"PersonelKod"_s).width(120).red(),
             text(u"Barkod Bilgisi"_s, u"Barkod"_s).width(150),
             text(u"Adı"_s, u"Adi"_s),
             text(u"Soyadı"_s, u"Soyadi"_s),
             text(u"İIlk Soyadı"_s, u"IlkSoyad"_s),
             lookup(u"Doğum Yeri"_s, u"DogumYeri"_s, u"Sehir"_s, u"Sehir"_s),
             date(u"Doğum Tarihi"_s, u"DogumTarih"_s).width(110).past(),
             list(u"Cinsiyeti"_s, u"Cinsiyet"_s, {u"Erkek"_s, u"Kadın"_s}),
             text(u"Anne Adı"_s, u"AnneAdi"_s),
             text(u"Baba Adı"_s, u"BabaAdi"_s),
             text(u"TC Kimlik No (Mernis)"_s, u"Mernis"_s).width(120),
             text(u"SSK Sicil No"_s, u"SSKSicilNo"_s),
             list(u"İstihdam Durumu"_s, u"Istihdam_Durum"_s, {u"Daimi"_s, u"Mevsimlik"_s, u"Geçici"_s, u"Full-Time"_s, u"Part-Time"_s}),
             text(u"Vergi KimlikNo"_s, u"VergiNo"_s).width(120),
             list(u"Askerlik Durumu"_s, u"AskerlikDurum"_s,
                  {u"Bitirdi"_s, u"Tecilli"_s, u"Muaf"_s, u"Bakaya"_s, u"Kaçak"_s, u"Bedelli Yaptı"_s}),
             date(u"Tecil Tarihi"_s, u"TecilTarih"_s).width(110),
             list(u"Medeni Hali"_s, u"MedeniHal"_s, {u"Evli"_s, u"Bekar"_s}),
             number(u"Çocuk Sayısı"_s, u"CocukSayi"_s).width(60),
             list(u"Kan Grubu"_s, u"KanGrubu"_s,
                  {u"0 RH-"_s, u"0 RH+"_s, u"A RH-"_s, u"A RH+"_s, u"B RH-"_s, u"B RH+"_s, u"AB RH-"_s, u"AB RH+"_s, QString()}),
             list(u"Uyruk"_s, u"Uyruk"_s, {u"TC"_s, u"Yabancı"_s}),
             lookup(u"Ülke"_s, u"UlkeID"_s, u"Ulke"_s, u"Ulke"_s),
             date(u"İkamet Tezk. Tarihi"_s, u"IkametTarih"_s).width(110),
             list(u"Ehliyet"_s, u"Ehliyet"_s, {u"Yok"_s, u"A tipi"_s, u"B tipi"_s, u"C tipi"_s, u"D tipi"_s, u"E tipi"_s}),
             lookup(u"Firma"_s, u"FirmaID"_s, u"Firma"_s, u"Firma"_s),
             lookup(u"Departman"_s, u"DepartmanID"_s, u"Departman"_s, u"Departman"_s),
             lookup(u"Görev"_s, u"GorevID"_s, u"Gorev"_s, u"Gorev"_s),
             date(u"İşe Giriş Tarihi"_s, u"GirisTarih"_s).width(110),
             date(u"İşten Ayrılış Tarihi"_s, u"IstenAyrilisTarihi"_s).width(110),
             list(u"Tahsil Durumu"_s, u"TahsilDurum"_s,
                  {u"Diğer"_s, u"Okuryazar"_s, u"Ilkokul Mezunu"_s, u"Ortaokul Mezunu"_s, u"Lise Mezunu"_s, u"Yuksekokul Mezunu"_s}),
             text(u"Son Bitirdiği Okul / Üniversite"_s, u"MezunOkul"_s),
             number(u"Bitr. Yılı"_s, u"BitirmeYil"_s).width(60),
             text(u"Okuduğu Bölüm"_s, u"MezunBolum"_s),
             money(u"Maaş"_s, u"Maas"_s).width(110),
             list(u"Maaş Günü"_s, u"MaasGun"_s, dayNumbers()).width(60),
             check(u"Hizmet Akdi Yaptı"_s, u"HizmetAkti"_s),
             check(u"Çalışıyor"_s, u"CalismaDurum"_s),
         }});
}

// Personal data, also passed through byColumns. The disability tax band is a radio group whose
// labels "1", "2", "3" map position by position to the stored values 1, 2 and 3. columns(3) is
// called on that group. The birth-register province lookup is the only field here with rows(0).
FieldSection personalFields()
{
    return byColumns({u"           Kişisel Bilgiler"_s,
                      3,
                      {
                          memo(u"Adres"_s, u"Adres"_s).height(46),
                          text(u"Posta Kodu"_s, u"PostaKod"_s).width(80),
                          text(u"Tel. No"_s, u"EvTel"_s).width(130),
                          text(u"Mobil/GSM Tel"_s, u"CepTel"_s).width(130),
                          text(u"Faks No"_s, u"FaxNo"_s).width(130),
                          text(u"Yabancı Dil"_s, u"YabanciDil"_s),
                          memo(u"Bilgisayar Bilgisi"_s, u"BilgisayarBilgi"_s).height(46),
                          number(u"Bakm. Yük. Old. Kişi Say."_s, u"YukumluKisiSayi"_s).width(60),
                          list(u"Sigara Kullanma Durumu"_s, u"SigaraIcme"_s,
                               {u"Kullanmıyor"_s, u"Kullanıyor"_s, u"Bırakmış"_s, u"Bırakmaya Çalışıyor"_s, QString()}),
                          text(u"Boy"_s, u"Boy"_s).width(60),
                          number(u"Kilo"_s, u"Kilo"_s).width(60),
                          text(u"E-Mail adresi"_s, u"EMail"_s).width(230),
                          check(u"Sabıka Kaydı Var"_s, u"Sabika"_s),
                          check(u"Mahkumiyeti Var"_s, u"Mahkumiyet"_s),
                          memo(u"Mahkumiyet Nedeni"_s, u"MahkumiyetNeden"_s).height(46),
                          lookup(u"Nüfusa Kayıtlı Olduğu İl"_s, u"Nufus_Il"_s, u"Sehir"_s, u"Sehir"_s).rows(0),
                          text(u"İlçe"_s, u"Nufus_Ilce"_s),
                          text(u"Köy"_s, u"Nufus_Koy"_s),
                          text(u"Cilt No"_s, u"Nufus_Cilt"_s).width(90),
                          text(u"Hane No"_s, u"Nufus_Hane"_s).width(90),
                          text(u"Sıra No"_s, u"Nufus_Sira"_s).width(90),
                          text(u"Sayfa No"_s, u"Nufus_SayfaNo"_s).width(90),
                          text(u"Verilidği Yer"_s, u"Nufus_Ver_Yer"_s),
                          date(u"Veriliş Tarihi"_s, u"Nufus_Ver_Tarih"_s).width(110),
                          text(u"Cüzdan No"_s, u"Nufus_Cuz_No"_s),
                          number(u"Sakatlık Derecesi"_s, u"Sak_Derece"_s).width(60),
                          radio(u"Sakatlık Vergi Dilimi"_s, u"Sak_Dilim"_s, {u"1"_s, u"2"_s, u"3"_s}, {1, 2, 3}).columns(3),
                          memo(u"Geçirmiş Olduğu Hastalık ve Ameliyatlar"_s, u"Hastalik"_s).height(46),
                          memo(u"Hobileri"_s, u"Hobi"_s).height(46),
                          memo(u"Fobileri"_s, u"Fobi"_s).height(46),
                          memo(u"Diğer Sahip Olduğu Yetenekler"_s, u"DigerYetenek"_s).height(46),
                      }});
}

// The document checklist. "Evrak_Resim_Sayi" is a number field placed right after the "Resim"
// check, so the count sits next to it in list order. The section is not passed through byColumns.
FieldSection personalDocumentFields()
{
    // The title strip of this part spans the bank account beside it; the window draws it.
    return {QString(),
            2,
            {
                check(u"Resim"_s, u"Evrak_Resim"_s),
                number(u"Sayı"_s, u"Evrak_Resim_Sayi"_s).width(50),
                check(u"Diploma Fotokopisi"_s, u"Evrak_Diploma_Fotokopi"_s),
                check(u"Savcılık Temiz Kağıdı"_s, u"Evrak_Temiz_Kagidi"_s),
                check(u"İkametgah Belgesi"_s, u"Evrak_Ikametgah_Belge"_s),
                check(u"Sigorta Kartı Fotokopisi"_s, u"Evrak_Sigorta_Karti"_s),
                check(u"Nüfus Cüzdanı Sureti"_s, u"Evrak_Nufus_Sureti"_s),
                check(u"Kan Grubu"_s, u"Evrak_Kan_Grubu"_s),
                check(u"Nüfus Cüzdanı Fotokopisi"_s, u"Evrak_Nufus_Fotokopi"_s),
                check(u"Personel Bilgi Formu"_s, u"Evrak_Per_Bilgi_Formu"_s),
            }};
}

// The bank account section. It has no title, like the document checklist, and holds four text
// fields, two of them with set widths.
FieldSection bankFields()
{
    return {QString(),
            1,
            {
                text(u"Banka İsmi"_s, u"BankaAdi"_s),
                text(u"Şube Adı"_s, u"BankaSube"_s),
                text(u"Şube Kodu"_s, u"SubeKod"_s).width(90),
                text(u"Hesap No"_s, u"HesapNo"_s).width(150),
            }};
}

// The health documents. The "Hepatit B (Anti HBs)" check carries newRow(). Each of the two Hepatit
// B checks is followed by its own "Sonuç" radio group, and both groups are built from the same two
// lists.
FieldSection healthDocumentFields()
{
    // results[i] pairs with codes[i], so "Pozitif" is stored as 1 and "Negatif" as 0. Both lists
    // must keep the same length and order, and a change here affects both Hepatit B result groups
    // at once.
    const QStringList results{u"Pozitif"_s, u"Negatif"_s};
    const QVariantList codes{1, 0};
    return {u"             Kayıt Evrakı [Sağlık Kurumları]"_s,
            2,
            {
                check(u"Sağlık Raporu"_s, u"Evrak_Saglik_Raporu"_s),
                check(u"Ağır İş Raporu"_s, u"Evrak_Agir_Is_Rapor"_s),
                check(u"Portör Muayenesi"_s, u"Evrak_Portor_Muayene"_s),
                check(u"Tetanoz Testi"_s, u"Evrak_Tetanoz"_s),
                check(u"6 Aylık Periyodik Muayene"_s, u"Evrak_Periyodik_Muayene"_s),
                date(u"Son Muayene Tarihi"_s, u"Evrak_Periyodik_Muayene_Tarih"_s).width(110),
                check(u"Odyo Testi"_s, u"Evrak_Odyo"_s),
                check(u"Hepatit B (Anti HBs)"_s, u"Evrak_HepatitB_Anti"_s).newRow(),
                radio(u"Sonuç"_s, u"Evrak_HepatitB_Anti_Sonuc"_s, results, codes).columns(2),
                check(u"Hepatit B (HBs Ag)"_s, u"Evrak_HepatitB"_s),
                radio(u"Sonuç"_s, u"Evrak_HepatitB_Sonuc"_s, results, codes).columns(2),
            }};
}

// The passport data: three fields under one title, each with a fixed width. The expiry date here
// is a plain date field, with no past() as on the birth date.
FieldSection passportFields()
{
    return {u"          Pasaport Bilgileri"_s,
            1,
            {
                text(u"Pasaportun Alındığı Yer"_s, u"PasaportAlinanYer"_s).width(250),
                text(u"Pasaport Seri No"_s, u"PasaportSeriNo"_s).width(180),
                date(u"Pasaport Temdit Tarihi [Son geçerlilik tarihi]"_s, u"PasaportTemditTarih"_s).width(110),
            }};
}

// Nine captions, in the order listed. "Pasaport ve Vize" is the tab whose lower part
// PerListTabs::visaSection builds. The other list-tab pages of PerListTabs (premium days, previous
// jobs, leave, salary and advances, travel) appear here under short captions.
QStringList recordTabCaptions()
{
    return {u"Standart Bilgiler"_s, u"Kişisel Bilg."_s, u"Kayıt Evr."_s,          u"Prim Öde. Bilg."_s, u"Önceki İşy."_s,
            u"Pasaport ve Vize"_s,  u"İzin Bilg."_s,    u"Maaş ve Avans Bilg."_s, u"Harcırah Hrk."_s};
}

} // namespace tirsa::personnel
