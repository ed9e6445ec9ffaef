#pragma once

#include "ListColumn.h"

#include "db/Dataset.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace tirsa::listview {

// The rows of a Dataset as an item model: flat, or grouped by one or more fields with a group row
// above each group. The grid's own sort order lives here as a permutation of the dataset's
// positions, ordered by ranks made from collation sort keys. The ranks of a field are kept until the
// dataset's rows change, so a header click or a grouping on a large list never compares texts pair
// by pair, never builds a collation key twice and never reads the database again.
class ListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_ds; }
    void setColumns(const QList<ListColumn>& columns);
    const QList<ListColumn>& columns() const { return m_columns; }
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setGroupSummaries(const QList<GroupSummary>& summaries);
    const QList<GroupSummary>& groupSummaries() const { return m_summaries; }

    // Reads the dataset's rows again (after it opened, closed, was filtered or changed). After a
    // change of one stored row alone (a save, a row read again) the ranks and numbers kept for the
    // other rows stay: only that row's are made, so the sort and the groups are laid out again
    // without a collation key made anew.
    void reload();
    // The dataset read more of its rows (a list still loading): they join the end of a list
    // that is neither sorted nor grouped, the rows shown and selected staying as they are;
    // otherwise the list is built again.
    void appendRows();

    // Sort by one field; an empty field is the dataset's own order.
    void sortBy(const QString& field, bool descending);
    QString sortField() const { return m_sortField; }
    bool sortDescending() const { return m_sortDesc; }

    void setGroupFields(const QStringList& fields);
    const QStringList& groupFields() const { return m_groupFields; }

    // The header of this column shows the sorted look; -1 for none.
    void setSortedColumn(int column);
    int sortedColumn() const { return m_sortedColumn; }

    // --- mapping
    bool isGroup(const QModelIndex& index) const;
    int datasetPos(const QModelIndex& index) const; // -1 for a group row
    QModelIndex indexOfPos(int datasetPos, int column = 0) const;
    int leafOrdinal(const QModelIndex& index) const; // 0-based position among data rows; -1 for groups
    int leafCount() const { return int(m_order.size()); }
    int posAtOrdinal(int ordinal) const; // data row in display order -> dataset position
    int columnOfField(const QString& field) const;

    QString cellText(int datasetPos, int column) const;
    QVariant cellValue(int datasetPos, int column) const;
    db::FieldKind columnKind(int column) const;
    QString groupText(const QModelIndex& index) const;

    // Every line in display order, all groups expanded: a group line (level from 0) or a data row.
    struct Line {
        bool group = false;
        int level = 0;
        QString text; // group lines
        int pos = -1; // data rows: dataset position
    };
    void forEachLine(const std::function<void(const Line&)>& fn) const;

    static QFont normalHeaderFont();
    static QFont sortedHeaderFont();

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    void rebuild(); // order + groups from the current rows
    void applySort();
    void buildGroups();
    void labelGroups(); // group row texts from the values and the statistics
    void emitGroupsChanged(const QModelIndex& parent);
    // The rank of each dataset position's value of `field` in the list's order (nulls, numbers,
    // texts in the Turkish collation); equal values share a rank.
    std::vector<int> ranksByPos(const QString& field) const;
    // Each dataset position's value of `field` as a number; NaN for an empty value.
    std::vector<double> numbersByPos(const QString& field) const;
    template <typename T>
    struct Kept {
        std::vector<T> byRow;   // by stored row index
        std::vector<bool> made; // by stored row index
    };
    // Moves a field's kept values with a row added or removed; false when the row is gone.
    template <typename T>
    static bool shiftKept(Kept<T>& kept, db::Dataset::RowChange::Kind kind, int row);
    template <typename T, typename Make>
    std::vector<T> keptByPos(QHash<QString, Kept<T>>& cache, const QString& field, Make make) const;
    // Moves what is kept from the rows before the dataset's last one-row change to the rows after
    // it. True when that row stays where it was in the list and its groups: only its cells and
    // the group rows' statistics change then.
    bool followRowChange();
    Node* nodeOf(const QModelIndex& groupIndex) const;
    bool fieldOk(int column) const;

    db::Dataset* m_ds = nullptr;
    QList<ListColumn> m_columns;
    QList<bool> m_fieldOk;
    QList<GroupSummary> m_summaries;
    QStringList m_groupFields;
    QString m_sortField;
    bool m_sortDesc = false;
    int m_sortedColumn = -1;

    std::vector<int> m_order; // display order of the dataset's positions
    std::unique_ptr<Node> m_root;
    std::vector<Node*> m_leafNode; // dataset position -> its node
    std::vector<int> m_leafRow;    // dataset position -> its row in that node
    QStringList m_levels;          // the group fields the dataset has, outermost first

    // Ranks and numbers of the fields the list was sorted, grouped or summed by, per upper-cased
    // field; valid for one generation of the dataset's rows.
    mutable QHash<QString, Kept<int>> m_ranks;
    mutable QHash<QString, Kept<double>> m_numbers;
    mutable quint64 m_keptGeneration = 0;
    mutable const db::Dataset* m_keptOf = nullptr;
};

} // namespace tirsa::listview
