/*
 * Builds the fixed catalogue of eight official forms that the program lists, edits and prints.
 * Each form is one OfficialForm value filled in by its own factory. A factory sets up the list
 * window (columns, SQL, display masks, side panel) and the record window (tabs of field sections
 * or a grid), then the rule settings. It then points listSlot and one more member pointer into
 * data::RuleTargets. Shared parts come from helpers: relativeTabs and relativeRules for EK-5 and
 * EK-6, and declarationRules, which calls declarationTabs, for EK-2 and EK-7. officialForms builds
 * the eight forms once, and officialForm finds one of them by key or by window class.
 */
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

// Date mask paired with date column names in the listFormats tables below, so every list shows its
// dates with the same pattern.
const QString kDate = u"dd.mm.yyyy"_s;
// Used only by EK-4, the only form with a time column in its list.
const QString kTime = u"hh:nn"_s;

// The premium status of EK-4's accident and of a relative.
Field status(const QString& caption, const QString& field) { return list(caption, field, {u"Sona Erdi"_s, u"Sona Ermedi"_s}).width(150); }

// Title of the grid tab shared by EK-4 and both relative forms. The leading spaces are part of the
// caption, as in the other section titles.
const QString kPremiumTitle = u"  C- Sigortalinin Prim Ödeme Gün Sayısı ve Kazançları"_s;

// EK-4 visit paper for the employee. It has two field-section tabs and a grid tab, and a status
// pair checked by the rule code.
OfficialForm ek4()
{
    // Starts from a default OfficialForm. Any member not assigned below, such as the toolbar or
    // companyTarget, keeps its default.
    OfficialForm f;
    f.key = u"ek4"_s;
    f.menuCaption = u"SSK Vizite Kağıdı [Personel İçin] EK-4"_s;
    // summaryCode takes a different value in each of the eight forms. It runs from 1 to 8, but not
    // in the order officialForms lists the forms.
    f.summaryCode = 1;

    f.list.windowClass = u"FrmVizitePer"_s;
    f.list.caption = u"Personel İçin Vizite Kağıdı"_s;
    f.list.title = u"             Personel İçin Vizite Kağıtları"_s;
    f.list.icon = app::IconKind::SskVisit;
    f.list.groupStatistics = false;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Belge Düzenleme Tarihi"_s, u"BelgeDuzenTarih"_s, 130),
                      col(u"Vizite Çıkış Tarihi"_s, u"ViziteCikisTarih"_s, 130), col(u"Vizite Çıkış Saati"_s, u"ViziteCikisSaat"_s, 130)};
    // RIGHT JOIN keeps every VizitePer row even when its PersonelID matches no employee, and
    // AdSoyad is then null. The highest ID comes first. ID is fetched although no list column
    // shows it.
    f.listSql = u"SELECT Personel.AdSoyad, VizitePer.BelgeDuzenTarih, VizitePer.ViziteCikisTarih, VizitePer.ViziteCikisSaat, "
                "VizitePer.ID FROM Personel RIGHT JOIN VizitePer ON Personel.ID = VizitePer.PersonelID Order By VizitePer.ID Desc"_s;
    // Each pair ties a column name returned by listSql to a display mask. Here the two dates get
    // kDate and the exit time gets kTime.
    f.listFormats = {{u"BelgeDuzenTarih"_s, kDate}, {u"ViziteCikisTarih"_s, kDate}, {u"ViziteCikisSaat"_s, kTime}};
    f.sharedDataset = u"VizitePer"_s;
    // The Personel lookup on the first tab reads this same Dm2 list name.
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
    // Each tab is given as {title, field sections, grid title, grid columns}. The first two tabs
    // fill the sections and leave the grid parts empty. The third tab does the reverse, with
    // kPremiumTitle and five columns.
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
                        text(u"Meydana Geldiği Yer"_s, u"Kaza_Yer"_s).width(330),
                        date(u"Olduğu Tarih"_s, u"Kaza_Tarih"_s).width(120).past(), time(u"Olduğu Saat"_s, u"Kaza_Saat"_s).width(60),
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
    // The status pair names the list field made by status() on the accident tab and the date field
    // right after it. The rule code gets them by name, so they must stay in step with the tab.
    f.personTarget = 0;
    f.statusField = u"Kaza_PrimDurum"_s;
    f.statusDateField = u"Kaza_PrimTarih"_s;
    // EK-4 is the only form using EndedUnlessNotEnded. relativeRules gives EK-5 and EK-6 ByChoice.
    f.statusRule = StatusRule::EndedUnlessNotEnded;
    f.printParam = u"VPID"_s;
    // Both slots are pointers to members of data::RuleTargets. The form picks which member the
    // rule code fills without holding a RuleTargets object itself.
    f.listSlot = &data::RuleTargets::viziteList;
    f.recordSlot = &data::RuleTargets::viziteRecord;
    return f;
}

