#include "OfficialForm.h"

#include "app/FieldDefs.h"

#include "db/TurkishText.h"

using namespace Qt::StringLiterals;

namespace tirsa::forms {

using app::FieldDef;
using app::FieldSection;
using app::ListCommand;
using namespace app::defs;

namespace {

const QString kDate = u"dd.mm.yyyy"_s;
const QString kTime = u"hh:nn"_s;

// The premium status of EK-4's accident and of a relative.
Field status(const QString& caption, const QString& field) { return list(caption, field, {u"Sona Erdi"_s, u"Sona Ermedi"_s}).width(150); }

const QString kPremiumTitle = u"  C- Sigortalinin Prim Ödeme Gün Sayısı ve Kazançları"_s;

OfficialForm ek4()
{
    OfficialForm f;
    f.key = u"ek4"_s;
    f.menuCaption = u"SSK Vizite Kağıdı [Personel İçin] EK-4"_s;
    f.summaryCode = 1;

    f.list.windowClass = u"FrmVizitePer"_s;
    f.list.caption = u"Personel İçin Vizite Kağıdı"_s;
    f.list.title = u"             Personel İçin Vizite Kağıtları"_s;
    f.list.icon = app::IconKind::SskVisit;
    f.list.groupStatistics = false;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Belge Düzenleme Tarihi"_s, u"BelgeDuzenTarih"_s, 130),
                      col(u"Vizite Çıkış Tarihi"_s, u"ViziteCikisTarih"_s, 130), col(u"Vizite Çıkış Saati"_s, u"ViziteCikisSaat"_s, 130)};
    f.listSql = u"SELECT Personel.AdSoyad, VizitePer.BelgeDuzenTarih, VizitePer.ViziteCikisTarih, VizitePer.ViziteCikisSaat, "
                "VizitePer.ID FROM Personel RIGHT JOIN VizitePer ON Personel.ID = VizitePer.PersonelID Order By VizitePer.ID Desc"_s;
    f.listFormats = {{u"BelgeDuzenTarih"_s, kDate}, {u"ViziteCikisTarih"_s, kDate}, {u"ViziteCikisSaat"_s, kTime}};
    f.sharedDataset = u"VizitePer"_s;
    f.windowLists = {u"Dm2.Personel"_s};
    f.sideTitle = u"  Seçili Vizite Kağıdı"_s;
    f.side = {{u" Adı Soyadı"_s, u"PERSONEL"_s},
              {u" Belge Düzenleme Tarihi"_s, u"BelgeDuzenTarih"_s},
              {u" Viziteye Çıkış Tarihi"_s, u"ViziteCikisTarih"_s},
              {u" Viziteye Çıkış Saati"_s, u"ViziteCikisSaat"_s}};
    f.printEntry = u"Vizite Kağıdını Görüntüle"_s;

