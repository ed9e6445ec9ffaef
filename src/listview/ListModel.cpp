/*
 * Presents a dataset's rows to a Qt tree view as a flat list or as a tree of groups. rebuild
 * resets m_order (display ordinal to dataset position) to the dataset's order, applySort reorders
 * it by ranks of the sort field, and buildGroups stable-sorts it by the group fields and splits
 * runs of equal ranks into Node groups, which labelGroups captions with their statistics.
 * m_leafNode and m_leafRow map each dataset position back to the leaf and row holding it. Ranks
 * and numbers per field are cached by stored row for one dataset generation; followRowChange
 * patches those caches for a single changed row, so reload can skip a model reset when that row
 * keeps its place. Every model index carries as internal pointer the node that holds it, not the
 * node it stands for.
 */
#include "ListModel.h"

#include "db/DisplayFormat.h"
#include "db/TurkishText.h"

#include <QColor>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

// One level of the group tree: the root has level -1 and a group's level indexes m_levels. A node
// without children is a leaf whose data rows are m_order[first .. first+count).
struct ListModel::Node {
    Node* parent = nullptr;
    int rowInParent = 0;
    int level = -1;
    // The caption written by labelGroups, shown on the group's row.
    QString text;
    std::vector<std::unique_ptr<Node>> children;
    QString value; // the group's value as shown
    int first = 0; // display ordinal of its first data row
    int count = 0; // data rows below it
};

namespace {

// Ranks of values in the list's order: nulls first, then numbers, then texts in the Turkish
// collation without regard to case (the database's order). Equal values share a rank. The
// distinct texts are ranked once, and the rows then compare as integers.
std::vector<int> rankValues(const std::vector<QVariant>& values)
{
    const size_t n = values.size();
    // Class per value: 0 null or invalid, 1 number, 2 text; rows of class 0 keep rank 0.
    std::vector<quint8> cls(n, 0);
    std::vector<int> which(n, 0); // index into the distinct texts, or of the row's number
    std::vector<double> nums;
    std::vector<QString> texts;
    QHash<QString, int> textIndex;
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = values[i];
        if (!v.isValid() || v.isNull()) continue;
        if (v.typeId() == QMetaType::QString) {
            cls[i] = 2;
            const QString t = v.toString();
            auto it = textIndex.constFind(t);
            if (it == textIndex.cend()) {
                it = textIndex.insert(t, int(texts.size()));
                texts.push_back(t);
            }
            which[i] = it.value();
        } else {
            cls[i] = 1;
            which[i] = int(nums.size());
            const double d = v.toDouble();
            // NaN becomes minus infinity so that it sorts below every number and equals other
            // NaNs; a raw NaN would break sort, unique and lower_bound.
            nums.push_back(std::isnan(d) ? -std::numeric_limits<double>::infinity() : d);
        }
    }

    // A number's rank is 1 plus its place among the distinct sorted numbers, so equal numbers
    // share a rank.
    std::vector<double> distinctNums = nums;
    std::sort(distinctNums.begin(), distinctNums.end());
    distinctNums.erase(std::unique(distinctNums.begin(), distinctNums.end()), distinctNums.end());

