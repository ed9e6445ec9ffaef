/*
 * Builds and runs the vehicle record window: a master page of the vehicle's fields and photograph,
 * three entry tabs (movements, fuel, maintenance) and a toll-tag tab, each list a ListSection
 * whose datasets are found by name through resolve. The window owns five datasets. opening() runs
 * once, on the first show: it binds every list to the current vehicle id and opens the lookup
 * lists. done() cancels and closes the datasets once on the way out. Saving or deleting a top-up
 * reopens the OGSQ list, and the VehicleRecordHook methods let other code requery the movement and
 * fuel lists.
 */
#include "FrmAraclarKayit.h"

#include "VehicleFields.h"
#include "VehiclePrintouts.h"

#include "app/Band.h"
#include "app/FieldForm.h"
#include "app/HistoryWindows.h"
#include "app/ListTab.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"
#include "data/DisplayFormats.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/DbError.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

namespace {

// Key field name, used both for the vehicle id and as the Personel side of the top-up lookup.
const QString kId = u"ID"_s;

} // namespace

FrmAraclarKayit::FrmAraclarKayit(data::Dm1& dm1, data::Dm2& dm2, QWidget* parent)
    : RecordWindow(dm1.Araclar, u"FrmAraclarKayit"_s, parent)
    , m_dm1(dm1)
    , m_dm2(dm2)
    , m_personel(dm1.database(), u"Personel"_s, u"Select * From PERSONEL Order By ADSOYAD"_s)
    , m_ogsHareket(dm1.database(), u"OGSHareket"_s, u"Select * From OGSHAREKET Where ARACID=:AID Order By TARIH Desc"_s)
    , m_hrkQ(dm1.database(), u"AracHRKQ"_s, aracHrkQSql())
    , m_yktQ(dm1.database(), u"AracYKTQ"_s, aracYktQSql())
    , m_ogsQ(dm1.database(), u"OGSQ"_s, ogsQSql())
{
    setWindowTitle(u"Araç Bilgileri"_s);
    auto* header = app::makeBand(u"          Araç Bilgileri"_s, Qt::white, Qt::black, 40, this, 2);
    header->setObjectName(u"Header"_s);
    setHeader(header);

    using namespace data::DisplayFormats;
    // Gives each top-up a PERSONEL field, looked up in the window's own Personel list by matching
    // PERSONELID to ID and showing AdSoyad.
    m_ogsHareket.addLookupField(u"PERSONEL"_s, u"PERSONELID"_s, &m_personel, kId, u"AdSoyad"_s);
    // The editable top-ups and their list show the two balances in the same whole-number format.
    for (db::Dataset* ds : {&m_ogsHareket, &m_ogsQ})
        for (const char* f : {"MEVCUT_BAKIYE", "YATAN_BAKIYE"})
            ds->setDisplayFormat(QString::fromLatin1(f), QString::fromLatin1(wholeNumber));
    m_yktQ.setDisplayFormat(u"Miktar"_s, QString::fromLatin1(money));
    m_yktQ.setDisplayFormat(u"Tutar"_s, QString::fromLatin1(wholeNumber));
    // After a top-up is saved or deleted the window lists them again.
    using E = db::Dataset::Event;
    // Top-ups are listed from OGSQ, a separate query over the same table, so a change to
    // m_ogsHareket shows only after OGSQ is reopened.
    for (E e : {E::AfterPost, E::AfterDelete}) m_hooks.push_back(m_ogsHareket.subscribe(e, [this](db::Dataset&) { reopen(m_ogsQ); }));

    // The form resolves lookup dataset names through resolve, so a lookup named "Personel" finds
    // the window's own list.
    m_form = new app::FieldForm(
        dm1.Araclar, [this](const QString& name) { return resolve(name); }, this);
    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(u"PageControl"_s);
    // recordTabCaptions gives five captions: index 0 for the master page, 1 to 3 for the entry
    // tabs, 4 for the toll tag.
    const QStringList captions = recordTabCaptions();
    db::Database& db = dm1.database();

    m_tabs->addTab(masterPage(), captions[0]);
    // Both arrays run in caption order 1 to 3: movements, fuel, maintenance.
    const DetailsDef details[3] = {movementDetails(), fuelDetails(), maintenanceDetails()};
    const app::ListTabDef defs[3] = {movementsDef(db), fuelDef(db), maintenanceDef(db)};
    for (int i = 0; i < 3; ++i) {
        // The page becomes the section's parent; entryPage later lays out this same widget through
        // parentWidget().
        auto* page = new QWidget(m_tabs);
        app::ListSection* s = addSection(defs[i], page);
        m_tabs->addTab(entryPage(s, details[i].title, details[i].items), captions[i + 1]);
    }

    auto* tollTag = new QWidget(m_tabs);
    {
        auto* l = new QVBoxLayout(tollTag);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(m_form->buildSection(tollTagFields(), tollTag));
        // Stretch 1 gives the top-up list the spare height below the toll-tag fields.
        l->addWidget(addSection(tollTagDef(), tollTag), 1);
    }
    m_tabs->addTab(tollTag, captions[4]);

    auto* bl = new QVBoxLayout(body());
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(m_tabs);
    resize(980, 620);

    // "Geçmiş": who changed what of this vehicle and its lists, in the captions of this window.
    QPushButton* history = buttonRow()->addButton(u"Geç&miş"_s, u"btnGecmis"_s, 0);
    connect(history, &QPushButton::clicked, this, [this] {
        const qint64 id = vehicleId();
        // An unsaved vehicle has no id above zero and no history to show.
        if (id <= 0) return;
        QHash<QString, QString> captions;
        // Captions are keyed "Araclar.<field>" for the fields of both sections, e.g.
        // "Araclar.PlakaNo".
        for (const app::FieldSection& section : {vehicleFields(), tollTagFields()})
            for (const app::FieldDef& f : section.fields) captions.insert(u"Araclar."_s + f.field, f.caption);
        app::DlgGecmis dlg(m_dm1.database(), m_dm1.Araclar.text(u"PlakaNo"_s), {.vehicleId = id}, captions, this);
        dlg.exec();
    });

    // Registers this window as the vehicleRecord hook through which requeryUses and requeryFuel
    // are called.
    m_slot = std::make_unique<data::TargetSlot<data::VehicleRecordHook>>(dm1.targets().vehicleRecord,
                                                                         static_cast<data::VehicleRecordHook*>(this));
}

