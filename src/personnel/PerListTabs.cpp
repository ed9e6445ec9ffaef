/*
 * Builds the list pages of the personnel record window from data. Each page holds one or more
 * ListSections made from ListTabDefs, plus detail panels and totals blocks, and every section is
 * stored under its upper-cased dataset name. open() reopens the person-wide lists with the PerID
 * parameter, then sets the salary period and the travel day. The handlers for the period and the
 * day reopen the datasets bound to them and recompute the totals shown under them. The print
 * buttons emit printRequested for the owner to act on, and the instalment button opens one reused
 * DlgKesTaksit. personListCaptions reads the same defs to give field captions to the history
 * dialog.
 */
#include "PerListTabs.h"

#include "DlgKesTaksit.h"

#include "app/FieldForm.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "data/Dm1.h"
#include "data/PersonTotals.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DisplayFormat.h"
#include "db/JetDate.h"
#include "input/ComboBox.h"
#include "input/DateInput.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

namespace {

using app::ListSection;
using app::ListTabDef;
using namespace app::defs;

const QString kPersonelID = u"PersonelID"_s;
// The display format for every money total on these pages.
const QString kMoney = u"#,###0.00"_s;

const QString kGeneralGuard = u"Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız."_s;
const QString kGeneralGuardBlank = u"Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız. "_s;

// The premium editor's month list. startValues picks an entry by month minus one, so the order
// must run from the first month to the twelfth.
const QStringList kMonthNames{u"Ocak"_s,   u"Şubat"_s,   u"Mart"_s,  u"Nisan"_s, u"Mayıs"_s, u"Haziran"_s,
                              u"Temmuz"_s, u"Ağustos"_s, u"Eylül"_s, u"Ekim"_s,  u"Kasım"_s, u"Aralık"_s};

// The first day of the line's period, which every total over periods reads.
std::function<void(db::Dataset&)> periodStart(const QString& monthField, const QString& yearField)
{
    // Builds the first day of the line's period from its year and month fields. For example, month
    // 2 and year 2024 give 1 February 2024, stored as a JetDate. A month of 0 or 13 gives an
    // invalid date, and AUTOTarih is then set to null.
    return [monthField, yearField](db::Dataset& ds) {
        const QDate d(int(ds.asInt(yearField)), int(ds.asInt(monthField)), 1);
        ds.setValue(u"AUTOTarih"_s, d.isValid() ? QVariant(db::JetDate::fromDate(d)) : QVariant());
    };
}

ListTabDef premiumDef()
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"           Aylık Prim Ödeme Bilgileri"_s;
    s.dataset = u"VizitePuan"_s;
    s.columns = {col(u"Yıl"_s, u"Yil"_s, 50),
                 col(u"Ay"_s, u"Ay"_s, 70),
                 col(u"Prim Gun Sayısı"_s, u"PrimGunSayi"_s, 90),
                 col(u"Ücret (Rakamla)"_s, u"UcretRakam"_s, 100),
                 col(u"Ücret (Yazıyla)"_s, u"UcretYazi"_s, 200),
                 col(u"Ek Ödeme"_s, u"EkOdeme"_s, 90),
                 col(u"Diğer Ek Ödeme"_s, u"MahkemeEkOdeme"_s, 100),
                 col(u"Eksik Gün"_s, u"EksikGun"_s, 150)};
    s.guardMessage = u"Personelin ilk kayıt işlemini tamamlamadan prim kaydı yapamazsınız."_s;
    // The Ay input offers the month names, and startValues writes a name as well, so Ay holds
    // month text rather than a number.
    s.editor = {u"FrmVizitePuan"_s,
                u"Aylık Prim Ödeme Bilgileri Kaydı"_s,
                u"        Aylık Prim Ödeme Bilgileri"_s,
                {number(u"Yıl"_s, u"Yil"_s), list(u"Ay"_s, u"Ay"_s, kMonthNames), number(u"Prim Ödeme Gün Sayısı"_s, u"PrimGunSayi"_s),
                 money(u"Hakettiği Ücret"_s, u"UcretRakam"_s), text(u"Hakettiği Ücret [Yazıyla]"_s, u"UcretYazi"_s),
                 money(u"Ek Ödemeler"_s, u"EkOdeme"_s),
                 money(u"İşverence veya Mahkemelerce Ödenmesine Karar Ver. Ücretler"_s, u"MahkemeEkOdeme"_s),
                 text(u"Ay içinde eksik  prim  gün sayısı var ise nedeni"_s, u"EksikGun"_s)}};
    // A new line is for this month of this year, the month chosen by its name.
    s.startValues = [](db::Dataset& ds) {
        const QDate today = QDate::currentDate();
        ds.setValue(u"Yil"_s, today.year());
        // QDate::month() is 1 to 12, so the index is always 0 to 11.
        ds.setValue(u"Ay"_s, kMonthNames.at(today.month() - 1));
    };
    return s;
}

