#pragma once

#include "Database.h"
#include "DbError.h"

#include <memory>

namespace tirsa::db {

class RowStore;

// The engine under the Database facade: one object is one connection. Statements arrive in the
// Jet dialect and each backend makes them its engine's own; errors leave as DbError with the
// message a user reads. Only src/db sees this class.
class Backend {
public:
    virtual ~Backend() = default;

    virtual bool createdNow() const = 0;

    virtual int exec(const QString& sql, const Params& params) = 0;
    virtual ResultSet query(const QString& sql, const Params& params) = 0;
    virtual QList<Column> queryInto(const QString& sql, const Params& params, RowStore& rows) = 0;
    virtual std::unique_ptr<RowCursor> openCursor(const QString&, const Params&, QList<Column>&, RowStore&) { return nullptr; }
    // Throws unless `sql` is one statement that only reads.
    virtual void checkOneReadOnlyStatement(const QString& sql) = 0;
    virtual ResultSet queryReadOnly(const QString& sql, const Params& params)
    {
        checkOneReadOnlyStatement(sql);
        return query(sql, params);
    }
    virtual void streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                                const std::function<void(const QVariantList&)>& row) = 0;
    virtual qint64 insertRow(const QString& sql, const QVariantList& values) = 0;
    virtual bool statementRuns(const QString& sql) = 0;
    virtual bool copiesRows() const { return false; }
    virtual qint64 copyRows(const QString&, const QStringList&, const std::function<const RowStore*()>&)
    {
        using namespace Qt::StringLiterals;
        throw DbError(u"Bu veritabanı satırları akış olarak yüklemiyor"_s);
    }
    virtual QStringList dropIndexesForLoad() { return {}; }
    virtual void restoreIndexes(const QStringList&) {}
    virtual qint64 lastInsertId() const = 0;

    // Savepoints nest; savepoint() returns the name the other two take.
    virtual QString savepoint() = 0;
    virtual void release(const QString& name) = 0;
    virtual void rollbackTo(const QString& name) noexcept = 0; // and release it

    virtual QList<ColumnInfo> tableColumns(const QString& table) = 0;
    virtual bool tableExists(const QString& table) = 0;
    virtual QStringList tableNames() = 0;
    virtual QList<IndexInfo> tableIndexes(const QString& table) = 0;
    virtual QString schemaFingerprint() = 0;
    virtual bool hasStatistics() = 0;
    virtual void refreshStatistics() = 0;

    virtual void setBulkLoadMode(bool on) = 0;
    virtual void setCheckConstraints(bool on) = 0;
    virtual void setStatementBudget(int thousandSteps) = 0;
    virtual QStringList integrityCheck() = 0;
    virtual QuickCheckResult quickCheck(int) { return {}; }
    virtual qint32 applicationId() { return 0; }
    virtual void setApplicationId(qint32) {}
    // A database opened for writing is written to only after this call (a file gets its journal
    // mode here), so that the open can look at it first.
    virtual void startWriting() {}
    virtual bool startWritingAfterReading() { return false; }
    virtual void backupTo(const QString& path, const CopyProgress& progress, bool fullCheck) = 0;
    virtual void replaceContentsWith(Backend& source) = 0;

    // Several programs at once.
    virtual bool isServer() const { return false; }
    virtual bool lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool forWriting) = 0;
    virtual void whileLocked(qint64, const std::function<void()>& work) { work(); }
    virtual void announceChanges() {}
    virtual int changeSocket() { return -1; }
    virtual QStringList takeChangedTables() { return {}; }
    virtual qint64 outsideChangeCounter() { return -1; }

    // The change history.
    virtual void setHistoryUser(const QString& user, const QString& computer) = 0;
    virtual void pauseHistory(bool) {}
    virtual void eraseHistoryValues(bool) {}
    // One statement in the engine's own language, untranslated (a trigger, a function).
    virtual void execNative(const QString& sql) = 0;
};

// The program's own file: SQLite with the dialect's functions and the Turkish collation.
std::unique_ptr<Backend> openSqliteBackend(const QString& path, Database::Mode mode);

} // namespace tirsa::db
