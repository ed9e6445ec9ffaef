#include "PerListTabs.h"

#include "DlgKesTaksit.h"

#include "app/ListWindow.h"
#include "app/Messages.h"
#include "data/Dm1.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DisplayFormat.h"
#include "db/JetDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tirsa::personnel {

namespace {

using app::FieldSpec;
using app::InputKind;
using listview::ListColumn;

const QString kPersonelID = QStringLiteral("PersonelID");
const QString kMoney = QStringLiteral("#,###0.00");

const QString kGeneralGuard = QStringLiteral("Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız.");
const QString kGeneralGuardBlank = QStringLiteral("Personelin ilk kayıt işlemini tamamlamadan bu kısma kayıt yapamazsınız. ");

const QStringList kMonthNames{QStringLiteral("Ocak"),    QStringLiteral("Şubat"),   QStringLiteral("Mart"),
                              QStringLiteral("Nisan"),   QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
                              QStringLiteral("Temmuz"),  QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                              QStringLiteral("Ekim"),    QStringLiteral("Kasım"),   QStringLiteral("Aralık")};

EditorField text(const QString& caption, const QString& field, bool readOnly = false)
{
    return {FieldSpec{caption, field, InputKind::Text}, readOnly};
}
EditorField integer(const QString& caption, const QString& field, bool readOnly = false)
{
    return {FieldSpec{caption, field, InputKind::Integer}, readOnly};
}
EditorField money(const QString& caption, const QString& field) { return {FieldSpec{caption, field, InputKind::Money}}; }
EditorField date(const QString& caption, const QString& field, bool readOnly = false)
{
    return {FieldSpec{caption, field, InputKind::Date}, readOnly};
}
EditorField memo(const QString& caption, const QString& field)
{
    FieldSpec f{caption, field, InputKind::Memo};
    f.height = 60;
    return {f};
}
EditorField fixedList(const QString& caption, const QString& field, const QStringList& items)
{
    FieldSpec f{caption, field, InputKind::FixedList};
    f.items = items;
    return {f};
}
EditorField editableList(const QString& caption, const QString& field, const QStringList& items)
{
    return {FieldSpec{caption, field, InputKind::Text}, false, items};
}

// The first day of the line's period, which every total over periods reads.
std::function<void(db::Dataset&)> periodStart(const QString& monthField, const QString& yearField)
{
    return [monthField, yearField](db::Dataset& ds) {
        const QDate d(int(ds.asInt(yearField)), int(ds.asInt(monthField)), 1);
        ds.setValue(QStringLiteral("AUTOTarih"), d.isValid() ? QVariant(db::JetDate::fromDate(d)) : QVariant());
    };
}

ListTabSpec premiumSpec()
{
    ListTabSpec s;
    s.title = QStringLiteral("           Aylık Prim Ödeme Bilgileri");
    s.dataset = QStringLiteral("VizitePuan");
    s.columns = {{QStringLiteral("Yıl"), QStringLiteral("Yil"), 50},
                 {QStringLiteral("Ay"), QStringLiteral("Ay"), 70},
                 {QStringLiteral("Prim Gun Sayısı"), QStringLiteral("PrimGunSayi"), 90},
                 {QStringLiteral("Ücret (Rakamla)"), QStringLiteral("UcretRakam"), 100},
                 {QStringLiteral("Ücret (Yazıyla)"), QStringLiteral("UcretYazi"), 200},
                 {QStringLiteral("Ek Ödeme"), QStringLiteral("EkOdeme"), 90},
                 {QStringLiteral("Diğer Ek Ödeme"), QStringLiteral("MahkemeEkOdeme"), 100},
                 {QStringLiteral("Eksik Gün"), QStringLiteral("EksikGun"), 150}};
    s.guardMessage = QStringLiteral("Personelin ilk kayıt işlemini tamamlamadan prim kaydı yapamazsınız.");
    s.editor = {QStringLiteral("FrmVizitePuan"),
                QStringLiteral("Aylık Prim Ödeme Bilgileri Kaydı"),
                QStringLiteral("        Aylık Prim Ödeme Bilgileri"),
                {integer(QStringLiteral("Yıl"), QStringLiteral("Yil")),
                 fixedList(QStringLiteral("Ay"), QStringLiteral("Ay"), kMonthNames),
                 integer(QStringLiteral("Prim Ödeme Gün Sayısı"), QStringLiteral("PrimGunSayi")),
                 money(QStringLiteral("Hakettiği Ücret"), QStringLiteral("UcretRakam")),
                 text(QStringLiteral("Hakettiği Ücret [Yazıyla]"), QStringLiteral("UcretYazi")),
                 money(QStringLiteral("Ek Ödemeler"), QStringLiteral("EkOdeme")),
                 money(QStringLiteral("İşverence veya Mahkemelerce Ödenmesine Karar Ver. Ücretler"), QStringLiteral("MahkemeEkOdeme")),
                 text(QStringLiteral("Ay içinde eksik  prim  gün sayısı var ise nedeni"), QStringLiteral("EksikGun"))}};
    // A new line is for this month of this year, the month chosen by its name.
    s.startValues = [](db::Dataset& ds) {
        const QDate today = QDate::currentDate();
        ds.setValue(QStringLiteral("Yil"), today.year());
        ds.setValue(QStringLiteral("Ay"), kMonthNames.at(today.month() - 1));
    };
    return s;
}

ListTabSpec previousJobsSpec()
{
    ListTabSpec s;
    s.title = QStringLiteral("          Daha Önceki İşyeri Bilgileri");
    s.dataset = QStringLiteral("OncekiIS");
    s.columns = {{QStringLiteral("Firma İsmi"), QStringLiteral("FirmaAd"), 200},
                 {QStringLiteral("Firma Adresi"), QStringLiteral("FirmaAdres"), 250},
                 {QStringLiteral("Görevi"), QStringLiteral("Gorev"), 150},
                 {QStringLiteral("Giriş Tarihi"), QStringLiteral("Is_Giris"), 90},
                 {QStringLiteral("Çıkış Tarihi"), QStringLiteral("Is_Cikis"), 90}};
    s.guardMessage = QStringLiteral("Personelin ilk kayıt işlemini tamamlamadan, daha önceki işyeri kaydı yapamazsınız.");
    s.editor = {QStringLiteral("FrmOncekiIsKayit"),
                QStringLiteral("Önceki İş Yeri Bilgileri"),
                QStringLiteral("          Önceki İş Yeri Bilgileri"),
                {text(QStringLiteral("Firma İsmi / Ünvanı"), QStringLiteral("FirmaAd")),
                 text(QStringLiteral("İşyerindeki Görevi"), QStringLiteral("Gorev")),
                 date(QStringLiteral("İşe Giriş Tarihi"), QStringLiteral("Is_Giris")),
                 date(QStringLiteral("İşten Çıkış Tarihi"), QStringLiteral("Is_Cikis")),
                 memo(QStringLiteral("Firma Adresi"), QStringLiteral("FirmaAdres"))}};
    return s;
}

ListTabSpec visaSpec()
{
    ListTabSpec s;
    s.title = QStringLiteral("          Vize Bilgileri");
    s.dataset = QStringLiteral("Vize");
    s.columns = {{QStringLiteral("Ülke / Bölge Adı"), QStringLiteral("ULKE"), 200},
                 {QStringLiteral("Vize Başlangıç Tarihi"), QStringLiteral("VizeBasTarih"), 130},
                 {QStringLiteral("Vize Bitiş Tarihi"), QStringLiteral("VizeBitTarih"), 130},
                 {QStringLiteral("Vize Ücreti"), QStringLiteral("VizeUcret"), 100},
                 {QStringLiteral("Ödeme Turü"), QStringLiteral("OdemeTur"), 90}};
    s.guardMessage = QStringLiteral("Personelin ilk kayıt işlemini tamamlamadan vize kaydı yapamazsınız.");
    s.personAgainOnEdit = true;
    FieldSpec country{QStringLiteral("Ülke / Bölge Adı"), QStringLiteral("UlkeID"), InputKind::Lookup};
    country.lookup = QStringLiteral("Ulke");
    country.lookupField = QStringLiteral("Ulke");
    s.editor = {QStringLiteral("FrmVizeKayit"),
                QStringLiteral("Vize Kayıt"),
                QStringLiteral("        Vize Bilgileri"),
                {{country},
                 date(QStringLiteral("Vize Başlangıç Tarihi"), QStringLiteral("VizeBasTarih")),
                 date(QStringLiteral("Vize Bitiş Tarihi"), QStringLiteral("VizeBitTarih")),
                 money(QStringLiteral("Vize Ücreti"), QStringLiteral("VizeUcret")),
                 fixedList(QStringLiteral("Ödeme Türü"), QStringLiteral("OdemeTur"),
                           {QStringLiteral("TRL"), QStringLiteral("USD"), QStringLiteral("EUR")})},
                true};
    return s;
}

ListTabSpec quotaSpec()
{
    ListTabSpec s;
    s.title = QStringLiteral("          Personel Senelik İzin Kotaları");
    s.dataset = QStringLiteral("PerIzinKota");
    s.columns = {{QStringLiteral("Yıl"), QStringLiteral("HakYil"), 60},
                 {QStringLiteral("İzin Kota Açıklaması"), QStringLiteral("IzinTur"), 250},
                 {QStringLiteral("Kota Miktarı (Gün)"), QStringLiteral("GunSayi"), 120}};
    s.guardMessage = kGeneralGuard;
    s.editor = {QStringLiteral("DlgIzinKota"),
                QStringLiteral("İzin Kota"),
                QStringLiteral("         Personel İzin Kotası"),
                {integer(QStringLiteral("Kota'nın ait Olduğu Yıl"), QStringLiteral("HakYil")),
                 integer(QStringLiteral("Kota Miktarı [Gün]"), QStringLiteral("GunSayi")),
                 text(QStringLiteral("Kota Açıklaması [Senelik İzin, Hamilelik vs..]"), QStringLiteral("IzinTur"))},
                true};
    s.startValues = [](db::Dataset& ds) { ds.setValue(QStringLiteral("HakYil"), QDate::currentDate().year()); };
    return s;
}

ListTabSpec leaveSpec()
{
    ListTabSpec s;
    s.title = QStringLiteral("          Personelin Kullanmış Olduğu İzinler");
    s.dataset = QStringLiteral("PerIzin");
    s.columns = {{QStringLiteral("Başlangıç Tarihi"), QStringLiteral("BasTarih"), 110},
                 {QStringLiteral("Izin Nedeni"), QStringLiteral("IzinNeden"), 220},
                 {QStringLiteral("Bitiş Tarihi"), QStringLiteral("BitTarih"), 110},
                 {QStringLiteral("Kullanılan Gün Miktarı"), QStringLiteral("GunSayi"), 140}};
    s.guardMessage = kGeneralGuard;
    s.extraButtons = {QStringLiteral("Yazdır")};
    s.editor = {QStringLiteral("DlgPerIzin"),
                QStringLiteral("Personel Kullanılan İzin Bilgileri"),
                QStringLiteral("         Personel İzin Bilgileri"),
                {date(QStringLiteral("Başlangıç Tarihi"), QStringLiteral("BasTarih")),
                 date(QStringLiteral("Bitiş Tarihi"), QStringLiteral("BitTarih")),
                 integer(QStringLiteral("Gün Sayısı"), QStringLiteral("GunSayi")),
                 text(QStringLiteral("İzin Açıklaması [Senelik İzin, Hamilelik vs..]"), QStringLiteral("IzinNeden"))},
                true};
    return s;
}

ListTabSpec earningsSpec(std::function<void(db::Dataset&)> start)
{
    ListTabSpec s;
    s.title = QStringLiteral("          Personel Aylık Hakediş Bilgileri [Maaş, prim, ikramiye, fazla mesai vs..]");
    s.dataset = QStringLiteral("PerMaas");
    s.columns = {{QStringLiteral("Ay"), QStringLiteral("MaasDonemAy"), 40},
                 {QStringLiteral("Yıl"), QStringLiteral("MaasDonemYil"), 50},
                 {QStringLiteral("Hakediş Türü"), QStringLiteral("MaasTur"), 150},
                 {QStringLiteral("Tutar"), QStringLiteral("Maas"), 100, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("Tarih"), QStringLiteral("Tarih"), 90}};
    s.guardMessage = kGeneralGuardBlank;
    s.extraButtons = {QStringLiteral("Yazdır")};
    s.editor = {QStringLiteral("FrmPerMaas"),
                QStringLiteral("Personel aylık hakediş bilgileri"),
                QStringLiteral("          Personel Aylık Hakediş Bilgileri"),
                {integer(QStringLiteral("Maaş dönemi [Yıl]"), QStringLiteral("MaasDonemYil"), true),
                 integer(QStringLiteral("Maaş dönemi [Ay]"), QStringLiteral("MaasDonemAy"), true),
                 editableList(QStringLiteral("Hakediş türü"), QStringLiteral("MaasTur"),
                              {QStringLiteral("Maaş"), QStringLiteral("Fazla Mesai"), QStringLiteral("Prim"),
                               QStringLiteral("İkramiye"), QStringLiteral("Diğer")}),
                 money(QStringLiteral("Hakediş Tutarı"), QStringLiteral("Maas")),
                 date(QStringLiteral("Tarih"), QStringLiteral("Tarih")),
                 memo(QStringLiteral("Açıklama"), QStringLiteral("Aciklama"))}};
    s.editor.beforePost = periodStart(QStringLiteral("MaasDonemAy"), QStringLiteral("MaasDonemYil"));
    s.startValues = std::move(start);
    return s;
}

ListTabSpec deductionsSpec(std::function<void(db::Dataset&)> start)
{
    ListTabSpec s;
    s.title = QStringLiteral("          Aysonu Öncesi Yapılan Ödeme ve Kesintiler [Avans, ceza vs..]");
    s.dataset = QStringLiteral("PerMaasKesinti");
    s.columns = {{QStringLiteral("Ay"), QStringLiteral("KesDonemAy"), 40},
                 {QStringLiteral("Yıl"), QStringLiteral("KesDonemYil"), 50},
                 {QStringLiteral("Kesinti Konusu"), QStringLiteral("KesTur"), 150},
                 {QStringLiteral("Kesinti Tutarı"), QStringLiteral("Kesinti"), 100, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("Tarih"), QStringLiteral("Tarih"), 90}};
    s.guardMessage = kGeneralGuard;
    s.extraButtons = {QStringLiteral("Taksit. Kesinti")};
    s.editor = {QStringLiteral("FrmPerKesinti"),
                QStringLiteral("Yapılan ödeme ve kesintiler"),
                QStringLiteral("          Yapılan Ödeme ve Kesintiler"),
                {integer(QStringLiteral("Kesinti dönemi [Yıl]"), QStringLiteral("KesDonemYil"), true),
                 integer(QStringLiteral("Kesinti dönemi [Ay]"), QStringLiteral("KesDonemAy"), true),
                 editableList(QStringLiteral("Kesinti türü"), QStringLiteral("KesTur"),
                              {QStringLiteral("Avans"), QStringLiteral("Ceza"), QStringLiteral("Diğer")}),
                 money(QStringLiteral("Kesinti tutarı"), QStringLiteral("Kesinti")),
                 date(QStringLiteral("Tarih"), QStringLiteral("Tarih")),
                 memo(QStringLiteral("Açıklama"), QStringLiteral("KesAciklama"))}};
    s.editor.beforePost = periodStart(QStringLiteral("KesDonemAy"), QStringLiteral("KesDonemYil"));
    s.startValues = std::move(start);
    return s;
}

ListTabSpec advancesSpec(std::function<void(db::Dataset&)> start)
{
    ListTabSpec s;
    s.title = QStringLiteral("          Verilen Avanslar");
    s.dataset = QStringLiteral("PerHarcirah");
    s.keyField = QStringLiteral("PERHARCIRAH_ID");
    s.columns = {{QStringLiteral("Tarih"), QStringLiteral("Tarih"), 90},
                 {QStringLiteral("Görev"), QStringLiteral("Gorev"), 200},
                 {QStringLiteral("Açıklama"), QStringLiteral("Aciklama"), 200},
                 {QStringLiteral("Avans Tutar"), QStringLiteral("Avans_Tutar"), 100, Qt::AlignRight | Qt::AlignVCenter}};
    s.guardMessage = kGeneralGuardBlank;
    s.extraButtons = {QStringLiteral("Yazdır")};
    s.editor = {QStringLiteral("FrmPerHarcirah"),
                QStringLiteral("Perseonel Harcırah"),
                QStringLiteral("          Personel Harcırah Bilgileri"),
                {date(QStringLiteral("Tarih"), QStringLiteral("Tarih"), true),
                 text(QStringLiteral("Harcırah Görev Tanımı"), QStringLiteral("Gorev")),
                 money(QStringLiteral("Harcırah Tutarı"), QStringLiteral("Avans_Tutar")),
                 memo(QStringLiteral("Açıklama"), QStringLiteral("Aciklama"))}};
    s.startValues = std::move(start);
    return s;
}

ListTabSpec expensesSpec(std::function<void(db::Dataset&)> start)
{
    ListTabSpec s;
    s.title = QStringLiteral("          Yapılan Harcamalar");
    s.dataset = QStringLiteral("PerHarcama");
    s.keyField = QStringLiteral("PERHARCAMA_ID");
    s.columns = {{QStringLiteral("Tarih"), QStringLiteral("Tarih"), 90},
                 {QStringLiteral("Görev"), QStringLiteral("Gorev"), 200},
                 {QStringLiteral("Açıklama"), QStringLiteral("Aciklama"), 200},
                 {QStringLiteral("Harcama Tutarı"), QStringLiteral("Harcama_Tutar"), 100, Qt::AlignRight | Qt::AlignVCenter}};
    s.guardMessage = kGeneralGuardBlank;
    s.editor = {QStringLiteral("FrmPerHarcama"),
                QStringLiteral("Personel Masraf Bilgileri"),
                QStringLiteral("          Personel Masraf Bilgileri"),
                {date(QStringLiteral("Tarih"), QStringLiteral("Tarih"), true),
                 text(QStringLiteral("Harcırah Görev Tanımı"), QStringLiteral("Gorev")),
                 money(QStringLiteral("Masraf Tutarı"), QStringLiteral("Harcama_Tutar")),
                 text(QStringLiteral("Açıklama"), QStringLiteral("Aciklama"))}};
    s.startValues = std::move(start);
    return s;
}

// A block of right-aligned values under their captions, with a "+" rule before the last.
QWidget* totalsBlock(const QStringList& captions, QList<QLabel*>& values, QWidget* parent)
{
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
            g->addWidget(new QLabel(QStringLiteral("+"), box), row, 2);
            ++row;
        }
        g->addWidget(new QLabel(captions[i], box), row, 0);
        auto* v = new QLabel(box);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(110);
        v->setObjectName(QStringLiteral("Total%1").arg(i));
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        g->addWidget(v, row, 1);
        values << v;
        ++row;
    }
    return box;
}

