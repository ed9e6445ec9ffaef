#pragma once

#include "app/RecordWindow.h"
#include "data/RuleTargets.h"

#include <QStringList>

#include <memory>

class QPushButton;
class QTabWidget;

namespace tirsa::app {
class FieldForm;
}
namespace tirsa::data {
class Dm1;
}
namespace tirsa::app {
class PhotoEditor;
}

namespace tirsa::personnel {

class PerListTabs;

// The personnel record window: the person's own fields on the first three tabs and the passport
// part of the sixth, the photograph, and the pages of the person's lists. Edits the current row
// of Dm1.Personel, which its caller has put into insert or edit state.
class FrmPersonelKayit : public app::RecordWindow {
    Q_OBJECT
public:
    FrmPersonelKayit(data::Dm1& dm1, QWidget* parent = nullptr);
    ~FrmPersonelKayit() override;

    app::FieldForm& form() const { return *m_form; }
    QTabWidget* tabs() const { return m_tabs; }
    app::PhotoEditor* photo() const { return m_photo; }
    // The list tabs (premium days, previous jobs, visas, leave, salary, travel).
    PerListTabs* lists() const { return m_lists; }

    void done(int result) override;

    // "Kişisel Veri Dökümü": everything held about the person, as PDF or JSON (by the name chosen).
    QPushButton* personDataButton() const { return m_personData; }
    void exportPersonData();

    // The datasets of the list tabs, opened with the person's ID when the window opens.
    static QStringList personListDatasets();

protected:
    void showEvent(QShowEvent* event) override;
    // "&Kaydet": the list window lists again after it (the dataset makes AdSoyad as it saves).
    bool beforeSave() override;
    void afterSave() override;
    void rowReloaded() override;

private:
    void opening();
    void sexRule();
    void militaryRule();
    void nationalityRule();
    bool listWindowExists() const;
    void setEmpty(const QString& field);

    data::Dm1& m_dm1;
    app::FieldForm* m_form = nullptr;
    QTabWidget* m_tabs = nullptr;
    app::PhotoEditor* m_photo = nullptr;
    PerListTabs* m_lists = nullptr;
    QPushButton* m_personData = nullptr;
    std::unique_ptr<data::TargetSlot<data::PersonnelRecordHook>> m_recordSlot;
    bool m_opened = false;
    bool m_closing = false;
};

} // namespace tirsa::personnel
