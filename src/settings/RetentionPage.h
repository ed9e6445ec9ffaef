#pragma once

#include <QWidget>

class QPushButton;
class QSpinBox;
class QTableWidget;
class QLabel;

namespace tirsa::db {
class Database;
}

namespace tirsa::settings {

// The page "Saklama ve İmha": how many years after leaving each kind of a person's data is kept
// (the office's decision; the defaults are examples), the persons whose periods are over with
// what of theirs would be erased, and "İmha Et", which asks twice, erases it in one transaction
// and writes the destruction record ("İmha Tutanağı").
class RetentionPage : public QWidget {
    Q_OBJECT
public:
    explicit RetentionPage(db::Database& db, QWidget* parent = nullptr);

    QSpinBox* yearsBox(const QString& categoryKey) const;
    QPushButton* showButton() const { return m_show; }
    QPushButton* eraseButton() const { return m_erase; }
    QTableWidget* table() const { return m_table; }
    QLabel* summary() const { return m_summary; }

    // "Süresi Dolanları Göster": the dry run, shown in the table.
    void showDue();
    // "İmha Et".
    void erase();

private:
    db::Database& m_db;
    QList<QSpinBox*> m_years;
    QPushButton* m_show = nullptr;
    QPushButton* m_erase = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_summary = nullptr;
};

} // namespace tirsa::settings