// What EK-5 and EK-6 share: the relative's tab and the premium-day tab.
QList<RecordTab> relativeTabs(bool certificate)
{
    // The certificate variant (EK-6) adds a last-valid date after the issue date. Its first
    // section then has three fields, against two for EK-5.
    QList<FieldDef> first = {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.Personel"_s, u"AdSoyad"_s).width(250),
                             date(u"Belgenin Düzenlendiği Tarih"_s, u"BelgeTarih"_s).width(120)};
    if (certificate) first << date(u"Belgenin Son Geçerlilik Tarihi"_s, u"BelgeSonTarih"_s).width(120);
    // Degree labels in radio order. With certificate the list grows to four, which matches EK-6's
    // listSql: it decodes 3 and 4 as Anne and Baba, while EK-5's decodes only 1 and 2.
    QStringList degrees = {u"Eş"_s, u"Çocuk"_s};
    if (certificate) degrees << u"Anne"_s << u"Baba"_s;
    // Three tabs: the employee section, the relative's section laid out two fields per row, and a
    // premium-day grid. The grid has three columns, fewer than EK-4's five with wages.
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
              text(u"Doğum Yeri"_s, u"Yakin_DogumYer"_s).width(150), date(u"Doğum Tarihi"_s, u"Yakin_DogumTarih"_s).width(120).past(),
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

// Rule fields for EK-5 and EK-6. They name the status pair and the nationality/country pair from
// relativeTabs' relative section, so every name here must match a field defined there.
void relativeRules(OfficialForm& f)
{
    f.statusField = u"Yakin_PrimDurum"_s;
    f.statusDateField = u"Yakin_PrimTarih"_s;
    // The relatives use ByChoice, unlike EK-4.
    f.statusRule = StatusRule::ByChoice;
    // The nationality radio and the country lookup beside it are handed to the rule code as a pair
    // of field names.
    f.nationalityField = u"Yakin_Uyruk"_s;
    f.countryField = u"Yakin_UyrukUlke"_s;
    // Both print flags are set for the relative forms and for neither flag in EK-4.
    f.reportButtonPrints = true;
    f.contextPrintFrees = true;
}

// EK-5 visit paper for a relative. It uses the shared relative tabs without the certificate
// extras, and its first toolbar button is renamed.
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
    // The first button is renamed right after, so standardToolbar() must return at least one entry
    // for index 0 to exist.
    f.list.toolbar = app::standardToolbar();
    f.list.toolbar[0].caption = u"    Yeni Kayıt    "_s;
    f.list.groupStatistics = false;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Belge Düz. Tarihi"_s, u"BelgeTarih"_s, 130),
                      col(u"Yakınlık Derecesi"_s, u"Yakin_Derece"_s, 130), col(u"Yakının Adı Soyadı"_s, u"Yakin_AdSoyad"_s, 180),
                      col(u"Yakının Cinsiyeti"_s, u"Yakin_Cinsiyet"_s, 130)};
    // IIF turns stored codes into labels. Degree 1 gives 'Eş', 2 gives 'Çocuk', and any other
    // value an empty string; gender works the same way. The labels are selected under the original
    // column names, so the list columns above find them.
    f.listSql = u"SELECT Personel.AdSoyad, ViziteYakin.BelgeTarih, ViziteYakin.Yakin_AdSoyad, ViziteYakin.ID, "
                "IIF(ViziteYakin.Yakin_Derece=1,'Eş',IIF(ViziteYakin.Yakin_Derece=2,'Çocuk','')) as Yakin_Derece, "
                "IIF(ViziteYakin.Yakin_Cinsiyet=1,'Erkek',IIF(ViziteYakin.Yakin_Cinsiyet=2,'Kadın','')) as Yakin_Cinsiyet "
                "FROM Personel RIGHT JOIN ViziteYakin ON Personel.ID = ViziteYakin.PersonelID Order By ViziteYakin.ID Desc"_s;
    // Only the issue date needs a mask, because the degree and gender columns already come back as
    // text from the IIFs.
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
    // Set only here and in the leaving declaration.
    f.editEmptyStartsRow = true;

    f.recordClass = u"FrmViziteYakinKayit"_s;
    f.recordCaption = u"Personel Yakını İçin Vizite Kağıdı Bilgileri"_s;
    // Copies recordCaption, so this line must stay after the one that sets it. Moved above, it
    // would copy whatever recordCaption held before.
    f.recordHeader = f.recordCaption;
    f.viewButton = u"Vizite Kağıdı Görüntüle"_s;
    f.saveQuestion = u"Vizite kağıdını görüntülemek istermisiniz ?"_s;
    // false leaves out the last-valid date and the Anne/Baba degrees.
    f.tabs = relativeTabs(false);
    f.personTarget = 1;
    // Runs after the tabs are set. It assigns only rule fields and two print flags, none of which
    // this factory sets elsewhere.
    relativeRules(f);
    f.printParam = u"VYID"_s;
    f.listSlot = &data::RuleTargets::viziteYakinList;
    f.recordSlot = &data::RuleTargets::viziteYakinRecord;
    return f;
}

// EK-6 health certificate for a relative. It is built like EK-5 but with the certificate variant
// of the tabs and oldest-first rows.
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
    // EK-6 is the only form in the catalogue whose list turns group statistics on.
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
    // Both dates get masks. The degree IIF here covers codes 1 to 4, matching the four-choice
    // radio from relativeTabs(true).
    f.listFormats = {{u"BelgeTarih"_s, kDate}, {u"BelgeSonTarih"_s, kDate}};
    f.sharedDataset = u"YakinSaglik"_s;
    f.windowLists = {u"Dm2.SYakinPer"_s};
    f.sideTitle = u"  Seçili Sağlık Belgesi"_s;
    // Six side entries, one more than EK-5, for the last-valid date.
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
    // true adds the last-valid date field and the Anne/Baba degrees.
    f.tabs = relativeTabs(true);
    f.personTarget = 2;
    relativeRules(f);
    f.printParam = u"YSID"_s;
    f.listSlot = &data::RuleTargets::yakinSaglikList;
    f.recordSlot = &data::RuleTargets::yakinSaglikRecord;
    return f;
}

// What tells the entry declaration (EK-2) and the insured-person notification (EK-7) apart; the
// rest of both forms is shared.
struct Declaration {
    // ek2 and ek7 fill this by brace initialisation as {entry, companies, pensionFund,
    // drawsPension}, so reordering these members changes what those brace lists mean.
    bool entry = false;  // EK-2: the insurance branch and the article-30 ticks; EK-7: the directorate
    QString companies;   // the company drop-down's list
    // pensionFund and drawsPension are column names. Both feed the field definitions, and
    // drawsPension is also used as a newRowDefaults key.
    QString pensionFund; // SSKEK7 spells the fund's columns Maas_Es, MaasAlmaEs
    QString drawsPension;
};

