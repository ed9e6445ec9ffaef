#pragma once

#include "app/RecordWindow.h"
#include "data/RuleTargets.h"
#include "db/Dataset.h"

#include <QHash>
#include <QList>

#include <memory>

class QLabel;
class QTabWidget;

namespace tirsa::app {
class FieldForm;
class ListSection;
class PhotoEditor;
struct ListTabDef;
} // namespace tirsa::app
namespace tirsa::data {
class Dm1;
class Dm2;
} // namespace tirsa::data

namespace tirsa::vehicles {

// The vehicle record window "Araç Bilgileri": the vehicle's own fields and photograph, and the
// four lists of its entries (movements, fuel purchases, maintenance, toll-tag top-ups), whose
// dialogs save each entry on its own. Edits the current row of Dm1.Araclar, which its caller has
// put into insert or edit state; the entry lists act only once the vehicle has been saved.
class FrmAraclarKayit : public app::RecordWindow, public data::VehicleRecordHook {
    Q_OBJECT
public:
    FrmAraclarKayit(data::Dm1& dm1, data::Dm2& dm2, QWidget* parent = nullptr);
    ~FrmAraclarKayit() override;

    app::FieldForm& form() const { return *m_form; }
    QTabWidget* tabs() const { return m_tabs; }
    app::PhotoEditor* photo() const { return m_photo; }
    // By dataset name: "AracHareket", "AracYakit", "AracBakim", "OGSHareket".
    app::ListSection* section(const QString& dataset) const;
    // The values of a list's details panel, top to bottom.
    QStringList detailsText(const QString& dataset) const;
    // The window's own datasets: "Personel", "OGSHareket", "AracHRKQ", "AracYKTQ", "OGSQ".
    db::Dataset* ownDataset(const QString& name) const;

    void done(int result) override;

    // data::VehicleRecordHook
    void requeryUses() override;
    void requeryFuel() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Writes what is still being typed into the number and date inputs.
    bool beforeSave() override;

private:
    qint64 vehicleId() const;
    db::Dataset* resolve(const QString& name) const;
    QWidget* masterPage();
    QWidget* entryPage(app::ListSection* section, const QString& title, const QList<QPair<QString, QString>>& details);
    app::ListSection* addSection(const app::ListTabDef& def, QWidget* parent);
    void opening();
    void reopen(db::Dataset& ds);
    void print(const QString& kind);

    data::Dm1& m_dm1;
    data::Dm2& m_dm2;
    // The window's own lists and its toll-tag dataset.
    db::Dataset m_personel;
    db::Dataset m_ogsHareket;
    db::Dataset m_hrkQ;
    db::Dataset m_yktQ;
    db::Dataset m_ogsQ;
    std::vector<db::Dataset::Subscription> m_hooks;

    app::FieldForm* m_form = nullptr;
    QTabWidget* m_tabs = nullptr;
    app::PhotoEditor* m_photo = nullptr;
    QHash<QString, app::ListSection*> m_sections;
    QHash<QString, QList<QLabel*>> m_details;
    QList<db::Dataset*> m_openedHere; // lookup lists the list window had not opened
    std::unique_ptr<data::TargetSlot<data::VehicleRecordHook>> m_slot;
    bool m_opened = false;
    bool m_closing = false;
};

} // namespace tirsa::vehicles