ListTabDef previousJobsDef()
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Daha Önceki İşyeri Bilgileri"_s;
    s.dataset = u"OncekiIS"_s;
    s.columns = {col(u"Firma İsmi"_s, u"FirmaAd"_s, 200), col(u"Firma Adresi"_s, u"FirmaAdres"_s, 250), col(u"Görevi"_s, u"Gorev"_s, 150),
                 col(u"Giriş Tarihi"_s, u"Is_Giris"_s, 90), col(u"Çıkış Tarihi"_s, u"Is_Cikis"_s, 90)};
    s.guardMessage = u"Personelin ilk kayıt işlemini tamamlamadan, daha önceki işyeri kaydı yapamazsınız."_s;
    // No startValues are set, so a new line starts with only the person's key.
    s.editor = {u"FrmOncekiIsKayit"_s,
                u"Önceki İş Yeri Bilgileri"_s,
                u"          Önceki İş Yeri Bilgileri"_s,
                {text(u"Firma İsmi / Ünvanı"_s, u"FirmaAd"_s), text(u"İşyerindeki Görevi"_s, u"Gorev"_s),
                 date(u"İşe Giriş Tarihi"_s, u"Is_Giris"_s), date(u"İşten Çıkış Tarihi"_s, u"Is_Cikis"_s),
                 memo(u"Firma Adresi"_s, u"FirmaAdres"_s).height(60)}};
    return s;
}

ListTabDef visaDef()
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Vize Bilgileri"_s;
    s.dataset = u"Vize"_s;
    s.columns = {col(u"Ülke / Bölge Adı"_s, u"ULKE"_s, 200), col(u"Vize Başlangıç Tarihi"_s, u"VizeBasTarih"_s, 130),
                 col(u"Vize Bitiş Tarihi"_s, u"VizeBitTarih"_s, 130), col(u"Vize Ücreti"_s, u"VizeUcret"_s, 100),
                 col(u"Ödeme Turü"_s, u"OdemeTur"_s, 90)};
    s.guardMessage = u"Personelin ilk kayıt işlemini tamamlamadan vize kaydı yapamazsınız."_s;
    s.parentKeyAgainOnEdit = true;
    // The trailing true is saveIsDefault, so Enter in the dialog saves. The quota and leave
    // editors set it too.
    s.editor = {u"FrmVizeKayit"_s,
                u"Vize Kayıt"_s,
                u"        Vize Bilgileri"_s,
                {lookup(u"Ülke / Bölge Adı"_s, u"UlkeID"_s, u"Ulke"_s, u"Ulke"_s), date(u"Vize Başlangıç Tarihi"_s, u"VizeBasTarih"_s),
                 date(u"Vize Bitiş Tarihi"_s, u"VizeBitTarih"_s), money(u"Vize Ücreti"_s, u"VizeUcret"_s),
                 list(u"Ödeme Türü"_s, u"OdemeTur"_s, {u"TRL"_s, u"USD"_s, u"EUR"_s})},
                true};
    return s;
}

ListTabDef quotaDef()
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Personel Senelik İzin Kotaları"_s;
    s.dataset = u"PerIzinKota"_s;
    s.columns = {col(u"Yıl"_s, u"HakYil"_s, 60), col(u"İzin Kota Açıklaması"_s, u"IzinTur"_s, 250),
                 col(u"Kota Miktarı (Gün)"_s, u"GunSayi"_s, 120)};
    s.guardMessage = kGeneralGuard;
    s.editor = {u"DlgIzinKota"_s,
                u"İzin Kota"_s,
                u"         Personel İzin Kotası"_s,
                {number(u"Kota'nın ait Olduğu Yıl"_s, u"HakYil"_s), number(u"Kota Miktarı [Gün]"_s, u"GunSayi"_s),
                 text(u"Kota Açıklaması [Senelik İzin, Hamilelik vs..]"_s, u"IzinTur"_s)},
                true};
    // A new quota is for the current year. The days and the description are left for the user.
    s.startValues = [](db::Dataset& ds) { ds.setValue(u"HakYil"_s, QDate::currentDate().year()); };
    return s;
}

