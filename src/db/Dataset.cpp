/*
 * Holds one statement's result in a RowStore and shows it as a list. m_view maps positions to
 * stored row indexes after the filter and sort, m_pos marks the current one, and m_generation
 * grows with each change so that lookup caches and the key map know to rebuild. Rows come whole
 * from open, or in parts from a cursor through openFirst and fetchMore, and rows changed meanwhile
 * are kept as they are. Edits go through a buffer filled by edit or append and setValue. post
 * writes it inside a savepoint, guarded against other users' saves, and restores memory on
 * failure. Hooks fire on events.
 */
#include "Dataset.h"

#include "AccessGuard.h"
#include "DisplayFormat.h"
#include "JetDate.h"
#include "JetDdl.h"
#include "JetSelect.h"
#include "RowStore.h"
#include "TurkishText.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tirsa::db {

// A field the statement lacks. It is either a lookup, reading resultField from the source
// dataset's row whose sourceKey equals this row's keyField, or a calculated field that fn
// computes.
struct Dataset::Extra {
    QString name;
    bool lookup = false;
    QString keyField;
    Dataset* source = nullptr;
    QString sourceKey;
    QString resultField;
    CalcFn fn;
    FieldKind kind = FieldKind::Text;
    int width = 50;
    // Lookup cache: key text -> row index of the source, valid for one generation of it.
    mutable QHash<QString, int> cache;
    // Together with cacheSource starting null, this makes the first lookup build the cache.
    mutable quint64 cacheGeneration = ~quint64(0);
    mutable const Dataset* cacheSource = nullptr;
};

namespace {

// An expression's column (a sum, a difference) declares no type: its kind is read from its values
// when the dataset opens, so a list, its printout and its export treat it as the number it is.
FieldKind kindFromValues(const RowStore& rows, int column)
{
    // Scans every row. Any double makes the column Float; failing that, any integer makes it Long.
    // Values 3, null, 2.5 give Float, and a column of nulls alone gives Unknown.
    bool whole = false, real = false;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariant v = rows.value(r, column);
        if (v.isNull()) continue;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: real = true; break;
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::ULongLong:
        case QMetaType::UInt: whole = true; break;
        // A text anywhere settles the kind at once, whatever numbers came before; any other type
        // ends the scan as Unknown.
        case QMetaType::QString: return FieldKind::Text;
        default: return FieldKind::Unknown;
        }
    }
    return real ? FieldKind::Float : whole ? FieldKind::Long : FieldKind::Unknown;
}

// No source column and no declared type: the statement computes the column.
bool isExpression(const Column& c) { return c.origin.isEmpty() && c.declType.isEmpty(); }

// An expression the list shows in a number format is a number, also when no row has a value
// yet; whole numbers it shows with decimals ("#,###0.00") are amounts.
FieldKind shownKind(const Column& c, const QString& format)
{
    // Only an expression whose kind is Long or still unknown is refined by its format; a column
    // with a source keeps its kind.
    if (!isExpression(c) || (c.kind != FieldKind::Long && c.kind != FieldKind::Unknown)) return c.kind;
    // For example, the format "#,###0.00" contains ".0", so a Long sum shows as Float.
    if (format.contains(u".0"_s)) return FieldKind::Float;
    // A format starting with '#' makes an unknown-kind expression a whole number.
    if (c.kind == FieldKind::Unknown && format.startsWith(u'#')) return FieldKind::Long;
    return c.kind;
}

} // namespace

namespace {

// An invalid QVariant and a null one both count as empty.
bool nullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Text used as a hash key to match keys across datasets. Numbers are written as 17-digit 'g', so 5
// and 5.0 both give "5". A string that parses as a number takes the numeric form too, so "5"
// matches 5. Other texts are folded by TurkishText::foldKey, and an empty value gives an empty
// text.
QString keyText(const QVariant& v)
{
    if (nullValue(v)) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString) return QString::number(d, 'g', 17);
    if (ok) return QString::number(d, 'g', 17);
    return TurkishText::foldKey(v.toString());
}

// What a new row's rules put in a field that no one filled in (an unticked box, no amount):
// writing it tells nothing and sets nothing a right is needed for.
bool emptyDefault(const QVariant& v)
{
    // For example, false, 0, 0.0 and "" are empty defaults; other types, such as a date or bytes,
    // never are.
    if (nullValue(v)) return true;
    switch (v.typeId()) {
    case QMetaType::Bool: return !v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return v.toDouble() == 0;
    case QMetaType::QString: return v.toString().isEmpty();
    default: return false;
    }
}

// Whether two values of one field are the same value: texts exactly (a change of case is a
// change), numbers by value, bytes by bytes.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two empties are the same value, and an empty never equals a value.
    const bool na = nullValue(a), nb = nullValue(b);
    if (na || nb) return na == nb;
    // Bytes on either side are compared as bytes.
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) return a.toByteArray() == b.toByteArray();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        // Two texts compare exactly, so "Ali" and "ALI" differ.
        if (a.typeId() == b.typeId()) return a.toString() == b.toString();
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        // A text against a number compares numerically when both parse, so "5" and 5 are the same;
        // otherwise both compare as texts.
        return okA && okB ? x == y : a.toString() == b.toString();
    }
    // Neither is text nor bytes: compared as doubles, so 1 and 1.0 are the same.
    return a.toDouble() == b.toDouble();
}

int compareForSort(const QVariant& a, const QVariant& b)
{
    const bool na = nullValue(a), nb = nullValue(b);
    // Empties sort first and equal each other.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    const bool textA = a.typeId() == QMetaType::QString, textB = b.typeId() == QMetaType::QString;
    // Two texts compare by the Turkish collation.
    if (textA && textB) return TurkishText::compare(a.toString(), b.toString());
    if (!textA && !textB) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return textA ? 1 : -1; // numbers before texts, as SQLite orders them
}

} // namespace

// The hooks of one dataset; the handles hold it weakly, so a handle that outlives its dataset
// finds nothing to remove.
struct Dataset::Subscription::Table {
    // Ids start at 1 because a handle with id 0 counts as inactive.
    int nextId = 1;
    // Kept in id order, so the hooks of one event fire in the order they were added.
    std::map<int, std::pair<Event, Hook>> hooks;
    std::map<int, std::pair<QString, FieldHook>> fieldHooks;

    void remove(int id)
    {
        hooks.erase(id);
        fieldHooks.erase(id);
    }
};

namespace {

// Every dataset alive, for finding the open ones over a database (the program's one thread).
QSet<Dataset*>& allDatasets()
{
    // A function-local static, built on first use and shared by every dataset.
    static QSet<Dataset*> all;
    return all;
}

Dataset::ConflictResolver& conflictResolver()
{
    // Empty until setConflictResolver is called; post then keeps the user editing.
    static Dataset::ConflictResolver resolver;
    return resolver;
}

// Thrown inside a save whose row another user changed; carries what the user is asked.
struct ChangedMeanwhile {
    Dataset::RowConflict conflict;
};

} // namespace

Dataset::Dataset(Database& db, QString name, QString sql)
    : m_db(db)
    , m_name(std::move(name))
    , m_sql(std::move(sql))
    , m_rows(std::make_unique<RowStore>())
    , m_hooks(std::make_shared<Subscription::Table>())
{
    // Registered so that openOn can find it; the destructor removes it again.
    allDatasets().insert(this);
}

Dataset::~Dataset() { allDatasets().remove(this); }

void Dataset::setConflictResolver(ConflictResolver resolver) { conflictResolver() = std::move(resolver); }

QList<Dataset*> Dataset::openOn(const Database& db)
{
    QList<Dataset*> open;
    // The database is compared by address, so datasets on another connection to the same file are
    // not counted.
    for (Dataset* d : std::as_const(allDatasets()))
        if (&d->m_db == &db && d->isOpen()) open << d;
    return open;
}

bool Dataset::readsTable(const QString& table) const
{
    // Matches the table name as a whole word in any case: table T matches "FROM t x" but not "TX".
    // The update table counts as well.
    const QRegularExpression word(u"(?<![\\p{L}\\p{N}_])%1(?![\\p{L}\\p{N}_])"_s.arg(QRegularExpression::escape(table)),
                                  QRegularExpression::CaseInsensitiveOption);
    return m_sql.contains(word) || m_updateTable.compare(table, Qt::CaseInsensitive) == 0;
}

