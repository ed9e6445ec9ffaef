#include "OfficialForm.h"

#include "db/TurkishText.h"

namespace tirsa::forms {

using app::FieldSection;
using app::FieldSpec;
using app::InputKind;
using app::ListCommand;

namespace {

const QString kDate = QStringLiteral("dd.mm.yyyy");
const QString kTime = QStringLiteral("hh:nn");

listview::ListColumn col(const char* caption, const char* field, int width = 130)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width};
}

FieldSpec input(const char* caption, const char* field, InputKind kind = InputKind::Text, int width = 0)
{
    FieldSpec f;
    f.caption = QString::fromUtf8(caption);
    f.field = QString::fromLatin1(field);
    f.kind = kind;
    f.width = width;
    return f;
}

FieldSpec memo(const char* caption, const char* field, int height)
{
    FieldSpec f = input(caption, field, InputKind::Memo, 330);
    f.height = height;
    return f;
}

FieldSpec lookup(const char* caption, const char* field, const char* dataset, const char* shown)
{
    FieldSpec f = input(caption, field, InputKind::Lookup, 250);
    f.lookup = QString::fromLatin1(dataset);
    f.lookupField = QString::fromLatin1(shown);
    return f;
}

FieldSpec radio(const char* caption, const char* field, const QStringList& items)
{
    FieldSpec f = input(caption, field, InputKind::Radio);
    f.items = items;
    for (int i = 0; i < items.size(); ++i) f.codes << i + 1;
    return f;
}

FieldSpec status(const char* caption, const char* field)
{
    FieldSpec f = input(caption, field, InputKind::FixedList, 150);
    f.items = {QStringLiteral("Sona Erdi"), QStringLiteral("Sona Ermedi")};
    return f;
}

const QString kPremiumTitle = QStringLiteral("  C- Sigortalinin Prim Ödeme Gün Sayısı ve Kazançları");