ListTabDef leaveDef()
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Personelin Kullanmış Olduğu İzinler"_s;
    s.dataset = u"PerIzin"_s;
    s.columns = {col(u"Başlangıç Tarihi"_s, u"BasTarih"_s, 110), col(u"Izin Nedeni"_s, u"IzinNeden"_s, 220),
                 col(u"Bitiş Tarihi"_s, u"BitTarih"_s, 110), col(u"Kullanılan Gün Miktarı"_s, u"GunSayi"_s, 140)};
    s.guardMessage = kGeneralGuard;
    s.extraButtons = {u"Yazdır"_s};
    s.editor = {u"DlgPerIzin"_s,
                u"Personel Kullanılan İzin Bilgileri"_s,
                u"         Personel İzin Bilgileri"_s,
                {date(u"Başlangıç Tarihi"_s, u"BasTarih"_s), date(u"Bitiş Tarihi"_s, u"BitTarih"_s), number(u"Gün Sayısı"_s, u"GunSayi"_s),
                 text(u"İzin Açıklaması [Senelik İzin, Hamilelik vs..]"_s, u"IzinNeden"_s)},
                true};
    return s;
}

// start comes from salaryPage and writes the period chosen on that page. The period inputs are
// read-only, so a line keeps the period it was created in. personListCaptions passes an empty
// start, which leaves startValues unset.
ListTabDef earningsDef(std::function<void(db::Dataset&)> start)
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Personel Aylık Hakediş Bilgileri [Maaş, prim, ikramiye, fazla mesai vs..]"_s;
    s.dataset = u"PerMaas"_s;
    s.columns = {col(u"Ay"_s, u"MaasDonemAy"_s, 40), col(u"Yıl"_s, u"MaasDonemYil"_s, 50), col(u"Hakediş Türü"_s, u"MaasTur"_s, 150),
                 col(u"Tutar"_s, u"Maas"_s, 100).right(), col(u"Tarih"_s, u"Tarih"_s, 90)};
    s.guardMessage = kGeneralGuardBlank;
    s.extraButtons = {u"Yazdır"_s};
    s.editor = {u"FrmPerMaas"_s,
                u"Personel aylık hakediş bilgileri"_s,
                u"          Personel Aylık Hakediş Bilgileri"_s,
                {number(u"Maaş dönemi [Yıl]"_s, u"MaasDonemYil"_s).readOnly(), number(u"Maaş dönemi [Ay]"_s, u"MaasDonemAy"_s).readOnly(),
                 text(u"Hakediş türü"_s, u"MaasTur"_s).offering({u"Maaş"_s, u"Fazla Mesai"_s, u"Prim"_s, u"İkramiye"_s, u"Diğer"_s}),
                 money(u"Hakediş Tutarı"_s, u"Maas"_s), date(u"Tarih"_s, u"Tarih"_s), memo(u"Açıklama"_s, u"Aciklama"_s).height(60)}};
    // Runs just before the post, so AUTOTarih follows the period even when the line is edited.
    s.editor.beforePost = periodStart(u"MaasDonemAy"_s, u"MaasDonemYil"_s);
    s.startValues = std::move(start);
    return s;
}

ListTabDef deductionsDef(std::function<void(db::Dataset&)> start)
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Aysonu Öncesi Yapılan Ödeme ve Kesintiler [Avans, ceza vs..]"_s;
    s.dataset = u"PerMaasKesinti"_s;
    s.columns = {col(u"Ay"_s, u"KesDonemAy"_s, 40), col(u"Yıl"_s, u"KesDonemYil"_s, 50), col(u"Kesinti Konusu"_s, u"KesTur"_s, 150),
                 col(u"Kesinti Tutarı"_s, u"Kesinti"_s, 100).right(), col(u"Tarih"_s, u"Tarih"_s, 90)};
    s.guardMessage = kGeneralGuard;
    // The deductions section has this one extra button. salaryPage connects every extra click of
    // this section to openInstalments.
    s.extraButtons = {u"Taksit. Kesinti"_s};
    s.editor = {u"FrmPerKesinti"_s,
                u"Yapılan ödeme ve kesintiler"_s,
                u"          Yapılan Ödeme ve Kesintiler"_s,
                {number(u"Kesinti dönemi [Yıl]"_s, u"KesDonemYil"_s).readOnly(),
                 number(u"Kesinti dönemi [Ay]"_s, u"KesDonemAy"_s).readOnly(),
                 text(u"Kesinti türü"_s, u"KesTur"_s).offering({u"Avans"_s, u"Ceza"_s, u"Diğer"_s}),
                 money(u"Kesinti tutarı"_s, u"Kesinti"_s), date(u"Tarih"_s, u"Tarih"_s), memo(u"Açıklama"_s, u"KesAciklama"_s).height(60)}};
    s.editor.beforePost = periodStart(u"KesDonemAy"_s, u"KesDonemYil"_s);
    s.startValues = std::move(start);
    return s;
}