void Dataset::setSql(const QString& sql)
{
    // Changing the statement closes an open dataset, which stays closed until open is called.
    if (isOpen()) close();
    m_sql = sql;
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // Replaces a parameter whose name differs only in case, so one name never holds two values.
    for (auto it = m_params.begin(); it != m_params.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    m_params.insert(name, value);
}

QVariant Dataset::param(const QString& name) const
{
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

// Names left empty are filled in later by ensureUpdateTarget from the first Counter column that
// has a base table.
void Dataset::setUpdateTable(const QString& table, const QString& keyField)
{
    m_updateTable = table;
    m_keyField = keyField;
}

QString Dataset::updateTable() const { return m_updateTable; }
QString Dataset::keyField() const { return m_keyField; }

// ---------------------------------------------------------------- opening

void Dataset::open()
{
    // Opening an open dataset does nothing; requery closes it first.
    if (isOpen()) return;
    fire(Event::BeforeOpen);
    // Cells go straight from the statement into the compact store; nothing changes on failure.
    auto rows = std::make_unique<RowStore>();
    QList<Column> columns = m_db.queryInto(m_sql, m_params, *rows);
    finishOpen(std::move(columns), std::move(rows));
}

void Dataset::openFirst(int firstRows)
{
    if (isOpen()) return;
    // A sort needs every row before it can place them, so a sorted dataset reads its result whole.
    if (!m_sort.isEmpty()) {
        open();
        return;
    }
    fire(Event::BeforeOpen);
    auto rows = std::make_unique<RowStore>();
    QList<Column> columns;
    std::unique_ptr<RowCursor> cursor = m_db.openCursor(m_sql, m_params, columns, *rows);
    // No cursor, because the engine reads results only whole: read everything now.
    if (!cursor)
        columns = m_db.queryInto(m_sql, m_params, *rows);
    else if (!cursor->fetch(*rows, std::max(firstRows, 1)))
        cursor.reset();
    m_cursor = std::move(cursor);
    // A fresh load starts with no changed or deferred keys left from an earlier one.
    m_changedWhileLoading.clear();
    m_deferred.clear();
    try {
        finishOpen(std::move(columns), std::move(rows));
    } catch (...) {
        // A failed finish must not leave a cursor that a later fetchMore would read from.
        m_cursor.reset();
        throw;
    }
}

void Dataset::finishOpen(QList<Column> columns, std::unique_ptr<RowStore> rows)
{
    m_columns = std::move(columns);
    // Expression kinds are guessed from the rows read so far; takeFetched guesses again once the
    // last part is in.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].kind == FieldKind::Unknown && isExpression(m_columns[c])) m_columns[c].kind = kindFromValues(*rows, c);
    // What the user may not see never reaches the rows: sorting, filters, statistics, exports
    // and printouts all read from here.
    m_hidden = QList<bool>(m_columns.size(), false);
    if (const AccessGuard* guard = m_db.accessGuard()) {
        for (int c = 0; c < m_columns.size(); ++c) {
            if (!guard->hides(m_sql, m_columns[c])) continue;
            m_hidden[c] = true;
            // The cells are cleared in the store itself, so no later reader can recover them.
            rows->clearColumn(c);
        }
        // Rows of which nothing may be seen are not shown at all.
        if (!m_columns.isEmpty() && !m_hidden.contains(false)) {
            // Resets to zero rows of the same width. The cursor goes too, since every later row
            // would be hidden as well.
            rows->reset(int(m_columns.size()));
            m_cursor.reset();
        }
    }
    m_rows = std::move(rows);
    m_columnIndex.clear();
    // Columns are indexed by upper-case name; a repeated name keeps its first column.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].name.toUpper();
        if (!m_columnIndex.contains(key)) m_columnIndex.insert(key, i);
    }
    // A Table.Column name also answers to the qualified form when it was left plain.
    for (int i = 0; i < m_columns.size(); ++i) {
        // For example, a column Name of table T also answers to T.NAME, unless that key is already
        // taken.
        if (!m_columns[i].table.isEmpty() && !m_columns[i].origin.isEmpty()) {
            const QString q = (m_columns[i].table + u'.' + m_columns[i].origin).toUpper();
            if (!m_columnIndex.contains(q)) m_columnIndex.insert(q, i);
        }
    }
    m_state = State::Browse;
    // A new generation makes the lookup caches and the key map rebuild.
    ++m_generation;
    rebuildView();
    m_pos = m_view.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
    fire(Event::AfterOpen);
    fire(Event::AfterScroll);
}

bool Dataset::fetchMore(int budgetMs)
{
    if (!m_cursor) return false;
    QElapsedTimer clock;
    clock.start();
    // Rows from this index on are the new part that takeFetched processes.
    const int from = m_rows->size();
    bool more = true;
    try {
        // Parts small enough that the budget is kept to within a few milliseconds.
        do more = m_cursor->fetch(*m_rows, 256);
        while (more && clock.elapsed() < budgetMs);
    } catch (...) {
        // On a failed fetch, the rows that did arrive are taken as if the load had ended: the
        // cursor is dropped before the error goes on.
        takeFetched(from, false);
        throw;
    }
    takeFetched(from, more);
    return more;
}

void Dataset::finishLoading()
{
    // An unlimited budget lets one fetchMore read every remaining part.
    while (fetchMore(std::numeric_limits<int>::max())) {}
}

void Dataset::takeFetched(int from, bool more)
{
    // Hidden columns of the new rows are cleared, as finishOpen cleared those of the first part.
    for (int c = 0; c < m_hidden.size(); ++c)
        if (m_hidden[c]) m_rows->clearColumn(c, from);
    // A row changed here while loading is kept as it is now: its copy read later is older.
    const int kc = keyColumn();
    // Walks backwards, so removing a row does not shift the rows still to be checked.
    if (!m_changedWhileLoading.isEmpty() && kc >= 0)
        for (int r = m_rows->size() - 1; r >= from; --r)
            if (m_changedWhileLoading.contains(keyText(m_rows->value(r, kc)))) m_rows->remove(r);
    // Keeps each filter field's index for the new rows. Entries are keyed by the address of the
    // name the filter hands over.
    FieldMemo memo;
    for (int r = from; r < m_rows->size(); ++r) {
        if (!shownInView(r, &memo)) continue;
        // Without a sort, new rows go at the end of the view; with one, each is placed by binary
        // search.
        if (m_sort.isEmpty())
            m_view.append(r);
        else
            placeInView(r);
    }
    // The last part is in: the cursor goes, and the kinds of expression columns are read again
    // from all rows.
    if (!more) {
        m_cursor.reset();
        m_changedWhileLoading.clear();
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].kind == FieldKind::Unknown && isExpression(m_columns[c])) m_columns[c].kind = kindFromValues(*m_rows, c);
    }
    // A view that was empty until now gets its first row as current.
    if (m_pos < 0 && !m_view.isEmpty()) m_pos = 0;
    m_eof = m_view.isEmpty();
    ++m_generation;
    m_lastChange = {};
    fire(Event::MoreRows);
    if (!more) {
        // Rows whose place lay among the unread ones are read again now that every row is in. The
        // list is taken out first, so refreshRow starts from an empty one.
        const QVariantList deferred = std::exchange(m_deferred, {});
        for (const QVariant& key : deferred) refreshRow(key);
    }
}

void Dataset::close()
{
    if (!isOpen()) return;
    m_cursor.reset();
    m_changedWhileLoading.clear();
    m_deferred.clear();
    m_state = State::Inactive;
    // Reset to zero rows rather than freed, so m_rows always points to a store.
    m_rows->reset(0);
    m_view.clear();
    m_buffer.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    ++m_generation;
    fire(Event::AfterClose);
}

void Dataset::requery()
{
    QVariant key;
    const int kc = isOpen() ? keyColumn() : -1;
    // The current row's key is remembered so the row can be found again after reopening. Without a
    // key column, the position goes back to the first row.
    if (kc >= 0 && m_pos >= 0) key = m_rows->value(m_view[m_pos], kc);
    close();
    open();
    if (kc >= 0 && !nullValue(key)) {
        for (int p = 0; p < m_view.size(); ++p) {
            // Compared as for sorting, so 5 and 5.0 match.
            if (compareForSort(m_rows->value(m_view[p], kc), key) == 0) {
                moveTo(p);
                break;
            }
        }
    }
}

// For example, "SELECT * FROM T ORDER BY Name" with key T.Id becomes "SELECT * FROM T WHERE T.Id =
// :tirsa_row_key ORDER BY Name", the names quoted by quoteIdent. An empty result tells the caller
// to read the whole list.
QString Dataset::rowQuery(int kc) const
{
    // The dataset's own statement with the key's condition put into its WHERE, so the engine
    // reads the one row through the key's index: a statement wrapped as a subquery would be read
    // whole first. Only a plain SELECT takes the condition so.
    const Column& key = m_columns[kc];
    // A key computed by the statement has no base column to put a condition on.
    if (key.table.isEmpty() || key.origin.isEmpty()) return {};
    const QList<JetSelect::Token> tokens = JetSelect::topLevelTokens(m_sql);
    if (tokens.isEmpty() || !JetSelect::isWord(tokens.first(), u"SELECT")) return {};
    int where = -1, tail = int(m_sql.size());
    for (const JetSelect::Token& t : tokens) {
        // These words break the match between one listed row and one base row, or send the rows
        // elsewhere, so the whole list is read again instead.
        for (const char16_t* refused : {u"UNION", u"GROUP", u"HAVING", u"TOP", u"DISTINCTROW", u"TRANSFORM", u"PIVOT", u"INTO"})
            if (JetSelect::isWord(t, refused)) return {};
        // where is the offset just past the last top-level WHERE.
        if (JetSelect::isWord(t, u"WHERE")) where = t.end;
        // tail is the first top-level ORDER or semicolon; the condition goes before it.
        if ((JetSelect::isWord(t, u"ORDER") || t.kind == JetSelect::Token::Kind::Semicolon) && tail == int(m_sql.size())) tail = t.pos;
    }
    // A WHERE past the tail, for example after a semicolon, is not one this split handles.
    if (where > tail) return {};
    const QString condition = quoteIdent(key.table) + u'.' + quoteIdent(key.origin) + u" = :tirsa_row_key"_s;
    if (where < 0) return m_sql.left(tail) + u" WHERE "_s + condition + u' ' + m_sql.mid(tail);
    // For example, "WHERE A=1 OR B=2 ORDER BY X" becomes "WHERE ( A=1 OR B=2 ) AND key =
    // :tirsa_row_key ORDER BY X". The parentheses keep OR from swallowing the key condition.
    return m_sql.left(where) + u" ("_s + m_sql.mid(where, tail - where) + u") AND "_s + condition + u' ' + m_sql.mid(tail);
}

