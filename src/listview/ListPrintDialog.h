#pragma once

#include "ListPrintLayout.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace tirsa::listview {

class ListGrid;

// "Listedekileri Rapora Gönder": which columns of a grid print and how, the title and the
// options; "Tamam" builds the printout and shows it.
class ListPrintDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the built report; the default opens the report preview and returns when it closes.
    using ShowReport = std::function<void(QWidget* parent, report::Report report)>;
    // Edits one column's setting; the default is the column settings dialog. True when accepted.
    using EditColumn = std::function<bool(QWidget* parent, ColumnSetting& setting)>;

    explicit ListPrintDialog(ListGrid* grid, QWidget* parent = nullptr);

    void setShowReport(ShowReport show) { m_show = std::move(show); }
    void setEditColumn(EditColumn edit) { m_edit = std::move(edit); }

    const std::vector<ColumnSetting>& settings() const { return m_settings; }
    ListPrintOptions options() const;
    // The rows of the grid as they are shown, with its grouping and selection.
    ListPrintSource source() const;

    QComboBox* titleBox() const { return m_title; }
    QCheckBox* columnBox(int i) const { return m_ticks.value(i); }
    QCheckBox* totalBox(int i) const { return m_totals.value(i); }
    QCheckBox* optionBox(const QString& text) const;

    void tickAll(bool on);
    void accept() override; // "Tamam"

private:
    void addColumnRow(QVBoxLayout* list, int i);

    ListGrid* m_grid;
    std::vector<ColumnSetting> m_settings;
    QComboBox* m_title = nullptr;
    QList<QCheckBox*> m_ticks;
    QList<QCheckBox*> m_totals; // null for columns without a total
    QList<QCheckBox*> m_options;
    ShowReport m_show;
    EditColumn m_edit;
};

} // namespace tirsa::listview