double orZero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

void reopen(db::Dataset& ds, const db::Params& params)
{
    ds.cancel();
    ds.close();
    for (auto it = params.begin(); it != params.end(); ++it) ds.setParam(it.key(), it.value());
    ds.open();
}

} // namespace

PerListTabs::PerListTabs(data::Dm1& dm1, std::function<qint64()> personId, QWidget* owner)
    : QObject(owner)
    , m_dm1(dm1)
    , m_personId(std::move(personId))
    , m_owner(owner)
{
}

PerListTabs::~PerListTabs()
{
    if (m_instalments) delete m_instalments.data();
}

ListSection* PerListTabs::section(const QString& dataset) const { return m_sections.value(dataset.toUpper()); }

ListSection* PerListTabs::addSection(const ListTabSpec& def, QWidget* parent)
{
    auto* s = new ListSection(m_dm1, def, m_personId, parent);
    m_sections.insert(def.dataset.toUpper(), s);
    return s;
}

QWidget* PerListTabs::detailsPanel(const QString& dataset, const QList<QPair<QString, QString>>& items, int columns,
                                   QWidget* parent)
{
    auto* box = new QFrame(parent);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    QList<QLabel*> values;
    const int perColumn = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        const int row = i % perColumn, col = (i / perColumn) * 2;
        g->addWidget(new QLabel(items[i].first, box), row, col, Qt::AlignTop | Qt::AlignLeft);
        auto* v = new QLabel(box);
        v->setObjectName(QStringLiteral("Detail") + items[i].second);
        v->setWordWrap(true);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        g->addWidget(v, row, col + 1);
        values << v;
    }
    for (int c = 0; c < columns; ++c) g->setColumnStretch(c * 2 + 1, 1);
    m_details.insert(dataset.toUpper(), values);

    db::Dataset* ds = m_dm1.dataset(dataset);
    QStringList fields;
    for (const auto& it : items) fields << it.second;
    auto update = [values, ds, fields] {
        const bool on = ds->isOpen() && !ds->isEmpty() && ds->recNo() >= 0;
        for (int i = 0; i < values.size(); ++i) values[i]->setText(on ? ds->displayText(fields[i]) : QString());
    };
    connect(section(dataset), &ListSection::lineChanged, box, update);
    update();
    return box;
}