ListTabDef advancesDef(std::function<void(db::Dataset&)> start)
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Verilen Avanslar"_s;
    s.dataset = u"PerHarcirah"_s;
    // This list and the expenses list use their own key field instead of ID.
    s.keyField = u"PERHARCIRAH_ID"_s;
    s.columns = {col(u"Tarih"_s, u"Tarih"_s, 90), col(u"Görev"_s, u"Gorev"_s, 200), col(u"Açıklama"_s, u"Aciklama"_s, 200),
                 col(u"Avans Tutar"_s, u"Avans_Tutar"_s, 100).right()};
    s.guardMessage = kGeneralGuardBlank;
    s.extraButtons = {u"Yazdır"_s};
    // The date is read-only in the editor, so an advance keeps the travel day that was chosen when
    // it was created.
    s.editor = {u"FrmPerHarcirah"_s,
                u"Perseonel Harcırah"_s,
                u"          Personel Harcırah Bilgileri"_s,
                {date(u"Tarih"_s, u"Tarih"_s).readOnly(), text(u"Harcırah Görev Tanımı"_s, u"Gorev"_s),
                 money(u"Harcırah Tutarı"_s, u"Avans_Tutar"_s), memo(u"Açıklama"_s, u"Aciklama"_s).height(60)}};
    s.startValues = std::move(start);
    return s;
}

ListTabDef expensesDef(std::function<void(db::Dataset&)> start)
{
    ListTabDef s;
    s.parentKey = kPersonelID;
    s.title = u"          Yapılan Harcamalar"_s;
    s.dataset = u"PerHarcama"_s;
    s.keyField = u"PERHARCAMA_ID"_s;
    s.columns = {col(u"Tarih"_s, u"Tarih"_s, 90), col(u"Görev"_s, u"Gorev"_s, 200), col(u"Açıklama"_s, u"Aciklama"_s, 200),
                 col(u"Harcama Tutarı"_s, u"Harcama_Tutar"_s, 100).right()};
    s.guardMessage = kGeneralGuardBlank;
    s.editor = {u"FrmPerHarcama"_s,
                u"Personel Masraf Bilgileri"_s,
                u"          Personel Masraf Bilgileri"_s,
                {date(u"Tarih"_s, u"Tarih"_s).readOnly(), text(u"Harcırah Görev Tanımı"_s, u"Gorev"_s),
                 money(u"Masraf Tutarı"_s, u"Harcama_Tutar"_s), text(u"Açıklama"_s, u"Aciklama"_s)}};
    s.startValues = std::move(start);
    return s;
}

// A block of right-aligned values under their captions, with a "+" rule before the last.
QWidget* totalsBlock(const QStringList& captions, QList<QLabel*>& values, QWidget* parent)
{
    // Each caption gets a row. Before the last caption, an extra row holds the rule and the "+".
    // For example, with three captions the rows are 0 and 1 for the first two, row 2 for the rule,
    // and row 3 for the last caption. The labels are named Total0, Total1 and so on by caption
    // index, not by row, and are appended to values in caption order.
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    int row = 0;
    for (int i = 0; i < captions.size(); ++i) {
        if (i == captions.size() - 1) {
            auto* rule = new QFrame(box);
            rule->setFrameShape(QFrame::HLine);
            g->addWidget(rule, row, 1);
            g->addWidget(new QLabel(u"+"_s, box), row, 2);
            ++row;
        }
        g->addWidget(new QLabel(captions[i], box), row, 0);
        auto* v = new QLabel(box);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(110);
        v->setObjectName(u"Total%1"_s.arg(i));
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        g->addWidget(v, row, 1);
        values << v;
        ++row;
    }
    return box;
}

void showTotals(const QList<QLabel*>& labels, const QList<double>& values)
{
    // Stops at the shorter of the two lists, so extra values or labels are ignored.
    for (int i = 0; i < labels.size() && i < values.size(); ++i) labels[i]->setText(db::DisplayFormat::number(values[i], kMoney));
}

void reopen(db::Dataset& ds, const db::Params& params)
{
    // Pending edits are cancelled and the dataset is closed before the parameters change, so
    // open() runs with the new parameters. Parameters are only set, so an old one that is not in
    // params keeps its value.
    ds.cancel();
    ds.close();
    for (auto it = params.begin(); it != params.end(); ++it) ds.setParam(it.key(), it.value());
    ds.open();
}

} // namespace