int Dataset::storedPlace(const QVariantList& values) const
{
    // The stored rows come in the order of the statement's ORDER BY: a new row goes where the
    // engine would have read it, when every term of that order is a column of the rows; else last.
    const int end = m_rows->size();
    const QList<JetSelect::Token> tokens = JetSelect::topLevelTokens(m_sql);
    int from = -1, to = int(m_sql.size());
    // The last top-level ORDER BY is used; from is the offset just after BY.
    for (int i = 0; i + 1 < tokens.size(); ++i)
        if (JetSelect::isWord(tokens[i], u"ORDER") && JetSelect::isWord(tokens[i + 1], u"BY")) from = tokens[i + 1].end;
    if (from < 0) return end;
    // cuts holds the start of each term; the next cut minus one is where the term before it ends,
    // at its comma or at the tail.
    QList<int> cuts{from};
    for (const JetSelect::Token& t : JetSelect::topLevelTokens(m_sql, from)) {
        if (t.kind == JetSelect::Token::Kind::Comma) cuts << t.pos + 1;
        if (t.kind == JetSelect::Token::Kind::Semicolon) {
            to = t.pos;
            break;
        }
    }
    cuts << to + 1;
    QList<std::pair<int, bool>> terms; // column, descending
    // A term is a name or a Table.Column pair, optionally bracketed, with ASC or DESC. Any other
    // expression sends the row to the end.
    static const QRegularExpression term(uR"(^\s*\[?(\w+)\]?(?:\.\[?(\w+)\]?)?\s*(ASC|DESC)?\s*$)"_s,
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const auto m = term.match(m_sql.mid(cuts[i], cuts[i + 1] - 1 - cuts[i]));
        if (!m.hasMatch()) return end;
        // With two parts, the first names the table and the second the column.
        const QString table = m.captured(2).isEmpty() ? QString() : m.captured(1);
        const QString field = m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
        int column = -1;
        for (int c = 0; c < m_columns.size() && column < 0; ++c) {
            const Column& col = m_columns[c];
            const bool byName = table.isEmpty() && col.name.compare(field, Qt::CaseInsensitive) == 0;
            const bool byOrigin = !table.isEmpty() && col.table.compare(table, Qt::CaseInsensitive) == 0 &&
                                  col.origin.compare(field, Qt::CaseInsensitive) == 0;
            if (byName || byOrigin) column = c;
        }
        // A term that names no column of the rows cannot be compared, so the row goes last.
        if (column < 0) return end;
        terms.append({column, m.captured(3).compare(u"DESC"_s, Qt::CaseInsensitive) == 0});
    }
    // After the rows that sort the same, as a read would give a later row.
    int lo = 0, hi = end;
    // Binary search for the first stored row that sorts after the new values. Stored 1, 3, 3, 5
    // and a new 3 give index 3, after both 3s.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        int c = 0;
        for (const auto& [column, descending] : std::as_const(terms)) {
            c = compareForSort(values.value(column), m_rows->value(mid, column));
            if (descending) c = -c;
            if (c != 0) break;
        }
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Records the last change for listeners. While a cursor is loading, the key is also kept, so
// takeFetched drops the older copy of that row.
void Dataset::noteChange(RowChange::Kind kind, int row, const QVariant& key, quint64 before, bool moved)
{
    m_lastChange = {kind, row, key, moved, before, m_generation};
    if (m_cursor && !nullValue(key)) m_changedWhileLoading.insert(keyText(key));
}

int Dataset::refreshRow(const QVariant& key)
{
    // Only while browsing; -1 tells the caller that nothing was placed.
    if (m_state != State::Browse) return -1;
    const int kc = keyColumn();
    const QString sql = kc >= 0 && !nullValue(key) ? rowQuery(kc) : QString();
    const auto whole = [this] {
        requery();
        return m_pos;
    };
    // No usable single-row query: the whole list is read again, and the current position after
    // requery is returned.
    if (sql.isEmpty()) return whole();
    RowStore fresh;
    try {
        Params p = m_params;
        p.insert(u"tirsa_row_key"_s, key);
        // A different width, or more than one row, means the condition did not pick the one row
        // the list holds, so the whole list is read.
        if (m_db.queryInto(sql, p, fresh).size() != m_columns.size() || fresh.size() > 1) return whole();
    } catch (const DbError&) {
        // A statement the condition does not fit (a table named by another name): read whole.
        return whole();
    }
    // The row read again hides what the whole list hides.
    if (m_db.accessGuard()) {
        // If every column is hidden, no row is shown, as in finishOpen.
        if (!m_hidden.isEmpty() && !m_hidden.contains(false)) fresh.reset(int(m_columns.size()));
        for (int c = 0; c < m_hidden.size() && fresh.size() > 0; ++c)
            if (m_hidden[c]) fresh.clearColumn(c);
    }

    int row = -1;
    // The current row is tried first, then every stored row, by key.
    int current = m_pos >= 0 && m_pos < m_view.size() ? m_view[m_pos] : -1;
    if (current >= 0 && compareForSort(m_rows->value(current, kc), key) == 0) row = current;
    for (int r = 0; row < 0 && r < m_rows->size(); ++r)
        if (compareForSort(m_rows->value(r, kc), key) == 0) row = r;

    RowChange::Kind kind;
    // The row still exists: replace it if it is held, else insert it at its stored place.
    if (fresh.size() == 1) {
        if (row >= 0) {
            m_rows->replace(row, fresh.row(0));
            kind = RowChange::Kind::Changed;
        } else {
            const QVariantList values = fresh.row(0);
            row = storedPlace(values);
            // A place at the end while loading means the row belongs among rows not yet read.
            if (m_cursor && row >= m_rows->size()) {
                // Its place is among the rows still to come: read again once they are in.
                m_deferred << key;
                return -1;
            }
            m_rows->insert(row, values);
            // Stored indexes at or after the insertion point shift up by one, in the view and in
            // the remembered current row.
            for (int& r : m_view)
                if (r >= row) ++r;
            if (current >= row) ++current;
            kind = RowChange::Kind::Added;
        }
    } else if (row >= 0) {
        m_rows->remove(row);
        kind = RowChange::Kind::Removed;
    } else {
        if (m_cursor) m_changedWhileLoading.insert(keyText(key)); // gone: a copy still to come is left out
        return -1;
    }

    // The row leaves the view and is placed again, so a change that moves it under the sort or
    // filter lands in the right spot.
    const int was = int(m_view.indexOf(row));
    if (was >= 0) m_view.removeAt(was);
    int keep = current;
    if (kind == RowChange::Kind::Removed) {
        for (int& r : m_view)
            if (r > row) --r;
        // A removal shifts later stored indexes down by one; if the removed row was current,
        // nothing is kept.
        keep = current == row ? -1 : (current > row ? current - 1 : current);
    } else if (shownInView(row)) {
        placeInView(row);
    }
    const int kept = keep >= 0 ? int(m_view.indexOf(keep)) : -1;
    // The current row keeps its place if it is still shown; otherwise the position where the row
    // was is used, clamped. Removing the last of 5 rows from position 4 leaves position 3.
    m_pos = kept >= 0 ? kept : (m_view.isEmpty() ? -1 : std::clamp(was, 0, int(m_view.size()) - 1));
    m_bof = m_pos <= 0;
    m_eof = m_view.isEmpty();
    const int now = kind == RowChange::Kind::Removed ? -1 : int(m_view.indexOf(row));
    const quint64 before = m_generation++;
    // moved is true for an add or a removal, and for a change whose position differs.
    noteChange(kind, row, key, before, kind != RowChange::Kind::Changed || now != was);
    fire(Event::AfterRowRead);
    scrolled();
    // Returns the row's new position, or -1 when it was removed or filtered out.
    return now;
}

// ---------------------------------------------------------------- fields

int Dataset::fieldIndex(const QString& name) const
{
    // Table columns come first, then extra fields numbered after them: with 5 columns, the first
    // extra field is index 5.
    const auto it = m_columnIndex.constFind(name.toUpper());
    if (it != m_columnIndex.cend()) return it.value();
    for (size_t i = 0; i < m_extras.size(); ++i)
        if (m_extras[i]->name.compare(name, Qt::CaseInsensitive) == 0) return int(m_columns.size() + i);
    return -1;
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Column& c : m_columns) names << c.name;
    for (const auto& e : m_extras) names << e->name;
    return names;
}

bool Dataset::hasField(const QString& name) const { return fieldIndex(name) >= 0; }

bool Dataset::isFieldChanged(const QString& name) const
{
    const int i = fieldIndex(name);
    return i >= 0 && i < m_changed.size() && m_changed[i];
}