// Builds the two declaration tabs. Only the entry flag, the company list and the two pension
// column names come from d; the rest is the same for EK-2 and EK-7.
QList<RecordTab> declarationTabs(const Declaration& d)
{
    // The nature radio has no caption and sits alone in section A.
    const FieldSection nature{u"  A-Belgenin Mahiyeti"_s, 1, {radio(QString(), u"BelgeMahiyet"_s, {u"İlk"_s, u"Tekrar"_s})}};
    // The company lookup reads d.companies, which each caller sets to the same Dm2 list it puts in
    // windowLists.
    const FieldSection insured{u"  B-Sigortalı Bilgileri"_s,
                               1,
                               {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.Personel"_s, u"AdSoyad"_s).width(250),
                                text(u"SSK Sicil No"_s, u"SSKSicilNo"_s).width(150), text(u"Kontrol No"_s, u"KontrolNo"_s).width(150),
                                lookup(u"Firma"_s, u"FirmaID"_s, d.companies, u"Firma"_s).width(250)}};

    // For EK-2, section C opens with the branch caption and radio before the common caption, so it
    // has two more fields at the top than EK-7.
    QList<FieldDef> social;
    if (d.entry)
        social << caption(u"Sosyal Sigortalar Kurumundan (SSK) Yaşlılık Aylığı Alıyorsa Devam Etmek İstediği Sigorta Kolu"_s)
               << radio(QString(), u"SigortaKolu"_s, {u"Sosyal Güvenlik Destek Primi"_s, u"Tüm Sigorta Kolları"_s});
    social << caption(u" Diğer Sosyal Güvenlik Kurumlarında Geçen Hizmetleri ve Bu Kurumlardan Aylık Alıp Almadığı."_s);
    // One row per institution: its name, its registration number and whether it pays a pension.
    const FieldSection institutions{QString(),
                                    3,
                                    {caption(u"Kurumun Adı"_s), caption(u"Sicil / Sandık No"_s), caption(u"Aylık Alıyormu"_s),
                                     caption(u"TC. Emekli Sandığı"_s), text(QString(), d.pensionFund).width(160),
                                     check(QString(), d.drawsPension), caption(u"Bağkur"_s), text(QString(), u"Maas_Bagkur"_s).width(160),
                                     check(QString(), u"MaasAlmaBagkur"_s), text(u"Diğer :"_s, u"DigerKurum"_s).width(170),
                                     text(QString(), u"Maas_Diger"_s).width(160), check(QString(), u"MaasAlmaDiger"_s)}};
    // Two fields per row. The heading spans both columns, then province and district fill one row
    // and the title and address memos fill the next.
    const FieldSection previous{QString(),
                                2,
                                {caption(u" Bu İşyerine Girmeden Önce Sigortalı Olarak Çalışmış İse Son Çalıştığı İşyerinin"_s).span(2),
                                 text(u"Bulunduğu İl "_s, u"OncIs_Sehir"_s).width(160),
                                 text(u"Bulunduğu İlçe"_s, u"OncIs_Ilce"_s).width(160), memo(u"Ünvanı"_s, u"OncIs_Unvan"_s).height(40),
                                 memo(u"Adresi"_s, u"OncIs_Adres"_s).height(40)}};
    // The start date opens the last section, three fields per row. EK-2 follows it with a new-row
    // caption and two ticks, EK-7 with the directorate text on a new row.
    QList<FieldDef> last{date(u"Sigortalının, İşe Başladığı / Başlayacağı Tarih"_s, u"Is_BasTarih"_s).width(120)};
    if (d.entry)
        last << caption(u"Sigortalı İş Kanunun 30 uncu Maddesine Göre Çalıştırılıyorsa"_s).newRow() << check(u"Sakat"_s, u"Sakat"_s)
             << check(u"Eski Hükümlü"_s, u"EskiHukum"_s);
    else
        last << text(u"Belgenin Verileceği Sigorta Müdürlüğü"_s, u"SigortaMudur"_s).width(250).newRow();

    // Two field-section tabs and no grid tab. The second tab stacks the social list, the
    // institution table, the previous-workplace section and the last section.
    return {
        {u"Sigortalı Bilgileri"_s, {nature, insured}, {}, {}},
        {u"Sosyal Güvenlik Bilgileri"_s,
         {FieldSection{u"  C-Sigortalının Sosyal Güvenlik Bilgileri"_s, 1, social}, institutions, previous,
          FieldSection{QString(), 3, last}},
         {},
         {}},
    };
}

// The list, the record window's rules and the print of both declarations.
void declarationRules(OfficialForm& f, const Declaration& d)
{
    // Everything set here overwrites what the caller assigned before. ek2 and ek7 therefore leave
    // these members alone and call this after their own list settings. The tabs are built last
    // from d.
    f.list.icon = app::IconKind::SskForm;
    f.list.groupStatistics = false;
    f.listFormats = {{u"Is_BasTarih"_s, kDate}};
    f.side = {{u" Adı Soyadı"_s, u"PERSONEL"_s}, {u" İşe Giriş Tarihi"_s, u"Is_BasTarih"_s}, {u" Firma"_s, u"FIRMA"_s}};
    f.contextPrintFrees = true;
    // An untouched tick saves as 0, never as empty; a form saved without a company keeps 0 for
    // it (the column takes no empty value) and prints its fixed texts only.
    f.newRowDefaults = {{d.drawsPension, 0}, {u"MaasAlmaBagkur"_s, 0}, {u"MaasAlmaDiger"_s, 0}, {u"FirmaID"_s, 0}};
    // The Sakat and EskiHukum ticks exist only when entry is set, so their zero defaults are added
    // only then.
    if (d.entry) f.newRowDefaults << QPair<QString, QVariant>{u"Sakat"_s, 0} << QPair<QString, QVariant>{u"EskiHukum"_s, 0};
    f.tabs = declarationTabs(d);
    // Names the registry-number text from section B. EK-2 and EK-7 pair it with personInfoSlot
    // instead of recordSlot.
    f.personInfoField = u"SSKSicilNo"_s;
    // recordPrintFrees and viewNeedsSavedRow are set for the two declarations and for no other
    // form.
    f.recordPrintFrees = true;
    f.viewNeedsSavedRow = true;
}

