/*
 * Registers the official forms' printouts with the report registry. Each kind gets a title, a join
 * query that selects the form row by its ID, the report module it belongs to and the function that
 * builds its template. The query's named placeholder and the registered id parameter share one
 * name, such as "VPID" for ":VPID", because the row id is bound to that single parameter when the
 * form prints. Outer joins on the person's premium-day lines or previous jobs let one form yield
 * several rows. Inner joins on the person, and for some forms on the company, leave a form without
 * them with no rows at all.
 */
#include "FormPrintouts.h"

#include "FormTemplates.h"

#include "report/Registry.h"

using namespace Qt::StringLiterals;

namespace tirsa::forms {

namespace {

// The queries join the form row with the person, company, cities and countries and repeat them on
// every premium-day line of the person; an inner join with the person leaves a form whose person
// is gone without rows, so it prints its fixed texts only.
const char16_t* const kCalisanViziteSql =
    u"SELECT VizitePer.*, Personel.*, Firma.Firma, Firma.SicilNO, Firma.Adres, Firma.Unvan, Firma.Ilce, Firma.Semt, "
    u"Firma.PostaKod, Sehir.Sehir, Sehir_Firma.Sehir, Ulke.Ulke, VizitePuantaj.Yil, VizitePuantaj.Ay, "
    u"VizitePuantaj.PrimGunSayi, VizitePuantaj.UcretRakam, VizitePuantaj.UcretYazi, VizitePuantaj.EkOdeme, "
    u"VizitePuantaj.MahkemeEkOdeme FROM VizitePuantaj RIGHT JOIN (Ulke RIGHT JOIN (Sehir AS Sehir_Firma RIGHT JOIN "
    u"(Sehir RIGHT JOIN (Firma RIGHT JOIN (Personel INNER JOIN VizitePer ON Personel.ID = VizitePer.PersonelID) ON "
    u"Firma.ID = Personel.FirmaID) ON Sehir.ID = Personel.DogumYeri) ON Sehir_Firma.ID = Firma.SehirID) ON Ulke.ID = "
    u"Personel.UlkeID) ON VizitePuantaj.PersonelID = Personel.ID Where VizitePer.ID=:VPID";

// One row per premium-day line of the person, or one row of empty premium columns when there are
// none. The company and cities are right-joined, so a relative's form without a company still
// yields its rows. The company's city comes back as Firma_Sehir and the person's birthplace as
// Personel_Sehir.Sehir.
const char16_t* const kYakinViziteSql =
    u"SELECT ViziteYakin.BelgeTarih, Personel.SSKSicilNo, Personel.Mernis, Personel.AdSoyad, Personel.BabaAdi, "
    u"Personel.Cinsiyet, Personel.Uyruk, Personel.UlkeID, Personel.DogumTarih, Personel.DogumYeri, Personel.GirisTarih, "
    u"Personel.Adres, Personel.EvTel, Personel.CepTel, Personel.PostaKod, ViziteYakin.Yakin_Derece, "
    u"ViziteYakin.Yakin_TCKimlik, ViziteYakin.Yakin_AdSoyad, ViziteYakin.Yakin_Cinsiyet, ViziteYakin.Yakin_Uyruk, "
    u"ViziteYakin.Yakin_UyrukUlke, ViziteYakin.Yakin_DogumYer, ViziteYakin.Yakin_DogumTarih, ViziteYakin.Yakin_Adres, "
    u"ViziteYakin.Yakin_PostaKod, ViziteYakin.Yakin_EvTel, ViziteYakin.Yakin_CepTel, ViziteYakin.Yakin_PrimDurum, "
    u"ViziteYakin.Yakin_PrimTarih, VizitePuantaj.Yil, VizitePuantaj.Ay, VizitePuantaj.PrimGunSayi, Personel_Sehir.Sehir, "
    u"Yakin_Ulke.Ulke, Firma.Firma, Firma.SicilNO, Firma.Adres, Firma.Unvan, Firma.Ilce, Firma.Semt, Firma.PostaKod, "
    u"Personel_Ulke.Ulke, Sehir.Sehir AS Firma_Sehir FROM Sehir RIGHT JOIN (Ulke AS Personel_Ulke RIGHT JOIN (Firma "
    u"RIGHT JOIN (Ulke AS Yakin_Ulke RIGHT JOIN (Sehir AS Personel_Sehir RIGHT JOIN (VizitePuantaj RIGHT JOIN (Personel "
    u"INNER JOIN ViziteYakin ON Personel.ID = ViziteYakin.PersonelID) ON VizitePuantaj.PersonelID = "
    u"ViziteYakin.PersonelID) ON Personel_Sehir.ID = Personel.DogumYeri) ON Yakin_Ulke.ID = ViziteYakin.Yakin_UyrukUlke) "
    u"ON Firma.ID = Personel.FirmaID) ON Personel_Ulke.ID = Personel.UlkeID) ON Sehir.ID = Firma.SehirID Where "
    u"ViziteYakin.ID=:VYID;";

// Same shape as the relative's visit query, read from YakinSaglik. The person is inner-joined, and
// each premium-day line repeats the row. Yakin_Ulke is the relative's nationality country and
// Personel_Ulke the person's, so the two Ulke columns stay apart.
const char16_t* const kYakinSaglikSql =
    u"SELECT YakinSaglik.ID, YakinSaglik.BelgeTarih, YakinSaglik.BelgeSonTarih, YakinSaglik.Yakin_Derece, "
    u"YakinSaglik.Yakin_TCKimlik, YakinSaglik.Yakin_AdSoyad, YakinSaglik.Yakin_Cinsiyet, YakinSaglik.Yakin_Uyruk, "
    u"YakinSaglik.Yakin_DogumYer, YakinSaglik.Yakin_DogumTarih, YakinSaglik.Yakin_Adres, YakinSaglik.Yakin_PostaKod, "
    u"YakinSaglik.Yakin_EvTel, YakinSaglik.Yakin_CepTel, YakinSaglik.Yakin_PrimDurum, YakinSaglik.Yakin_PrimTarih, "
    u"Personel.AdSoyad, Personel.SSKSicilNo, Personel.Mernis, Personel.Cinsiyet, Personel.BabaAdi, Personel.Uyruk, "
    u"Personel.UlkeID, Personel.DogumTarih, Personel_Sehir.Sehir, Personel.Adres, Personel.EvTel, Personel.CepTel, "
    u"Personel.PostaKod, Personel.GirisTarih, Personel_Ulke.Ulke, VizitePuantaj.Yil, VizitePuantaj.Ay, "
    u"VizitePuantaj.PrimGunSayi, Firma.Firma, Firma.SicilNO, Firma.Adres, Firma.Unvan, Firma.Ilce, Firma.Semt, "
    u"Firma.PostaKod, Firma_Sehir.Sehir, Yakin_Ulke.Ulke FROM Ulke AS Yakin_Ulke RIGHT JOIN (Sehir AS Firma_Sehir RIGHT "
    u"JOIN (Firma RIGHT JOIN (Ulke AS Personel_Ulke RIGHT JOIN (VizitePuantaj RIGHT JOIN (Sehir AS Personel_Sehir RIGHT "
    u"JOIN (Personel INNER JOIN YakinSaglik ON Personel.ID = YakinSaglik.PersonelID) ON Personel_Sehir.ID = "
    u"Personel.DogumYeri) ON VizitePuantaj.PersonelID = YakinSaglik.PersonelID) ON Personel_Ulke.ID = Personel.UlkeID) "
    u"ON Firma.ID = Personel.FirmaID) ON Firma_Sehir.ID = Firma.SehirID) ON Yakin_Ulke.ID = YakinSaglik.Yakin_UyrukUlke "
    u"Where YakinSaglik.ID=:YSID;";

// One row per form; the company is joined with an inner join, so a form without a company (or
// without its person) prints the fixed texts only.
const char16_t* const kIseGirisSql =
    u"SELECT IseGiris.BelgeMahiyet, IseGiris.KontrolNo, IseGiris.SigortaKolu, IseGiris.DigerKurum, IseGiris.Maas_ES, "
    u"IseGiris.Maas_Bagkur, IseGiris.Maas_Diger, IseGiris.MaasAlmaES, IseGiris.MaasAlmaBagkur, IseGiris.MaasAlmaDiger, "
    u"IseGiris.OncIs_Sehir, IseGiris.OncIs_Ilce, IseGiris.OncIs_Unvan, IseGiris.OncIs_Adres, IseGiris.Is_BasTarih, "
    u"IseGiris.EskiHukum, IseGiris.Sakat, Personel.SSKSicilNo, Personel.Mernis, Personel.VergiNo, Personel.Soyadi, "
    u"Personel.IlkSoyad, Personel.Adi, Personel.BabaAdi, Personel.AnneAdi, Sehir.Sehir, Personel.DogumTarih, "
    u"Personel.Cinsiyet, Personel.Uyruk, Personel.UlkeID, Personel.TahsilDurum, Personel.Nufus_Il, Personel.Nufus_Ilce, "
    u"Personel.Nufus_Koy, Personel.Nufus_Cilt, Personel.Nufus_Hane, Personel.Nufus_Sira, Personel.Nufus_SayfaNo, "
    u"Personel.Adres, Personel.EvTel, Personel.CepTel, Personel.PostaKod, Personel.Resim, Firma.SicilNO, Firma.Adres, "
    u"Firma.Unvan, Firma.Ilce, Firma.Semt, Firma.PostaKod, Firma_Sehir.Sehir, Ulke.Ulke, Nufus_Sehir.Sehir, IseGiris.ID "
    u"FROM Sehir AS Nufus_Sehir RIGHT JOIN (Ulke RIGHT JOIN (Sehir AS Firma_Sehir RIGHT JOIN (Firma INNER JOIN (Sehir "
    u"RIGHT JOIN (Personel INNER JOIN IseGiris ON Personel.ID = IseGiris.PersonelID) ON Sehir.ID = Personel.DogumYeri) "
    u"ON Firma.ID = IseGiris.FirmaID) ON Firma_Sehir.ID = Firma.SehirID) ON Ulke.ID = Personel.UlkeID) ON Nufus_Sehir.ID "
    u"= Personel.Nufus_Il Where IseGiris.ID=:IGID";

// The same joins as kIseGirisSql, read from SSKEk7. SigortaMudur takes the place of EskiHukum and
// Sakat. The company is again an inner join on the form's own FirmaID, so a row without a company
// yields nothing.
const char16_t* const kIseGirisEk7Sql =
    u"SELECT SSKEk7.BelgeMahiyet, SSKEk7.KontrolNo, SSKEk7.SigortaKolu, SSKEK7.DigerKurum, SSKEk7.Maas_ES, "
    u"SSKEk7.Maas_Bagkur, SSKEk7.Maas_Diger, SSKEk7.MaasAlmaES, SSKEk7.MaasAlmaBagkur, SSKEk7.MaasAlmaDiger, "
    u"SSKEk7.OncIs_Sehir, SSKEk7.OncIs_Ilce, SSKEk7.OncIs_Unvan, SSKEk7.OncIs_Adres, SSKEk7.Is_BasTarih, "
    u"SSKEk7.SigortaMudur, Personel.SSKSicilNo, Personel.Mernis, Personel.VergiNo, Personel.Soyadi, Personel.IlkSoyad, "
    u"Personel.Adi, Personel.BabaAdi, Personel.AnneAdi, Sehir.Sehir, Personel.DogumTarih, Personel.Cinsiyet, "
    u"Personel.Uyruk, Personel.UlkeID, Personel.TahsilDurum, Personel.Nufus_Il, Personel.Nufus_Ilce, Personel.Nufus_Koy, "
    u"Personel.Nufus_Cilt, Personel.Nufus_Hane, Personel.Nufus_Sira, Personel.Nufus_SayfaNo, Personel.Adres, "
    u"Personel.EvTel, Personel.CepTel, Personel.PostaKod, Personel.Resim, Firma.SicilNO, Firma.Adres, Firma.Unvan, "
    u"Firma.Ilce, Firma.Semt, Firma.PostaKod, Firma_Sehir.Sehir, Ulke.Ulke, Nufus_Sehir.Sehir, SSKEk7.ID FROM Sehir AS "
    u"Nufus_Sehir RIGHT JOIN (Ulke RIGHT JOIN (Sehir AS Firma_Sehir RIGHT JOIN (Firma INNER JOIN (Sehir RIGHT JOIN "
    u"(Personel INNER JOIN SSKEk7 ON Personel.ID = SSKEk7.PersonelID) ON Sehir.ID = Personel.DogumYeri) ON Firma.ID = "
    u"SSKEk7.FirmaID) ON Firma_Sehir.ID = Firma.SehirID) ON Ulke.ID = Personel.UlkeID) ON Nufus_Sehir.ID = "
    u"Personel.Nufus_Il Where SSKEk7.ID=:Ek7ID;";

// One row per premium-day line of the employee (a line of nothing when there are none); the
// company is joined with an inner join, so a declaration without one prints the fixed texts only.
const char16_t* const kIabSql =
    u"SELECT IAB.San_Adi, IAB.San_SicilNo, IAB.Sak_Derece, IAB.Sak_Dilim, IAB.Is_Giris, IAB.Is_Cikis, IAB.Cikis_Neden, "
    u"IAB.Son_NetUcret, IAB.SonPrim_GunSayi, IAB.Iskur_Birim, IAB.Duzen_Tarih, IAB.Madde193, IAB.Madde506, IAB.Teblig_Tarih, "
    u"Personel.AdSoyad, Personel.Adres, Personel.FaxNo, Personel.EvTel, Personel.Cinsiyet, Personel.BabaAdi, Personel.AnneAdi, "
    u"Personel.DogumTarih, Sehir_Per.Sehir, Personel.SSKSicilNo, Firma.Unvan, Firma.Adres, Firma.Ilce, Sehir_Firma.Sehir, "
    u"Firma.TelNo, Firma.FaxNo, Firma.SicilNO, Firma.TicSicilNo, Firma.CalismaAlan, Firma.Kapsam, Firma.KurTarih, Gorev.Gorev, "
    u"VizitePuantaj.Yil, VizitePuantaj.Ay, VizitePuantaj.UcretRakam, VizitePuantaj.PrimGunSayi, VizitePuantaj.EksikGun FROM "
    u"Gorev RIGHT JOIN (VizitePuantaj RIGHT JOIN (Sehir AS Sehir_Firma RIGHT JOIN (Firma INNER JOIN (Sehir AS Sehir_Per RIGHT "
    u"JOIN (Personel INNER JOIN IAB ON Personel.ID = IAB.PersonelID) ON Sehir_Per.ID = Personel.DogumYeri) ON Firma.ID = "
    u"IAB.FirmaID) ON Sehir_Firma.ID = Firma.SehirID) ON VizitePuantaj.PersonelID = IAB.PersonelID) ON Gorev.ID = "
    u"Personel.GorevID Where IAB.ID=:IAID;";

// One row per previous job of the person (one empty block when there are none).
const char16_t* const kIabDilekceSql =
    u"SELECT IABDil.Hiz_Son_Tarih, IABDil.Odenek_Alma, IABDil.Odenek_Bas, IABDil.Odenek_Bit, IABDil.Odenek_Kurum, "
    u"IABDil.Odenek_Banka, IABDil.Odenek_Sube, IABDil.Belge_Kurum, IABDil.Belge_IAB, IABDil.Belge_Nufus, IABDil.Belge_Tarih, "
    u"OncekiIS.FirmaAd, OncekiIS.FirmaAdres, OncekiIS.Gorev, OncekiIS.Is_Giris, OncekiIS.Is_Cikis, Personel.AdSoyad, "
    u"Personel.DogumTarih, Personel.BabaAdi, Personel.AnneAdi, Personel.SSKSicilNo, Personel.Adres, Personel.EvTel, "
    u"Personel.VergiNo, Sehir.Sehir FROM Sehir RIGHT JOIN (Personel INNER JOIN (OncekiIS RIGHT JOIN IABDil ON "
    u"OncekiIS.PersonelID = IABDil.PersonelID) ON Personel.ID = IABDil.PersonelID) ON Sehir.ID = Personel.DogumYeri Where "
    u"IABDil.ID=:IAID";

// One row; the wage period's words ("Aylık Brüt ") are composed here for the gap before the amount.
const char16_t* const kIsAkitSql =
    u"SELECT IsAkit.Akit_Bas, IsAkit.Akit_Bit, IsAkit.Yapicalak_Is, IsAkit.BrutTur, IsAkit.BrutUcret, IsAkit.EkOdemeA, "
    u"IsAkit.EkOdemeB, IsAkit.EkOdemeC, IsAkit.Akit_Tarih, Personel.AdSoyad, Firma.Unvan, Firma.Adres, Sehir.Sehir, "
    u"Personel.BabaAdi, Personel.MedeniHal, Personel.TahsilDurum, IIF(IsAkit.BrutTur=1,'Günlük Brüt ',IIF(IsAkit.BrutTur=2,"
    u"'Haftalık Brüt ',IIF(IsAkit.BrutTur=3,'Aylık Brüt ',''))) AS BrutTurYazi FROM Sehir RIGHT JOIN (Firma RIGHT JOIN "
    u"(Personel INNER JOIN IsAkit ON Personel.ID = IsAkit.PersonelID) ON Firma.ID = IsAkit.FirmaID) ON Sehir.ID = "
    u"Personel.DogumYeri Where IsAkit.ID=:IAID;";

// Builds one printout definition and hands it to the registry. kind and param are plain ASCII, so
// they are read as Latin-1. title and sql hold Turkish letters and are read as UTF-16. Every form
// not given a module lands in Report1.
void add(report::Registry& registry, const char* kind, const char16_t* title, const char16_t* sql, const char* param,
         report::Template (*make)(), const QString& module = u"Report1"_s)
{
    report::PrintoutDef d;
    d.kind = QString::fromLatin1(kind);
    d.title = QString::fromUtf16(title);
    d.module = module;
    d.sql = QString::fromUtf16(sql);
    // idParam must match the query's ":name" placeholder, because it is the name the form's row id
    // is bound to.
    d.idParam = QString::fromLatin1(param);
    // The only query parameter is the id. It is set after idParam, which it copies.
    d.params = QStringList{d.idParam};
    d.makeTemplate = make;
    registry.add(std::move(d));
}

} // namespace

// Each call pairs a kind with its query, its placeholder name and its template builder from
// FormTemplates.h.
void registerFormPrintouts(report::Registry& registry)
{
    add(registry, "ek4", u"SSK Vizite Kağıdı [Personel İçin] EK-4", kCalisanViziteSql, "VPID", makeCalisanVizite);
    add(registry, "ek5", u"SSK Vizite Kağıdı [Personel Yakını İçin] EK-5", kYakinViziteSql, "VYID", makeYakinVizite);
    add(registry, "ek6", u"SSK Sağlık Belgesi [Personel Yakınları İçin] EK-6", kYakinSaglikSql, "YSID", makeYakinSaglik);
    add(registry, "ek2", u"SSK Sigortalı İşe Giriş Bildirgesi EK-2", kIseGirisSql, "IGID", makeIseGiris);
    add(registry, "ek7", u"SSK Sigortalı Bildirim Belgesi EK-7", kIseGirisEk7Sql, "Ek7ID", makeIseGirisEk7);
    // The unemployment forms and the service contract live in modules of their own. "iab-dilekce"
    // and "hizmet-akdi" share Report3 and the name "IAID", although each query reads its own table
    // by it.
    add(registry, "iab", u"İŞKUR İşten Ayrılma Bildirgesi", kIabSql, "IAID", makeIab, u"Report2"_s);
    add(registry, "iab-dilekce", u"İŞKUR İşsizlik Ödeneği Talep Dilekçesi", kIabDilekceSql, "IAID", makeIabDilekce, u"Report3"_s);
    add(registry, "hizmet-akdi", u"Hizmet Akti", kIsAkitSql, "IAID", makeIsAkit, u"Report3"_s);
}

} // namespace tirsa::forms