OfficialForm ek4()
{
    OfficialForm f;
    f.key = QStringLiteral("ek4");
    f.menuCaption = QStringLiteral("SSK Vizite Kağıdı [Personel İçin] EK-4");
    f.summaryCode = 1;

    f.list.windowClass = QStringLiteral("FrmVizitePer");
    f.list.caption = QStringLiteral("Personel İçin Vizite Kağıdı");
    f.list.title = QStringLiteral("             Personel İçin Vizite Kağıtları");
    f.list.icon = app::IconKind::SskVisit;
    f.list.groupStatistics = false;
    f.list.columns = {col("Personel", "AdSoyad", 200), col("Belge Düzenleme Tarihi", "BelgeDuzenTarih"),
                      col("Vizite Çıkış Tarihi", "ViziteCikisTarih"), col("Vizite Çıkış Saati", "ViziteCikisSaat")};
    f.listSql = QStringLiteral(
        "SELECT Personel.AdSoyad, VizitePer.BelgeDuzenTarih, VizitePer.ViziteCikisTarih, VizitePer.ViziteCikisSaat, "
        "VizitePer.ID FROM Personel RIGHT JOIN VizitePer ON Personel.ID = VizitePer.PersonelID Order By VizitePer.ID Desc");
    f.listFormats = {{QStringLiteral("BelgeDuzenTarih"), kDate}, {QStringLiteral("ViziteCikisTarih"), kDate},
                     {QStringLiteral("ViziteCikisSaat"), kTime}};
    f.sharedDataset = QStringLiteral("VizitePer");
    f.windowLists = {QStringLiteral("Dm2.Personel")};
    f.sideTitle = QStringLiteral("  Seçili Vizite Kağıdı");
    f.side = {{QStringLiteral(" Adı Soyadı"), QStringLiteral("PERSONEL")},
              {QStringLiteral(" Belge Düzenleme Tarihi"), QStringLiteral("BelgeDuzenTarih")},
              {QStringLiteral(" Viziteye Çıkış Tarihi"), QStringLiteral("ViziteCikisTarih")},
              {QStringLiteral(" Viziteye Çıkış Saati"), QStringLiteral("ViziteCikisSaat")}};
    f.printEntry = QStringLiteral("Vizite Kağıdını Görüntüle");

    f.recordClass = QStringLiteral("FrmVizitePerKayit");
    f.recordCaption = QStringLiteral("Personel İçin Vizite Kağıdı Bilgileri");
    f.recordHeader = QStringLiteral("          Personel İçin Vizite Kağıdı Bilgileri");
    f.viewButton = QStringLiteral("Vizite Kağıdı Görüntüle");
    f.saveQuestion = QStringLiteral("Vizite kağıdını görüntülemek istermisiniz ?");
    f.tabs = {
        {QStringLiteral("Sigortalı Bilgileri"),
         {FieldSection{QStringLiteral("  A-Sigortalı Bilgileri"), 1,
                       {lookup("Personel", "PersonelID", "Dm2.Personel", "AdSoyad"),
                        input("Belgenin Düzenlendiği Tarih", "BelgeDuzenTarih", InputKind::Date, 120),
                        input("Viziteye Çıkmak İçin İş Yerinden Ayrıldığı Tarih", "ViziteCikisTarih", InputKind::Date, 120),
                        input("Viziteye Çıkmak İçin İş Yerinden Ayrıldığı Saat", "ViziteCikisSaat", InputKind::Text, 60),
                        input("Son 1 Yıl İçindeki İzinli Gün Sayısı", "SonIzinGunSayi", InputKind::Integer, 60)}}},
         {}, {}},
        {QStringLiteral("İş Kazası Bilgileri"),
         {FieldSection{QStringLiteral("  B-İş Kazasının"), 1,
                       {input("Olduğu Tarihte Toplam Çalışan İşçi Sayısı", "Kaza_IsciSayi", InputKind::Integer, 60),
                        memo("Olduğu Sırada Sigortalnın Yaptığı İş ve Bu İşin Mahiyeti", "Kaza_IsMahiyet", 40),
                        memo("Oluş Şekli", "Kaza_OlusSekli", 40), input("Meydana Geldiği Yer", "Kaza_Yer", InputKind::Text, 330),
                        input("Olduğu Tarih", "Kaza_Tarih", InputKind::Date, 120),
                        input("Olduğu Saat", "Kaza_Saat", InputKind::Text, 60),
                        input("Olduğu Günün İş Başı Saati", "Kaza_IsbasiSaat", InputKind::Text, 60),
                        memo("Olduğunu Gören Tanıkların Ad ve Soyadları", "Kaza_Gorenler", 40),
                        status("Prim Ödeme Halinin Sona Erip Ermediği", "Kaza_PrimDurum"),
                        input("Erdiği Tarih", "Kaza_PrimTarih", InputKind::Date, 120)}}},
         {}, {}},
        {QStringLiteral("Prim Ödeme Bilgileri"), {}, kPremiumTitle,
         {col("Yil", "Yil", 60), col("Ay", "Ay", 50), col("PrimGunSayi", "PrimGunSayi", 90), col("UcretRakam", "UcretRakam", 100),
          col("UcretYazi", "UcretYazi", 250)}},
    };
    f.timeFields = {QStringLiteral("ViziteCikisSaat"), QStringLiteral("Kaza_Saat"), QStringLiteral("Kaza_IsbasiSaat")};
    f.personTarget = 0;
    f.statusField = QStringLiteral("Kaza_PrimDurum");
    f.statusDateField = QStringLiteral("Kaza_PrimTarih");
    f.statusRule = StatusRule::EndedUnlessNotEnded;
    f.printParam = QStringLiteral("VPID");
    f.listSlot = &data::RuleTargets::viziteList;
    f.recordSlot = &data::RuleTargets::viziteRecord;
    return f;
}

// What EK-5 and EK-6 share: the relative's tab and the premium-day tab.
QList<RecordTab> relativeTabs(bool certificate)
{
    QList<FieldSpec> first = {lookup("Personel", "PersonelID", "Dm2.Personel", "AdSoyad"),
                              input("Belgenin Düzenlendiği Tarih", "BelgeTarih", InputKind::Date, 120)};
    if (certificate) first << input("Belgenin Son Geçerlilik Tarihi", "BelgeSonTarih", InputKind::Date, 120);
    QStringList degrees = {QStringLiteral("Eş"), QStringLiteral("Çocuk")};
    if (certificate) degrees << QStringLiteral("Anne") << QStringLiteral("Baba");
    return {
        {QStringLiteral("Sigortalı Bilgileri"), {FieldSection{QStringLiteral("  A-Sigortalı Bilgileri"), 1, first}}, {}, {}},
        {QStringLiteral("Personel Yakını Bilgileri"),
         {FieldSection{QStringLiteral("  B-Hastanın"), 2,
                       {radio("Sigortalıya Yakınlığı", "Yakin_Derece", degrees),
                        input("TC Kimlik No", "Yakin_TCKimlik", InputKind::Text, 150),
                        input("Adı Soyadı", "Yakin_AdSoyad", InputKind::Text, 200),
                        radio("Cinsiyeti", "Yakin_Cinsiyet", {QStringLiteral("Erkek"), QStringLiteral("Kadın")}),
                        radio("Uyruğu", "Yakin_Uyruk", {QStringLiteral("TC"), QStringLiteral("Yabancı")}),
                        lookup("Ülke Adı", "Yakin_UyrukUlke", "Dm2.Vizite_Ulke", "Ulke"),
                        input("Doğum Yeri", "Yakin_DogumYer", InputKind::Text, 150),
                        input("Doğum Tarihi", "Yakin_DogumTarih", InputKind::Date, 120),
                        memo("İkametgah Adresi", "Yakin_Adres", 50),
                        input("Ev Telefonu", "Yakin_EvTel", InputKind::Text, 120),
                        input("Cep Telefonu", "Yakin_CepTel", InputKind::Text, 120),
                        input("Posta Kodu", "Yakin_PostaKod", InputKind::Text, 80),
                        status("Prim Ödeme Durumu", "Yakin_PrimDurum"),
                        input("Sona Erdiği Tarih", "Yakin_PrimTarih", InputKind::Date, 120)}}},
         {}, {}},
        {QStringLiteral("Prim Ödeme Bilgileri"), {}, kPremiumTitle,
         {col("Yil", "Yil", 60), col("Ay", "Ay", 50), col("Prim Ödeme Gün Sayısı", "PrimGunSayi", 140)}},
    };
}

