#pragma once

#include "Database.h"
#include "FilterExpr.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace tirsa::db {

class RowStore;

// The program's query object: SQL text with named parameters, all rows in memory after open(),
// a current row, Browse/Edit/Insert states, post/cancel/delete written back to the base table by
// its key, events, lookup and calculated fields, display formats, client-side sort and filter.
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Event {
        BeforeOpen,
        AfterOpen,
        AfterScroll,
        BeforePost,
        AfterPost,
        BeforeDelete,
        AfterDelete,
        AfterClose,
        AfterRowRead,
        MoreRows
    };
    using Hook = std::function<void(Dataset&)>;
    using FieldHook = std::function<void(Dataset&, const QString& field)>;
    using CalcFn = std::function<QVariant(const Dataset&)>;

    Dataset(Database& db, QString name, QString sql = {});
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return m_name; }
    Database& database() const { return m_db; }

    // --- SQL and parameters
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    const Params& params() const { return m_params; }

    // The base table and key that post and delete write to. Found from the result's columns
    // when not set: the table of the first Counter column.
    void setUpdateTable(const QString& table, const QString& keyField);
    QString updateTable() const;
    QString keyField() const;

    // --- opening
    void open(); // throws DbError; the dataset stays closed then
    // Opens with the first `firstRows` rows only, the rest left to fetchMore(), so that a long
    // list is shown before it is read to its end. Reads everything at once where the engine
    // reads results only whole, or where the dataset sorts its rows itself.
    void openFirst(int firstRows);
    // Whether rows are still to be read after openFirst().
    bool isLoading() const { return m_cursor != nullptr; }
    // Reads more of the rest, for about `budgetMs` milliseconds, and fires MoreRows; returns
    // whether rows are still to come. A row saved, read again or deleted meanwhile is kept as
    // it is now, and its copy in the rest is left out. Throws DbError; the loading ends then.
    bool fetchMore(int budgetMs);
    void finishLoading(); // reads what is left at once
    void close();
    void requery(); // close and open, staying on the same key when it is still there
    // Reads the row of `key` again with the dataset's own query and puts it in place of the one
    // kept: changed where it is, added when new, taken out when gone; the sort and the filter
    // stay and the current row stays on its row. A query the key cannot be put into (a union, a
    // grouping) is read again whole. Fires AfterRowRead. Returns the row's view position, -1
    // when it is not shown. Does nothing while a row is being edited.
    int refreshRow(const QVariant& key);

    // What the last change of a single stored row was (a save, a delete, a row read again), so a
    // view over the rows can follow that row alone: the rows at generation `before` became those
    // at `after` by this change and no other.
    struct RowChange {
        enum class Kind { None, Changed, Added, Removed };
        Kind kind = Kind::None;
        int row = -1; // stored row index (the rows from it on moved by one); for Removed the index it had
        QVariant key;
        bool moved = true; // the row's view position changed (or it came or went)
        quint64 before = 0;
        quint64 after = 0;
    };
    const RowChange& lastRowChange() const { return m_lastChange; }
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // --- fields
    QStringList fieldNames() const; // table fields, then lookup and calculated fields
    bool hasField(const QString& name) const;
    // Whether the user may not see `name` (the access guard of the database said so at open):
    // its cells read as empty, it sorts nothing, and a save that sets it is refused.
    bool isHidden(const QString& name) const;
    // Whether the row being edited or inserted has had `name` set since the edit began.
    bool isFieldChanged(const QString& name) const;
    const QList<Column>& columns() const { return m_columns; }
    FieldKind fieldKind(const QString& name) const;
    QString displayLabel(const QString& name) const;
    void setDisplayLabel(const QString& field, const QString& label);

    // Lookup: shows `resultField` of the row of `source` whose `sourceKey` equals this row's `keyField`.
    void addLookupField(const QString& name, const QString& keyField, Dataset* source, const QString& sourceKey, const QString& resultField,
                        int width = 50);
    // Calculated: computed from the current row each time it is read.
    void addCalcField(const QString& name, CalcFn fn, FieldKind kind = FieldKind::Text, int width = 50);

    // Display formats: "#,###0.00", "#,###", "dd.mm.yyyy", "hh:nn", ...
    void setDisplayFormat(const QString& field, const QString& format);
    QString displayFormat(const QString& field) const;

    // A field looked up once for reading many rows of it (a grid column, an export). Holds while
    // the dataset's fields and display formats stay as they were; index -1 when there is no such field.
    struct FieldRef {
        int index = -1;
        FieldKind kind = FieldKind::Unknown;
        QString format;
    };
    FieldRef fieldRef(const QString& field) const;

    // --- navigation (positions are in the sorted and filtered view)
    int recordCount() const;
    int recNo() const { return m_pos; } // -1 when empty
    bool isEmpty() const { return recordCount() == 0; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int position);
    bool locate(const QString& field, const QVariant& value); // Turkish, case-insensitive for text

    // --- values of the current row (or of the row being inserted)
    QVariant value(const QString& field) const;
    QVariant valueAt(int position, const QString& field) const;
    QString text(const QString& field) const;        // as text, without a display format
    QString displayText(const QString& field) const; // with its display format
    QString displayTextAt(int position, const QString& field) const;
    QVariant valueAt(int position, const FieldRef& field) const;
    QString displayTextAt(int position, const FieldRef& field) const;
    // When the cell shows as the text it stores (a stored text of a field without a number or
    // date format), that text's UTF-8 bytes, valid until the rows are read again (see
    // generation()); otherwise a view without data. Lets a search over many rows skip a QString
    // per cell.
    std::string_view shownUtf8At(int position, const FieldRef& field) const;
    qint64 asInt(const QString& field) const;    // empty counts as 0
    double asDouble(const QString& field) const; // empty counts as 0
    QDate asDate(const QString& field) const;    // invalid when empty
    bool isNull(const QString& field) const;
    // Sets a field while editing or inserting; converts to the field's kind; runs the field hooks.
    void setValue(const QString& field, const QVariant& value);

    // --- editing
    void edit();
    void append(); // a new empty row, state Insert
    void post();   // writes back; throws DbError and stays in Edit/Insert with the values
    void cancel();
    void remove(); // deletes the current row; the delete hooks run in the same transaction

    // --- several users
    // A save writes only the fields whose value differs from the one read, and only if they are
    // still as they were read. A field another user changed meanwhile to the same value is no
    // conflict; a value set while the row was being opened (see settleOpening) gives way to
    // theirs. When another user changed a field this save changes to something else, the
    // resolver (the program's question to the user) chooses: load their values into the row
    // being edited (post then throws RowReloaded and the row stays in editing, the other fields
    // typed kept), write over them, or go on editing. Without a resolver the save fails and the
    // row stays in editing.
    struct RowConflict {
        QString dataset;
        const Dataset* source = nullptr;
        QStringList columns;             // the fields this save changes that were changed meanwhile
        QStringList fields;              // the same, by display label
        QVariantList read, mine, theirs; // per field: as read, as typed, as saved by the other user
    };
    enum class ConflictChoice { Reload, Overwrite, KeepEditing };
    using ConflictResolver = std::function<ConflictChoice(const RowConflict&)>;
    static void setConflictResolver(ConflictResolver resolver);
    // What was set in the row being edited so far was set by the rules of opening it, not by the
    // user: such a value is written only where the stored row still holds what was read. Later
    // changes are the user's. Once per edit; later calls do nothing.
    void settleOpening();
    // A field made from other fields of its row (a full name from the name and the surname), by
    // `make` reading the row's values by field name. Every save makes it anew, and never from
    // what this clerk happened to read: a new row from what is written, a changed row from the row
    // as stored once this save's changes are in, so one clerk's new name and another's new surname
    // both count. It is never the user's change and never a conflict; a value set in it is not
    // written.
    using Derivation = std::function<QVariant(const std::function<QVariant(const QString&)>& value)>;
    void setDerived(const QString& field, Derivation make);
    // Whether the query reads `table` (named as a word in it): a change there may change its rows.
    bool readsTable(const QString& table) const;
    // Every open dataset over `db`, for refreshing what another program changed.
    static QList<Dataset*> openOn(const Database& db);

    // --- events
    // A hook registered by subscribe or subscribeField stays while its handle lives. Dropping
    // the handle (or resetting it) removes the hook; a handle that outlives its dataset does
    // nothing when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

        void reset(); // removes the hook now
        bool active() const;

    private:
        friend class Dataset;
        struct Table;
        Subscription(std::weak_ptr<Table> table, int id);
        std::weak_ptr<Table> m_table;
        int m_id = 0;
    };
    [[nodiscard]] Subscription subscribe(Event e, Hook hook);
    [[nodiscard]] Subscription subscribeField(const QString& field, FieldHook hook);
    // Hooks that stay as long as the dataset (the record rules of a data module).
    void on(Event e, Hook hook);
    void onFieldChange(const QString& field, FieldHook hook);

    // --- client-side sort and filter
    struct SortKey {
        QString field;
        bool descending = false;
    };
    void setSort(const QList<SortKey>& keys);
    const QList<SortKey>& sort() const { return m_sort; }
    void setFilter(std::shared_ptr<const FilterExpr> filter);
    std::shared_ptr<const FilterExpr> filter() const { return m_filter; }

    // Index of the current view position in the stored rows (for models that keep rows stable).
    int rowIndexAt(int position) const;
    QVariant rowValue(int rowIndex, const QString& field) const;
    // Changes whenever the stored rows do (open, close, post, delete); not on sort or filter.
    quint64 generation() const { return m_generation; }

