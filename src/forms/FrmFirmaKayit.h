#pragma once

#include "app/RecordWindow.h"

namespace tirsa::app {
class FieldForm;
}
namespace tirsa::data {
class Dm1;
}

namespace tirsa::forms {

// "Firma Kayıt Formu": edits the current row of Dm1.Firma, which the settings window has put
// into insert or edit state. "Kaydet" posts, refreshes Dm1.Firma and closes; every other way
// out discards what is pending.
class FrmFirmaKayit : public app::RecordWindow {
    Q_OBJECT
public:
    explicit FrmFirmaKayit(data::Dm1& dm1, QWidget* parent = nullptr);

    app::FieldForm& fields() const { return *m_fields; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool beforeSave() override;

private:
    data::Dm1& m_dm1;
    app::FieldForm* m_fields = nullptr;
    bool m_opened = false;
    bool m_openedSehir = false;
};

} // namespace tirsa::forms
