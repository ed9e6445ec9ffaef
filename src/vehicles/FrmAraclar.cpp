/*
 * Builds the vehicle list window over Dm1.Araclar: a toolbar with print and statistics buttons, a
 * side panel holding a photograph and four value labels, and dataset subscriptions that keep those
 * labels on the current row. Five dataset events call updateSideTexts, which reads four fields of
 * the current record. The photograph comes in through showPhoto and clearPhoto once the window is
 * registered in dm1.targets().vehicleList. The destructor unregisters that slot and drops the
 * subscriptions before the rest of the window is torn down.
 */
#include "FrmAraclar.h"

#include "DlgAracHareketRP.h"
#include "FrmAraclarKayit.h"
#include "VehicleFields.h"
#include "VehiclePrintouts.h"

#include "app/PhotoBox.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "listview/GridIcons.h"
#include "listview/ListGrid.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

FrmAraclar::FrmAraclar(data::Dm1& dm1, data::Dm2& dm2, QWidget* parent)
    : ListWindow(araclarDef(), &dm1.Araclar, parent)
    , m_dm1(dm1)
{
    setWindowDatasets({&dm2.AracFirma});
    // Editing Dm1.Araclar opens FrmAraclarKayit under this name; the factory captures both modules
    // by reference, so they must outlive every record window it makes.
    setSharedDataset(&dm1.Araclar, u"FrmAraclarKayit"_s, [&dm1, &dm2](QWidget* p) -> QDialog* { return new FrmAraclarKayit(dm1, dm2, p); });
    grid()->setButtonEnabled(listview::ListGrid::Button::Cross, false);

    m_print = addToolButton(u"Ya&zdır"_s, QString(), listview::gridIcon(listview::GridIcon::Print), app::ListCommand::First);
    m_print->setObjectName(u"btnYazdir"_s);
    // Id 0 asks for the list printout, while the record window passes only a saved vehicle's id
    // above zero.
    connect(m_print, &QToolButton::clicked, this,
            [this] { printVehicleReport(m_dm1.database(), QString::fromLatin1(kListKind), 0, this); });
    m_statistics = addToolButton(u"Araç İst. Rapor"_s, QString(), app::programIcon(app::IconKind::Chart), app::ListCommand::First);
    m_statistics->setObjectName(u"btnAracIstRapor"_s);
    connect(m_statistics, &QToolButton::clicked, this, [this] {
        app::WindowRegistry::instance().showModal(u"DlgAracHareketRP"_s, [this] { return new DlgAracHareketRP(m_dm1.database(), this); });
    });

    // The side panel: the photograph under its caption, then the four values of the vehicle.
    auto* photo = new QWidget(this);
    auto* pl = new QVBoxLayout(photo);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(u"Araç Fotoğrafı"_s, photo));
    m_photo = new app::PhotoBox(photo);
    m_photo->setFixedSize(200, 150);
    pl->addWidget(m_photo);
    m_values = addSidePanel(u"SeciliArac"_s, u"  Seçili Araç"_s, {u" Plaka"_s, u" Marka"_s, u" Model"_s, u" Model Yılı"_s}, photo, 210,
                            u" [ Insert ] - Yeni Kayıt\n [Delete] - Sil"_s);

    using E = db::Dataset::Event;
    // AfterScroll follows the grid's current row, and AfterClose blanks the panel because
    // updateSideTexts then finds the dataset closed.
    for (E e : {E::AfterOpen, E::AfterScroll, E::AfterClose, E::AfterPost, E::AfterDelete})
        m_hooks.push_back(dm1.Araclar.subscribe(e, [this](db::Dataset&) { updateSideTexts(); }));

    // Registers this window as the vehicle list's PhotoWindowHook, the route by which showPhoto
    // and clearPhoto reach it.
    m_slot =
        std::make_unique<data::TargetSlot<data::PhotoWindowHook>>(dm1.targets().vehicleList, static_cast<data::PhotoWindowHook*>(this));
}

FrmAraclar::~FrmAraclar()
{
    m_slot.reset();
    m_hooks.clear();
}

// An index outside the labels gives an empty string instead of reading past m_values.
QString FrmAraclar::sideText(int index) const { return index >= 0 && index < m_values.size() ? m_values[index]->text() : QString(); }

void FrmAraclar::updateSideTexts()
{
    const db::Dataset& ds = m_dm1.Araclar;
    // A closed or empty dataset, or a record number below zero, blanks all four labels.
    const bool row = ds.isOpen() && !ds.isEmpty() && ds.recNo() >= 0;
    const char* fields[4] = {"PlakaNo", "Marka", "Model", "ModelYili"};
    // The loop is bounded by both the label count and the four field names, so a panel with fewer
    // labels fills only those it has.
    for (int i = 0; i < m_values.size() && i < 4; ++i) m_values[i]->setText(row ? ds.text(QString::fromLatin1(fields[i])) : QString());
}

void FrmAraclar::showPhoto(const QImage& image) { m_photo->showImage(image); }

void FrmAraclar::clearPhoto() { m_photo->clear(); }

} // namespace tirsa::vehicles