FrmAraclarKayit::~FrmAraclarKayit()
{
    m_slot.reset();
    m_hooks.clear();
}

// Callers treat any value not above zero as "no saved vehicle": history, printing and the list
// keys all check it.
qint64 FrmAraclarKayit::vehicleId() const { return m_dm1.Araclar.isOpen() ? m_dm1.Araclar.asInt(kId) : 0; }

db::Dataset* FrmAraclarKayit::ownDataset(const QString& name) const
{
    // The match ignores case, so "personel" also finds m_personel.
    for (const db::Dataset* ds : {&m_personel, &m_ogsHareket, &m_hrkQ, &m_yktQ, &m_ogsQ})
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0) return const_cast<db::Dataset*>(ds);
    return nullptr;
}

db::Dataset* FrmAraclarKayit::resolve(const QString& name) const
{
    // The window's own lists first: its "Personel" is not Dm1's.
    if (db::Dataset* ds = ownDataset(name)) return ds;
    // After the window's own lists come Dm1's datasets, then Dm2's; nullptr if none has the name.
    if (db::Dataset* ds = m_dm1.dataset(name)) return ds;
    return m_dm2.dataset(name);
}

QWidget* FrmAraclarKayit::masterPage()
{
    auto* page = new QWidget(m_tabs);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(app::makeTitleStrip(u"  Araç Bilgileri"_s, QIcon(), page));
    auto* row = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_form->buildSection(vehicleFields(), page));
    fields->addStretch(1);
    row->addLayout(fields, 1);
    // photoGroup stores the editor in m_photo, which opening() uses, so this page has to be built
    // before the first show.
    row->addWidget(app::photoGroup(u"Araç Fotoğrafı"_s, m_dm1.Araclar, false, {260, 200}, page, &m_photo), 0, Qt::AlignTop);
    l->addLayout(row, 1);
    return page;
}

app::ListSection* FrmAraclarKayit::addSection(const app::ListTabDef& def, QWidget* parent)
{
    auto* s = new app::ListSection(
        def, [this](const QString& name) { return resolve(name); }, [this] { return vehicleId(); }, parent);
    // Keys are upper-cased so that section() and detailsText() ignore case.
    m_sections.insert(def.dataset.toUpper(), s);
    connect(s, &app::ListSection::extraClicked, this, [this, dataset = def.dataset] {
        // Maps a tab's dataset to its print kind; a dataset outside these four gives an empty
        // kind.
        static const QHash<QString, const char*> kinds{{u"ARACHAREKET"_s, kMovementKind},
                                                       {u"ARACYAKIT"_s, kFuelKind},
                                                       {u"ARACBAKIM"_s, kMaintenanceKind},
                                                       {u"OGSHAREKET"_s, kTollTagKind}};
        print(QString::fromLatin1(kinds.value(dataset.toUpper())));
    });
    return s;
}