FieldKind Dataset::fieldKind(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) return FieldKind::Unknown;
    // The kind may be refined by the display format, as shownKind does.
    if (i < m_columns.size()) return shownKind(m_columns[i], displayFormat(name));
    return m_extras[size_t(i - m_columns.size())]->kind;
}

QString Dataset::displayLabel(const QString& name) const
{
    // Labels are matched in any case by a linear walk; a field without a label shows its own name.
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return name;
}

// Stored with the case given; displayLabel finds it in any case.
void Dataset::setDisplayLabel(const QString& field, const QString& label) { m_labels.insert(field, label); }

void Dataset::addLookupField(const QString& name, const QString& keyField, Dataset* source, const QString& sourceKey,
                             const QString& resultField, int width)
{
    auto e = std::make_unique<Extra>();
    e->name = name;
    e->lookup = true;
    e->keyField = keyField;
    e->source = source;
    e->sourceKey = sourceKey;
    e->resultField = resultField;
    e->width = width;
    m_extras.push_back(std::move(e));
}

void Dataset::addCalcField(const QString& name, CalcFn fn, FieldKind kind, int width)
{
    auto e = std::make_unique<Extra>();
    e->name = name;
    e->fn = std::move(fn);
    e->kind = kind;
    e->width = width;
    m_extras.push_back(std::move(e));
}

// Formats are keyed by the upper-case name, so lookups ignore case.
void Dataset::setDisplayFormat(const QString& field, const QString& format) { m_formats.insert(field.toUpper(), format); }

QString Dataset::displayFormat(const QString& field) const { return m_formats.value(field.toUpper()); }

// Resolves a field once for drawing many cells: index, format and kind together. The index is -1
// for an unknown field.
Dataset::FieldRef Dataset::fieldRef(const QString& field) const
{
    FieldRef ref;
    ref.index = fieldIndex(field);
    if (ref.index < 0) return ref;
    ref.format = displayFormat(field);
    ref.kind =
        ref.index < m_columns.size() ? shownKind(m_columns[ref.index], ref.format) : m_extras[size_t(ref.index - m_columns.size())]->kind;
    return ref;
}

// ---------------------------------------------------------------- navigation

int Dataset::recordCount() const { return int(m_view.size()); }

int Dataset::currentRowIndex() const
{
    // While an extra field is evaluated for a row, that row stands in for the current one, so
    // value() inside a calculation reads it.
    if (m_ctxRow >= 0) return m_ctxRow;
    return m_pos >= 0 && m_pos < m_view.size() ? m_view[m_pos] : -1;
}

void Dataset::scrolled() { fire(Event::AfterScroll); }

void Dataset::first()
{
    // A pending edit is posted before moving; if the post throws, the position stays where it was.
    if (m_state == State::Edit || m_state == State::Insert) post();
    m_pos = m_view.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
    scrolled();
}

void Dataset::last()
{
    if (m_state == State::Edit || m_state == State::Insert) post();
    // An empty view gives -1.
    m_pos = int(m_view.size()) - 1;
    m_bof = m_view.isEmpty();
    m_eof = true;
    scrolled();
}

void Dataset::next()
{
    if (m_state == State::Edit || m_state == State::Insert) post();
    // At the end, only eof is set and no scroll event fires.
    if (m_pos + 1 >= m_view.size()) {
        m_eof = true;
        return;
    }
    ++m_pos;
    m_bof = m_eof = false;
    scrolled();
}

void Dataset::prior()
{
    if (m_state == State::Edit || m_state == State::Insert) post();
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    --m_pos;
    m_bof = m_eof = false;
    scrolled();
}

void Dataset::moveTo(int position)
{
    if (m_state == State::Edit || m_state == State::Insert) post();
    if (m_view.isEmpty()) {
        m_pos = -1;
        m_bof = m_eof = true;
        return;
    }
    // Positions out of range are clamped to the first or last row.
    m_pos = std::clamp(position, 0, int(m_view.size()) - 1);
    m_bof = m_eof = false;
    scrolled();
}

int Dataset::rowOfKey(qint64 key) const
{
    // Kept per generation of the rows: a list following another one's row looks a key up on
    // every move, and a long list is not walked for it each time.
    const int kc = keyColumn();
    // The key-to-row map is rebuilt only when the generation has changed.
    if (m_keyRowsGeneration != m_generation) {
        m_keyRows.clear();
        m_keyRowsUsable = kc >= 0;
        for (int r = 0; m_keyRowsUsable && r < m_rows->size(); ++r) {
            const RowStore::Type t = m_rows->type(r, kc);
            // Only integer keys go into the map; any other non-null key makes the map unusable for
            // this generation.
            if (t == RowStore::Int || t == RowStore::Wide)
                m_keyRows.insert(m_rows->value(r, kc).toLongLong(), r);
            else if (t != RowStore::Null)
                m_keyRowsUsable = false; // a key of another kind: looked for row by row
        }
        m_keyRowsGeneration = m_generation;
    }
    // -2 tells the caller to search row by row; -1 means no stored row has the key.
    if (!m_keyRowsUsable) return -2;
    return m_keyRows.value(key, -1);
}