    // The database's own Turkish collation, which the printout and the export follow as well.
    std::vector<int> byKey(texts.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    // Sorts the indices of the distinct texts rather than the texts themselves, so each text is
    // compared, never copied.
    std::sort(byKey.begin(), byKey.end(), [&](int x, int y) { return db::TurkishText::compare(texts[size_t(x)], texts[size_t(y)]) < 0; });
    std::vector<int> textRank(texts.size(), 0);
    int rank = 0;
    for (size_t k = 0; k < byKey.size(); ++k) {
        // Texts that differ as strings but compare equal in the collation share a rank.
        if (k > 0 && db::TurkishText::compare(texts[size_t(byKey[k - 1])], texts[size_t(byKey[k])]) != 0) ++rank;
        textRank[size_t(byKey[k])] = rank;
    }

    // Ranks run 0 for null, 1..D for the D distinct numbers, then from 1+D for texts. Example:
    // {null, 5, 2, 5, "elma", "armut"} gives distinct numbers {2, 5}, so ranks 0, 2, 1, 2, 4, 3.
    const int firstText = 1 + int(distinctNums.size());
    std::vector<int> out(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (cls[i] == 1) {
            const double d = nums[size_t(which[i])];
            out[i] = 1 + int(std::lower_bound(distinctNums.begin(), distinctNums.end(), d) - distinctNums.begin());
        } else if (cls[i] == 2) {
            out[i] = firstText + textRank[size_t(which[i])];
        }
    }
    return out;
}

// The ranks rankValues gives a field's values in the list's order. A stored text is looked at
// as its bytes: a column repeats its texts, and each distinct one becomes a string once.
std::vector<int> rankField(const db::Dataset& ds, const db::Dataset::FieldRef& ref, int n)
{
    // Keys are views of the dataset's stored bytes; a column's repeated texts share one entry and
    // one QString.
    std::unordered_map<std::string_view, int> byBytes; // -> index into `values`
    std::vector<QVariant> values;                      // the distinct texts, then the other cells
    std::vector<int> which(static_cast<size_t>(n));
    std::vector<int> others;
    for (int p = 0; p < n; ++p) {
        const std::string_view bytes = ds.shownUtf8At(p, ref);
        // A cell with no stored text is read as a QVariant through valueAt and ranked after the
        // distinct texts.
        if (!bytes.data()) {
            others.push_back(p);
            continue;
        }
        auto it = byBytes.find(bytes);
        if (it == byBytes.end()) {
            it = byBytes.emplace(bytes, int(values.size())).first;
            values.emplace_back(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
        }
        which[size_t(p)] = it->second;
    }
    for (int p : others) {
        which[size_t(p)] = int(values.size());
        values.push_back(ds.valueAt(p, ref));
    }
    // Ranks are computed on the distinct values only, then spread back to each position through
    // `which`.
    const std::vector<int> ranks = rankValues(values);
    std::vector<int> out(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) out[size_t(p)] = ranks[size_t(which[size_t(p)])];
    return out;
}

// Puts `order` (positions) in the order of their keys, keeping the present order among equal keys:
// a counting sort, one pass over the rows, where the keys are ranks (a small range); any other
// keys by a stable sort.
void stableSortByKey(std::vector<int>& order, const std::vector<int>& key, bool descending)
{
    // `key` is indexed by dataset position and `order` holds positions; with fewer than two
    // entries nothing moves.
    if (order.size() < 2) return;
    const auto [lo, hi] = std::minmax_element(key.begin(), key.end());
    const qint64 span = qint64(*hi) - qint64(*lo) + 1;
    // A counting sort needs one bucket per rank value; when the span exceeds 4 buckets per row
    // plus 1024 it falls back to stable_sort. Example: 1000 rows with ranks 0..999 give span 1000,
    // under 5024, so buckets are used.
    if (span > qint64(key.size()) * 4 + 1024) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int x = key[size_t(a)], y = key[size_t(b)];
            return descending ? x > y : x < y;
        });
        return;
    }
    const int base = *lo;
    const auto bucket = [&](int pos) {
        const size_t k = size_t(key[size_t(pos)] - base);
        // Descending reverses the bucket index, so the largest rank comes first while equal keys
        // still keep their present order.
        return descending ? size_t(span) - 1 - k : k;
    };
    std::vector<int> start(size_t(span) + 1, 0);
    // start[b+1] counts bucket b; the prefix sums then give where each bucket begins.
    for (int pos : order) ++start[bucket(pos) + 1];
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::vector<int> sorted(order.size());
    // Scattering in the present order is what makes the sort stable.
    for (int pos : order) sorted[size_t(start[bucket(pos)]++)] = pos;
    order.swap(sorted);
}

// The order rankValues gives, for one value against another.
int compareRanked(const QVariant& a, const QVariant& b)
{
    // Must agree with rankValues' classes and order: followRowChange uses it to place a changed
    // value among kept ranks.
    const auto cls = [](const QVariant& v) { return !v.isValid() || v.isNull() ? 0 : (v.typeId() == QMetaType::QString ? 2 : 1); };
    const int ca = cls(a), cb = cls(b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 2) return db::TurkishText::compare(a.toString(), b.toString());
    if (ca == 1) {
        const auto num = [](const QVariant& v) {
            const double d = v.toDouble();
            return std::isnan(d) ? -std::numeric_limits<double>::infinity() : d;
        };
        const double x = num(a), y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return 0;
}

// A field stored in the dataset's rows (not a lookup or calculated one, whose values may change
// with other data).
bool storedField(const db::Dataset& ds, const QString& field)
{
    // Matches the field name against the dataset's columns without regard to case.
    const QList<db::Column>& cols = ds.columns();
    return std::any_of(cols.begin(), cols.end(), [&](const db::Column& c) { return c.name.compare(field, Qt::CaseInsensitive) == 0; });
}

} // namespace