// EK-2 entry declaration. It has its own person and company lists, and its shared body comes from
// declarationRules with entry set.
OfficialForm ek2()
{
    OfficialForm f;
    f.key = u"ek2"_s;
    f.menuCaption = u"SSK Sigortalı İşe Giriş Bildirgesi EK-2"_s;
    f.summaryCode = 4;
    f.list.windowClass = u"FrmIseGiris"_s;
    f.list.caption = u"Sigortalı İşe Giriş Bildirgesi"_s;
    f.list.title = u"             Sigortalı İşe Giriş Bildirgesi"_s;
    f.list.toolbar = app::standardToolbar(u"Rapor"_s);
    // The insurance branch shows as its stored digit, 1 or 2.
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200),
                      col(u"Firma"_s, u"Firma"_s, 160),
                      col(u"Belge Mahiyeti"_s, u"BelgeMahiyet"_s, 110),
                      col(u"İş Baş. Tarihi"_s, u"Is_BasTarih"_s, 110),
                      col(u"Sigorta Kolu"_s, u"SigortaKolu"_s, 90),
                      col(u"Kontrol No"_s, u"KontrolNo"_s, 110)};
    // Two nested RIGHT JOINs keep every IseGiris row whether or not its employee or company
    // exists. Only BelgeMahiyet is decoded: 1 to 'İlk', 2 to 'Tekrar', anything else to an empty
    // string.
    f.listSql = u"SELECT IseGiris.Is_BasTarih, IseGiris.SigortaKolu, IseGiris.KontrolNo, Firma.Firma, Personel.AdSoyad, IseGiris.ID, "
                "IIF(IseGiris.BelgeMahiyet=1,'İlk',IIF(IseGiris.BelgeMahiyet=2,'Tekrar','')) as BelgeMahiyet FROM Firma RIGHT JOIN "
                "(Personel RIGHT JOIN IseGiris ON Personel.ID = IseGiris.PersonelID) ON Firma.ID = IseGiris.FirmaID Order BY "
                "IseGiris.ID Desc"_s;
    f.sharedDataset = u"IseGiris"_s;
    // The company list name is passed again as Declaration::companies below, so the two strings
    // must stay identical.
    f.windowLists = {u"Dm2.IseGirisPer"_s, u"Dm2.IseGirisFirma"_s};
    f.sideTitle = u"  Seçili İşe Giriş Bildirgesi"_s;
    f.printEntry = u"İşe Giriş Bildirgesini Görüntüle"_s;
    // In a Qt menu caption the ampersand marks the following letter as the mnemonic.
    f.contextPrintEntry = u"İşe &Giriş Bildirgesini Görüntüle"_s;

    f.recordClass = u"FrmIseGirisKayit"_s;
    f.recordCaption = u"Sigortalı İşe Giriş Bildirgesi Kayıt"_s;
    f.recordHeader = u"          Sigortalı İşe Giriş Bildirgesi Bilgileri"_s;
    f.viewButton = u"Bildirge Görüntüle"_s;
    f.saveQuestion = u"İşe giriş bildirgesini görüntülemek istermisiniz ?"_s;
    f.personTarget = 3;
    f.companyTarget = 0;
    // Brace order follows Declaration: entry true, the company list, then EK-2's pension columns
    // Maas_ES and MaasAlmaES.
    declarationRules(f, {true, u"Dm2.IseGirisFirma"_s, u"Maas_ES"_s, u"MaasAlmaES"_s});
    f.printParam = u"IGID"_s;
    f.listSlot = &data::RuleTargets::iseGirisList;
    // declarationRules supplies the matching personInfoField.
    f.personInfoSlot = &data::RuleTargets::iseGirisRecord;
    return f;
}

// EK-7 notification. It has the same shape as EK-2 with entry false, so the directorate field
// replaces the branch radio and the article-30 ticks.
OfficialForm ek7()
{
    OfficialForm f;
    f.key = u"ek7"_s;
    f.menuCaption = u"SSK Sigortalı Bildirim Belgesi EK-7"_s;
    f.summaryCode = 8;
    f.list.windowClass = u"FrmSSKEk7"_s;
    f.list.caption = u"Sigortalı Bildirim Belgesi [Ek-7]"_s;
    f.list.title = u"             Sigortalı Bildirim Belgesi"_s;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Firma"_s, u"Firma"_s, 160),
                      col(u"Belge Mahiyeti"_s, u"BelgeMahiyet"_s, 110), col(u"İşe Baş. Tarihi"_s, u"Is_BasTarih"_s, 110)};
    // Same join shape as EK-2 over SSKEK7. Only the nature column is decoded, and there is no
    // branch or control number.
    f.listSql = u"SELECT Personel.AdSoyad, Firma.Firma, SSKEK7.Is_BasTarih, SSKEK7.ID, IIF(SSKEK7.BelgeMahiyet=1,'İlk', "
                "IIF(SSKEK7.BelgeMahiyet=2,'Tekrar','')) as BelgeMahiyet FROM Firma RIGHT JOIN (Personel RIGHT JOIN SSKEK7 ON "
                "Personel.ID = SSKEK7.PersonelID) ON Firma.ID = SSKEK7.FirmaID Order By SSKEK7.ID Desc"_s;
    f.sharedDataset = u"SSKEk7"_s;
    // The company list name is repeated in the Declaration below and must be written the same way
    // in both places, lower-case f included.
    f.windowLists = {u"Dm2.Ek7Per"_s, u"Dm2.Ek7firma"_s};
    f.sideTitle = u"  Sigortalı Bildirim Belgesi"_s;
    f.printEntry = u"Sigortalı Bildirim Belgesi Görüntüle"_s;
    f.contextPrintEntry = u"Sigortalı Bildirim Belgesi &Görüntüle"_s;

    f.recordClass = u"FrmSSKEk7Kayit"_s;
    f.recordCaption = u"Sigortalı Bildirim Belgesi [Ek-7] Kayıt"_s;
    f.recordHeader = u"          Sigortalı Bildirim Belgesi"_s;
    f.viewButton = u"Belge Görüntüle"_s;
    f.saveQuestion = u"Sigortalı bildirim belgesini görüntülemek istermisiniz ?"_s;
    f.personTarget = 7;
    f.companyTarget = 3;
    // entry is false, and the pension columns are spelled Maas_Es and MaasAlmaEs.
    declarationRules(f, {false, u"Dm2.Ek7firma"_s, u"Maas_Es"_s, u"MaasAlmaEs"_s});
    f.printParam = u"Ek7ID"_s;
    f.listSlot = &data::RuleTargets::ek7List;
    f.personInfoSlot = &data::RuleTargets::ek7Record;
    return f;
}

