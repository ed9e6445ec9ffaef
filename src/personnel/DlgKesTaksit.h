#pragma once

#include "app/ButtonDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tirsa::input {
class DateInput;
}
namespace tirsa::data {
class Dm1;
}

namespace tirsa::personnel {

// "Taksitli kesinti": splits one deduction into equal monthly instalments, written as deduction
// lines of consecutive periods from the start period on. Frees itself when closed.
class DlgKesTaksit : public app::ButtonDialog {
    Q_OBJECT
public:
    DlgKesTaksit(data::Dm1& dm1, qint64 personId, QWidget* parent = nullptr);

    void setStart(int month, int year);

    QComboBox* monthBox() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }
    QComboBox* kindBox() const { return m_kind; }
    input::DateInput* dateBox() const { return m_date; }
    QLineEdit* totalBox() const { return m_total; }
    QSpinBox* countBox() const { return m_count; }
    QLineEdit* amountBox() const { return m_amount; }
    QPlainTextEdit* noteBox() const { return m_note; }

    // "Kaydet": asks, then writes the instalments in one transaction. Returns whether they were
    // written.
    bool save() override;

private:
    void recompute();

    data::Dm1& m_dm1;
    qint64 m_personId;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
    QComboBox* m_kind = nullptr;
    input::DateInput* m_date = nullptr;
    QLineEdit* m_total = nullptr;
    QSpinBox* m_count = nullptr;
    QLineEdit* m_amount = nullptr;
    QPlainTextEdit* m_note = nullptr;
};

} // namespace tirsa::personnel