// personId is called again on each period change, day change and instalment request, so it always
// gives the row that is current at that moment.
PerListTabs::PerListTabs(data::Dm1& dm1, std::function<qint64()> personId, QWidget* owner)
    : QObject(owner)
    , m_dm1(dm1)
    , m_personId(std::move(personId))
    , m_owner(owner)
{
}

PerListTabs::~PerListTabs()
{
    // m_instalments is a guarded pointer, so a dialog that was already destroyed is not deleted a
    // second time.
    if (m_instalments) delete m_instalments.data();
}

// The lookup ignores case. An unknown name gives null.
ListSection* PerListTabs::section(const QString& dataset) const { return m_sections.value(dataset.toUpper()); }

ListSection* PerListTabs::addSection(const ListTabDef& def, QWidget* parent)
{
    auto* s = new ListSection(
        def, [this](const QString& name) { return m_dm1.dataset(name); }, m_personId, parent);
    // A second section for the same dataset replaces the first in the map.
    m_sections.insert(def.dataset.toUpper(), s);
    return s;
}

QWidget* PerListTabs::detailsPanel(const QString& dataset, const QList<QPair<QString, QString>>& items, const QList<int>& perColumn,
                                   QWidget* parent)
{
    QList<QLabel*> values;
    // The section for the dataset must already be added: its result is used without a null check.
    // The labels are kept under the upper-cased name for detailsText.
    QWidget* box = section(dataset)->detailsPanel(items, perColumn, parent, &values);
    m_details.insert(dataset.toUpper(), values);
    return box;
}

QWidget* PerListTabs::premiumPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    ListSection* list = addSection(premiumDef(), page);
    // The details sit between the title and the toolbar: take the title strip out of the section.
    l->addWidget(app::makeTitleStrip(list->def().title, QIcon(), page));
    // The section's first layout item is taken to be its own title strip. It is hidden, not
    // removed.
    if (QLayoutItem* first = list->layout()->itemAt(0); first && first->widget()) first->widget()->hide();
    l->addWidget(
        detailsPanel(u"VizitePuan"_s,
                     {{u" Yıl :"_s, u"Yil"_s},
                      {u" Ay :"_s, u"Ay"_s},
                      {u" Prim Gün Sayısı :"_s, u"PrimGunSayi"_s},
                      {u" Ücret [Rakamla] :"_s, u"UcretRakam"_s},
                      {u" Ücret [Yazıyla] :"_s, u"UcretYazi"_s},
                      {u"Prim ve İkramiye Gibi Ek Ödemeler :"_s, u"EkOdeme"_s},
                      {u"İşverence Veya Mahkemelerce Ödenemesine Karar Verilen Ücret Pirm ve İkramiyeler :"_s, u"MahkemeEkOdeme"_s},
                      {u"Ay içinde eksik  prim  gün sayısı var ise nedeni :"_s, u"EksikGun"_s}},
                     {5, 2}, page));
    l->addWidget(list, 1);
    return page;
}

QWidget* PerListTabs::previousJobsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    ListSection* list = addSection(previousJobsDef(), page);
    l->addWidget(app::makeTitleStrip(list->def().title, QIcon(), page));
    if (QLayoutItem* first = list->layout()->itemAt(0); first && first->widget()) first->widget()->hide();
    auto* note = new QLabel(u"* Bu kısıma girilen son 3 yıla ait bilgiler, işsizlik ödeneği talep dilekçesinde kullanılacaktır."_s, page);
    QFont f = note->font();
    f.setBold(true);
    note->setFont(f);
    note->setStyleSheet(u"color: #000080;"_s);
    l->addWidget(note);
    l->addWidget(detailsPanel(u"OncekiIS"_s,
                              {{u" İşyeri İsmi / Ünvanı :"_s, u"FirmaAd"_s},
                               {u" İşyeri Adresi :"_s, u"FirmaAdres"_s},
                               {u" Görevi :"_s, u"Gorev"_s},
                               {u" Giriş Tarihi :"_s, u"Is_Giris"_s},
                               {u" Çıkış Tarihi :"_s, u"Is_Cikis"_s}},
                              {5}, page));
    l->addWidget(list, 1);
    return page;
}

QWidget* PerListTabs::visaSection(QWidget* parent) { return addSection(visaDef(), parent); }

