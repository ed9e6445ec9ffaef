#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tirsa::input {
class DateInput;
}

namespace tirsa::db {
class Database;
}

namespace tirsa::forms {

// "Genel Rapor": the summary list of one kind of official form (its code, 1 to 8, comes from the
// list window that opens it) for a date range and, optionally, one company. "Ok" shows the list and
// leaves the dialog open for further runs; "Kapat" and Escape close it.
class DlgGenRP : public QDialog {
    Q_OBJECT
public:
    DlgGenRP(db::Database& db, int code, QWidget* parent = nullptr);

    int code() const { return m_code; }
    input::DateInput* startEdit() const { return m_start; }
    input::DateInput* endEdit() const { return m_end; }
    QComboBox* companyBox() const { return m_company; }
    QCheckBox* allCompaniesBox() const { return m_all; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }

    // "Ok": the summary list in the preview. Returns whether it was shown; a date still being typed
    // is taken first, and a refused or missing one stops the run with a message.
    bool run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refillCompanies();

    db::Database& m_db;
    int m_code;
    input::DateInput* m_start;
    input::DateInput* m_end;
    QComboBox* m_company;
    QCheckBox* m_all;
    QPushButton* m_ok;
    QPushButton* m_close;
};

} // namespace tirsa::forms