bool Dataset::locate(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    if (col < 0) throw DbError(u"%1: %2 alanı bulunamadı"_s.arg(m_name, field));
    if (col == keyColumn() && col < m_columns.size() && !nullValue(value)) {
        bool whole = false;
        const double d = value.toDouble(&whole);
        // A whole-number key that is not text uses the key map, so 42.0 looks up 42. Values of
        // 9e15 and more are searched row by row instead.
        if (whole && value.typeId() != QMetaType::QString && d == std::floor(d) && std::abs(d) < 9e15) {
            const int row = rowOfKey(qint64(d));
            if (row == -1) return false;
            const int at = row >= 0 ? int(m_view.indexOf(row)) : -1;
            // The key is stored but filtered out of the view: not found.
            if (row >= 0 && at < 0) return false;
            if (at >= 0) {
                moveTo(at);
                return true;
            }
        }
    }
    // Fallback: walk the view in order; the first match wins.
    for (int p = 0; p < m_view.size(); ++p) {
        const QVariant v = rowValue(m_view[p], field);
        if (nullValue(v) || nullValue(value)) {
            if (nullValue(v) && nullValue(value)) {
                moveTo(p);
                return true;
            }
            continue;
        }
        bool same;
        if (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString) {
            bool okA = false, okB = false;
            const double a = v.toDouble(&okA), b = value.toDouble(&okB);
            // A text and a number compare numerically when both parse, so "7" matches 7. Otherwise
            // they compare as texts by the Turkish rules, as two texts do.
            same = (okA && okB && v.typeId() != value.typeId()) ? a == b : TurkishText::equals(v.toString(), value.toString());
        } else {
            same = compareForSort(v, value) == 0;
        }
        if (same) {
            moveTo(p);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- values

QVariant Dataset::extraValue(int extraIndex, int rowIndex) const
{
    const Extra& e = *m_extras[size_t(extraIndex)];
    // m_ctxRow is set for the duration, so value() calls inside a lookup or calculation read this
    // row. It is restored on every exit, a throw included.
    const int saved = m_ctxRow;
    m_ctxRow = rowIndex;
    QVariant result;
    try {
        if (e.lookup) {
            const QVariant key = value(e.keyField);
            const Dataset* src = e.source;
            // No source, a closed source or an empty key gives null.
            if (src && src->isOpen() && !nullValue(key)) {
                // The cache maps each source key's text to its stored row and is rebuilt when the
                // source or its generation changes. With duplicate keys, the last row wins.
                if (e.cacheSource != src || e.cacheGeneration != src->m_generation) {
                    e.cache.clear();
                    const int kc = src->fieldIndex(e.sourceKey);
                    if (kc >= 0 && kc < src->m_columns.size())
                        for (int r = 0; r < src->m_rows->size(); ++r) e.cache.insert(keyText(src->m_rows->value(r, kc)), r);
                    e.cacheGeneration = src->m_generation;
                    e.cacheSource = src;
                }
                const auto it = e.cache.constFind(keyText(key));
                // rowValue reads the stored row whatever the source's filter shows.
                if (it != e.cache.cend()) result = src->rowValue(it.value(), e.resultField);
            }
        } else if (e.fn) {
            // A calculation gets the dataset and reads fields through value().
            result = e.fn(*this);
        }
    } catch (...) {
        m_ctxRow = saved;
        throw;
    }
    m_ctxRow = saved;
    return result;
}

QVariant Dataset::rowValue(int rowIndex, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(u"%1: %2 alanı bulunamadı"_s.arg(m_name, field));
    // Extra fields are computed for the row asked for.
    if (i >= m_columns.size()) return extraValue(i - int(m_columns.size()), rowIndex);
    // A row out of range gives null rather than an error.
    if (rowIndex < 0 || rowIndex >= m_rows->size()) return {};
    return m_rows->value(rowIndex, i);
}

QVariant Dataset::value(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(u"%1: %2 alanı bulunamadı"_s.arg(m_name, field));
    // Editing reads the buffer, except while an extra field is evaluated for a given row (m_ctxRow
    // set).
    const bool editing = (m_state == State::Edit || m_state == State::Insert) && m_ctxRow < 0;
    if (i >= m_columns.size()) {
        if (editing) {
            // Calculated fields of the row being edited read the edit buffer.
            return extraValue(i - int(m_columns.size()), -1);
        }
        const int row = currentRowIndex();
        return row < 0 ? QVariant() : extraValue(i - int(m_columns.size()), row);
    }
    if (editing) return m_buffer.value(i);
    const int row = currentRowIndex();
    return row < 0 ? QVariant() : m_rows->value(row, i);
}

QVariant Dataset::valueAt(int position, const QString& field) const
{
    if (position < 0 || position >= m_view.size()) return {};
    return rowValue(m_view[position], field);
}

QString Dataset::text(const QString& field) const
{
    const QVariant v = value(field);
    if (nullValue(v)) return {};
    const FieldKind k = fieldKind(field);
    // Only dates and numbers are formatted, without the field's display format; anything else is
    // its plain string.
    if (k == FieldKind::Date || k == FieldKind::Currency || k == FieldKind::Single || k == FieldKind::Float)
        return DisplayFormat::value(v, k);
    return v.toString();
}

QString Dataset::displayText(const QString& field) const
{
    return DisplayFormat::value(value(field), fieldKind(field), displayFormat(field));
}

QString Dataset::displayTextAt(int position, const QString& field) const
{
    return DisplayFormat::value(valueAt(position, field), fieldKind(field), displayFormat(field));
}

QVariant Dataset::valueAt(int position, const FieldRef& field) const
{
    // An unresolved FieldRef is an error, unlike a position out of range.
    if (field.index < 0) throw DbError(u"%1: alan bulunamadı"_s.arg(m_name));
    if (position < 0 || position >= m_view.size()) return {};
    const int row = m_view[position];
    if (field.index >= m_columns.size()) return extraValue(field.index - int(m_columns.size()), row);
    return m_rows->value(row, field.index);
}

bool Dataset::showsStoredText(int position, const FieldRef& field) const
{
    // A stored text of a text field shows as it is: no number or date to format.
    const bool plain = field.kind != FieldKind::Date && field.kind != FieldKind::Currency && field.kind != FieldKind::Single &&
                       field.kind != FieldKind::Float;
    return plain && field.index >= 0 && field.index < m_columns.size() && position >= 0 && position < m_view.size() &&
           m_rows->type(m_view[position], field.index) == RowStore::Text;
}

QString Dataset::displayTextAt(int position, const FieldRef& field) const
{
    // Stored text is read straight from the store, with no QVariant in between.
    if (showsStoredText(position, field)) return m_rows->text(m_view[position], field.index);
    return DisplayFormat::value(valueAt(position, field), field.kind, field.format);
}

std::string_view Dataset::shownUtf8At(int position, const FieldRef& field) const
{
    // An empty view means the cell is not a plain stored text.
    return showsStoredText(position, field) ? m_rows->utf8(m_view[position], field.index) : std::string_view();
}

qint64 Dataset::asInt(const QString& field) const
{
    const QVariant v = value(field);
    if (nullValue(v)) return 0;
    // Doubles round to the nearest whole number: 2.5 gives 3.
    if (v.typeId() == QMetaType::Double) return qRound64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    // Last try, a text holding a decimal: " 12.7 " gives 13.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return qRound64(d);
    throw DbError(u"'%1' geçerli bir tam sayı değil"_s.arg(v.toString()));
}

double Dataset::asDouble(const QString& field) const
{
    const QVariant v = value(field);
    if (nullValue(v)) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    throw DbError(u"'%1' geçerli bir sayı değil"_s.arg(v.toString()));
}

QDate Dataset::asDate(const QString& field) const
{
    const QVariant v = value(field);
    if (nullValue(v)) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Dates are stored as Jet day numbers; a value that is no number gives an invalid date.
    return ok ? JetDate::toDate(d) : QDate();
}

bool Dataset::isNull(const QString& field) const
{
    const QVariant v = value(field);
    // An empty blob counts as null too.
    return nullValue(v) || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty());
}

QVariant Dataset::convertForField(int col, const QVariant& v) const
{
    if (nullValue(v)) return {};
    const Column& c = m_columns[col];
    // An empty text clears any field, a text field included.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) return {};
    const QString label = c.name;
    switch (c.kind) {
    case FieldKind::Text:
    case FieldKind::Memo: return v.toString();
    case FieldKind::Counter:
    case FieldKind::Long:
    case FieldKind::Short:
    case FieldKind::Byte:
    case FieldKind::Boolean: {
        // A tick becomes 1 or 0, and a double rounds, so 2.6 gives 3. A text must be a whole
        // number after trimming, so "2.5" is refused.
        if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return qlonglong(qRound64(v.toDouble()));
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) throw DbError(u"'%1' değeri %2 alanı için geçerli bir tam sayı değil"_s.arg(v.toString(), label));
        return n;
    }
    case FieldKind::Date: {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // Day-first formats are tried in this order, then an ISO date, then a bare time of
            // day.
            for (const char* fmt : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
                const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
                if (dt.isValid()) return JetDate::fromDateTime(dt);
            }
            const QTime t = QTime::fromString(s, u"HH:mm"_s);
            if (t.isValid()) return JetDate::fromTime(t);
            throw DbError(u"'%1' değeri %2 alanı için geçerli bir tarih değil"_s.arg(s, label));
        }
        // Values other than text, such as a QDate or a number, go through JetDate::toDayNumber; a
        // null result is refused.
        const QVariant d = JetDate::toDayNumber(v);
        if (d.isNull()) throw DbError(u"%1 alanı için geçerli bir tarih değil"_s.arg(label));
        return d;
    }
    case FieldKind::Currency:
    case FieldKind::Single:
    case FieldKind::Float: {
        bool ok = false;
        double d = v.typeId() == QMetaType::QString ? DisplayFormat::turkish().toDouble(v.toString().trimmed(), &ok) : v.toDouble(&ok);
        if (!ok && v.typeId() == QMetaType::QString) d = v.toString().trimmed().toDouble(&ok);
        if (!ok) throw DbError(u"'%1' değeri %2 alanı için geçerli bir sayı değil"_s.arg(v.toString(), label));
        if (c.kind == FieldKind::Currency) d = std::round(d * 10000.0) / 10000.0; // money keeps four decimals
        // A Single loses precision down to what a float holds.
        if (c.kind == FieldKind::Single) d = double(float(d));
        return d;
    }
    case FieldKind::Blob: return v.toByteArray();
    default: return v;
    }
}

void Dataset::setValue(const QString& field, const QVariant& value)
{
    if (m_state != State::Edit && m_state != State::Insert) throw DbError(u"%1 düzenleme durumunda değil"_s.arg(m_name));
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(u"%1: %2 alanı bulunamadı"_s.arg(m_name, field));
    if (i >= m_columns.size()) throw DbError(u"%1: %2 alanı hesaplanan bir alan"_s.arg(m_name, field));
    // The value is converted on entry, so a bad value throws here and the buffer keeps the old
    // one.
    m_buffer[i] = convertForField(i, value);
    m_changed[i] = true;
    // Field hooks run after the buffer holds the new value.
    fireFieldHooks(m_columns[i].name);
}

// ---------------------------------------------------------------- editing

int Dataset::keyColumn() const
{
    // A key field that names an extra or unknown field gives -1. Without a key field, the first
    // Counter column is the key.
    if (!m_keyField.isEmpty()) return fieldIndex(m_keyField) < m_columns.size() ? fieldIndex(m_keyField) : -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].kind == FieldKind::Counter) return i;
    return -1;
}

void Dataset::ensureUpdateTarget()
{
    // Both names set: nothing to find. Otherwise the first Counter column from a base table
    // supplies whichever is missing.
    if (!m_updateTable.isEmpty() && !m_keyField.isEmpty()) return;
    for (const Column& c : m_columns) {
        if (c.kind == FieldKind::Counter && !c.table.isEmpty()) {
            if (m_updateTable.isEmpty()) m_updateTable = c.table;
            if (m_keyField.isEmpty()) m_keyField = c.name;
            return;
        }
    }
    throw DbError(u"%1 listesi değiştirilemez: anahtar alanı yok"_s.arg(m_name));
}

bool Dataset::writesColumn(int col) const
{
    const Column& c = m_columns[col];
    // Only base columns of the update table, matched in any case, are written; joined columns and
    // expressions are not.
    return !c.origin.isEmpty() && c.table.compare(m_updateTable, Qt::CaseInsensitive) == 0;
}

void Dataset::edit()
{
    if (m_state == State::Edit || m_state == State::Insert) return;
    if (m_state != State::Browse) throw DbError(u"%1 açık değil"_s.arg(m_name));
    if (m_pos < 0) throw DbError(u"%1 boş: düzenlenecek kayıt yok"_s.arg(m_name));
    // The buffer starts as a copy of the current stored row, with nothing flagged as changed.
    m_buffer = m_rows->row(m_view[m_pos]);
    m_changed = QList<bool>(m_columns.size(), false);
    m_byRule = QList<bool>(m_columns.size(), false);
    // Not settled yet: changes made before settleOpening are the opening rules' values, not the
    // user's.
    m_settled = false;
    m_state = State::Edit;
}