QWidget* PerListTabs::leavePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    // The quota and leave lists share the page height equally, with the totals block under them.
    l->addWidget(addSection(quotaDef(), page), 1);
    ListSection* leave = addSection(leaveDef(), page);
    l->addWidget(leave, 1);
    connect(leave, &ListSection::extraClicked, this, [this] {
        // Leave is printed only for a saved person. The quota list has no extra button.
        if (m_personId() > 0) Q_EMIT printRequested(PersonPrint::Leave);
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(totalsBlock({u"Toplam Izin Kotası"_s, u"Kullanılan"_s, u"Kalan"_s}, m_leave, page));
    l->addLayout(bottom);
    // The page starts at zero for each total.
    setLeaveTotals(0, 0, 0);
    return page;
}

QWidget* PerListTabs::salaryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    // Each start function reads m_month and m_year when a new line is made. They are created
    // further down, before any line can be added. For example, month index 2 writes month 3. Only
    // earnings also set Tarih to today.
    auto start = [this](const QString& monthField, const QString& yearField, bool today) {
        return [this, monthField, yearField, today](db::Dataset& ds) {
            ds.setValue(monthField, m_month->currentIndex() + 1);
            ds.setValue(yearField, m_year->value());
            if (today) ds.setValue(u"Tarih"_s, db::JetDate::fromDate(QDate::currentDate()));
        };
    };
    ListSection* earnings = addSection(earningsDef(start(u"MaasDonemAy"_s, u"MaasDonemYil"_s, true)), page);
    ListSection* deductions = addSection(deductionsDef(start(u"KesDonemAy"_s, u"KesDonemYil"_s, false)), page);
    l->addWidget(earnings, 1);
    l->addWidget(deductions, 1);

    // Gives the "Yazdır" button a menu of the three salary reports. Without such a button, no menu
    // is made.
    if (QPushButton* print = earnings->button(u"Yazdır"_s)) {
        auto* menu = new QMenu(print);
        menu->addAction(u"Seçili personele ait rapor"_s, this, [this] { Q_EMIT printRequested(PersonPrint::SalaryOfPerson); });
        menu->addSeparator();
        menu->addAction(u"Dönem raporu"_s, this, [this] { Q_EMIT printRequested(PersonPrint::SalaryPeriod); });
        menu->addAction(u"Yıllık rapor (seçili yıla ait)"_s, this, [this] { Q_EMIT printRequested(PersonPrint::SalaryYear); });
        print->setMenu(menu);
    }
    connect(deductions, &ListSection::extraClicked, this, [this] { openInstalments(); });

    auto* bottom = new QHBoxLayout;
    auto* choice = new QGroupBox(u"Hakediş Dönemi Seçimi"_s, page);
    {
        auto* cl = new QHBoxLayout(choice);
        cl->addWidget(new QLabel(u"Ay"_s, choice));
        m_month = new input::ComboBox(choice);
        m_month->setObjectName(u"PeriodMonth"_s);
        // The items are "1" to "12", so the index is always the month minus one.
        for (int m = 1; m <= 12; ++m) m_month->addItem(QString::number(m));
        cl->addWidget(m_month);
        cl->addWidget(new QLabel(u"Yıl"_s, choice));
        m_year = new QSpinBox(choice);
        m_year->setObjectName(u"PeriodYear"_s);
        m_year->setRange(1990, 2500);
        m_year->setValue(QDate::currentDate().year());
        cl->addWidget(m_year);
        m_month->setCurrentIndex(QDate::currentDate().month() - 1);
    }
    // These are connected only after the initial values are set, so building the page starts no
    // reload.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { periodChanged(); });
    connect(m_year, &QSpinBox::valueChanged, this, [this] { periodChanged(); });
    bottom->addWidget(choice, 0, Qt::AlignTop);
    bottom->addStretch(1);
    bottom->addWidget(
        totalsBlock({u"Devreden Bakiye"_s, u"Ay sonu toplam hakediş tutarı"_s, u"Yapılan ödeme ve kesintiler"_s, u"Tahakkuk Tutarı"_s},
                    m_period, page));
    l->addLayout(bottom);
    // The totals show 0 until the first periodChanged call.
    for (QLabel* v : std::as_const(m_period)) v->setText(db::DisplayFormat::number(0, kMoney));
    return page;
}