// A tick storing 2 when set and 1 when not, as the İŞKUR forms keep their yes/no columns.
Field tick(const QString& caption, const QString& field)
{
    // Starts from an ordinary check field and changes only its stored codes. Everything else comes
    // from check().
    FieldDef d = check(caption, field);
    // A new row that defaults such a column to 1, such as Madde193 in iab or Belge_IAB in the
    // petition, therefore starts unticked.
    d.codes = {1, 2};
    // Wraps the edited definition back into the Field type the other builders return.
    return Field(d);
}

// Employment-agency leaving declaration. It has two ticks that control dependent fields, a
// sections tab with parts B and C, and a premium grid.
OfficialForm iab()
{
    OfficialForm f;
    f.key = u"iab"_s;
    f.menuCaption = u"İŞKUR İşten Ayrılma Bildirgesi"_s;
    f.summaryCode = 5;
    f.list.windowClass = u"FrmIAB"_s;
    f.list.caption = u"İŞKUR İşten Ayrılma Bildirgesi"_s;
    f.list.title = u"             İŞKUR İşten Ayrılma Bildirgesi"_s;
    f.list.icon = app::IconKind::IskurForm;
    f.list.groupStatistics = false;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Firma"_s, u"Firma"_s, 160), col(u"Giriş Tarihi"_s, u"Is_Giris"_s, 110),
                      col(u"Çıkış Tarihi"_s, u"Is_Cikis"_s, 110), col(u"Belge Düz. Tarihi"_s, u"Duzen_Tarih"_s, 110)};
    // Firma joins IAB inside the brackets and Personel joins outside, but both are RIGHT JOINs, so
    // every IAB row is still kept.
    f.listSql = u"SELECT Personel.AdSoyad, Firma.Firma, IAB.Is_Giris, IAB.Is_Cikis, IAB.Duzen_Tarih, IAB.ID FROM Personel RIGHT JOIN "
                "(Firma RIGHT JOIN IAB ON Firma.ID = IAB.FirmaID) ON Personel.ID = IAB.PersonelID Order By IAB.ID Desc"_s;
    f.listFormats = {{u"Is_Giris"_s, kDate}, {u"Is_Cikis"_s, kDate}, {u"Duzen_Tarih"_s, kDate}};
    f.sharedDataset = u"IAB"_s;
    f.windowLists = {u"Dm2.IAB_Per"_s, u"Dm2.IAB_Firma"_s};
    f.sideTitle = u"  Seçili İşten Ayrılma Bildirgesi"_s;
    // The company entry carries a third value, true, which no other side entry in this file sets.
    f.side = {{u" Adı Soyadı"_s, u"PERSONEL"_s},
              {u" İşe Giriş Tarihi"_s, u"Is_Giris"_s},
              {u" Firma"_s, u"Firma"_s, true},
              {u" İşten Çıkış Tarihi"_s, u"Is_Cikis"_s},
              {u" Belge Düzenleme Tarihi"_s, u"Duzen_Tarih"_s}};
    f.printEntry = u"İşten Ayrılma Bildirgesini Görüntüle"_s;
    f.contextPrintEntry = u"İşten Ayrılma Bildirgesini &Görüntüle"_s;
    f.contextPrintFrees = true;
    f.editEmptyStartsRow = true;
    // A declaration saved before a company is chosen keeps 0 for it: the column takes no empty value.
    f.newRowDefaults = {{u"Madde193"_s, 1}, {u"Madde506"_s, 1}, {u"FirmaID"_s, 0}};

    f.recordClass = u"FrmIABKayit"_s;
    f.recordCaption = u"İŞKUR İşten Ayrılma Bildirgesi Bilgileri"_s;
    f.recordHeader = f.recordCaption;
    f.viewButton = u"Bildirge Görüntüle"_s;
    f.saveQuestion = u"İşten ayrılma bildirgesini görüntülemek istermisiniz ?"_s;
    // Madde193 and Madde506 are tick fields, and each is followed by the fields that dependents
    // ties to it. The grid tab carries its own title, part D.
    f.tabs = {
        {u"Sigortalı ve İşveren Bilgileri"_s,
         {FieldSection{u"  A-Sigortalı ve İşveren Bilgileri"_s,
                       1,
                       {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.IAB_Per"_s, u"AdSoyad"_s).width(250),
                        lookup(u"İşveren Firma"_s, u"FirmaID"_s, u"Dm2.IAB_Firma"_s, u"Firma"_s).width(250),
                        tick(u"193 sayılı Gelir Vergisi Kanunun 31 inci maddesi kapsamında ise."_s, u"Madde193"_s),
                        number(u"Sakatlık Derecesi"_s, u"Sak_Derece"_s).width(60),
                        radio(u"Sakatlık Vergi Dilimi"_s, u"Sak_Dilim"_s, {u"1"_s, u"2"_s, u"3"_s}),
                        tick(u"Sigortalı, 506 sayılı Kanunun geçici 20 nci maddesi kapsamında  ise. "_s, u"Madde506"_s),
                        text(u"Sandık Adı"_s, u"San_Adi"_s).width(250), text(u"Sandık Sicil No"_s, u"San_SicilNo"_s).width(150)}}},
         {},
         {}},
        {u"Sigortalının İşyerindeki Çalışma Bilgileri"_s,
         {FieldSection{
              u"  B-Sigortalının İşyerindeki Çalışma Bilgileri"_s,
              1,
              {text(u"İşten Çıkış Nedeni"_s, u"Cikis_Neden"_s).width(300), date(u"İşe Giriş Tarihi"_s, u"Is_Giris"_s).width(120),
               date(u"İşten Çıkış Tarihi"_s, u"Is_Cikis"_s).width(120),
               money(u"Son Aldığı Aylık Net Ücret"_s, u"Son_NetUcret"_s).width(120),
               number(u"Son üç yıl içinde bu işyerindeki işsizlik sigortası  prim ödeme gün sayısı"_s, u"SonPrim_GunSayi"_s).width(60)}},
          FieldSection{u"  C-Bildirge İşlem Bilgileri"_s,
                       1,
                       {text(u"Bildirgenin verileceği İŞKUR birimi"_s, u"Iskur_Birim"_s).width(250),
                        date(u"Düzenleme Tarihi"_s, u"Duzen_Tarih"_s).width(120),
                        date(u"Sigortalıya Tebliğ Tarihi"_s, u"Teblig_Tarih"_s).width(120)}}},
         {},
         {}},
        {u"Prim Ödeme Bilgileri"_s,
         {},
         u"  D-Prim Ödeme Bilgileri"_s,
         {col(u"Yıl"_s, u"Yil"_s, 60), col(u"Ay"_s, u"Ay"_s, 70), col(u"Brüt Ücret"_s, u"UcretRakam"_s, 100),
          col(u"Prim Gün Sayısı"_s, u"PrimGunSayi"_s, 100), col(u"Eksik Gün Sayısı ve Nedeni"_s, u"EksikGun"_s, 200)}},
    };
    f.personTarget = 4;
    f.companyTarget = 1;
    // Each entry names a controlling tick, the code 2 that tick() stores when set, an empty third
    // value, its controlled fields and false. Madde193 controls the two disability fields, and
    // Madde506 the fund name and number.
    f.dependents = {{u"Madde193"_s, 2, {}, {u"Sak_Derece"_s, u"Sak_Dilim"_s}, false},
                    {u"Madde506"_s, 2, {}, {u"San_Adi"_s, u"San_SicilNo"_s}, false}};
    // The start date, the company and both disability fields. The latter two also appear under
    // Madde193 in dependents.
    f.ruleFilled = {u"Is_Giris"_s, u"FirmaID"_s, u"Sak_Derece"_s, u"Sak_Dilim"_s};
    // Madde193 is named again here, so renaming that column means changing it in the tab,
    // newRowDefaults, dependents and this line.
    f.disabilityTick = u"Madde193"_s;
    f.printParam = u"IAID"_s;
    f.listSlot = &data::RuleTargets::iabList;
    f.leavingSlot = &data::RuleTargets::iabRecord;
    return f;
}

