#pragma once

#include "db/FilterExpr.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tirsa::listview {

class ListGrid;

// The "Filtreleme" tab of the grid's side panel: one row per column with an operator list, value
// boxes by the column's kind and a check box "Boş değer kabul et". "Filtrele" turns the filled
// rows into one filter expression tree on the list's dataset; the values never become SQL text.
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    // 0 other (no value boxes), 1 text, 2 whole number, 3 decimal, 4 date.
    enum class RowKind { Other = 0, Text = 1, Whole = 2, Decimal = 3, Date = 4 };

    explicit FilterPanel(ListGrid* grid, QWidget* parent = nullptr);

    // Makes one row per column of the grid, hidden columns included; once, at the first opening.
    void buildRows();

    // "Filtrele", "Filtre Kaldır" and the clear button.
    void applyFilter();
    void removeFilter();
    void clearRows();

    // The filter the rows give now and the captions of the rows that take part; null when no
    // row takes part, or when a row's value cannot be read (a date that is none, a number that
    // is none), whose caption then goes to `unreadable`.
    db::FilterExpr::Ptr expression(QStringList* captions = nullptr, QString* unreadable = nullptr) const;

    static const QStringList& textOperators();
    static const QStringList& valueOperators();

    int rowCount() const { return int(m_rows.size()); }
    RowKind rowKind(int row) const { return m_rows[row].kind; }
    bool rowMarked(int row) const;

private:
    struct Row {
        RowKind kind = RowKind::Text;
        QString field;
        QString caption;
        QLabel* mark = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* op = nullptr;
        QLineEdit* first = nullptr;
        QLineEdit* second = nullptr;
    };
    void addRow(int n, const QString& caption, const QString& field, RowKind kind);
    void updateMark(Row& row);
    void operatorChanged(Row& row);

    ListGrid* m_grid;
    QWidget* m_rowsArea = nullptr;
    std::vector<Row> m_rows;
    bool m_built = false;
};

// One row of the panel as the clerk left it: its kind, the field, the operator's text, the check
// box and the text of the two value boxes (empty for a row without boxes).
struct FilterRowInput {
    FilterPanel::RowKind kind = FilterPanel::RowKind::Text;
    QString field;
    QString op;
    bool checked = false;
    QString first;
    QString second;
};

// The condition a row adds to the filter; null when the row takes no part, or when a value it
// needs cannot be read, which sets `unreadable`.
db::FilterExpr::Ptr filterCondition(const FilterRowInput& row, bool* unreadable = nullptr);

} // namespace tirsa::listview
