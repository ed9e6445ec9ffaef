#pragma once

#include "app/ListWindow.h"
#include "data/RuleTargets.h"
#include "db/Dataset.h"

#include <memory>

class QLabel;
class QToolButton;

namespace tirsa::data {
class Dm1;
class Dm2;
} // namespace tirsa::data
namespace tirsa::app {
class PhotoBox;
}

namespace tirsa::vehicles {

// The vehicle list window "Araç Tanımlamaları": the list grid over Dm1.Araclar itself, beside it
// the selected vehicle's plate, make, model, model year and photograph; starts the record window
// for a new or an existing vehicle, deletes vehicles with all their entries, prints the list.
class FrmAraclar : public app::ListWindow, public data::PhotoWindowHook {
    Q_OBJECT
public:
    FrmAraclar(data::Dm1& dm1, data::Dm2& dm2, QWidget* parent = nullptr);
    ~FrmAraclar() override;

    app::PhotoBox* photoBox() const { return m_photo; }
    QString sideText(int index) const; // 0 plate, 1 make, 2 model, 3 model year
    QToolButton* printButton() const { return m_print; }
    QToolButton* statisticsButton() const { return m_statistics; }

    // data::PhotoWindowHook
    void showPhoto(const QImage& image) override;
    void clearPhoto() override;

private:
    void updateSideTexts();

    data::Dm1& m_dm1;
    app::PhotoBox* m_photo = nullptr;
    QList<QLabel*> m_values;
    QToolButton* m_print = nullptr;
    QToolButton* m_statistics = nullptr;
    std::vector<db::Dataset::Subscription> m_hooks;
    std::unique_ptr<data::TargetSlot<data::PhotoWindowHook>> m_slot;
};

} // namespace tirsa::vehicles