// Unemployment-benefit petition. It has a radio that controls three benefit fields, a ticked list
// of attachments, and a previous-jobs grid read per employee.
OfficialForm iabDilekce()
{
    OfficialForm f;
    f.key = u"iab-dilekce"_s;
    f.menuCaption = u"İŞKUR İşsizlik Ödeneği Talep Dilekçesi"_s;
    f.summaryCode = 6;
    f.list.windowClass = u"FrmIABDil"_s;
    f.list.caption = u"İŞKUR İşsizlik Ödeneği Talep Dilekçesi"_s;
    f.list.title = u"             İŞKUR İşsizlik Ödeneği Talep Dilekçesi"_s;
    f.list.icon = app::IconKind::IskurForm;
    f.list.groupStatistics = false;
    f.list.columns = {col(u"Personel"_s, u"AdSoyad"_s, 200), col(u"Belge Düz. Tarihi"_s, u"Belge_Tarih"_s, 110),
                      col(u"Hizmet Akdinin Sona Erdiği Tarih"_s, u"Hiz_Son_Tarih"_s, 190),
                      col(u"Dilekçenin Verileceği İŞKUR Birimi"_s, u"Belge_Kurum"_s, 210)};
    f.listSql = u"SELECT Personel.AdSoyad, IABDil.Belge_Tarih, IABDil.Hiz_Son_Tarih, IABDil.Belge_Kurum, IABDil.ID FROM Personel RIGHT "
                "JOIN IABDil ON Personel.ID = IABDil.PersonelID Order By IABDil.ID Desc"_s;
    f.listFormats = {{u"Belge_Tarih"_s, kDate}, {u"Hiz_Son_Tarih"_s, kDate}};
    f.sharedDataset = u"IABDil"_s;
    f.windowLists = {u"Dm2.IABDil_Per"_s};
    f.sideTitle = u"  Seçili İşsizlik Ödeneği Talep Dilekçesi"_s;
    f.side = {{u" Adı Soyadı"_s, u"PERSONEL"_s}};
    f.printEntry = u"Dilekçe Görüntüle"_s;
    // Copies printEntry, so this line must stay below the one that sets it.
    f.contextPrintEntry = f.printEntry;
    f.contextPrintFrees = true;
    // Odenek_Alma starts at 2, the value that dependents below lists third. The two attachment
    // ticks start at 1, which tick() stores for unset.
    f.newRowDefaults = {{u"Belge_IAB"_s, 1}, {u"Belge_Nufus"_s, 1}, {u"Odenek_Alma"_s, 2}};

    f.recordClass = u"FrmIABDilKayit"_s;
    f.recordCaption = u"İŞKUR İşsizlik Ödeneği Talep Dilekçesi"_s;
    f.recordHeader = f.recordCaption;
    f.viewButton = u"Dilekçe Görüntüle"_s;
    f.saveQuestion = u"Dilekçeyi görüntülemek istermisiniz ?"_s;
    f.tabs = {
        {u"Dilekçe Bilgileri"_s,
         {FieldSection{u"  Dilekçe Bilgileri"_s,
                       1,
                       {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.IABDil_Per"_s, u"AdSoyad"_s).width(250),
                        date(u"Dilekçe tarihi"_s, u"Belge_Tarih"_s).width(120),
                        radio(u"Daha önce işsizlik ödeneği"_s, u"Odenek_Alma"_s, {u"Aldım"_s, u"Almadım"_s}),
                        date(u"İşsizlik ödeneği başlangıç tarihi"_s, u"Odenek_Bas"_s).width(120),
                        date(u"İşsizlik ödeneği bitiş tarihi"_s, u"Odenek_Bit"_s).width(120),
                        text(u"İşsizlik Ödeneği Alınan Türkiye İş Kurumu Birimi"_s, u"Odenek_Kurum"_s).width(250),
                        date(u"Hizmet akdinin sona erdiği tarih"_s, u"Hiz_Son_Tarih"_s).width(120)}}},
         {},
         {}},
        {u"Beyan ve Talep"_s,
         {FieldSection{u"  Beyan ve Talep"_s,
                       1,
                       {text(u"Dilekçenin verileceği İŞKUR müdürlüğü"_s, u"Belge_Kurum"_s).width(250), caption(u"Dilekçe ekleri"_s),
                        tick(u"İşten ayrılma bildirgesi"_s, u"Belge_IAB"_s), tick(u"Kimlik belgesi fotokopisi"_s, u"Belge_Nufus"_s),
                        text(u"İşsizlik ödeneğine hak kazanılırsa ödeneğin yatırılması istenen banka"_s, u"Odenek_Banka"_s).width(250),
                        text(u"Şube ismi"_s, u"Odenek_Sube"_s).width(250)}}},
         {},
         {}},
        {u"Son 3 Yıl İçindeki Çalışma Bilgileri"_s,
         {},
         u"  Son 3 Yıl İçindeki Çalışma Bilgileri"_s,
         {col(u"Firma İsmi"_s, u"FirmaAd"_s, 220), col(u"Görev"_s, u"Gorev"_s, 150), col(u"Giriş Tarihi"_s, u"Is_Giris"_s, 100),
          col(u"Çıkış Tarihi"_s, u"Is_Cikis"_s, 100)}},
    };
    f.personTarget = 5;
    // Unlike iab's entries, this one gives both 1 and 2 and ends with true. It ties the
    // earlier-benefit radio to the benefit start, end and office fields.
    f.dependents = {{u"Odenek_Alma"_s, 1, 2, {u"Odenek_Bas"_s, u"Odenek_Bit"_s, u"Odenek_Kurum"_s}, true}};
    // The named parameter :PerID has to be bound to an employee ID before the query runs. It
    // selects every OncekiIS row of that employee.
    f.personGridSql = u"Select * from OncekiIS Where PersonelID=:PerID"_s;
    f.printParam = u"IAID"_s;
    f.listSlot = &data::RuleTargets::iabDilList;
    // The petition fills previousJobsSlot where the visit forms fill recordSlot.
    f.previousJobsSlot = &data::RuleTargets::iabDilRecord;
    return f;
}

