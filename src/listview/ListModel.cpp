#include "ListModel.h"

#include "db/DisplayFormat.h"
#include "db/TurkishText.h"

#include <QCollator>
#include <QColor>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

struct ListModel::Node {
    Node* parent = nullptr;
    int rowInParent = 0;
    int level = -1;
    QString text;
    std::vector<std::unique_ptr<Node>> children;
    int first = 0; // display ordinal of its first data row
    int count = 0; // data rows below it
};

namespace {

// One field's values of every row, reduced to keys that compare fast: nulls first, then
// numbers, then texts in the Turkish collation without regard to case (the database's order).
class SortKeys {
public:
    SortKeys(const db::Dataset& ds, const QString& field, int rows)
    {
        QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        collator.setIgnorePunctuation(false);
        m_cls.resize(size_t(rows));
        m_num.resize(size_t(rows));
        m_textIdx.resize(size_t(rows), -1);
        for (int p = 0; p < rows; ++p) {
            const QVariant v = ds.valueAt(p, field);
            if (!v.isValid() || v.isNull()) {
                m_cls[size_t(p)] = 0;
            } else if (v.typeId() == QMetaType::QString) {
                m_cls[size_t(p)] = 2;
                m_textIdx[size_t(p)] = int(m_text.size());
                m_text.push_back(collator.sortKey(v.toString()));
            } else {
                m_cls[size_t(p)] = 1;
                m_num[size_t(p)] = v.toDouble();
            }
        }
    }

    int compare(int a, int b) const
    {
        const int ca = m_cls[size_t(a)], cb = m_cls[size_t(b)];
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 1) {
            const double x = m_num[size_t(a)], y = m_num[size_t(b)];
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (ca == 2) {
            const int r = m_text[size_t(m_textIdx[size_t(a)])].compare(m_text[size_t(m_textIdx[size_t(b)])]);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        return 0;
    }

private:
    std::vector<quint8> m_cls;
    std::vector<double> m_num;
    std::vector<int> m_textIdx;
    std::vector<QCollatorSortKey> m_text;
};

} // namespace

ListModel::ListModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
}

ListModel::~ListModel() = default;

QFont ListModel::normalHeaderFont()
{
    QFont f(u"Arial"_s);
    f.setPointSize(8);
    return f;
}

QFont ListModel::sortedHeaderFont()
{
    QFont f(u"Tahoma"_s);
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

void ListModel::setDataset(db::Dataset* dataset)
{
    m_ds = dataset;
    reload();
}

void ListModel::setColumns(const QList<ListColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_fieldOk.clear();
    for (const ListColumn& c : m_columns) m_fieldOk << (m_ds && m_ds->hasField(c.field));
    if (m_sortedColumn >= m_columns.size()) m_sortedColumn = -1;
    endResetModel();
}

void ListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_columns.size()) return;
    m_columns[column].alignment = alignment;
    if (!m_order.empty()) Q_EMIT dataChanged(index(0, column), index(0, column));
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ListModel::setGroupSummaries(const QList<GroupSummary>& summaries)
{
    beginResetModel();
    m_summaries = summaries;
    buildGroups();
    endResetModel();
}

bool ListModel::fieldOk(int column) const { return column >= 0 && column < m_fieldOk.size() && m_fieldOk[column]; }

void ListModel::reload()
{
    beginResetModel();
    rebuild();
    endResetModel();
}

void ListModel::rebuild()
{
    m_fieldOk.clear();
    for (const ListColumn& c : m_columns) m_fieldOk << (m_ds && m_ds->hasField(c.field));
    const int n = m_ds && m_ds->isOpen() ? m_ds->recordCount() : 0;
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    applySort();
    buildGroups();
}

void ListModel::applySort()
{
    if (m_sortField.isEmpty() || !m_ds || !m_ds->isOpen() || !m_ds->hasField(m_sortField) || m_order.size() < 2) return;
    const SortKeys keys(*m_ds, m_sortField, int(m_order.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = keys.compare(a, b);
        return m_sortDesc ? c > 0 : c < 0;
    });
}

void ListModel::sortBy(const QString& field, bool descending)
{
    beginResetModel();
    m_sortField = field;
    m_sortDesc = descending;
    if (field.isEmpty())
        std::iota(m_order.begin(), m_order.end(), 0);
    else
        applySort();
    buildGroups();
    endResetModel();
}