void Dataset::settleOpening()
{
    if (m_state != State::Edit || m_settled) return;
    m_settled = true;
    for (int i = 0; i < m_changed.size(); ++i) {
        // Values set before settling move to m_byRule, so writeChanges writes them but gives way
        // to another user's value.
        m_byRule[i] = m_changed[i];
        m_changed[i] = false;
    }
}

void Dataset::append()
{
    if (m_state == State::Inactive) throw DbError(u"%1 açık değil"_s.arg(m_name));
    if (m_state == State::Edit || m_state == State::Insert) post();
    // An insert starts from an all-null buffer of the row's width.
    m_buffer = QVariantList(m_columns.size());
    m_changed = QList<bool>(m_columns.size(), false);
    m_byRule = QList<bool>(m_columns.size(), false);
    m_settled = true; // a new row is written whole
    m_state = State::Insert;
}

void Dataset::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert) return;
    // Cancelling drops the buffer; the stored row was never touched.
    m_buffer.clear();
    m_state = State::Browse;
    scrolled();
}

void Dataset::post()
{
    try {
        postOnce(false);
    } catch (const ChangedMeanwhile& changed) {
        // Without a resolver, the user keeps editing and gets the error below.
        const ConflictChoice choice = conflictResolver() ? conflictResolver()(changed.conflict) : ConflictChoice::KeepEditing;
        switch (choice) {
        // Overwrite writes again without guarding the user's own fields.
        case ConflictChoice::Overwrite: postOnce(true); return;
        // Reload takes the stored row with the other user's values and reports it through
        // RowReloaded. The dataset stays in Edit.
        case ConflictChoice::Reload: reloadRow(changed.conflict); throw RowReloaded(changed.conflict);
        case ConflictChoice::KeepEditing: break;
        }
        throw DbError(u"Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi; değişiklikleriniz yazılmadı."_s);
    }
}

void Dataset::checkRights() const
{
    const AccessGuard* guard = m_db.accessGuard();
    if (!guard) return;
    const bool inserting = m_state == State::Insert;
    const AccessGuard::Action action = inserting ? AccessGuard::Add : AccessGuard::Change;
    // Adding needs the right on the table as a whole; after that, each written field needs its own
    // right.
    if (inserting && !guard->may(m_updateTable, {}, AccessGuard::Add))
        throw DbError(u"Bu listeye kayıt ekleme yetkiniz yok (%1); kayıt yazılmadı."_s.arg(guard->areaTitle(m_updateTable, {})));
    const int editedRow = inserting || m_pos < 0 ? -1 : m_view[m_pos];
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!writesColumn(i) || !m_changed.value(i) || isDerived(i)) continue;
        // A field left at its empty default on insert, or unchanged on edit, needs no right, such
        // as an unticked box on a new row.
        if (inserting ? emptyDefault(m_buffer[i]) : sameValue(m_buffer[i], m_rows->value(editedRow, i))) continue;
        const QString& origin = m_columns[i].origin;
        // A hidden field can never be written, whatever the rights say.
        if (!m_hidden.value(i) && guard->may(m_updateTable, origin, action)) continue;
        throw DbError(u"\"%1\" alanını %2 yetkiniz yok (%3); kayıt yazılmadı."_s.arg(
            displayLabel(m_columns[i].name), inserting ? u"girme"_s : u"değiştirme"_s, guard->areaTitle(m_updateTable, origin)));
    }
}

bool Dataset::isHidden(const QString& field) const
{
    const int i = fieldIndex(field);
    return i >= 0 && m_hidden.value(i);
}

void Dataset::postOnce(bool overwrite)
{
    if (m_state != State::Edit && m_state != State::Insert) return;
    // ensureUpdateTarget and checkRights throw before anything is saved or the transaction starts.
    ensureUpdateTarget();
    checkRights();
    const int kc = keyColumn();
    const State was = m_state;
    // Everything the save changes in memory is kept, to be restored on failure.
    const QVariantList savedBuffer = m_buffer;
    const QList<bool> savedChanged = m_changed;
    const int savedPos = m_pos;
    const QList<int> savedView = m_view;
    const int editedRow = was == State::Edit ? m_view[m_pos] : -1;
    const QVariantList oldRow = editedRow >= 0 ? m_rows->row(editedRow) : QVariantList();

    bool appended = false;
    // The BeforePost hooks, the insert or update and the derived fields all run in one savepoint.
    // The destructor rolls it back if anything throws before the commit.
    Database::Transaction tx(m_db);
    try {
        fire(Event::BeforePost);
        if (was == State::Insert) {
            deriveInserted();
            QStringList cols, marks;
            Params p;
            for (int i = 0; i < m_columns.size(); ++i) {
                if (!writesColumn(i)) continue;
                // An empty key column is left out, so the engine numbers the row.
                if (i == kc && nullValue(m_buffer[i])) continue;
                // Parameters are named p plus the column index, such as p3, one per written
                // column.
                const QString mark = u"p%1"_s.arg(i);
                cols << quoteIdent(m_columns[i].origin);
                marks << u':' + mark;
                p.insert(mark, m_buffer[i]);
            }
            // No column to write: the table's defaults make the row.
            const QString sql =
                cols.isEmpty() ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(quoteIdent(m_updateTable))
                               : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteIdent(m_updateTable), cols.join(u','), marks.join(u','));
            m_db.exec(sql, p);
            // The engine's new key goes into the buffer before the row is stored, so the list
            // holds it.
            if (kc >= 0 && nullValue(m_buffer[kc])) m_buffer[kc] = qlonglong(m_db.lastInsertId());
            m_rows->append(m_buffer);
            appended = true;
            m_state = State::Browse;
            ++m_generation;
            const int newRow = m_rows->size() - 1;
            // With a filter or a sort, the new row goes where it belongs, or nowhere if it is
            // filtered out; otherwise at the end.
            if (m_filter || !m_sort.isEmpty()) {
                if (shownInView(newRow)) placeInView(newRow);
            } else {
                m_view.append(newRow);
            }
            noteChange(RowChange::Kind::Added, newRow, kc >= 0 ? m_buffer[kc] : QVariant(), m_generation - 1);
            const int at = int(m_view.indexOf(newRow));
            // A new row that is filtered out leaves the position on the last row.
            m_pos = at >= 0 ? at : (m_view.isEmpty() ? -1 : int(m_view.size()) - 1);
        } else {
            // An edit needs a key to find its row.
            if (kc < 0) throw DbError(u"%1 listesi değiştirilemez: anahtar alanı yok"_s.arg(m_name));
            writeChanges(oldRow, kc, overwrite);
            // Derived values are computed from the row as it is stored after the user's changes.
            deriveStored(kc, oldRow[kc]);
            m_rows->replace(editedRow, m_buffer);
            m_state = State::Browse;
            ++m_generation;
            noteChange(RowChange::Kind::Changed, editedRow, oldRow[kc], m_generation - 1, false);
        }
        m_buffer.clear();
        tx.commit();
    } catch (...) {
        // Nothing was written: the row stays in its editing state with what was typed.
        if (appended) m_rows->remove(m_rows->size() - 1);
        // The stored row is restored to its state before the save.
        if (editedRow >= 0) m_rows->replace(editedRow, oldRow);
        m_view = savedView;
        m_pos = savedPos;
        m_buffer = savedBuffer;
        m_changed = savedChanged;
        m_state = was;
        // A new generation, because the store changed and changed back.
        ++m_generation;
        throw;
    }
    // After the commit: a failing after-post rule reaches the caller, the row stays saved.
    fire(Event::AfterPost);
}