void relativeRules(OfficialForm& f)
{
    f.statusField = QStringLiteral("Yakin_PrimDurum");
    f.statusDateField = QStringLiteral("Yakin_PrimTarih");
    f.statusRule = StatusRule::ByChoice;
    f.nationalityField = QStringLiteral("Yakin_Uyruk");
    f.countryField = QStringLiteral("Yakin_UyrukUlke");
    f.reportButtonPrints = true;
    f.contextPrintFrees = true;
}

OfficialForm ek5()
{
    OfficialForm f;
    f.key = QStringLiteral("ek5");
    f.menuCaption = QStringLiteral("SSK Vizite Kağıdı [Personel Yakını İçin] EK-5");
    f.summaryCode = 2;
    f.list.windowClass = QStringLiteral("FrmViziteYakin");
    f.list.caption = QStringLiteral("Personel Yakınları İçin Vizite Kağıdı");
    f.list.title = QStringLiteral("Personel Yakınları İçin Vizite Kağıdı");
    f.list.icon = app::IconKind::SskVisit;
    f.list.toolbar = app::standardToolbar();
    f.list.toolbar[0].caption = QStringLiteral("    Yeni Kayıt    ");
    f.list.groupStatistics = false;
    f.list.columns = {col("Personel", "AdSoyad", 200), col("Belge Düz. Tarihi", "BelgeTarih"),
                      col("Yakınlık Derecesi", "Yakin_Derece"), col("Yakının Adı Soyadı", "Yakin_AdSoyad", 180),
                      col("Yakının Cinsiyeti", "Yakin_Cinsiyet")};
    f.listSql = QStringLiteral(
        "SELECT Personel.AdSoyad, ViziteYakin.BelgeTarih, ViziteYakin.Yakin_AdSoyad, ViziteYakin.ID, "
        "IIF(ViziteYakin.Yakin_Derece=1,'Eş',IIF(ViziteYakin.Yakin_Derece=2,'Çocuk','')) as Yakin_Derece, "
        "IIF(ViziteYakin.Yakin_Cinsiyet=1,'Erkek',IIF(ViziteYakin.Yakin_Cinsiyet=2,'Kadın','')) as Yakin_Cinsiyet "
        "FROM Personel RIGHT JOIN ViziteYakin ON Personel.ID = ViziteYakin.PersonelID Order By ViziteYakin.ID Desc");
    f.listFormats = {{QStringLiteral("BelgeTarih"), kDate}};
    f.sharedDataset = QStringLiteral("ViziteYakin");
    f.windowLists = {QStringLiteral("Dm2.VYakinPer")};
    f.sideTitle = QStringLiteral("  Seçili Vizite Kağıdı");
    f.side = {{QStringLiteral(" Personelin Adı Soyadı"), QStringLiteral("PERSONEL")},
              {QStringLiteral(" Belge Düzenleme Tarihi"), QStringLiteral("BelgeTarih")},
              {QStringLiteral(" Personel Yakınının Yakınlık Derecesi"), QStringLiteral("YAKINDERECE")},
              {QStringLiteral(" Personel Yakınının Adı Soyadı"), QStringLiteral("Yakin_AdSoyad")},
              {QStringLiteral(" Personel Yakınının Cinsiyeti"), QStringLiteral("CINSIYET")}};
    f.printEntry = QStringLiteral("Vizite Kağıdını Görüntüle");
    f.editEmptyStartsRow = true;

    f.recordClass = QStringLiteral("FrmViziteYakinKayit");
    f.recordCaption = QStringLiteral("Personel Yakını İçin Vizite Kağıdı Bilgileri");
    f.recordHeader = f.recordCaption;
    f.viewButton = QStringLiteral("Vizite Kağıdı Görüntüle");
    f.saveQuestion = QStringLiteral("Vizite kağıdını görüntülemek istermisiniz ?");
    f.tabs = relativeTabs(false);
    f.personTarget = 1;
    relativeRules(f);
    f.printParam = QStringLiteral("VYID");
    f.listSlot = &data::RuleTargets::viziteYakinList;
    f.recordSlot = &data::RuleTargets::viziteYakinRecord;
    return f;
}