// The root always exists, so nodeOf and index never see a null root.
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

// The sorted column's header is drawn bold, the others in the plain font.
QFont ListModel::sortedHeaderFont()
{
    QFont f(u"Tahoma"_s);
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

// Reloading at once rebuilds against the new dataset; keptByPos drops its caches because m_keptOf
// no longer matches.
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
    // m_fieldOk runs parallel to m_columns; columns whose field the dataset lacks show empty cells
    // and Unknown kind.
    for (const ListColumn& c : m_columns) m_fieldOk << (m_ds && m_ds->hasField(c.field));
    // A sorted column beyond the new columns is forgotten.
    if (m_sortedColumn >= m_columns.size()) m_sortedColumn = -1;
    endResetModel();
}

void ListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // Out-of-range columns are ignored.
    if (column < 0 || column >= m_columns.size()) return;
    m_columns[column].alignment = alignment;
    if (!m_order.empty()) Q_EMIT dataChanged(index(0, column), index(0, column));
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ListModel::setGroupSummaries(const QList<GroupSummary>& summaries)
{
    // The groups stay as they are: only their rows' texts change.
    m_summaries = summaries;
    // Without groups there are no captions to redo.
    if (m_root->children.empty()) return;
    labelGroups();
    emitGroupsChanged({});
}

void ListModel::emitGroupsChanged(const QModelIndex& parent)
{
    // Signals the display text of every group row under `parent`, then recurses into each group; a
    // leaf's children are data rows, which are unchanged, so it stops there.
    const Node* node = nodeOf(parent);
    if (!node || node->children.empty()) return;
    const int last = int(node->children.size()) - 1;
    Q_EMIT dataChanged(index(0, 0, parent), index(last, 0, parent), {Qt::DisplayRole});
    for (int r = 0; r <= last; ++r) emitGroupsChanged(index(r, 0, parent));
}

bool ListModel::fieldOk(int column) const { return column >= 0 && column < m_fieldOk.size() && m_fieldOk[column]; }

void ListModel::reload()
{
    // A single-row change that keeps the row in place: only its cells and the group captions are
    // refreshed, without a reset.
    if (followRowChange()) {
        // The row keeps its place: its cells and the groups' statistics are shown anew, the
        // list's layout, expanded groups and selection stay.
        if (!m_root->children.empty()) {
            labelGroups();
            emitGroupsChanged({});
        }
        const int row = m_ds->lastRowChange().row;
        // Finds the display position of the changed stored row: the current record if it is that
        // row, else a linear scan of positions.
        int pos = m_ds->recNo() >= 0 && m_ds->rowIndexAt(m_ds->recNo()) == row ? m_ds->recNo() : -1;
        for (int p = 0; pos < 0 && p < m_ds->recordCount(); ++p)
            if (m_ds->rowIndexAt(p) == row) pos = p;
        // An unmapped position (-1 or a row not placed) yields an invalid index, and nothing is
        // signalled.
        const QModelIndex first = indexOfPos(pos, 0);
        if (first.isValid()) Q_EMIT dataChanged(first, indexOfPos(pos, int(m_columns.size()) - 1));
        return;
    }
    // Any other change rebuilds order, sort and groups under a full reset.
    beginResetModel();
    rebuild();
    endResetModel();
}

void ListModel::appendRows()
{
    const int had = int(m_order.size());
    const int n = m_ds && m_ds->isOpen() ? m_ds->recordCount() : 0;
    // Rows are appended in place only while the list is flat, unsorted and growing; anything else
    // reloads.
    if (!m_root || !m_root->children.empty() || !m_sortField.isEmpty() || n < had) {
        reload();
        return;
    }
    if (n == had) return;
    // Example: had 100, now 150: rows 100..149 are inserted under the root with identity order,
    // each leaf row equal to its position.
    beginInsertRows({}, had, n - 1);
    m_order.resize(size_t(n));
    std::iota(m_order.begin() + had, m_order.end(), had);
    m_leafNode.resize(size_t(n), m_root.get());
    m_leafRow.resize(size_t(n));
    std::iota(m_leafRow.begin() + had, m_leafRow.end(), had);
    m_root->count = n;
    endInsertRows();
}