QWidget* PerListTabs::travelPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    ListSection* advances =
        addSection(advancesDef([this](db::Dataset& ds) { ds.setValue(u"Tarih"_s, db::JetDate::fromDate(m_day->date())); }), page);
    // A new expense goes to the duty of the advance chosen above.
    ListSection* expenses = addSection(expensesDef([this](db::Dataset& ds) {
                                           ds.setValue(u"Tarih"_s, db::JetDate::fromDate(m_day->date()));
                                           db::Dataset& adv = m_dm1.PerHarcirah;
                                           // The duty is copied only from an open, non-empty
                                           // advances list with a current row. Otherwise it is
                                           // null.
                                           const bool on = adv.isOpen() && !adv.isEmpty() && adv.recNo() >= 0;
                                           ds.setValue(u"Gorev"_s, on ? adv.value(u"Gorev"_s) : QVariant());
                                       }),
                                       page);
    l->addWidget(advances, 1);
    l->addWidget(expenses, 1);
    connect(advances, &ListSection::extraClicked, this, [this] { Q_EMIT printRequested(PersonPrint::Travel); });

    auto* bottom = new QHBoxLayout;
    auto* choice = new QGroupBox(u"Tarih seçimi"_s, page);
    {
        auto* cl = new QHBoxLayout(choice);
        m_day = new input::DateInput(choice);
        m_day->setObjectName(u"TravelDay"_s);
        m_day->setCaption(u"Tarih seçimi"_s);
        m_day->setDate(QDate::currentDate());
        app::paintAsInput(m_day, app::InputKind::Date);
        cl->addWidget(m_day);
    }
    connect(m_day, &input::DateInput::dateEntered, this, [this](const QDate& d) {
        // The lists always stand on a day: an emptied box goes back to the day it showed.
        if (!d.isValid()) m_day->setDate(m_shownDay);
        dayChanged();
    });
    bottom->addWidget(choice, 0, Qt::AlignTop);
    bottom->addStretch(1);
    bottom->addWidget(
        totalsBlock({u"Devreden Bakiye"_s, u"Verilen Avans Toplamı"_s, u"Harcama Toplamı"_s, u"Yeni Bakiye"_s}, m_travel, page));
    l->addLayout(bottom);
    for (QLabel* v : std::as_const(m_travel)) v->setText(db::DisplayFormat::number(0, kMoney));
    return page;
}

void PerListTabs::open(qint64 personId, const QDate& today)
{
    const db::Params person{{u"PerID"_s, personId}};
    // A DbError from these reopens is not caught here, so it reaches the caller of open.
    for (db::Dataset* ds : {&m_dm1.VizitePuan, &m_dm1.Vize, &m_dm1.OncekiIS, &m_dm1.PerIzinKota, &m_dm1.PerIzin}) reopen(*ds, person);
    // Setting the period and the day runs their procedures; they run once even when unchanged.
    m_settingPeriod = true;
    // m_settingPeriod turns the signals from these two setters into no-ops. periodChanged then
    // runs once below, even when neither value changed, since an unchanged value emits no signal.
    // The null checks allow open before the salary or travel pages exist.
    if (m_month) m_month->setCurrentIndex(today.month() - 1);
    if (m_year) m_year->setValue(today.year());
    m_settingPeriod = false;
    periodChanged();
    if (m_day) m_day->setDate(today);
    dayChanged();
}

void PerListTabs::close()
{
    // Closes any dialog that is still open before the datasets are cancelled, so no edit is left
    // pending.
    if (m_instalments) m_instalments->reject();
    for (ListSection* s : std::as_const(m_sections))
        if (s->editor()) s->editor()->reject();
    // These seven datasets are cancelled and closed. PerHarcirah and PerHarcama are not in this
    // list.
    for (db::Dataset* ds :
         {&m_dm1.VizitePuan, &m_dm1.Vize, &m_dm1.OncekiIS, &m_dm1.PerIzin, &m_dm1.PerIzinKota, &m_dm1.PerMaas, &m_dm1.PerMaasKesinti}) {
        ds->cancel();
        ds->close();
    }
}

// Needs the salary page, since m_month and m_year are used without checks. For example,
// setPeriod(3, 2024) selects index 2. Exactly one reload follows.
void PerListTabs::setPeriod(int month, int year)
{
    m_settingPeriod = true;
    m_month->setCurrentIndex(month - 1);
    m_year->setValue(year);
    m_settingPeriod = false;
    periodChanged();
}

void PerListTabs::setTravelDay(const QDate& day)
{
    m_day->setDate(day);
    dayChanged();
}

QDate PerListTabs::selectedPeriod() const
{
    // Before the salary page is built, this gives the first day of the current month.
    if (!m_month || !m_year) return QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    return QDate(m_year->value(), m_month->currentIndex() + 1, 1);
}

QDate PerListTabs::selectedTravelDay() const { return m_day ? m_day->date() : QDate::currentDate(); }