private:
    struct Extra;
    void postOnce(bool overwrite);
    void checkRights() const;
    void writeChanges(const QVariantList& oldRow, int kc, bool overwrite);
    void reloadRow(const RowConflict& conflict);
    bool isDerived(int col) const;
    void deriveInserted();
    void deriveStored(int kc, const QVariant& key);
    void fire(Event e);
    void finishOpen(QList<Column> columns, std::unique_ptr<RowStore> rows);
    void takeFetched(int from, bool more);
    void rebuildView();
    // The fields a filter names, each looked up once over a walk of many rows.
    using FieldMemo = std::vector<std::pair<const QString*, int>>;
    bool shownInView(int row, FieldMemo* memo = nullptr) const;
    bool sortsBefore(int a, int b) const;
    void placeInView(int row);
    QString rowQuery(int keyColumn) const;
    int storedPlace(const QVariantList& values) const;
    int rowOfKey(qint64 key) const; // -1 when absent, -2 when the keys are not whole numbers
    void noteChange(RowChange::Kind kind, int row, const QVariant& key, quint64 before, bool moved = true);
    bool showsStoredText(int position, const FieldRef& field) const;
    void scrolled();
    int fieldIndex(const QString& name) const;
    QVariant convertForField(int col, const QVariant& v) const;
    QVariant extraValue(int extraIndex, int rowIndex) const;
    void ensureUpdateTarget();
    int keyColumn() const;
    bool writesColumn(int col) const;
    int currentRowIndex() const;
    void fireFieldHooks(const QString& field);

    Database& m_db;
    QString m_name;
    QString m_sql;
    Params m_params;
    QString m_updateTable;
    QString m_keyField;

    State m_state = State::Inactive;
    QList<Column> m_columns;
    QList<bool> m_hidden;              // per column: not to be seen by the user
    QHash<QString, int> m_columnIndex; // upper-cased name -> column
    std::unique_ptr<RowStore> m_rows;
    std::unique_ptr<RowCursor> m_cursor; // the rest of the rows while they are still read
    QSet<QString> m_changedWhileLoading; // keys changed while loading: their copies still to come are old
    QVariantList m_deferred;             // keys read again once loaded: their rows belong after the rows read so far
    QList<int> m_view;                   // view position -> row index
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;

    QVariantList m_buffer; // the row being edited or inserted
    QList<bool> m_changed; // set by the user (or by code after the opening settled)
    QList<bool> m_byRule;  // set while the row was being opened
    bool m_settled = false;

    std::vector<std::unique_ptr<Extra>> m_extras;
    QList<std::pair<QString, Derivation>> m_derived; // field name -> how it is made
    QHash<QString, QString> m_formats;
    QHash<QString, QString> m_labels;

    QList<SortKey> m_sort;
    std::shared_ptr<const FilterExpr> m_filter;

    quint64 m_generation = 0; // bumps when rows change; lookups into this dataset cache by it
    RowChange m_lastChange;
    mutable QHash<qint64, int> m_keyRows; // key -> stored row, for one generation
    mutable quint64 m_keyRowsGeneration = ~quint64(0);
    mutable bool m_keyRowsUsable = false;
    mutable int m_ctxRow = -1; // row that calculated fields read while computed for another row

    std::shared_ptr<Subscription::Table> m_hooks; // shared with the handles as a weak pointer
};

// A save that met another user's and loaded their values into the row being edited, on the
// user's choice; the row stays in editing with their values in the fields of the conflict.
class RowReloaded : public DbError {
public:
    explicit RowReloaded(Dataset::RowConflict conflict);
    const Dataset::RowConflict& conflict() const { return m_conflict; }

private:
    Dataset::RowConflict m_conflict;
};

} // namespace tirsa::db