QWidget* PerListTabs::premiumPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    ListSection* list = addSection(premiumSpec(), page);
    // The details sit between the title and the toolbar: take the title strip out of the section.
    l->addWidget(app::makeTitleStrip(list->def().title, QIcon(), page));
    if (QLayoutItem* first = list->layout()->itemAt(0); first && first->widget()) first->widget()->hide();
    l->addWidget(detailsPanel(QStringLiteral("VizitePuan"),
                              {{QStringLiteral(" Yıl :"), QStringLiteral("Yil")},
                               {QStringLiteral(" Ay :"), QStringLiteral("Ay")},
                               {QStringLiteral(" Prim Gün Sayısı :"), QStringLiteral("PrimGunSayi")},
                               {QStringLiteral(" Ücret [Rakamla] :"), QStringLiteral("UcretRakam")},
                               {QStringLiteral(" Ücret [Yazıyla] :"), QStringLiteral("UcretYazi")},
                               {QStringLiteral("Prim ve İkramiye Gibi Ek Ödemeler :"), QStringLiteral("EkOdeme")},
                               {QStringLiteral("İşverence Veya Mahkemelerce Ödenemesine Karar Verilen Ücret Pirm ve İkramiyeler :"),
                                QStringLiteral("MahkemeEkOdeme")},
                               {QStringLiteral("Ay içinde eksik  prim  gün sayısı var ise nedeni :"), QStringLiteral("EksikGun")}},
                              2, page));
    l->addWidget(list, 1);
    return page;
}

