#pragma once

#include "OfficialForm.h"

#include "app/RecordWindow.h"
#include "data/RuleTargets.h"
#include "db/Dataset.h"
#include "input/DateInput.h"

#include <QHash>

#include <memory>

class QPushButton;
class QTabWidget;
class QToolButton;

namespace tirsa::app {
class FieldForm;
}
namespace tirsa::data {
class Dm1;
class Dm2;
} // namespace tirsa::data
namespace tirsa::listview {
class ListGrid;
}

namespace tirsa::forms {

// The record window of an official form, built from its description: a white header band, the
// tabs of inputs bound to the shared dataset's current row (which the list window has put into
// insert or edit state), the employee's premium-day lines, and the buttons view, "Kapat",
// "Kaydet". "Kaydet" posts, asks whether to show the form and prints the row just saved.
class FrmOfficialRecord : public app::RecordWindow,
                          public data::LeavingDeclarationHook,
                          public data::SicilNoHook,
                          public data::PreviousJobsHook {
    Q_OBJECT
public:
    FrmOfficialRecord(const OfficialForm& form, data::Dm1& dm1, data::Dm2& dm2, QWidget* parent = nullptr);
    ~FrmOfficialRecord() override;

    const OfficialForm& form() const { return m_form; }
    app::FieldForm& fields() const { return *m_fields; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* viewButton() const { return m_view; }
    QToolButton* personFinderButton() const { return m_personFinder; }
    QToolButton* companyFinderButton() const { return m_companyFinder; }
    listview::ListGrid* premiumGrid() const { return m_premiumGrid; }
    // A time-of-day input.
    input::TimeInput* timeInput(const QString& field) const;

    // The view button: posts a pending change, then prints the row.
    void viewForm();
    // Opens the person finder with the form's target code.
    void findPerson();
    // Opens the company finder "Firma Bul" with the form's target code.
    void findCompany();

    // data::PremiumDaysHook
    db::Dataset* premiumDays() override { return m_premium.get(); }
    // data::SicilNoHook: the chosen person's column shown beside the person
    void setSskSicilNo(const QString& text) override;
    // data::LeavingDeclarationHook
    bool madde193Ticked() const override;
    // data::PreviousJobsHook: the tab grid's lines are the person's previous jobs
    db::Dataset* previousJobs() override { return m_premium.get(); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // "Kaydet": writes what is still being typed before the post; keeps the saved row's ID for
    // the printout the question after the save offers.
    bool beforeSave() override;
    void afterSave() override;
    void rowReloaded() override;

private:
    void buildTabs();
    QToolButton* placeFinder(const QString& field, const QString& objectName, const QString& hint);
    void showPersonInfoReadOnly();
    void opening();
    void statusRule();
    void nationalityRule();
    void dependentRule(const DependentInputs& d);
    void termRule();
    bool editing() const;
    db::Dataset* resolve(const QString& name) const;

    const OfficialForm& m_form;
    data::Dm1& m_dm1;
    data::Dm2& m_dm2;
    db::Dataset& m_row;
    app::FieldForm* m_fields = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_view = nullptr;
    QToolButton* m_personFinder = nullptr;
    QToolButton* m_companyFinder = nullptr;
    listview::ListGrid* m_premiumGrid = nullptr;
    std::unique_ptr<db::Dataset> m_premium;
    QList<db::Dataset*> m_openedHere;
    std::vector<db::Dataset::Subscription> m_hooks;
    std::unique_ptr<data::TargetSlot<data::PremiumDaysHook>> m_slot;
    std::unique_ptr<data::TargetSlot<data::SicilNoHook>> m_infoSlot;
    std::unique_ptr<data::TargetSlot<data::LeavingDeclarationHook>> m_leavingSlot;
    std::unique_ptr<data::TargetSlot<data::PreviousJobsHook>> m_jobsSlot;
    std::unique_ptr<data::TargetSlot<data::WindowHook>> m_presenceSlot;
    bool m_opened = false;
    bool m_wasInsert = false;
    qint64 m_savingId = 0;
    qint64 m_savedId = 0;
};

} // namespace tirsa::forms
