#pragma once

#include "FrmKontrol.h"

class QSpinBox;

namespace tirsa::control {

// "Yaklaşan Tarihler": everything that has run out or runs out within the days given (10 at
// first), in one list by date: vehicle dates, passports, visas and today's salaries.
class FrmYaklasanlar : public FrmKontrol {
    Q_OBJECT
public:
    FrmYaklasanlar(const ControlListDef& list, db::Database& db, QWidget* parent = nullptr);

    QSpinBox* daysBox() const { return m_days; }
    db::Params choices() const override;

private:
    QSpinBox* m_days = nullptr;
};

} // namespace tirsa::control