QWidget* PerListTabs::previousJobsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    ListSection* list = addSection(previousJobsSpec(), page);
    l->addWidget(app::makeTitleStrip(list->def().title, QIcon(), page));
    if (QLayoutItem* first = list->layout()->itemAt(0); first && first->widget()) first->widget()->hide();
    auto* note = new QLabel(QStringLiteral("* Bu kısıma girilen son 3 yıla ait bilgiler, işsizlik ödeneği talep dilekçesinde kullanılacaktır."), page);
    QFont f = note->font();
    f.setBold(true);
    note->setFont(f);
    note->setStyleSheet(QStringLiteral("color: #000080;"));
    l->addWidget(note);
    l->addWidget(detailsPanel(QStringLiteral("OncekiIS"),
                              {{QStringLiteral(" İşyeri İsmi / Ünvanı :"), QStringLiteral("FirmaAd")},
                               {QStringLiteral(" İşyeri Adresi :"), QStringLiteral("FirmaAdres")},
                               {QStringLiteral(" Görevi :"), QStringLiteral("Gorev")},
                               {QStringLiteral(" Giriş Tarihi :"), QStringLiteral("Is_Giris")},
                               {QStringLiteral(" Çıkış Tarihi :"), QStringLiteral("Is_Cikis")}},
                              1, page));
    l->addWidget(list, 1);
    return page;
}