QWidget* FrmAraclarKayit::entryPage(app::ListSection* section, const QString& title, const QList<QPair<QString, QString>>& details)
{
    // Relies on the section having been created with its page as parent, as the constructor loop
    // does.
    QWidget* page = section->parentWidget();
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(app::makeTitleStrip(title, QIcon(), page));
    auto* row = new QHBoxLayout;
    row->addWidget(section, 1);
    QList<QLabel*> values;
    // detailsPanel fills values with the panel's value labels, which detailsText later reads top
    // to bottom.
    QWidget* panel = section->detailsPanel(details, 1, page, &values);
    panel->setObjectName(u"Details"_s + section->def().dataset);
    panel->setFixedWidth(280);
    static_cast<QFrame*>(panel)->setFrameShape(QFrame::StyledPanel);
    row->addWidget(panel);
    l->addLayout(row, 1);
    m_details.insert(section->def().dataset.toUpper(), values);
    return page;
}

app::ListSection* FrmAraclarKayit::section(const QString& dataset) const { return m_sections.value(dataset.toUpper()); }

QStringList FrmAraclarKayit::detailsText(const QString& dataset) const
{
    QStringList out;
    for (const QLabel* l : m_details.value(dataset.toUpper())) out << l->text();
    return out;
}

void FrmAraclarKayit::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // showEvent runs on every show; m_opened limits opening() to the first.
    if (m_opened) return;
    m_opened = true;
    opening();
}

void FrmAraclarKayit::opening()
{
    m_tabs->setCurrentIndex(0);
    const qint64 id = vehicleId();
    // A new vehicle has no key yet: every list opens empty.
    const QVariant key = id > 0 ? QVariant(id) : QVariant();
    try {
        // The company list is the list window's; opened from elsewhere the window opens it itself.
        if (!m_dm2.AracFirma.isOpen()) {
            m_dm2.AracFirma.open();
            // Remembered so that done() closes only what this window opened.
            m_openedHere << &m_dm2.AracFirma;
        }
        // AHarPer feeds the driver lookup of the movement and fuel editors.
        m_dm2.AHarPer.open();
        m_personel.open();
        for (db::Dataset* ds : {&m_hrkQ, &m_yktQ, &m_ogsQ}) {
            ds->setParam(u"ARACID"_s, key);
            ds->open();
        }
        // Dm1's shared entry datasets may still be open from earlier use, so each is closed before
        // its ID parameter changes; the window's own queries are freshly made.
        for (db::Dataset* ds : {&m_dm1.AracHareket, &m_dm1.AracYakit, &m_dm1.AracBakim}) {
            ds->close();
            ds->setParam(u"ID"_s, key);
            ds->open();
        }
        m_ogsHareket.setParam(u"AID"_s, key);
        m_ogsHareket.open();
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
    // The form and photograph load after the datasets so that their lookups can find open lists.
    m_form->load();
    m_photo->showStored();
    if (QWidget* first = m_form->input(u"FirmaID"_s)) first->setFocus();
}

bool FrmAraclarKayit::beforeSave() { return m_form->commit(); }

void FrmAraclarKayit::reopen(db::Dataset& ds)
{
    // Closed and opened again, the list stands on its first line and the entry follows it.
    try {
        ds.close();
        ds.open();
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

// Only the movement list query is reopened; Dm1.AracHareket stays as it is.
void FrmAraclarKayit::requeryUses() { reopen(m_hrkQ); }

void FrmAraclarKayit::requeryFuel() { reopen(m_yktQ); }

void FrmAraclarKayit::print(const QString& kind)
{
    const qint64 id = vehicleId();
    // Nothing is printed for a vehicle not yet saved.
    if (id > 0) printVehicleReport(m_dm1.database(), kind, id, this);
}

void FrmAraclarKayit::done(int result)
{
    // m_closing keeps the teardown to a single run, even when done is called again.
    if (!m_closing) {
        m_closing = true;
        // Any open entry dialog is rejected before the datasets it edits are cancelled and closed.
        for (app::ListSection* s : std::as_const(m_sections))
            if (s->editor()) s->editor()->reject();
        // cancel drops a pending insert or edit before each close; AracFirma is absent because it
        // is closed below only when this window opened it.
        for (db::Dataset* ds : {&m_hrkQ, &m_yktQ, &m_ogsQ, &m_ogsHareket, &m_personel, &m_dm2.AHarPer, &m_dm1.AracBakim, &m_dm1.AracHareket,
                                &m_dm1.AracYakit}) {
            ds->cancel();
            ds->close();
        }
        for (db::Dataset* ds : std::as_const(m_openedHere)) ds->close();
        m_openedHere.clear();
    }
    // The base done runs on every call, including repeated ones.
    RecordWindow::done(result);
}

} // namespace tirsa::vehicles
