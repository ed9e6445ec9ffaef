#pragma once

#include "ServisDefs.h"

#include "app/ListTab.h"

class QLineEdit;

namespace tirsa::settings {

// An entry dialog of the settings window (user, city, country, department, duty), described by
// an EntryDialogDef: the list editor over the page's dataset, with the def's password input and
// its refusal, which keeps the dialog open with what was typed.
class DlgServis : public app::ListEditor {
    Q_OBJECT
public:
    DlgServis(db::Dataset& row, const EntryDialogDef& def, app::FieldForm::LookupResolver datasets, QWidget* parent = nullptr);

    // The password input; null when the dialog has none.
    QLineEdit* secretBox() const { return m_secret; }

protected:
    bool beforeSave() override;

private:
    QString m_secretField;
    Refusal m_refusal;
    QLineEdit* m_secret = nullptr;
};

} // namespace tirsa::settings