QWidget* PerListTabs::visaSection(QWidget* parent) { return addSection(visaSpec(), parent); }

QWidget* PerListTabs::leavePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(addSection(quotaSpec(), page), 1);
    ListSection* leave = addSection(leaveSpec(), page);
    l->addWidget(leave, 1);
    connect(leave, &ListSection::extraClicked, this, [this] {
        if (m_personId() > 0) Q_EMIT printRequested(QStringLiteral("PerIzin"));
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(totalsBlock({QStringLiteral("Toplam Izin Kotası"), QStringLiteral("Kullanılan"), QStringLiteral("Kalan")},
                                  m_leave, page));
    l->addLayout(bottom);
    setLeaveTotals(0, 0, 0);
    return page;
}

QWidget* PerListTabs::salaryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    auto start = [this](const QString& monthField, const QString& yearField, bool today) {
        return [this, monthField, yearField, today](db::Dataset& ds) {
            ds.setValue(monthField, m_month->currentIndex() + 1);
            ds.setValue(yearField, m_year->value());
            if (today) ds.setValue(QStringLiteral("Tarih"), db::JetDate::fromDate(QDate::currentDate()));
        };
    };
    ListSection* earnings = addSection(earningsSpec(start(QStringLiteral("MaasDonemAy"), QStringLiteral("MaasDonemYil"), true)), page);
    ListSection* deductions =
        addSection(deductionsSpec(start(QStringLiteral("KesDonemAy"), QStringLiteral("KesDonemYil"), false)), page);
    l->addWidget(earnings, 1);
    l->addWidget(deductions, 1);

    if (QPushButton* print = earnings->button(QStringLiteral("Yazdır"))) {
        auto* menu = new QMenu(print);
        for (const QString& entry : {QStringLiteral("Seçili personele ait rapor"), QString(), QStringLiteral("Dönem raporu"),
                                     QStringLiteral("Yıllık rapor (seçili yıla ait)")}) {
            if (entry.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            menu->addAction(entry, this, [this, entry] { Q_EMIT printRequested(QStringLiteral("PerMaas:") + entry); });
        }
        print->setMenu(menu);
    }
    connect(deductions, &ListSection::extraClicked, this, [this] { openInstalments(); });

    auto* bottom = new QHBoxLayout;
    auto* choice = new QGroupBox(QStringLiteral("Hakediş Dönemi Seçimi"), page);
    {
        auto* cl = new QHBoxLayout(choice);
        cl->addWidget(new QLabel(QStringLiteral("Ay"), choice));
        m_month = new QComboBox(choice);
        m_month->setObjectName(QStringLiteral("PeriodMonth"));
        for (int m = 1; m <= 12; ++m) m_month->addItem(QString::number(m));
        cl->addWidget(m_month);
        cl->addWidget(new QLabel(QStringLiteral("Yıl"), choice));
        m_year = new QSpinBox(choice);
        m_year->setObjectName(QStringLiteral("PeriodYear"));
        m_year->setRange(1990, 2500);
        m_year->setValue(QDate::currentDate().year());
        cl->addWidget(m_year);
        m_month->setCurrentIndex(QDate::currentDate().month() - 1);
    }
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { periodChanged(); });
    connect(m_year, &QSpinBox::valueChanged, this, [this] { periodChanged(); });
    bottom->addWidget(choice, 0, Qt::AlignTop);
    bottom->addStretch(1);
    bottom->addWidget(totalsBlock({QStringLiteral("Devreden Bakiye"), QStringLiteral("Ay sonu toplam hakediş tutarı"),
                                   QStringLiteral("Yapılan ödeme ve kesintiler"), QStringLiteral("Tahakkuk Tutarı")},
                                  m_period, page));
    l->addLayout(bottom);
    for (QLabel* v : std::as_const(m_period)) v->setText(db::DisplayFormat::number(0, kMoney));
    return page;
}