void ListModel::setGroupFields(const QStringList& fields)
{
    beginResetModel();
    m_groupFields = fields;
    // Grouping reorders m_order; start again from the sort order.
    std::iota(m_order.begin(), m_order.end(), 0);
    applySort();
    buildGroups();
    endResetModel();
}

void ListModel::setSortedColumn(int column)
{
    const int old = m_sortedColumn;
    m_sortedColumn = column;
    if (old >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, old, old);
    if (column >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int ListModel::columnOfField(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ListModel::buildGroups()
{
    m_root = std::make_unique<Node>();
    const int n = int(m_order.size());
    QStringList levels;
    if (m_ds && m_ds->isOpen())
        for (const QString& f : m_groupFields)
            if (m_ds->hasField(f)) levels << f;

    if (!levels.isEmpty() && n > 0) {
        // Groups follow their field's order (descending when the list is sorted so by that
        // field); inside a group the rows keep the list's order.
        std::vector<std::unique_ptr<SortKeys>> keys;
        std::vector<bool> desc;
        for (const QString& f : levels) {
            keys.push_back(std::make_unique<SortKeys>(*m_ds, f, m_ds->recordCount()));
            desc.push_back(m_sortDesc && f.compare(m_sortField, Qt::CaseInsensitive) == 0);
        }
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                const int c = keys[k]->compare(a, b);
                if (c != 0) return desc[k] ? c > 0 : c < 0;
            }
            return false;
        });

        // Split runs of equal keys, level by level.
        std::function<void(Node*, int, int, int)> split = [&](Node* node, int from, int to, int level) {
            node->first = from;
            node->count = to - from;
            if (level >= int(levels.size())) return;
            int start = from;
            while (start < to) {
                int end = start + 1;
                while (end < to && keys[size_t(level)]->compare(m_order[size_t(start)], m_order[size_t(end)]) == 0) ++end;
                auto child = std::make_unique<Node>();
                child->parent = node;
                child->rowInParent = int(node->children.size());
                child->level = level;
                child->text = m_ds->displayTextAt(m_order[size_t(start)], levels[level]);
                split(child.get(), start, end, level + 1);
                node->children.push_back(std::move(child));
                start = end;
            }
        };
        split(m_root.get(), 0, n, 0);

        // Group row texts: the column's caption, the value and the statistics.
        std::function<void(Node*)> label = [&](Node* node) {
            for (auto& c : node->children) label(c.get());
            if (node->level < 0) return;
            const QString& field = levels[node->level];
            const int col = columnOfField(field);
            const QString caption = col >= 0 ? m_columns[col].caption : field;
            QStringList stats;
            for (const GroupSummary& s : m_summaries) {
                double v = 0;
                if (s.kind == SummaryKind::Count) {
                    v = node->count;
                } else if (m_ds->hasField(s.field)) {
                    std::optional<double> acc;
                    int counted = 0;
                    for (int i = node->first; i < node->first + node->count; ++i) {
                        const QVariant x = m_ds->valueAt(m_order[size_t(i)], s.field);
                        if (!x.isValid() || x.isNull()) continue;
                        const double d = x.toDouble();
                        ++counted;
                        if (!acc)
                            acc = d;
                        else if (s.kind == SummaryKind::Min)
                            acc = std::min(*acc, d);
                        else if (s.kind == SummaryKind::Max)
                            acc = std::max(*acc, d);
                        else
                            acc = *acc + d;
                    }
                    v = acc.value_or(0.0);
                    if (s.kind == SummaryKind::Average) v = counted ? v / counted : 0.0;
                }
                stats << s.prefix + (s.date ? (v == 0 ? QString() : db::DisplayFormat::date(v, u"dd.mm.yyyy"_s))
                                            : db::DisplayFormat::number(v, s.numberFormat));
            }
            node->text = caption + u" : "_s + node->text;
            if (!stats.isEmpty()) node->text += u" ("_s + stats.join(u"; "_s) + u')';
        };
        label(m_root.get());
    } else {
        m_root->first = 0;
        m_root->count = n;
    }

    // Where each data row sits.
    m_leafNode.assign(size_t(n), nullptr);
    m_leafRow.assign(size_t(n), -1);
    std::function<void(Node*)> place = [&](Node* node) {
        if (!node->children.empty()) {
            for (auto& c : node->children) place(c.get());
            return;
        }
        for (int i = 0; i < node->count; ++i) {
            const int pos = m_order[size_t(node->first + i)];
            m_leafNode[size_t(pos)] = node;
            m_leafRow[size_t(pos)] = i;
        }
    };
    place(m_root.get());
}

