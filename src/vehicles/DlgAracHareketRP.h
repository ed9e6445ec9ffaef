#pragma once

#include "data/VehicleStatistics.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace tirsa::input {
class DateInput;
}

namespace tirsa::db {
class Database;
}

namespace tirsa::vehicles {

// "Araç istatistik raporları": the fleet statistics narrowed by company, vehicle and period. Each
// "Rapor" prints the chosen report from the current choices and leaves the dialog open, so
// several reports can be printed in a row; "Kapat" and Escape close it.
class DlgAracHareketRP : public QDialog {
    Q_OBJECT
public:
    explicit DlgAracHareketRP(db::Database& db, QWidget* parent = nullptr);

    QComboBox* companyBox() const { return m_company; }
    QComboBox* plateBox() const { return m_plate; }
    input::DateInput* startEdit() const { return m_start; }
    input::DateInput* endEdit() const { return m_end; }
    QCheckBox* anyDateBox() const { return m_anyDate; }
    QRadioButton* reportButton(int report) const { return m_reports.value(report); }
    QPushButton* printButton() const { return m_print; }
    QPushButton* closeButton() const { return m_close; }

    // What the inputs say now.
    data::VehicleReportChoice choice() const;
    // "Rapor": the chosen report in the preview. Returns whether it was shown; a date still being
    // typed is taken first, and a refused or missing one stops the print with a message.
    bool print();

private:
    void companyChanged();

    db::Database& m_db;
    QComboBox* m_company;
    QComboBox* m_plate;
    input::DateInput* m_start;
    input::DateInput* m_end;
    QCheckBox* m_anyDate;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_reports;
    QPushButton* m_print;
    QPushButton* m_close;
};

} // namespace tirsa::vehicles