QWidget* PerListTabs::travelPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    ListSection* advances = addSection(advancesSpec([this](db::Dataset& ds) {
                                           ds.setValue(QStringLiteral("Tarih"), db::JetDate::fromDate(m_day->date()));
                                       }),
                                       page);
    // A new expense goes to the duty of the advance chosen above.
    ListSection* expenses = addSection(expensesSpec([this](db::Dataset& ds) {
                                           ds.setValue(QStringLiteral("Tarih"), db::JetDate::fromDate(m_day->date()));
                                           db::Dataset& adv = m_dm1.PerHarcirah;
                                           const bool on = adv.isOpen() && !adv.isEmpty() && adv.recNo() >= 0;
                                           ds.setValue(QStringLiteral("Gorev"), on ? adv.value(QStringLiteral("Gorev")) : QVariant());
                                       }),
                                       page);
    l->addWidget(advances, 1);
    l->addWidget(expenses, 1);
    connect(advances, &ListSection::extraClicked, this, [this] { Q_EMIT printRequested(QStringLiteral("PerHarcirah")); });

    auto* bottom = new QHBoxLayout;
    auto* choice = new QGroupBox(QStringLiteral("Tarih seçimi"), page);
    {
        auto* cl = new QHBoxLayout(choice);
        m_day = new QDateEdit(QDate::currentDate(), choice);
        m_day->setObjectName(QStringLiteral("TravelDay"));
        m_day->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        m_day->setCalendarPopup(true);
        cl->addWidget(m_day);
    }
    connect(m_day, &QDateEdit::dateChanged, this, [this] { dayChanged(); });
    bottom->addWidget(choice, 0, Qt::AlignTop);
    bottom->addStretch(1);
    bottom->addWidget(totalsBlock({QStringLiteral("Devreden Bakiye"), QStringLiteral("Verilen Avans Toplamı"),
                                   QStringLiteral("Harcama Toplamı"), QStringLiteral("Yeni Bakiye")},
                                  m_travel, page));
    l->addLayout(bottom);
    for (QLabel* v : std::as_const(m_travel)) v->setText(db::DisplayFormat::number(0, kMoney));
    return page;
}