void Dataset::writeChanges(const QVariantList& oldRow, int kc, bool overwrite)
{
    // What this save writes: the user's changes, and the values the opening rules set. A field
    // holding the value read is not written, whatever set it.
    QList<int> mine, byRule;
    for (int i = 0; i < m_columns.size(); ++i) {
        // The key, derived fields and values equal to what was read are never written.
        if (!writesColumn(i) || i == kc || isDerived(i) || sameValue(m_buffer[i], oldRow[i])) continue;
        if (m_changed[i])
            mine << i;
        else if (m_byRule.value(i))
            byRule << i;
    }
    const QString key = quoteIdent(m_columns[kc].origin);
    // Each round writes only if the fields written are still as read. A field found changed
    // meanwhile to the value written, or one an opening rule set, is left as the other user
    // saved it and the write is tried again; any other change is the user's to decide.
    for (int round = 0; round < 4; ++round) {
        // Fields resolved in a round drop out of the next one; after four rounds without a write,
        // the save gives up with the error at the end.
        const QList<int> written = mine + byRule;
        if (written.isEmpty()) return;
        QStringList sets;
        // The WHERE holds the key and, for each guarded field, its value as read, such as "Id =
        // :tirsa_key AND Name IS NOT DISTINCT FROM :o2" with the names quoted.
        QStringList guards{key + u" = :tirsa_key"_s};
        QList<int> guarded;
        Params p{{u"tirsa_key"_s, oldRow[kc]}};
        for (int i : written) {
            const QString mark = u"p%1"_s.arg(i);
            sets << quoteIdent(m_columns[i].origin) + u" = :"_s + mark;
            p.insert(mark, m_buffer[i]);
            // Blobs are written unguarded. With overwrite, so are the user's own fields, and only
            // rule-set ones stay guarded.
            if (m_columns[i].kind == FieldKind::Blob || (overwrite && mine.contains(i))) continue;
            const QString old = u"o%1"_s.arg(i);
            // IS NOT DISTINCT FROM lets a null that was read match a null that is stored.
            guards << quoteIdent(m_columns[i].origin) + u" IS NOT DISTINCT FROM :"_s + old;
            p.insert(old, oldRow[i]);
            guarded << i;
        }
        const int n =
            m_db.exec(u"UPDATE %1 SET %2 WHERE %3"_s.arg(quoteIdent(m_updateTable), sets.join(u", "_s), guards.join(u" AND "_s)), p);
        // A row changed, so the fields were still as read and the save is done.
        if (n > 0) return;

        QStringList cols;
        for (int i : std::as_const(guarded)) cols << quoteIdent(m_columns[i].origin);
        // Nothing was written: read the guarded fields as stored now, in guarded order, to see
        // which moved.
        const ResultSet now = m_db.query(
            u"SELECT %1 FROM %2 WHERE %3 = :tirsa_key"_s.arg(cols.isEmpty() ? u"1"_s : cols.join(u", "_s), quoteIdent(m_updateTable), key),
            {{u"tirsa_key"_s, oldRow[kc]}});
        // No row has the key: someone else deleted it.
        if (now.rows.isEmpty()) throw DbError(u"Kayıt bulunamadı; başka bir yerden silinmiş olabilir"_s);
        ChangedMeanwhile changed;
        changed.conflict.dataset = m_name;
        changed.conflict.source = this;
        for (int g = 0; g < guarded.size(); ++g) {
            const int i = guarded[g];
            const QVariant theirs = now.rows[0].value(g);
            // Still as read, so this field is not the cause.
            if (sameValue(theirs, oldRow[i])) continue;
            // The other user saved what this user wants, so nothing is left to write for it.
            if (sameValue(theirs, m_buffer[i])) {
                mine.removeOne(i);
                byRule.removeOne(i);
                continue;
            }
            // A rule's value gives way to the stored one.
            if (byRule.removeOne(i)) {
                m_buffer[i] = theirs;
                continue;
            }
            // Any other difference is a conflict to put to the user.
            changed.conflict.columns << m_columns[i].name;
            changed.conflict.fields << displayLabel(m_columns[i].name);
            changed.conflict.read << oldRow[i];
            changed.conflict.mine << m_buffer[i];
            changed.conflict.theirs << theirs;
        }
        // Thrown as ChangedMeanwhile for post to ask the resolver. Without a conflict, the loop
        // writes the remaining fields again.
        if (!changed.conflict.columns.isEmpty()) throw changed;
    }
    throw DbError(u"Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi; değişiklikleriniz yazılmadı."_s);
}

void Dataset::setDerived(const QString& field, Derivation make)
{
    // One derivation per field, names compared in any case; a second call replaces the first.
    for (auto& [name, how] : m_derived)
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            how = std::move(make);
            return;
        }
    m_derived.append({field, std::move(make)});
}

bool Dataset::isDerived(int col) const
{
    for (const auto& d : m_derived)
        if (d.first.compare(m_columns[col].name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// For a new row, each derivation reads the buffer in the order the derivations were set, so a
// later one sees an earlier one's value.
void Dataset::deriveInserted()
{
    const auto value = [this](const QString& name) {
        const int j = fieldIndex(name);
        return j >= 0 && j < m_buffer.size() ? m_buffer[j] : QVariant();
    };
    for (const auto& [field, make] : m_derived) {
        const int i = fieldIndex(field);
        // Only base columns of the update table are derived.
        if (i < 0 || i >= m_columns.size() || !writesColumn(i)) continue;
        m_buffer[i] = convertForField(i, make(value));
    }
}

// For an edit, derivations read the row as stored after this save's UPDATE, so fields another user
// changed meanwhile count. Only values that differ are written back.
void Dataset::deriveStored(int kc, const QVariant& key)
{
    QList<int> cols;
    QStringList names;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!writesColumn(i)) continue;
        cols << i;
        names << quoteIdent(m_columns[i].origin);
    }
    bool any = false;
    for (const auto& d : m_derived) {
        const int i = fieldIndex(d.first);
        any = any || (i >= 0 && cols.contains(i));
    }
    // No derivation on a written column: no lock and no read.
    if (!any) return;
    // The row as stored with this save's changes in, held against other saves until the commit.
    if (!m_db.lockRow(m_updateTable, m_columns[kc].origin, key, true)) return; // a row that is gone
    const QString keyName = quoteIdent(m_columns[kc].origin);
    const ResultSet now = m_db.query(
        u"SELECT %1 FROM %2 WHERE %3 = :tirsa_key"_s.arg(names.join(u", "_s), quoteIdent(m_updateTable), keyName), {{u"tirsa_key"_s, key}});
    // The row is gone between the lock and the read: nothing to derive.
    if (now.rows.isEmpty()) return;
    const QVariantList& stored = now.rows[0];
    const auto value = [&](const QString& name) {
        const int c = int(cols.indexOf(fieldIndex(name)));
        return c >= 0 ? stored.value(c) : QVariant();
    };
    for (const auto& [field, make] : m_derived) {
        const int i = fieldIndex(field);
        const int c = int(cols.indexOf(i));
        if (c < 0) continue;
        const QVariant made = convertForField(i, make(value));
        // The buffer takes the derived value even when it is unchanged, so the stored list shows
        // it.
        m_buffer[i] = made;
        if (sameValue(made, stored.value(c))) continue;
        m_db.exec(u"UPDATE %1 SET %2 = :v WHERE %3 = :tirsa_key"_s.arg(quoteIdent(m_updateTable), quoteIdent(m_columns[i].origin), keyName),
                  {{u"v"_s, made}, {u"tirsa_key"_s, key}});
    }
}

void Dataset::reloadRow(const RowConflict& conflict)
{
    const int kc = keyColumn();
    const int editedRow = m_state == State::Edit && m_pos >= 0 ? m_view[m_pos] : -1;
    // Only an Edit of a current row with a key can be reloaded; otherwise nothing happens.
    if (kc < 0 || editedRow < 0) return;
    const QVariantList read = m_rows->row(editedRow);
    QList<int> cols;
    QStringList names;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!writesColumn(i)) continue;
        cols << i;
        names << quoteIdent(m_columns[i].origin);
    }
    const ResultSet now = m_db.query(
        u"SELECT %1 FROM %2 WHERE %3 = :tirsa_key"_s.arg(names.join(u", "_s), quoteIdent(m_updateTable), quoteIdent(m_columns[kc].origin)),
        {{u"tirsa_key"_s, read[kc]}});
    if (now.rows.isEmpty()) throw DbError(u"Kayıt bulunamadı; başka bir yerden silinmiş olabilir"_s);
    // The row as stored now is what later saves are guarded by. The fields of the conflict take
    // the other user's values; the user's other changes stay to be saved; the rest follows the
    // stored row.
    QVariantList fresh = read;
    for (int c = 0; c < cols.size(); ++c) {
        const int i = cols[c];
        fresh[i] = now.rows[0].value(c);
        const bool conflicting = conflict.columns.contains(m_columns[i].name, Qt::CaseInsensitive);
        const bool userChanged = m_changed[i] && !sameValue(m_buffer[i], read[i]);
        // A rule's value is kept only if the stored field is still as read; a field changed since
        // then gives way.
        const bool ruleKept = !m_changed[i] && m_byRule[i] && sameValue(fresh[i], read[i]);
        // Such fields take the stored value and lose their flags, so the next save does not write
        // them.
        if (conflicting || !(userChanged || ruleKept)) {
            m_buffer[i] = fresh[i];
            m_changed[i] = false;
            m_byRule[i] = false;
        }
    }
    // The stored copy becomes the new as-read row that the next save guards against.
    m_rows->replace(editedRow, fresh);
    ++m_generation;
}

void Dataset::remove()
{
    // Removing an unsaved new row just cancels it; an edit is cancelled before deleting.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit) cancel();
    if (m_state != State::Browse || m_pos < 0) throw DbError(u"%1: silinecek kayıt yok"_s.arg(m_name));
    ensureUpdateTarget();
    // Deleting needs the Delete right on the table as a whole.
    if (const AccessGuard* guard = m_db.accessGuard(); guard && !guard->may(m_updateTable, {}, AccessGuard::Delete))
        throw DbError(u"Bu listeden kayıt silme yetkiniz yok (%1); kayıt silinmedi."_s.arg(guard->areaTitle(m_updateTable, {})));
    const int kc = keyColumn();
    if (kc < 0) throw DbError(u"%1 listesi değiştirilemez: anahtar alanı yok"_s.arg(m_name));
    const int row = m_view[m_pos];
    const QVariantList removed = m_rows->row(row);
    bool taken = false;
    const QList<int> savedView = m_view;
    const int savedPos = m_pos;

    Database::Transaction tx(m_db);
    try {
        fire(Event::BeforeDelete);
        // The row is deleted by key alone, whatever its other fields hold now.
        m_db.exec(u"DELETE FROM %1 WHERE %2 = :tirsa_key"_s.arg(quoteIdent(m_updateTable), quoteIdent(m_columns[kc].origin)),
                  {{u"tirsa_key"_s, removed[kc]}});
        m_rows->remove(row);
        taken = true;
        ++m_generation;
        // The view drops the position, and later stored indexes shift down by one.
        m_view.removeAt(m_pos);
        for (int& r : m_view)
            if (r > row) --r;
        noteChange(RowChange::Kind::Removed, row, removed[kc], m_generation - 1);
        // Deleting the last row moves to the new last one.
        if (m_pos >= m_view.size()) m_pos = int(m_view.size()) - 1;
        m_bof = m_pos <= 0;
        m_eof = m_view.isEmpty();
        // AfterDelete runs inside the transaction, so a hook that throws undoes the deletion.
        fire(Event::AfterDelete);
        tx.commit();
    } catch (...) {
        // The row is put back where it was stored.
        if (taken) m_rows->insert(row, removed);
        m_view = savedView;
        m_pos = savedPos;
        ++m_generation;
        throw;
    }
    scrolled();
}

