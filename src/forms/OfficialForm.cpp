#include "OfficialForm.h"

#include "db/TurkishText.h"

using namespace Qt::StringLiterals;

namespace tirsa::forms {

using app::FieldDef;
using app::FieldSection;
using app::InputKind;
using app::ListCommand;

namespace {

const QString kDate = u"dd.mm.yyyy"_s;
const QString kTime = u"hh:nn"_s;

listview::ListColumn col(const char* caption, const char* field, int width = 130)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width};
}

FieldDef input(const char* caption, const char* field, InputKind kind = InputKind::Text, int width = 0)
{
    FieldDef f;
    f.caption = QString::fromUtf8(caption);
    f.field = QString::fromLatin1(field);
    f.kind = kind;
    f.width = width;
    return f;
}

FieldDef memo(const char* caption, const char* field, int height)
{
    FieldDef f = input(caption, field, InputKind::Memo, 330);
    f.height = height;
    return f;
}

FieldDef lookup(const char* caption, const char* field, const char* dataset, const char* shown)
{
    FieldDef f = input(caption, field, InputKind::Lookup, 250);
    f.lookup = QString::fromLatin1(dataset);
    f.lookupField = QString::fromLatin1(shown);
    return f;
}

FieldDef radio(const char* caption, const char* field, const QStringList& items)
{
    FieldDef f = input(caption, field, InputKind::Radio);
    f.items = items;
    for (int i = 0; i < items.size(); ++i) f.codes << i + 1;
    return f;
}

FieldDef status(const char* caption, const char* field)
{
    FieldDef f = input(caption, field, InputKind::FixedList, 150);
    f.items = {u"Sona Erdi"_s, u"Sona Ermedi"_s};
    return f;
}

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
    f.list.columns = {col("Personel", "AdSoyad", 200), col("Belge Düzenleme Tarihi", "BelgeDuzenTarih"),
                      col("Vizite Çıkış Tarihi", "ViziteCikisTarih"), col("Vizite Çıkış Saati", "ViziteCikisSaat")};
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
                       {lookup("Personel", "PersonelID", "Dm2.Personel", "AdSoyad"),
                        input("Belgenin Düzenlendiği Tarih", "BelgeDuzenTarih", InputKind::Date, 120),
                        input("Viziteye Çıkmak İçin İş Yerinden Ayrıldığı Tarih", "ViziteCikisTarih", InputKind::Date, 120),
                        input("Viziteye Çıkmak İçin İş Yerinden Ayrıldığı Saat", "ViziteCikisSaat", InputKind::Text, 60),
                        input("Son 1 Yıl İçindeki İzinli Gün Sayısı", "SonIzinGunSayi", InputKind::Integer, 60)}}},
         {},
         {}},
        {u"İş Kazası Bilgileri"_s,
         {FieldSection{u"  B-İş Kazasının"_s,
                       1,
                       {input("Olduğu Tarihte Toplam Çalışan İşçi Sayısı", "Kaza_IsciSayi", InputKind::Integer, 60),
                        memo("Olduğu Sırada Sigortalnın Yaptığı İş ve Bu İşin Mahiyeti", "Kaza_IsMahiyet", 40),
                        memo("Oluş Şekli", "Kaza_OlusSekli", 40), input("Meydana Geldiği Yer", "Kaza_Yer", InputKind::Text, 330),
                        input("Olduğu Tarih", "Kaza_Tarih", InputKind::Date, 120), input("Olduğu Saat", "Kaza_Saat", InputKind::Text, 60),
                        input("Olduğu Günün İş Başı Saati", "Kaza_IsbasiSaat", InputKind::Text, 60),
                        memo("Olduğunu Gören Tanıkların Ad ve Soyadları", "Kaza_Gorenler", 40),
                        status("Prim Ödeme Halinin Sona Erip Ermediği", "Kaza_PrimDurum"),
                        input("Erdiği Tarih", "Kaza_PrimTarih", InputKind::Date, 120)}}},
         {},
         {}},
        {u"Prim Ödeme Bilgileri"_s,
         {},
         kPremiumTitle,
         {col("Yil", "Yil", 60), col("Ay", "Ay", 50), col("PrimGunSayi", "PrimGunSayi", 90), col("UcretRakam", "UcretRakam", 100),
          col("UcretYazi", "UcretYazi", 250)}},
    };
    f.timeFields = {u"ViziteCikisSaat"_s, u"Kaza_Saat"_s, u"Kaza_IsbasiSaat"_s};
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
    QList<FieldDef> first = {lookup("Personel", "PersonelID", "Dm2.Personel", "AdSoyad"),
                             input("Belgenin Düzenlendiği Tarih", "BelgeTarih", InputKind::Date, 120)};
    if (certificate) first << input("Belgenin Son Geçerlilik Tarihi", "BelgeSonTarih", InputKind::Date, 120);
    QStringList degrees = {u"Eş"_s, u"Çocuk"_s};
    if (certificate) degrees << u"Anne"_s << u"Baba"_s;
    return {
        {u"Sigortalı Bilgileri"_s, {FieldSection{u"  A-Sigortalı Bilgileri"_s, 1, first}}, {}, {}},
        {u"Personel Yakını Bilgileri"_s,
         {FieldSection{
             u"  B-Hastanın"_s,
             2,
             {radio("Sigortalıya Yakınlığı", "Yakin_Derece", degrees), input("TC Kimlik No", "Yakin_TCKimlik", InputKind::Text, 150),
              input("Adı Soyadı", "Yakin_AdSoyad", InputKind::Text, 200), radio("Cinsiyeti", "Yakin_Cinsiyet", {u"Erkek"_s, u"Kadın"_s}),
              radio("Uyruğu", "Yakin_Uyruk", {u"TC"_s, u"Yabancı"_s}), lookup("Ülke Adı", "Yakin_UyrukUlke", "Dm2.Vizite_Ulke", "Ulke"),
              input("Doğum Yeri", "Yakin_DogumYer", InputKind::Text, 150), input("Doğum Tarihi", "Yakin_DogumTarih", InputKind::Date, 120),
              memo("İkametgah Adresi", "Yakin_Adres", 50), input("Ev Telefonu", "Yakin_EvTel", InputKind::Text, 120),
              input("Cep Telefonu", "Yakin_CepTel", InputKind::Text, 120), input("Posta Kodu", "Yakin_PostaKod", InputKind::Text, 80),
              status("Prim Ödeme Durumu", "Yakin_PrimDurum"), input("Sona Erdiği Tarih", "Yakin_PrimTarih", InputKind::Date, 120)}}},
         {},
         {}},
        {u"Prim Ödeme Bilgileri"_s,
         {},
         kPremiumTitle,
         {col("Yil", "Yil", 60), col("Ay", "Ay", 50), col("Prim Ödeme Gün Sayısı", "PrimGunSayi", 140)}},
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
    f.list.columns = {col("Personel", "AdSoyad", 200), col("Belge Düz. Tarihi", "BelgeTarih"), col("Yakınlık Derecesi", "Yakin_Derece"),
                      col("Yakının Adı Soyadı", "Yakin_AdSoyad", 180), col("Yakının Cinsiyeti", "Yakin_Cinsiyet")};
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
    f.list.columns = {col("Personel", "AdSoyad", 200),
                      col("Belge Düz. Tarihi", "BelgeTarih"),
                      col("Belge Son Geç. Tarihi", "BelgeSonTarih"),
                      col("Yakınlık Derecesi", "Yakin_Derece"),
                      col("Yakının Adı Soyadı", "Yakin_AdSoyad", 180),
                      col("Yakının Cinsiyeti", "Yakin_Cinsiyet")};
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