// ---------------------------------------------------------------- mapping

ListModel::Node* ListModel::nodeOf(const QModelIndex& groupIndex) const
{
    if (!groupIndex.isValid()) return m_root.get();
    auto* parentNode = static_cast<Node*>(groupIndex.internalPointer());
    if (!parentNode || parentNode->children.empty() || groupIndex.row() >= int(parentNode->children.size())) return nullptr;
    return parentNode->children[size_t(groupIndex.row())].get();
}

bool ListModel::isGroup(const QModelIndex& index) const
{
    if (!index.isValid()) return false;
    auto* parentNode = static_cast<Node*>(index.internalPointer());
    return parentNode && !parentNode->children.empty();
}

int ListModel::datasetPos(const QModelIndex& index) const
{
    if (!index.isValid() || isGroup(index)) return -1;
    auto* node = static_cast<Node*>(index.internalPointer());
    if (!node || index.row() >= node->count) return -1;
    return m_order[size_t(node->first + index.row())];
}

int ListModel::leafOrdinal(const QModelIndex& index) const
{
    if (!index.isValid() || isGroup(index)) return -1;
    auto* node = static_cast<Node*>(index.internalPointer());
    return node ? node->first + index.row() : -1;
}

int ListModel::posAtOrdinal(int ordinal) const { return ordinal >= 0 && ordinal < int(m_order.size()) ? m_order[size_t(ordinal)] : -1; }

QModelIndex ListModel::indexOfPos(int pos, int column) const
{
    if (pos < 0 || pos >= int(m_leafNode.size()) || !m_leafNode[size_t(pos)]) return {};
    return createIndex(m_leafRow[size_t(pos)], column, m_leafNode[size_t(pos)]);
}

QString ListModel::cellText(int pos, int column) const
{
    if (!fieldOk(column)) return {};
    return m_ds->displayTextAt(pos, m_columns[column].field);
}

QVariant ListModel::cellValue(int pos, int column) const
{
    if (!fieldOk(column)) return {};
    return m_ds->valueAt(pos, m_columns[column].field);
}

db::FieldKind ListModel::columnKind(int column) const
{
    if (!fieldOk(column)) return db::FieldKind::Unknown;
    return m_ds->fieldKind(m_columns[column].field);
}

QString ListModel::groupText(const QModelIndex& index) const
{
    const Node* n = isGroup(index) ? nodeOf(index) : nullptr;
    return n ? n->text : QString();
}

void ListModel::forEachLine(const std::function<void(const Line&)>& fn) const
{
    std::function<void(const Node*)> walk = [&](const Node* node) {
        if (node->level >= 0) fn(Line{true, node->level, node->text, -1});
        if (!node->children.empty()) {
            for (const auto& c : node->children) walk(c.get());
            return;
        }
        for (int i = 0; i < node->count; ++i) fn(Line{false, node->level + 1, {}, m_order[size_t(node->first + i)]});
    };
    walk(m_root.get());
}

// ---------------------------------------------------------------- QAbstractItemModel

QModelIndex ListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= m_columns.size()) return {};
    Node* node = nodeOf(parent);
    if (!node) return {};
    const int rows = node->children.empty() ? node->count : int(node->children.size());
    if (row >= rows) return {};
    return createIndex(row, column, node);
}

QModelIndex ListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) return {};
    auto* node = static_cast<Node*>(child.internalPointer());
    if (!node || node == m_root.get()) return {};
    return createIndex(node->rowInParent, 0, node->parent);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) return 0;
    if (parent.isValid() && !isGroup(parent)) return 0;
    const Node* node = nodeOf(parent);
    if (!node) return 0;
    return node->children.empty() ? node->count : int(node->children.size());
}

int ListModel::columnCount(const QModelIndex&) const { return int(m_columns.size()); }

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (isGroup(index)) {
        if (role == Qt::DisplayRole && index.column() == 0) return groupText(index);
        if (role == Qt::BackgroundRole) return QColor(0xE4, 0xE4, 0xE4);
        return {};
    }
    const int pos = datasetPos(index);
    if (pos < 0) return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(pos, index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(m_columns[index.column()].alignment);
    default: return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    switch (role) {
    case Qt::DisplayRole: return m_columns[section].caption;
    case Qt::FontRole: return section == m_sortedColumn ? sortedHeaderFont() : normalHeaderFont();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    default: return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tirsa::listview