void PerListTabs::open(qint64 personId, const QDate& today)
{
    const db::Params person{{QStringLiteral("PerID"), personId}};
    for (db::Dataset* ds : {&m_dm1.VizitePuan, &m_dm1.Vize, &m_dm1.OncekiIS, &m_dm1.PerIzinKota, &m_dm1.PerIzin}) reopen(*ds, person);
    // Setting the period and the day runs their procedures; they run once even when unchanged.
    m_settingPeriod = true;
    if (m_month) m_month->setCurrentIndex(today.month() - 1);
    if (m_year) m_year->setValue(today.year());
    m_settingPeriod = false;
    periodChanged();
    if (m_day) {
        const QSignalBlocker block(m_day);
        m_day->setDate(today);
    }
    dayChanged();
}

void PerListTabs::close()
{
    if (m_instalments) m_instalments->reject();
    for (ListSection* s : std::as_const(m_sections))
        if (s->editor()) s->editor()->reject();
    for (db::Dataset* ds : {&m_dm1.VizitePuan, &m_dm1.Vize, &m_dm1.OncekiIS, &m_dm1.PerIzin, &m_dm1.PerIzinKota,
                            &m_dm1.PerMaas, &m_dm1.PerMaasKesinti}) {
        ds->cancel();
        ds->close();
    }
}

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
    if (m_day->date() == day) dayChanged();
    else m_day->setDate(day);
}

QDate PerListTabs::selectedPeriod() const
{
    if (!m_month || !m_year) return QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    return QDate(m_year->value(), m_month->currentIndex() + 1, 1);
}

QDate PerListTabs::selectedTravelDay() const { return m_day ? m_day->date() : QDate::currentDate(); }

