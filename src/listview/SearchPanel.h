#pragma once

#include "db/Dataset.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <string_view>
#include <unordered_map>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tirsa::listview {

class ListGrid;

// The "Ara    " tab of the grid's side panel: a column list and a search box; the grid's current
// row moves to the first row whose value in the column begins with what was typed, "Sonraki" and
// "Önceki" step through the further matches without wrapping around. It only moves the current
// row: it neither filters nor queries.
class SearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchPanel(ListGrid* grid, QWidget* parent = nullptr);

    // Fills the column list, once, at the first opening.
    void buildColumns();
    // Chooses the column at `column` without searching (the grid's header click).
    void followColumn(int column);

    // From the current row down to the last, then from the first to the one above the current:
    // the first row whose text in `column` begins with `text`. Becomes the current search.
    bool locate(int column, const QString& text);
    // From the row below (or above) the current one, without wrapping, for the current search.
    bool locateNext(bool down);

    QComboBox* columnList() const { return m_columns; }
    QLineEdit* searchBox() const { return m_box; }
    bool showsNoMatch() const { return m_noMatch; }

private:
    void typed();
    void step(bool down);
    void showResult(bool found);
    int chosenColumn() const;
    bool matchesAt(int ordinal, int column, const QString& upperText);
    // The shown text of the row at dataset position `pos` in `column`, upper-cased.
    const QString& upperText(int pos, int column);

    ListGrid* m_grid;
    QComboBox* m_columns = nullptr;
    QLineEdit* m_box = nullptr;
    bool m_noMatch = false;
    bool m_built = false;
    // The current search, from a successful locate until one finds nothing.
    int m_searchColumn = -1;
    QString m_searchText; // upper case

    // The searched column's shown texts in upper case by dataset position, made as the search
    // reaches them and kept while the same rows are shown (a sort or a grouping keeps them; new
    // rows or another filter do not).
    struct Texts {
        const void* dataset = nullptr;
        quint64 generation = 0;
        const void* filter = nullptr;
        int column = -1;
        std::vector<QString> upper;
        std::vector<bool> made;
        db::Dataset::FieldRef field;
        QHash<QString, QString> byValue; // a text value -> its shown text, upper-cased
        // The same for texts read straight from the rows' storage (valid for this generation).
        std::unordered_map<std::string_view, QString> byUtf8;
    } m_texts;
};

} // namespace tirsa::listview