// Both salary lists are reopened with the person, the year and the month, and then the totals are
// read for the same period. A DbError is shown against the owner and goes no further.
void PerListTabs::periodChanged()
{
    if (m_settingPeriod) return;
    const QDate d = selectedPeriod();
    try {
        const db::Params p{{u"PerID"_s, m_personId()}, {u"MDY"_s, d.year()}, {u"MDA"_s, d.month()}};
        reopen(m_dm1.PerMaas, p);
        reopen(m_dm1.PerMaasKesinti, p);
        runPeriodTotals(m_personId(), d);
    } catch (const db::DbError& e) {
        app::Messages::engineError(m_owner, e);
    }
}

void PerListTabs::dayChanged()
{
    const QDate d = selectedTravelDay();
    // m_shownDay is updated before the reload, so it changes even when the reload fails.
    m_shownDay = d;
    try {
        const db::Params p{{u"PERID"_s, m_personId()}, {u"TRH"_s, db::JetDate::fromDate(d)}};
        reopen(m_dm1.PerHarcirah, p);
        reopen(m_dm1.PerHarcama, p);
        runTravelTotals(m_personId(), d);
    } catch (const db::DbError& e) {
        app::Messages::engineError(m_owner, e);
    }
}

void PerListTabs::setLeaveTotals(int quota, int used, int left)
{
    // Writes whole numbers in the order quota, used and left. Labels beyond the third are not
    // touched.
    const int v[3] = {quota, used, left};
    for (int i = 0; i < m_leave.size() && i < 3; ++i) m_leave[i]->setText(QString::number(v[i]));
}

void PerListTabs::runPeriodTotals(qint64 personId, const QDate& periodStart)
{
    // Does nothing until the salary page has built its labels. The fourth value shown is the
    // balance.
    if (m_period.isEmpty()) return;
    const data::PeriodTotals t = data::periodTotals(m_dm1.database(), personId, periodStart);
    showTotals(m_period, {t.carried, t.earned, t.deducted, t.balance()});
}

void PerListTabs::runTravelTotals(qint64 personId, const QDate& day)
{
    // Does nothing until the travel page has built its labels.
    if (m_travel.isEmpty()) return;
    const data::TravelTotals t = data::travelTotals(m_dm1.database(), personId, day);
    showTotals(m_travel, {t.carried, t.advances, t.expenses, t.balance()});
}

QStringList PerListTabs::leaveTotalsText() const
{
    QStringList out;
    for (QLabel* l : m_leave) out << l->text();
    return out;
}

QStringList PerListTabs::periodTotalsText() const
{
    QStringList out;
    for (QLabel* l : m_period) out << l->text();
    return out;
}

QStringList PerListTabs::travelTotalsText() const
{
    QStringList out;
    for (QLabel* l : m_travel) out << l->text();
    return out;
}

QStringList PerListTabs::detailsText(const QString& dataset) const
{
    QStringList out;
    // An unknown dataset gives an empty list.
    for (QLabel* l : m_details.value(dataset.toUpper())) out << l->text();
    return out;
}

// Refuses an unsaved person and shows the guard message instead. The dialog is made once and
// reused. Each request sets its start to the salary page's current period, so m_month and m_year
// must exist. show() does not block, but the dialog is application-modal.
DlgKesTaksit* PerListTabs::openInstalments()
{
    const qint64 id = m_personId();
    if (id <= 0) {
        app::Messages::information(m_owner, kGeneralGuard);
        return nullptr;
    }
    if (!m_instalments) {
        m_instalments = new DlgKesTaksit(m_dm1, id, m_owner);
        m_instalments->setWindowModality(Qt::ApplicationModal);
    }
    m_instalments->setStart(m_month->currentIndex() + 1, m_year->value());
    m_instalments->show();
    return m_instalments;
}

QHash<QString, QString> personListCaptions()
{
    QHash<QString, QString> captions;
    // Keys are bare field names, and the first caption for a field wins. Within a def, editor
    // captions go in before column captions, and earlier defs win over later ones. So "Gorev" gets
    // the previous-jobs editor caption in the travel lists too. Column captions are trimmed,
    // editor captions are not.
    for (const ListTabDef& d : {premiumDef(), previousJobsDef(), visaDef(), quotaDef(), leaveDef(), earningsDef({}), deductionsDef({}),
                                advancesDef({}), expensesDef({})}) {
        // The entry dialog's caption says more than the column's ("Hakediş Tutarı", not "Tutar").
        for (const app::defs::Field& f : d.editor.fields)
            if (!f.def().caption.trimmed().isEmpty() && !captions.contains(f.def().field)) captions.insert(f.def().field, f.def().caption);
        for (const listview::ListColumn& c : d.columns)
            if (!c.caption.trimmed().isEmpty() && !captions.contains(c.field)) captions.insert(c.field, c.caption.trimmed());
    }
    return captions;
}

} // namespace tirsa::personnel