RowReloaded::RowReloaded(Dataset::RowConflict conflict)
    : DbError(u"Kaydın başka bir kullanıcının kaydettiği değerleri yüklendi (%1); bu alanlara yazdıklarınız kaydedilmedi."_s.arg(
          conflict.fields.join(u", "_s)))
    , m_conflict(std::move(conflict))
{
}

// ---------------------------------------------------------------- events

Dataset::Subscription::Subscription(std::weak_ptr<Table> table, int id)
    : m_table(std::move(table))
    , m_id(id)
{
}

// The moved-from handle gets id 0, so its destructor removes nothing.
Dataset::Subscription::Subscription(Subscription&& other) noexcept
    : m_table(std::move(other.m_table))
    , m_id(std::exchange(other.m_id, 0))
{
}

Dataset::Subscription& Dataset::Subscription::operator=(Subscription&& other) noexcept
{
    // This handle's own hook is released first; assigning a handle to itself does nothing.
    if (this != &other) {
        reset();
        m_table = std::move(other.m_table);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

Dataset::Subscription::~Subscription() { reset(); }

void Dataset::Subscription::reset()
{
    // If the dataset is gone, the weak pointer fails to lock and there is nothing to remove.
    if (auto table = m_table.lock()) table->remove(m_id);
    m_table.reset();
    m_id = 0;
}

bool Dataset::Subscription::active() const { return m_id != 0 && !m_table.expired(); }

Dataset::Subscription Dataset::subscribe(Event e, Hook hook)
{
    // Ids only grow, so a stale handle never removes a newer hook.
    const int id = m_hooks->nextId++;
    m_hooks->hooks.emplace(id, std::make_pair(e, std::move(hook)));
    return Subscription(m_hooks, id);
}

Dataset::Subscription Dataset::subscribeField(const QString& field, FieldHook hook)
{
    const int id = m_hooks->nextId++;
    m_hooks->fieldHooks.emplace(id, std::make_pair(field, std::move(hook)));
    return Subscription(m_hooks, id);
}

void Dataset::on(Event e, Hook hook)
{
    // No handle is returned: the hook lives as long as the dataset.
    const int id = m_hooks->nextId++;
    m_hooks->hooks.emplace(id, std::make_pair(e, std::move(hook)));
}

void Dataset::onFieldChange(const QString& field, FieldHook hook)
{
    const int id = m_hooks->nextId++;
    m_hooks->fieldHooks.emplace(id, std::make_pair(field, std::move(hook)));
}

void Dataset::fire(Event e)
{
    // The hooks present now run, each only while it is still there: a hook may add hooks, or
    // free an object whose handle removes its own. Each runs from a copy, so removing itself is safe.
    std::vector<int> ids;
    for (const auto& [id, h] : m_hooks->hooks)
        if (h.first == e) ids.push_back(id);
    // The local shared pointer keeps the table alive through the loop, whatever the hooks do to
    // the handles.
    const std::shared_ptr<Subscription::Table> table = m_hooks;
    for (int id : ids) {
        const auto it = table->hooks.find(id);
        if (it == table->hooks.end()) continue;
        const Hook hook = it->second.second;
        hook(*this);
    }
}

void Dataset::fireFieldHooks(const QString& field)
{
    std::vector<int> ids;
    // Field hooks match the field name in any case.
    for (const auto& [id, h] : m_hooks->fieldHooks)
        if (h.first.compare(field, Qt::CaseInsensitive) == 0) ids.push_back(id);
    const std::shared_ptr<Subscription::Table> table = m_hooks;
    for (int id : ids) {
        const auto it = table->fieldHooks.find(id);
        if (it == table->fieldHooks.end()) continue;
        const FieldHook hook = it->second.second;
        hook(*this, field);
    }
}

// ---------------------------------------------------------------- sort and filter

void Dataset::setSort(const QList<SortKey>& keys)
{
    // Sorting needs every row, so the rest of the load is read first.
    finishLoading();
    // A field the user may not see orders nothing: its cells are all empty.
    m_sort.clear();
    for (const SortKey& k : keys)
        if (!isHidden(k.field)) m_sort << k;
    // The current stored row stays current after the new sort if it is still shown; otherwise the
    // first row becomes current.
    const int row = m_pos >= 0 ? m_view[m_pos] : -1;
    rebuildView();
    const int at = row >= 0 ? int(m_view.indexOf(row)) : -1;
    m_pos = at >= 0 ? at : (m_view.isEmpty() ? -1 : 0);
}

void Dataset::setFilter(std::shared_ptr<const FilterExpr> filter)
{
    m_filter = std::move(filter);
    // Unlike setSort, a filter works on the rows loaded so far; takeFetched filters later parts as
    // they come.
    const int row = m_pos >= 0 && m_pos < m_view.size() ? m_view[m_pos] : -1;
    rebuildView();
    const int at = row >= 0 ? int(m_view.indexOf(row)) : -1;
    m_pos = at >= 0 ? at : (m_view.isEmpty() ? -1 : 0);
    m_bof = m_pos <= 0;
    m_eof = m_view.isEmpty();
    scrolled();
}

int Dataset::rowIndexAt(int position) const { return position >= 0 && position < m_view.size() ? m_view[position] : -1; }

bool Dataset::shownInView(int row, FieldMemo* memo) const
{
    // No filter: every row is shown.
    if (!m_filter) return true;
    // A field the rows do not have (a list column the query lacks) is empty, as the list shows it.
    return m_filter->matches([&](const QString& f) {
        int index = -1;
        bool found = false;
        if (memo) {
            for (const auto& [name, at] : *memo) {
                // Memo entries are found by the address of the name string, not by its text.
                if (name != &f) continue;
                index = at;
                found = true;
                break;
            }
        }
        if (!found) {
            index = fieldIndex(f);
            if (memo) memo->emplace_back(&f, index);
        }
        // A name the rows lack reads as null.
        if (index < 0) return QVariant();
        if (index < m_columns.size()) return m_rows->value(row, index);
        return extraValue(index - int(m_columns.size()), row);
    });
}

bool Dataset::sortsBefore(int a, int b) const
{
    for (const SortKey& k : m_sort) {
        const int c = compareForSort(rowValue(a, k.field), rowValue(b, k.field));
        if (c != 0) return k.descending ? c > 0 : c < 0;
    }
    // Equal keys keep stored order, so placeInView's binary search agrees with the stable sort in
    // rebuildView.
    return a < b; // the sort is stable over the stored order
}

void Dataset::placeInView(int row)
{
    // Where a whole sort would put it, found by halving the sorted view.
    const auto at = m_sort.isEmpty()
                        ? std::lower_bound(m_view.begin(), m_view.end(), row)
                        : std::lower_bound(m_view.begin(), m_view.end(), row, [this](int a, int b) { return sortsBefore(a, b); });
    // Without a sort the view is in stored order, so rows are compared by index.
    m_view.insert(at, row);
}

void Dataset::rebuildView()
{
    m_view.clear();
    // The filter is applied first, and only the rows it shows are sorted.
    m_view.reserve(m_rows->size());
    FieldMemo memo;
    for (int r = 0; r < m_rows->size(); ++r)
        if (shownInView(r, &memo)) m_view.append(r);
    if (m_sort.isEmpty()) return;
    QList<int> cols;
    for (const SortKey& k : m_sort) cols << fieldIndex(k.field);
    // Only real columns can be cached by stored row; an extra field falls back to reading values
    // on each comparison.
    const bool allTable = std::all_of(cols.cbegin(), cols.cend(), [&](int c) { return c >= 0 && c < m_columns.size(); });
    if (allTable) {
        // Each key's values read once, not once per comparison.
        std::vector<std::vector<QVariant>> keys(size_t(m_sort.size()));
        for (int k = 0; k < m_sort.size(); ++k) {
            keys[size_t(k)].resize(size_t(m_rows->size()));
            for (int r : std::as_const(m_view)) keys[size_t(k)][size_t(r)] = m_rows->value(r, cols[k]);
        }
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (int k = 0; k < m_sort.size(); ++k) {
                const int c = compareForSort(keys[size_t(k)][size_t(a)], keys[size_t(k)][size_t(b)]);
                if (c != 0) return m_sort[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
        return;
    }
    // Slower path: values are read on each comparison through rowValue, which computes extra
    // fields.
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        for (const SortKey& k : m_sort) {
            const int c = compareForSort(rowValue(a, k.field), rowValue(b, k.field));
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

} // namespace tirsa::db
