#pragma once

#include <QDialog>

class QPushButton;

namespace tirsa::input {
class DateInput;
}
namespace tirsa::db {
class Database;
}

namespace tirsa::personnel {

// The travel report's range: two days (today when the dialog shows); "Ok" prints the person's
// advances and expenses of the range with their daily balances and leaves the dialog open.
class DlgHarcirahRP : public QDialog {
    Q_OBJECT
public:
    DlgHarcirahRP(db::Database& db, qint64 personId, QWidget* parent = nullptr);

    input::DateInput* startEdit() const { return m_start; }
    input::DateInput* endEdit() const { return m_end; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }
    void setPerson(qint64 personId) { m_person = personId; }

    void print();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Database& m_db;
    qint64 m_person;
    input::DateInput* m_start;
    input::DateInput* m_end;
    QPushButton* m_ok;
    QPushButton* m_close;
};

} // namespace tirsa::personnel