template <typename T>
bool ListModel::shiftKept(Kept<T>& kept, db::Dataset::RowChange::Kind kind, int row)
{
    using Kind = db::Dataset::RowChange::Kind;
    // A removed row drops its slot, shifting later stored rows down; false tells the caller there
    // is no value to refresh.
    if (kind == Kind::Removed) {
        if (row < int(kept.made.size())) {
            kept.byRow.erase(kept.byRow.begin() + row);
            kept.made.erase(kept.made.begin() + row);
        }
        return false;
    }
    // An added row opens an unmade slot at its index, shifting later rows up.
    if (kind == Kind::Added && row < int(kept.made.size())) {
        kept.byRow.insert(kept.byRow.begin() + row, T{});
        kept.made.insert(kept.made.begin() + row, false);
    }
    // The kept vectors grow to cover the row, and true asks the caller to write the row's new
    // value.
    if (row >= int(kept.made.size())) {
        kept.byRow.resize(size_t(row + 1));
        kept.made.resize(size_t(row + 1), false);
    }
    return true;
}

// Decides whether the dataset's last single-row change leaves that row in the same place, and
// brings the kept ranks and numbers up to the new generation on the way.
bool ListModel::followRowChange()
{
    using Kind = db::Dataset::RowChange::Kind;
    if (!m_ds || !m_ds->isOpen()) return false;
    const db::Dataset::RowChange& change = m_ds->lastRowChange();
    // Only the change that produced the dataset's present generation is followed.
    if (change.kind == Kind::None || change.after != m_ds->generation()) return false;
    const bool nothingKept = m_ranks.isEmpty() && m_numbers.isEmpty();
    // Caches built for another dataset or for any generation but the one just before the change
    // cannot be patched.
    if (!nothingKept && (m_keptOf != m_ds || change.before != m_keptGeneration)) return false;
    const int row = change.row;
    // The fields that place a row: the sort and the groups.
    QStringList placing = m_groupFields;
    if (!m_sortField.isEmpty()) placing << m_sortField;
    for (QString& f : placing) f = f.toUpper();
    // Only a Changed row that did not move, with the order still covering every record, can keep
    // its place.
    bool inPlace = change.kind == Kind::Changed && !change.moved && int(m_order.size()) == m_ds->recordCount();
    for (const QString& f : std::as_const(placing))
        if (!m_ranks.contains(f) && m_ds->hasField(f)) inPlace = false; // its order not known from kept ranks
    // With nothing kept there is nothing to patch, so the row keeps its place only when no field
    // places rows.
    if (nothingKept) return inPlace && placing.isEmpty();

    for (auto it = m_numbers.begin(); it != m_numbers.end(); ++it) {
        Kept<double>& kept = it.value();
        if (!shiftKept(kept, change.kind, row)) continue;
        const QVariant v = m_ds->rowValue(row, it.key());
        // Null becomes NaN, as numbersByPos stores it.
        kept.byRow[size_t(row)] = !v.isValid() || v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
        kept.made[size_t(row)] = true;
    }

    for (auto it = m_ranks.begin(); it != m_ranks.end(); ++it) {
        Kept<int>& kept = it.value();
        if (!shiftKept(kept, change.kind, row)) continue;
        // The old rank is noted and the row unmarked, so that it is not counted among the others
        // below.
        const int oldRank = kept.made[size_t(row)] ? kept.byRow[size_t(row)] : -1;
        kept.made[size_t(row)] = false;
        // One row of each rank, the ranks in order; the new value is found among them by halving.
        int most = -1;
        for (size_t r = 0; r < kept.made.size(); ++r)
            if (kept.made[r]) most = qMax(most, kept.byRow[r]);
        // One representative row per rank (the last one seen), and the ranks present listed in
        // ascending order.
        std::vector<int> rowOfRank(size_t(most + 1), -1);
        for (size_t r = 0; r < kept.made.size(); ++r)
            if (kept.made[r]) rowOfRank[size_t(kept.byRow[r])] = int(r);
        std::vector<int> ranks;
        for (int k = 0; k <= most; ++k)
            if (rowOfRank[size_t(k)] >= 0) ranks.push_back(k);
        const QVariant v = m_ds->rowValue(row, it.key());
        size_t lo = 0, hi = ranks.size();
        int rank = -1;
        // Binary search of the new value against each representative's current value; an equal one
        // gives the shared rank.
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int c = compareRanked(v, m_ds->rowValue(rowOfRank[size_t(ranks[mid])], it.key()));
            if (c == 0) {
                rank = ranks[mid];
                break;
            }
            if (c < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        // No equal value: the new rank is one above the rank below lo. Example: present {0, 1, 4}
        // and a value between 1 and 4 takes the free rank 2; between 0 and 1, rank 1 is taken, so
        // ranks 1 and 4 become 2 and 5 and the row takes 1.
        if (rank < 0) {
            // Between the ranks below lo and from lo on: a free rank there, or room made for one.
            const int below = lo > 0 ? ranks[lo - 1] : -1;
            const int above = lo < ranks.size() ? ranks[lo] : most + 1;
            rank = below + 1;
            if (rank == above) {
                for (size_t r = 0; r < kept.made.size(); ++r)
                    if (kept.made[r] && kept.byRow[r] >= above) ++kept.byRow[r];
                if (placing.contains(it.key())) inPlace = false;
            }
        }
        // The row keeps its place by this field only with the same rank among the same others.
        if (rank != oldRank && placing.contains(it.key())) inPlace = false;
        kept.byRow[size_t(row)] = rank;
        kept.made[size_t(row)] = true;
    }
    // The caches now match the new generation, which keptByPos checks.
    m_keptGeneration = change.after;
    return inPlace;
}

void ListModel::rebuild()
{
    m_fieldOk.clear();
    for (const ListColumn& c : m_columns) m_fieldOk << (m_ds && m_ds->hasField(c.field));
    const int n = m_ds && m_ds->isOpen() ? m_ds->recordCount() : 0;
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    // Sort before groups: buildGroups stable-sorts over the sorted order, so rows inside a group
    // keep the sort.
    applySort();
    buildGroups();
}

void ListModel::applySort()
{
    // With no usable sort field m_order is left as it was.
    if (m_sortField.isEmpty() || !m_ds || !m_ds->isOpen() || !m_ds->hasField(m_sortField) || m_ds->isHidden(m_sortField) ||
        m_order.size() < 2)
        return;
    const std::vector<int> rank = ranksByPos(m_sortField);
    // Starts from identity because the keys are indexed by position; equal ranks then keep the
    // dataset's order.
    std::iota(m_order.begin(), m_order.end(), 0);
    stableSortByKey(m_order, rank, m_sortDesc);
}

void ListModel::sortBy(const QString& field, bool descending)
{
    beginResetModel();
    m_sortField = field;
    m_sortDesc = descending;
    // An empty field restores the dataset's order.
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
    // Only the old and new columns' headers are refreshed, to swap their fonts.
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

template <typename T, typename Make>
std::vector<T> ListModel::keptByPos(QHash<QString, Kept<T>>& cache, const QString& field, Make make) const
{
    const int n = m_ds->recordCount();
    // Caches from another dataset or generation are dropped wholesale, ranks and numbers alike.
    if (m_keptOf != m_ds || m_keptGeneration != m_ds->generation()) {
        m_ranks.clear();
        m_numbers.clear();
        m_keptOf = m_ds;
        m_keptGeneration = m_ds->generation();
    }
    // The field looked up once, not by its name on every row.
    const db::Dataset::FieldRef ref = m_ds->fieldRef(field);
    // Lookup and calculated fields are computed afresh on every call, never kept.
    if (!storedField(*m_ds, field)) return make(*m_ds, ref, n);

    // Kept by stored row, so a narrower filter reuses them; rows not read yet (a wider filter)
    // are read again with the shown ones.
    Kept<T>& kept = cache[field.toUpper()];
    std::vector<int> rows(static_cast<size_t>(n));
    bool complete = true;
    // Complete when every shown position's stored row has a made entry. Example: kept for stored
    // rows 0..99 and a filter now shows {3, 7, 50}: their kept ranks are reused, gaps included,
    // which the sorts accept.
    for (int p = 0; p < n; ++p) {
        const int r = m_ds->rowIndexAt(p);
        rows[size_t(p)] = r;
        complete = complete && r < int(kept.made.size()) && kept.made[size_t(r)];
    }
    std::vector<T> out(static_cast<size_t>(n));
    if (complete) {
        for (int p = 0; p < n; ++p) out[size_t(p)] = kept.byRow[size_t(rows[size_t(p)])];
        return out;
    }
    // Otherwise all shown positions are computed again and the cache is replaced by them alone,
    // sized to the highest stored row.
    out = make(*m_ds, ref, n);
    const int maxRow = n ? *std::max_element(rows.begin(), rows.end()) : -1;
    kept.byRow.assign(size_t(maxRow + 1), T{});
    kept.made.assign(size_t(maxRow + 1), false);
    for (int p = 0; p < n; ++p) {
        kept.byRow[size_t(rows[size_t(p)])] = out[size_t(p)];
        kept.made[size_t(rows[size_t(p)])] = true;
    }
    return out;
}

std::vector<int> ListModel::ranksByPos(const QString& field) const { return keptByPos(m_ranks, field, rankField); }

std::vector<double> ListModel::numbersByPos(const QString& field) const
{
    return keptByPos(m_numbers, field, [](const db::Dataset& ds, const db::Dataset::FieldRef& ref, int n) {
        std::vector<double> out(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) {
            const QVariant v = ds.valueAt(p, ref);
            // Null or invalid values become NaN, which labelGroups skips.
            out[size_t(p)] = !v.isValid() || v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
        }
        return out;
    });
}

void ListModel::buildGroups()
{
    // A fresh tree invalidates every index's node pointer; each caller wraps this in a model
    // reset.
    m_root = std::make_unique<Node>();
    const int n = int(m_order.size());
    m_levels.clear();
    // Group fields the dataset lacks are dropped from the levels.
    if (m_ds && m_ds->isOpen())
        for (const QString& f : m_groupFields)
            if (m_ds->hasField(f)) m_levels << f;

    if (!m_levels.isEmpty() && n > 0) {
        // Groups follow their field's order (descending when the list is sorted so by that
        // field); inside a group the rows keep the list's order.
        std::vector<std::vector<int>> ranks;
        std::vector<bool> desc;
        for (const QString& f : std::as_const(m_levels)) {
            ranks.push_back(ranksByPos(f));
            desc.push_back(m_sortDesc && f.compare(m_sortField, Qt::CaseInsensitive) == 0);
        }
        // Level by level from the innermost, each keeping the order the one before left.
        for (size_t k = ranks.size(); k-- > 0;) stableSortByKey(m_order, ranks[k], desc[k]);

        // Split runs of equal values, level by level.
        std::function<void(Node*, int, int, int)> split = [&](Node* node, int from, int to, int level) {
            // Each node covers a range of display ordinals; past the last level it is a leaf and
            // its range holds its data rows.
            node->first = from;
            node->count = to - from;
            if (level >= int(m_levels.size())) return;
            const std::vector<int>& rank = ranks[size_t(level)];
            int start = from;
            while (start < to) {
                int end = start + 1;
                while (end < to && rank[size_t(m_order[size_t(start)])] == rank[size_t(m_order[size_t(end)])]) ++end;
                auto child = std::make_unique<Node>();
                child->parent = node;
                child->rowInParent = int(node->children.size());
                child->level = level;
                // The group's value is the display text of the run's first row.
                child->value = m_ds->displayTextAt(m_order[size_t(start)], m_levels[level]);
                split(child.get(), start, end, level + 1);
                node->children.push_back(std::move(child));
                start = end;
            }
        };
        split(m_root.get(), 0, n, 0);
        labelGroups();
    } else {
        // Without grouping the root is the only leaf and holds every row.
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

void ListModel::labelGroups()
{
    // Each statistic's field is read once (and kept until the rows change), in display order; the
    // groups then sum their ranges.
    QHash<QString, std::vector<double>> columns; // NaN for an empty value
    for (const GroupSummary& s : std::as_const(m_summaries)) {
        // Count needs no values; fields the dataset lacks, or already read, are skipped.
        if (s.kind == SummaryKind::Count || !m_ds->hasField(s.field) || columns.contains(s.field.toUpper())) continue;
        const std::vector<double> byPos = numbersByPos(s.field);
        std::vector<double>& v = columns[s.field.toUpper()];
        v.resize(m_order.size());
        // Values are reordered into display ordinals, so a node's range indexes them directly.
        for (size_t i = 0; i < m_order.size(); ++i) v[i] = byPos[size_t(m_order[i])];
    }

    std::function<void(Node*)> label = [&](Node* node) {
        for (auto& c : node->children) label(c.get());
        // The root has no row and no caption.
        if (node->level < 0) return;
        const QString& field = m_levels[node->level];
        const int col = columnOfField(field);
        const QString caption = col >= 0 ? m_columns[col].caption : field;
        QStringList stats;
        for (const GroupSummary& s : std::as_const(m_summaries)) {
            double v = 0;
            if (s.kind == SummaryKind::Count) {
                v = node->count;
            } else if (const auto it = columns.constFind(s.field.toUpper()); it != columns.cend()) {
                std::optional<double> acc;
                int counted = 0;
                for (int i = node->first; i < node->first + node->count; ++i) {
                    const double d = it.value()[size_t(i)];
                    // Empty values are skipped and not counted. Example: 10, empty, 20 give Sum 30
                    // and Average 15, since counted is 2.
                    if (std::isnan(d)) continue;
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
                // A group with no values shows 0.
                v = acc.value_or(0.0);
                if (s.kind == SummaryKind::Average) v = counted ? v / counted : 0.0;
            }
            // A date statistic of 0 is shown blank.
            stats << s.prefix + (s.date ? (v == 0 ? QString() : db::DisplayFormat::date(v, u"dd.mm.yyyy"_s))
                                        : db::DisplayFormat::number(v, s.numberFormat));
        }
        // Caption of the group field's column (or the field name), the value, then statistics in
        // parentheses.
        node->text = caption + u" : "_s + node->value;
        if (!stats.isEmpty()) node->text += u" ("_s + stats.join(u"; "_s) + u')';
    };
    label(m_root.get());
}

// ---------------------------------------------------------------- mapping

ListModel::Node* ListModel::nodeOf(const QModelIndex& groupIndex) const
{
    // An invalid index stands for the root.
    if (!groupIndex.isValid()) return m_root.get();
    // The index's pointer is the node holding it; the group is that node's child at the index's
    // row. A data row's holder has no children, so null is returned.
    auto* parentNode = static_cast<Node*>(groupIndex.internalPointer());
    if (!parentNode || parentNode->children.empty() || groupIndex.row() >= int(parentNode->children.size())) return nullptr;
    return parentNode->children[size_t(groupIndex.row())].get();
}

bool ListModel::isGroup(const QModelIndex& index) const
{
    // A row is a group exactly when the node holding it has children.
    if (!index.isValid()) return false;
    auto* parentNode = static_cast<Node*>(index.internalPointer());
    return parentNode && !parentNode->children.empty();
}

int ListModel::datasetPos(const QModelIndex& index) const
{
    if (!index.isValid() || isGroup(index)) return -1;
    auto* node = static_cast<Node*>(index.internalPointer());
    if (!node || index.row() >= node->count) return -1;
    // A data row's place in display order is the leaf's first ordinal plus its row.
    return m_order[size_t(node->first + index.row())];
}

int ListModel::leafOrdinal(const QModelIndex& index) const
{
    if (!index.isValid() || isGroup(index)) return -1;
    auto* node = static_cast<Node*>(index.internalPointer());
    // The ordinal counts data rows across the whole list, ignoring group rows.
    return node ? node->first + index.row() : -1;
}

int ListModel::posAtOrdinal(int ordinal) const { return ordinal >= 0 && ordinal < int(m_order.size()) ? m_order[size_t(ordinal)] : -1; }

QModelIndex ListModel::indexOfPos(int pos, int column) const
{
    // Positions beyond the mapping or never placed give an invalid index.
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
        // Walks in display order: each group yields a header line at its level, and each leaf's
        // rows follow one level deeper, rows under the root at level 0.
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
    // A node's rows are its child groups if it has any, otherwise its data rows.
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
    // Rows held by the root are top-level; any other holder is itself a row of its parent, in
    // column 0.
    if (!node || node == m_root.get()) return {};
    return createIndex(node->rowInParent, 0, node->parent);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 of a group has children; data rows never do.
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
        // A group shows its caption in the first column only, on a grey background in every
        // column.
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
    // A row never has children: the tree then neither asks for them nor keeps a persistent index of
    // each row as expanded when it opens all groups.
    if (!isGroup(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tirsa::listview