    f.recordClass = u"FrmVizitePerKayit"_s;
    f.recordCaption = u"Personel İçin Vizite Kağıdı Bilgileri"_s;
    f.recordHeader = u"          Personel İçin Vizite Kağıdı Bilgileri"_s;
    f.viewButton = u"Vizite Kağıdı Görüntüle"_s;
    f.saveQuestion = u"Vizite kağıdını görüntülemek istermisiniz ?"_s;
    f.tabs = {
        {u"Sigortalı Bilgileri"_s,
         {FieldSection{u"  A-Sigortalı Bilgileri"_s,
                       1,
                       {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.Personel"_s, u"AdSoyad"_s).width(250),
                        date(u"Belgenin Düzenlendiği Tarih"_s, u"BelgeDuzenTarih"_s).width(120),
                        date(u"Viziteye Çıkmak İçin İş Yerinden Ayrıldığı Tarih"_s, u"ViziteCikisTarih"_s).width(120),
                        time(u"Viziteye Çıkmak İçin İş Yerinden Ayrıldığı Saat"_s, u"ViziteCikisSaat"_s).width(60),
                        number(u"Son 1 Yıl İçindeki İzinli Gün Sayısı"_s, u"SonIzinGunSayi"_s).width(60)}}},
         {},
         {}},
        {u"İş Kazası Bilgileri"_s,
         {FieldSection{u"  B-İş Kazasının"_s,
                       1,
                       {number(u"Olduğu Tarihte Toplam Çalışan İşçi Sayısı"_s, u"Kaza_IsciSayi"_s).width(60),
                        memo(u"Olduğu Sırada Sigortalnın Yaptığı İş ve Bu İşin Mahiyeti"_s, u"Kaza_IsMahiyet"_s).width(330).height(40),
                        memo(u"Oluş Şekli"_s, u"Kaza_OlusSekli"_s).width(330).height(40),
                        text(u"Meydana Geldiği Yer"_s, u"Kaza_Yer"_s).width(330), date(u"Olduğu Tarih"_s, u"Kaza_Tarih"_s).width(120),
                        time(u"Olduğu Saat"_s, u"Kaza_Saat"_s).width(60),
                        time(u"Olduğu Günün İş Başı Saati"_s, u"Kaza_IsbasiSaat"_s).width(60),
                        memo(u"Olduğunu Gören Tanıkların Ad ve Soyadları"_s, u"Kaza_Gorenler"_s).width(330).height(40),
                        status(u"Prim Ödeme Halinin Sona Erip Ermediği"_s, u"Kaza_PrimDurum"_s),
                        date(u"Erdiği Tarih"_s, u"Kaza_PrimTarih"_s).width(120)}}},
         {},
         {}},
        {u"Prim Ödeme Bilgileri"_s,
         {},
         kPremiumTitle,
         {col(u"Yil"_s, u"Yil"_s, 60), col(u"Ay"_s, u"Ay"_s, 50), col(u"PrimGunSayi"_s, u"PrimGunSayi"_s, 90),
          col(u"UcretRakam"_s, u"UcretRakam"_s, 100), col(u"UcretYazi"_s, u"UcretYazi"_s, 250)}},
    };
    f.personTarget = 0;
    f.statusField = u"Kaza_PrimDurum"_s;
    f.statusDateField = u"Kaza_PrimTarih"_s;
    f.statusRule = StatusRule::EndedUnlessNotEnded;
    f.printParam = u"VPID"_s;
    f.listSlot = &data::RuleTargets::viziteList;
    f.recordSlot = &data::RuleTargets::viziteRecord;
    return f;
}

// What EK-5 and EK-6 share: the relative's tab and the premium-day tab.
QList<RecordTab> relativeTabs(bool certificate)
{
    QList<FieldDef> first = {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.Personel"_s, u"AdSoyad"_s).width(250),
                             date(u"Belgenin Düzenlendiği Tarih"_s, u"BelgeTarih"_s).width(120)};
    if (certificate) first << date(u"Belgenin Son Geçerlilik Tarihi"_s, u"BelgeSonTarih"_s).width(120);
    QStringList degrees = {u"Eş"_s, u"Çocuk"_s};
    if (certificate) degrees << u"Anne"_s << u"Baba"_s;
    return {
        {u"Sigortalı Bilgileri"_s, {FieldSection{u"  A-Sigortalı Bilgileri"_s, 1, first}}, {}, {}},
        {u"Personel Yakını Bilgileri"_s,
         {FieldSection{
             u"  B-Hastanın"_s,
             2,
             {radio(u"Sigortalıya Yakınlığı"_s, u"Yakin_Derece"_s, degrees), text(u"TC Kimlik No"_s, u"Yakin_TCKimlik"_s).width(150),
              text(u"Adı Soyadı"_s, u"Yakin_AdSoyad"_s).width(200), radio(u"Cinsiyeti"_s, u"Yakin_Cinsiyet"_s, {u"Erkek"_s, u"Kadın"_s}),
              radio(u"Uyruğu"_s, u"Yakin_Uyruk"_s, {u"TC"_s, u"Yabancı"_s}),
              lookup(u"Ülke Adı"_s, u"Yakin_UyrukUlke"_s, u"Dm2.Vizite_Ulke"_s, u"Ulke"_s).width(250),
              text(u"Doğum Yeri"_s, u"Yakin_DogumYer"_s).width(150), date(u"Doğum Tarihi"_s, u"Yakin_DogumTarih"_s).width(120),
              memo(u"İkametgah Adresi"_s, u"Yakin_Adres"_s).width(330).height(50), text(u"Ev Telefonu"_s, u"Yakin_EvTel"_s).width(120),
              text(u"Cep Telefonu"_s, u"Yakin_CepTel"_s).width(120), text(u"Posta Kodu"_s, u"Yakin_PostaKod"_s).width(80),
              status(u"Prim Ödeme Durumu"_s, u"Yakin_PrimDurum"_s), date(u"Sona Erdiği Tarih"_s, u"Yakin_PrimTarih"_s).width(120)}}},
         {},
         {}},
        {u"Prim Ödeme Bilgileri"_s,
         {},
         kPremiumTitle,
         {col(u"Yil"_s, u"Yil"_s, 60), col(u"Ay"_s, u"Ay"_s, 50), col(u"Prim Ödeme Gün Sayısı"_s, u"PrimGunSayi"_s, 140)}},
    };
}

void relativeRules(OfficialForm& f)
{
    f.statusField = u"Yakin_PrimDurum"_s;
    f.statusDateField = u"Yakin_PrimTarih"_s;
    f.statusRule = StatusRule::ByChoice;
    f.nationalityField = u"Yakin_Uyruk"_s;
    f.countryField = u"Yakin_UyrukUlke"_s;
    f.reportButtonPrints = true;
    f.contextPrintFrees = true;
}

OfficialForm ek5()
{
    OfficialForm f;
    f.key = u"ek5"_s;
    f.menuCaption = u"SSK Vizite Kağıdı [Personel Yakını İçin] EK-5"_s;
    f.summaryCode = 2;
    f.list.windowClass = u"FrmViziteYakin"_s;
    f.list.caption = u"Personel Yakınları İçin Vizite Kağıdı"_s;
    f.list.title = u"Personel Yakınları İçin Vizite Kağıdı"_s;
    f.list.icon = app::IconKind::SskVisit;
    f.list.toolbar = app::standardToolbar();
    f.list.toolbar[0].caption = u"    Yeni Kayıt    "_s;
    f.list.groupStatistics = false;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Belge Düz. Tarihi"_s, u"BelgeTarih"_s, 130),
                      col(u"Yakınlık Derecesi"_s, u"Yakin_Derece"_s, 130), col(u"Yakının Adı Soyadı"_s, u"Yakin_AdSoyad"_s, 180),
                      col(u"Yakının Cinsiyeti"_s, u"Yakin_Cinsiyet"_s, 130)};
    f.listSql = u"SELECT Personel.AdSoyad, ViziteYakin.BelgeTarih, ViziteYakin.Yakin_AdSoyad, ViziteYakin.ID, "
                "IIF(ViziteYakin.Yakin_Derece=1,'Eş',IIF(ViziteYakin.Yakin_Derece=2,'Çocuk','')) as Yakin_Derece, "
                "IIF(ViziteYakin.Yakin_Cinsiyet=1,'Erkek',IIF(ViziteYakin.Yakin_Cinsiyet=2,'Kadın','')) as Yakin_Cinsiyet "
                "FROM Personel RIGHT JOIN ViziteYakin ON Personel.ID = ViziteYakin.PersonelID Order By ViziteYakin.ID Desc"_s;
    f.listFormats = {{u"BelgeTarih"_s, kDate}};
    f.sharedDataset = u"ViziteYakin"_s;
    f.windowLists = {u"Dm2.VYakinPer"_s};
    f.sideTitle = u"  Seçili Vizite Kağıdı"_s;
    f.side = {{u" Personelin Adı Soyadı"_s, u"PERSONEL"_s},
              {u" Belge Düzenleme Tarihi"_s, u"BelgeTarih"_s},
              {u" Personel Yakınının Yakınlık Derecesi"_s, u"YAKINDERECE"_s},
              {u" Personel Yakınının Adı Soyadı"_s, u"Yakin_AdSoyad"_s},
              {u" Personel Yakınının Cinsiyeti"_s, u"CINSIYET"_s}};
    f.printEntry = u"Vizite Kağıdını Görüntüle"_s;
    f.editEmptyStartsRow = true;