// Service contract. It has a contract tab and an extra-payment tab, no grid, and a term bounded by
// its start and end dates.
OfficialForm hizmetAkdi()
{
    OfficialForm f;
    f.key = u"hizmet-akdi"_s;
    f.menuCaption = u"Hizmet Akti"_s;
    f.summaryCode = 7;
    f.list.windowClass = u"FrmHizmetAkdi"_s;
    f.list.caption = u"Personel Hizmet Akdi"_s;
    f.list.title = u"             Personel Hizmet Akdi"_s;
    f.list.icon = app::IconKind::Contract;
    f.list.groupStatistics = false;
    // This is the only list that shows the ID, as a record number, and the only one with a
    // right-aligned column.
    f.list.columns = {col(u"Kayıt No"_s, u"ID"_s, 70),
                      col(u"Personel"_s, u"AdSoyad"_s, 180),
                      col(u"Firma"_s, u"Firma"_s, 150),
                      col(u"Akit Baş. Tarihi"_s, u"Akit_Bas"_s, 100),
                      col(u"Akit Bit. Tarihi"_s, u"Akit_Bit"_s, 100),
                      col(u"Yapıcalak İş"_s, u"Yapicalak_Is"_s, 150),
                      col(u"Brüt Tür"_s, u"BrutTur"_s, 80),
                      col(u"Brüt Ücret"_s, u"BrutUcret"_s, 100).right(),
                      col(u"Ek Ödeme A"_s, u"EkOdemeA"_s, 120),
                      col(u"Ek Ödeme B"_s, u"EkOdemeB"_s, 120),
                      col(u"Ek Ödeme C"_s, u"EkOdemeC"_s, 120),
                      col(u"Akit Tarihi"_s, u"Akit_Tarih"_s, 100)};
    // No sort order: the rows come as the file keeps them.
    f.listSql = u"SELECT IsAkit.Akit_Bas, IsAkit.Akit_Bit, IsAkit.Yapicalak_Is, IsAkit.BrutUcret, IsAkit.EkOdemeA, IsAkit.EkOdemeB, "
                "IsAkit.EkOdemeC, IsAkit.Akit_Tarih, Personel.AdSoyad, Firma.Firma, IsAkit.ID, IIF(IsAkit.BrutTur=1,'Günlük',"
                "IIF(IsAkit.BrutTur=2,'Haftalık', IIF(IsAkit.BrutTur=3,'Aylık',''))) as BrutTur FROM Firma RIGHT JOIN (Personel RIGHT "
                "JOIN IsAkit ON Personel.ID = IsAkit.PersonelID) ON Firma.ID = IsAkit.FirmaID;"_s;
    // BrutUcret gets a numeric mask. BrutTur needs none, because the IIF already turns 1, 2 and 3
    // into Günlük, Haftalık and Aylık.
    f.listFormats = {{u"Akit_Bas"_s, kDate}, {u"Akit_Bit"_s, kDate}, {u"Akit_Tarih"_s, kDate}, {u"BrutUcret"_s, u"#,###0.00"_s}};
    f.sharedDataset = u"IsAkit"_s;
    f.windowLists = {u"Dm2.IsAkitPer"_s, u"Dm2.IsAkitFirma"_s};
    f.sideTitle = u"  Seçili Hizmet Akdi"_s;
    f.side = {{u" Adı Soyadı"_s, u"PERSONEL"_s}, {u" Firma"_s, u"FIRMA"_s}, {u" İş Akdi Tarihi"_s, u"Akit_Bas"_s}};
    f.printEntry = u"Hizmet Akdi Görüntüle"_s;
    f.contextPrintEntry = f.printEntry;
    f.contextPrintFrees = true;
    // A contract saved before a company is chosen keeps 0 for it: the column takes no empty value.
    f.newRowDefaults = {{u"FirmaID"_s, 0}};

    f.recordClass = u"FrmHizmetAkdiKayit"_s;
    f.recordCaption = u"Hizmet Akdi Bilgileri"_s;
    f.recordHeader = u"          Personel Hizmet Akdi Bilgileri"_s;
    f.viewButton = u"İş Akdini Görüntüle"_s;
    f.saveQuestion = u"Hizmet akdini görüntülemek istermisiniz ?"_s;
    // The work to be done is printed on the contract, so it is entered here too.
    f.tabs = {
        {u"Akit Bilgileri"_s,
         {FieldSection{u"  Akit Bilgileri"_s,
                       1,
                       {lookup(u"Personel"_s, u"PersonelID"_s, u"Dm2.IsAkitPer"_s, u"AdSoyad"_s).width(250),
                        date(u"Akit Tarihi"_s, u"Akit_Tarih"_s).width(120),
                        lookup(u"Firma"_s, u"FirmaID"_s, u"Dm2.IsAkitFirma"_s, u"Firma"_s).width(250),
                        text(u"Yapılacak İş"_s, u"Yapicalak_Is"_s).width(250),
                        radio(u"Ücret türü"_s, u"BrutTur"_s, {u"Günlük"_s, u"Haftalık"_s, u"Aylık"_s}),
                        money(u"Verilecek brüt ücret tutarı"_s, u"BrutUcret"_s).width(120),
                        date(u"Akit Başlangıç Tarihi"_s, u"Akit_Bas"_s).width(120),
                        date(u"Akit Bitiş Tarihi"_s, u"Akit_Bit"_s).width(120)}}},
         {},
         {}},
        {u"Ek Ödenek Bilgileri"_s,
         {FieldSection{u"  Ek Ödenek Bilgileri"_s,
                       1,
                       {text(u"Ek Ödenek A"_s, u"EkOdemeA"_s).width(330), text(u"Ek Ödenek B"_s, u"EkOdemeB"_s).width(330),
                        text(u"Ek Ödenek C"_s, u"EkOdemeC"_s).width(330)}}},
         {},
         {}},
    };
    f.personTarget = 6;
    f.companyTarget = 2;
    // Only the company is listed as rule-filled here, against four fields in iab.
    f.ruleFilled = {u"FirmaID"_s};
    // This form is the only one that sets personRuleAtShow; the others keep the default.
    f.personRuleAtShow = false;
    // termStart and termEnd name the start and end date fields from the contract tab.
    f.termStart = u"Akit_Bas"_s;
    f.termEnd = u"Akit_Bit"_s;
    f.printParam = u"IAID"_s;
    f.listSlot = &data::RuleTargets::isAkitList;
    // presenceSlot is this form's second slot next to listSlot.
    f.presenceSlot = &data::RuleTargets::isAkitRecord;
    return f;
}

} // namespace

// Builds the eight forms on the first call into a function-local static. C++ runs its
// initialisation once even if callers race. Later calls return the same list, so references and
// pointers into it stay valid for the rest of the run.
const QList<OfficialForm>& officialForms()
{
    // Callers iterating the list see the forms in this order. EK-7 sits fifth here although its
    // summaryCode is 8.
    static const QList<OfficialForm> forms = {ek4(), ek5(), ek6(), ek2(), ek7(), iab(), iabDilekce(), hizmetAkdi()};
    return forms;
}

// Looks a form up by any of three names, its key, its list window class or its record window
// class, comparing each with db::TurkishText::equals.
const OfficialForm* officialForm(const QString& name)
{
    // Scans the eight entries in order, so the first form with any matching name wins. The
    // returned pointer points into the static list.
    for (const OfficialForm& f : officialForms())
        if (db::TurkishText::equals(f.key, name) || db::TurkishText::equals(f.list.windowClass, name) ||
            db::TurkishText::equals(f.recordClass, name))
            return &f;
    // An unknown name gives nullptr, so callers must check the result before dereferencing it.
    return nullptr;
}

} // namespace tirsa::forms