void PerListTabs::periodChanged()
{
    if (m_settingPeriod) return;
    const QDate d = selectedPeriod();
    try {
        const db::Params p{{QStringLiteral("PerID"), m_personId()}, {QStringLiteral("MDY"), d.year()}, {QStringLiteral("MDA"), d.month()}};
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
    try {
        const db::Params p{{QStringLiteral("PERID"), m_personId()}, {QStringLiteral("TRH"), db::JetDate::fromDate(d)}};
        reopen(m_dm1.PerHarcirah, p);
        reopen(m_dm1.PerHarcama, p);
        runTravelTotals(m_personId(), d);
    } catch (const db::DbError& e) {
        app::Messages::engineError(m_owner, e);
    }
}

void PerListTabs::setLeaveTotals(int quota, int used, int left)
{
    const int v[3] = {quota, used, left};
    for (int i = 0; i < m_leave.size() && i < 3; ++i) m_leave[i]->setText(QString::number(v[i]));
}

void PerListTabs::runPeriodTotals(qint64 personId, const QDate& periodStart)
{
    if (m_period.isEmpty()) return;
    // Every line carries the first day of its period, so both earlier and this period's sums
    // compare that day only.
    const db::ResultSet rs = m_dm1.database().query(
        QStringLiteral("Select (Select Sum(Maas) From PerMaas Where PersonelID=:PerID and AUTOTarih<:D) as OncMaas, "
                       "(Select Sum(Kesinti) From PerMaasKesinti Where PersonelID=:PerID and AUTOTarih<:D) as OncKesinti, "
                       "(Select Sum(Maas) From PerMaas Where PersonelID=:PerID and AUTOTarih=:D) as TopMaas, "
                       "(Select Sum(Kesinti) From PerMaasKesinti Where PersonelID=:PerID and AUTOTarih=:D) as TopKesinti"),
        {{QStringLiteral("PerID"), personId}, {QStringLiteral("D"), db::JetDate::fromDate(periodStart)}});
    const double carried = orZero(rs.value(0, QStringLiteral("OncMaas"))) - orZero(rs.value(0, QStringLiteral("OncKesinti")));
    const double earned = orZero(rs.value(0, QStringLiteral("TopMaas")));
    const double deducted = orZero(rs.value(0, QStringLiteral("TopKesinti")));
    const double values[4] = {carried, earned, deducted, carried + earned - deducted};
    for (int i = 0; i < 4; ++i) m_period[i]->setText(db::DisplayFormat::number(values[i], kMoney));
}

void PerListTabs::runTravelTotals(qint64 personId, const QDate& day)
{
    if (m_travel.isEmpty()) return;
    db::Params p;
    const double d = db::JetDate::fromDate(day);
    for (const QString& suffix : {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}) {
        p.insert(QStringLiteral("PERID") + suffix, personId);
        p.insert(QStringLiteral("TRH") + suffix, d);
    }
    db::Database& db = m_dm1.database();
    const db::ResultSet rs = db.query(
        QStringLiteral(" Select Sum(PRH.Avans_Tutar) as TOPAVANS,  (Select Sum(PRM.Harcama_Tutar) From PERHARCAMA PRM Where "
                       "PRM.PersonelID=:PERID and PRM.Tarih=:TRH) as TOPHARCAMA,  ((Select Sum(PRH.Avans_Tutar) From PERHARCIRAH "
                       "PRH Where PRH.PersonelID=:PERID4 and PRH.Tarih<:TRH4)-(Select Sum(PRM.Harcama_Tutar) From PERHARCAMA PRM "
                       "Where PRM.PersonelID=:PERID3 and PRM.Tarih<:TRH3)) as ONCBAKIYE  From PERHARCIRAH PRH Where "
                       "PRH.PersonelID=:PERID2 and PRH.Tarih=:TRH2"),
        p);
    const double advances = orZero(rs.value(0, QStringLiteral("TOPAVANS")));
    const double expenses = orZero(rs.value(0, QStringLiteral("TOPHARCAMA")));
    QVariant carriedV = rs.value(0, QStringLiteral("ONCBAKIYE"));
    double carried = carriedV.toDouble();
    if (carriedV.isNull()) {
        // One side has no earlier lines: the difference counts that side as 0.
        const db::Params q{{QStringLiteral("P"), personId}, {QStringLiteral("T"), d}};
        carried = orZero(db.scalar(QStringLiteral("Select Sum(Avans_Tutar) From PERHARCIRAH Where PersonelID=:P and Tarih<:T"), q))
                - orZero(db.scalar(QStringLiteral("Select Sum(Harcama_Tutar) From PERHARCAMA Where PersonelID=:P and Tarih<:T"), q));
    }
    const double values[4] = {carried, advances, expenses, carried + advances - expenses};
    for (int i = 0; i < 4; ++i) m_travel[i]->setText(db::DisplayFormat::number(values[i], kMoney));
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
    for (QLabel* l : m_details.value(dataset.toUpper())) out << l->text();
    return out;
}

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

} // namespace tirsa::personnel