    f.recordClass = u"FrmViziteYakinKayit"_s;
    f.recordCaption = u"Personel Yakını İçin Vizite Kağıdı Bilgileri"_s;
    f.recordHeader = f.recordCaption;
    f.viewButton = u"Vizite Kağıdı Görüntüle"_s;
    f.saveQuestion = u"Vizite kağıdını görüntülemek istermisiniz ?"_s;
    f.tabs = relativeTabs(false);
    f.personTarget = 1;
    relativeRules(f);
    f.printParam = u"VYID"_s;
    f.listSlot = &data::RuleTargets::viziteYakinList;
    f.recordSlot = &data::RuleTargets::viziteYakinRecord;
    return f;
}

OfficialForm ek6()
{
    OfficialForm f;
    f.key = u"ek6"_s;
    f.menuCaption = u"SSK Sağlık Belgesi [Personel Yakınları İçin] EK-6"_s;
    f.summaryCode = 3;
    f.list.windowClass = u"FrmYakinSaglik"_s;
    f.list.caption = u"Personel Yakınları İçin Sağlık Belgesi"_s;
    f.list.title = u"Personel Yakınları İçin Sağlık Belgesi"_s;
    f.list.icon = app::IconKind::SskVisit;
    f.list.groupStatistics = true;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200),
                      col(u"Belge Düz. Tarihi"_s, u"BelgeTarih"_s, 130),
                      col(u"Belge Son Geç. Tarihi"_s, u"BelgeSonTarih"_s, 130),
                      col(u"Yakınlık Derecesi"_s, u"Yakin_Derece"_s, 130),
                      col(u"Yakının Adı Soyadı"_s, u"Yakin_AdSoyad"_s, 180),
                      col(u"Yakının Cinsiyeti"_s, u"Yakin_Cinsiyet"_s, 130)};
    // Oldest first, unlike the other lists.
    f.listSql = u"SELECT Personel.AdSoyad, YakinSaglik.BelgeTarih, YakinSaglik.BelgeSonTarih, YakinSaglik.Yakin_AdSoyad, "
                "YakinSaglik.ID, IIF(YakinSaglik.Yakin_Cinsiyet=1,'Erkek', IIF(YakinSaglik.Yakin_Cinsiyet=2,'Kadın','')) as "
                "Yakin_Cinsiyet, IIF(YakinSaglik.Yakin_Derece=1,'Eş', IIF(YakinSaglik.Yakin_Derece=2,'Çocuk', "
                "IIF(YakinSaglik.Yakin_Derece=3,'Anne', IIF(YakinSaglik.Yakin_Derece=4,'Baba','')))) as Yakin_Derece FROM "
                "Personel RIGHT JOIN YakinSaglik ON Personel.ID = YakinSaglik.PersonelID Order by YakinSaglik.ID"_s;
    f.listFormats = {{u"BelgeTarih"_s, kDate}, {u"BelgeSonTarih"_s, kDate}};
    f.sharedDataset = u"YakinSaglik"_s;
    f.windowLists = {u"Dm2.SYakinPer"_s};
    f.sideTitle = u"  Seçili Sağlık Belgesi"_s;
    f.side = {{u" Personelin Adı Soyadı"_s, u"PERSONEL"_s},
              {u" Belge Düzenleme Tarihi"_s, u"BelgeTarih"_s},
              {u" Personel Yakınının Yakınlık Derecesi"_s, u"YAKINDERECE"_s},
              {u" Personel Yakınının Adı Soyadı"_s, u"Yakin_AdSoyad"_s},
              {u" Personel Yakınının Cinsiyeti"_s, u"CINSIYET"_s},
              {u" Belge Son Geçerlilik Tarihi"_s, u"BelgeSonTarih"_s}};
    f.printEntry = u"Sağlık Belgesini Görüntüle"_s;

    f.recordClass = u"FrmYakinSaglikKayit"_s;
    f.recordCaption = u"Personel Yakını İçin Sağlık Belgesi Bilgileri"_s;
    f.recordHeader = f.recordCaption;
    f.viewButton = u"Sağlık Belgesi Görüntüle"_s;
    f.saveQuestion = u"Sağlık belgesini görüntülemek istermisiniz ?"_s;
    f.tabs = relativeTabs(true);
    f.personTarget = 2;
    relativeRules(f);
    f.printParam = u"YSID"_s;
    f.listSlot = &data::RuleTargets::yakinSaglikList;
    f.recordSlot = &data::RuleTargets::yakinSaglikRecord;
    return f;
}

} // namespace

const QList<OfficialForm>& officialForms()
{
    static const QList<OfficialForm> forms = {ek4(), ek5(), ek6()};
    return forms;
}

const OfficialForm* officialForm(const QString& name)
{
    for (const OfficialForm& f : officialForms())
        if (db::TurkishText::equals(f.key, name) || db::TurkishText::equals(f.list.windowClass, name) ||
            db::TurkishText::equals(f.recordClass, name))
            return &f;
    return nullptr;
}

} // namespace tirsa::forms
