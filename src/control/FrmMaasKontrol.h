#pragma once

#include "FrmKontrol.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace tirsa::control {

// "Personel Maaş/Tahakkuk kontrol formu": the salaries due today, on a chosen pay day, or every
// person's for a chosen month and year. The day list works only with "Elle gün seçimi.", "Ay"
// and "Yıl" only with "Tüm personeller."; choosing "Bugün ödenmesi gereken maaşlar." again sets
// them back to this month and year. Changing any of them selects again.
class FrmMaasKontrol : public FrmKontrol {
    Q_OBJECT
public:
    FrmMaasKontrol(const ControlListDef& list, db::Database& db, QWidget* parent = nullptr);

    QComboBox* dayList() const { return m_day; }
    QComboBox* monthList() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }
    QLabel* dateText() const { return m_date; }

    db::Params choices() const override;

protected:
    void criterionChosen(int index) override;

private:
    void enableInputs(int index);

    QComboBox* m_day = nullptr;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
    QLabel* m_date = nullptr;
};

} // namespace tirsa::control
