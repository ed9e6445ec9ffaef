#pragma once

#include "OfficialForm.h"

#include "app/ListWindow.h"
#include "data/RuleTargets.h"
#include "db/Dataset.h"

#include <memory>

class QAction;
class QLabel;

namespace tirsa::data {
class Dm1;
class Dm2;
} // namespace tirsa::data

namespace tirsa::forms {

// The list window of an official form, built from its description: toolbar, title strip, the
// side panel of the selected form and the list grid over the window's own query. New and edit
// open the record window on the shared dataset, delete goes through the program's delete
// routine, the report entries print the current form.
class FrmOfficialList : public app::ListWindow, public data::ListWindowHook {
    Q_OBJECT
public:
    FrmOfficialList(const OfficialForm& form, data::Dm1& dm1, data::Dm2& dm2, QWidget* parent = nullptr);
    ~FrmOfficialList() override;

    const OfficialForm& form() const { return m_form; }
    db::Dataset& shared() const { return m_shared; }
    db::Dataset& listQuery() const { return *m_query; }
    QString sideText(int index) const;
    QAction* printAction() const { return m_printAction; } // in the "&Rapor" drop-down
    QAction* contextPrintAction() const { return m_contextPrint; }
    QAction* summaryAction() const { return m_summaryAction; }
    QAction* contextSummaryAction() const { return m_contextSummary; }

    // The print procedure for the current row; `freeModule` lets the report module go afterwards.
    void printCurrent(bool freeModule);
    // "Genel Rapor": the summary dialog of this kind of form, modal; freed when it closes.
    void openSummary();

    // data::ListWindowHook
    void requeryList() override;
    void listRowChanged(const QVariant& key) override;

protected:
    void editRecord() override;

private:
    void buildSide();
    void buildReports();
    void updateSide();

    const OfficialForm& m_form;
    data::Dm1& m_dm1;
    data::Dm2& m_dm2;
    db::Dataset& m_shared;
    db::Dataset* m_query = nullptr; // the window's own list query
    QList<QLabel*> m_values;
    QAction* m_printAction = nullptr;
    QAction* m_contextPrint = nullptr;
    QAction* m_summaryAction = nullptr;
    QAction* m_contextSummary = nullptr;
    std::vector<db::Dataset::Subscription> m_hooks;
    std::unique_ptr<data::TargetSlot<data::ListWindowHook>> m_slot;
};

} // namespace tirsa::forms
