#pragma once

#include "app/FieldForm.h"
#include "app/ListWindow.h"
#include "data/RuleTargets.h"
#include "listview/ListColumn.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tirsa::forms {

// One captioned value of the list window's side panel, read from the shared dataset's row.
struct SideValue {
    QString caption;
    QString field;
    bool fromList = false; // read from the list's own query, whose joins name the company and person
};

// One tab of a record window: sections of inputs, or (no sections) the read-only grid of the
// employee's premium-day lines.
struct RecordTab {
    QString caption;
    QList<app::FieldSection> sections;
    QString gridTitle;
    QList<listview::ListColumn> gridColumns;
};

// How the premium-status list drives its end-date box.
enum class StatusRule {
    EndedUnlessNotEnded, // "Sona Ermedi" empties and disables the date; anything else enables it
    ByChoice,            // "Sona Erdi" enables, "Sona Ermedi" empties and disables, nothing keeps it
};

// Inputs a choice of the row enables: enabled while `field` holds `on`; disabled (and emptied with
// `emptyWhenOff`) while it holds `off`, or any other value when `off` is unset; kept as they are
// otherwise (nothing chosen).
struct DependentInputs {
    QString field;
    QVariant on;
    QVariant off;
    QStringList inputs;
    bool emptyWhenOff = false;
};

// An official form as data: its list window, its record window with tabs and rules, its print.
// One generic list window and one generic record window read this.
struct OfficialForm {
    QString key;         // "ek4"; also the printout kind
    QString menuCaption; // the entry under "Matbu Formlar"
    int summaryCode = 0; // handed to the general report dialog

    // --- list window
    app::ListWindowDef list;                    // class, caption, title, toolbar, columns
    QString listSql;                            // the window's own read-only query
    QList<QPair<QString, QString>> listFormats; // field, display format
    QString sharedDataset;                      // Dm1's dataset the record window edits
    QStringList windowLists;                    // "Dm2.X" lists opened and closed with the list window
    QString sideTitle;
    QList<SideValue> side;
    QString printEntry;                             // "Vizite Kağıdını Görüntüle"
    QString contextPrintEntry;                      // the context menu's own spelling; empty: "&" + printEntry
    bool reportButtonPrints = false;                // clicking "&Rapor" itself prints (and keeps the module)
    bool contextPrintFrees = false;                 // the context-menu print frees the module too
    bool editEmptyStartsRow = false;                // "Düzenle" on an empty list starts a new row
    QList<QPair<QString, QVariant>> newRowDefaults; // set before the record window opens on a new row

    // --- record window
    QString recordClass;
    QString recordCaption;
    QString recordHeader;
    QString viewButton;
    QString saveQuestion;
    QList<RecordTab> tabs;
    int personTarget = -1;  // person-finder target code
    int companyTarget = -1; // company-finder target code: a "Firma Bul" button beside FirmaID
    // A read-only input of the tab tables (not a column of the row) that shows a column of the
    // chosen person; the dataset's person rule fills it through `personInfoSlot`.
    QString personInfoField;
    bool recordPrintFrees = false;  // the record window's prints let the report module go
    bool viewNeedsSavedRow = false; // the view button does nothing on a row never saved
    QString statusField;            // premium status ("Sona Erdi"/"Sona Ermedi")
    QString statusDateField;
    StatusRule statusRule = StatusRule::EndedUnlessNotEnded;
    QString nationalityField; // 1 "TC", 2 "Yabancı"
    QString countryField;
    QList<DependentInputs> dependents;
    QStringList ruleFilled;       // columns the person rules write; their inputs show the new value
    QString disabilityTick;       // the tick the disability rule asks about
    bool personRuleAtShow = true; // the person rule runs when the window opens on a row with a person
    QString termStart, termEnd;   // leaving the start-date box sets the end a year on, less one day
    QString personGridSql = u"Select * from VizitePuantaj Where PersonelID=:PerID"_s; // the tab grid's lines

    // --- print
    QString printParam; // the print query's parameter ("VPID")

    // --- the slots the record rules reach
    data::ListWindowHook* data::RuleTargets::*listSlot = nullptr;
    data::PremiumDaysHook* data::RuleTargets::*recordSlot = nullptr;
    data::SicilNoHook* data::RuleTargets::*personInfoSlot = nullptr;
    data::LeavingDeclarationHook* data::RuleTargets::*leavingSlot = nullptr;
    data::PreviousJobsHook* data::RuleTargets::*previousJobsSlot = nullptr;
    data::WindowHook* data::RuleTargets::*presenceSlot = nullptr; // the record window's existence
};

// EK-4, EK-5, EK-6, EK-2, EK-7, the two İŞKUR forms and the service contract.
const QList<OfficialForm>& officialForms();
// By key ("ek4"), list window class or record window class; null when unknown.
const OfficialForm* officialForm(const QString& name);

} // namespace tirsa::forms