OfficialForm ek6()
{
    OfficialForm f;
    f.key = QStringLiteral("ek6");
    f.menuCaption = QStringLiteral("SSK Sağlık Belgesi [Personel Yakınları İçin] EK-6");
    f.summaryCode = 3;
    f.list.windowClass = QStringLiteral("FrmYakinSaglik");
    f.list.caption = QStringLiteral("Personel Yakınları İçin Sağlık Belgesi");
    f.list.title = QStringLiteral("Personel Yakınları İçin Sağlık Belgesi");
    f.list.icon = app::IconKind::SskVisit;
    f.list.groupStatistics = true;
    f.list.columns = {col("Personel", "AdSoyad", 200), col("Belge Düz. Tarihi", "BelgeTarih"),
                      col("Belge Son Geç. Tarihi", "BelgeSonTarih"), col("Yakınlık Derecesi", "Yakin_Derece"),
                      col("Yakının Adı Soyadı", "Yakin_AdSoyad", 180), col("Yakının Cinsiyeti", "Yakin_Cinsiyet")};
    // Oldest first, unlike the other lists.
    f.listSql = QStringLiteral(
        "SELECT Personel.AdSoyad, YakinSaglik.BelgeTarih, YakinSaglik.BelgeSonTarih, YakinSaglik.Yakin_AdSoyad, "
        "YakinSaglik.ID, IIF(YakinSaglik.Yakin_Cinsiyet=1,'Erkek', IIF(YakinSaglik.Yakin_Cinsiyet=2,'Kadın','')) as "
        "Yakin_Cinsiyet, IIF(YakinSaglik.Yakin_Derece=1,'Eş', IIF(YakinSaglik.Yakin_Derece=2,'Çocuk', "
        "IIF(YakinSaglik.Yakin_Derece=3,'Anne', IIF(YakinSaglik.Yakin_Derece=4,'Baba','')))) as Yakin_Derece FROM "
        "Personel RIGHT JOIN YakinSaglik ON Personel.ID = YakinSaglik.PersonelID Order by YakinSaglik.ID");
    f.listFormats = {{QStringLiteral("BelgeTarih"), kDate}, {QStringLiteral("BelgeSonTarih"), kDate}};
    f.sharedDataset = QStringLiteral("YakinSaglik");
    f.windowLists = {QStringLiteral("Dm2.SYakinPer")};
    f.sideTitle = QStringLiteral("  Seçili Sağlık Belgesi");
    f.side = {{QStringLiteral(" Personelin Adı Soyadı"), QStringLiteral("PERSONEL")},
              {QStringLiteral(" Belge Düzenleme Tarihi"), QStringLiteral("BelgeTarih")},
              {QStringLiteral(" Personel Yakınının Yakınlık Derecesi"), QStringLiteral("YAKINDERECE")},
              {QStringLiteral(" Personel Yakınının Adı Soyadı"), QStringLiteral("Yakin_AdSoyad")},
              {QStringLiteral(" Personel Yakınının Cinsiyeti"), QStringLiteral("CINSIYET")},
              {QStringLiteral(" Belge Son Geçerlilik Tarihi"), QStringLiteral("BelgeSonTarih")}};
    f.printEntry = QStringLiteral("Sağlık Belgesini Görüntüle");

    f.recordClass = QStringLiteral("FrmYakinSaglikKayit");
    f.recordCaption = QStringLiteral("Personel Yakını İçin Sağlık Belgesi Bilgileri");
    f.recordHeader = f.recordCaption;
    f.viewButton = QStringLiteral("Sağlık Belgesi Görüntüle");
    f.saveQuestion = QStringLiteral("Sağlık belgesini görüntülemek istermisiniz ?");
    f.tabs = relativeTabs(true);
    f.personTarget = 2;
    relativeRules(f);
    f.printParam = QStringLiteral("YSID");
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
        if (db::TurkishText::equals(f.key, name) || db::TurkishText::equals(f.list.windowClass, name)
            || db::TurkishText::equals(f.recordClass, name))
            return &f;
    return nullptr;
}

} // namespace tirsa::forms
