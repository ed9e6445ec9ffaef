/*
 * Passes each call of the Database facade on to the Backend chosen at construction: a server
 * connection for a server address, else the SQLite file at its absolute path. Read-only queries
 * and streams go through the installed access guard, which nulls hidden columns before callers see
 * any row. Transactions are savepoints on the backend, released by commit and otherwise rolled
 * back by the destructor. Writing starts only after the optional open check has looked at the
 * database.
 */
#include "Database.h"

#include "AccessGuard.h"
#include "Backend.h"
#include "PgBackend.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tirsa::db {

// A postgresql:// (or postgres://) address opens that server database instead of a file; path()
// is then the address, which never holds a password.
Database::Database(const QString& path, Mode mode)
    : m_path(isServerAddress(path) ? path : QFileInfo(path).absoluteFilePath())
    , m_backend(isServerAddress(path) ? openPgBackend(m_path, mode) : openSqliteBackend(m_path, mode))
{
    // Only a read-write open switches to writing. Members are initialized in declaration order, so
    // m_path is set before the backend is opened with it.
    if (mode == Mode::ReadWrite) m_backend->startWriting();
}

Database::Database(const QString& path, Mode mode, const OpenCheck& check)
    : m_path(isServerAddress(path) ? path : QFileInfo(path).absoluteFilePath())
    , m_backend(isServerAddress(path) ? openPgBackend(m_path, mode) : openSqliteBackend(m_path, mode))
{
    // The check runs before startWriting, so a check that throws leaves the file as it was and the
    // constructor never completes.
    if (check) check(*this);
    if (mode == Mode::ReadWrite) m_backend->startWriting();
}

Database::~Database() = default;

bool Database::createdNow() const { return m_backend->createdNow(); }

bool Database::startWritingAfterReading() { return m_backend->startWritingAfterReading(); }

int Database::exec(const QString& sql, const Params& params) { return m_backend->exec(sql, params); }

ResultSet Database::query(const QString& sql, const Params& params) { return m_backend->query(sql, params); }

QList<Column> Database::queryInto(const QString& sql, const Params& params, RowStore& rows)
{
    return m_backend->queryInto(sql, params, rows);
}

std::unique_ptr<RowCursor> Database::openCursor(const QString& sql, const Params& params, QList<Column>& columns, RowStore& rows)
{
    return m_backend->openCursor(sql, params, columns, rows);
}

ResultSet Database::queryReadOnly(const QString& sql, const Params& params)
{
    // The backend checks for one read-only statement before reading; masking follows, so hidden
    // cells never leave this call.
    ResultSet rs = m_backend->queryReadOnly(sql, params);
    // Without a guard everything is visible and the rows come back as read.
    if (m_guard) maskHidden(*m_guard, sql, rs.columns, rs.rows);
    return rs;
}

void Database::streamReadOnly(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& columns,
                              const std::function<void(const QVariantList&)>& row)
{
    // Without a guard the callbacks go straight to the backend, and no row is copied.
    if (!m_guard) {
        m_backend->streamReadOnly(sql, params, columns, row);
        return;
    }
    // Filled when the columns arrive and read for each row that follows; both lambdas capture it
    // by reference.
    QList<int> hidden;
    m_backend->streamReadOnly(
        sql, params,
        [&](const QList<Column>& cols) {
            for (int c = 0; c < cols.size(); ++c)
                if (m_guard->hides(sql, cols[c])) hidden << c;
            columns(cols);
        },
        [&](const QVariantList& values) {
            // No hidden column: the row goes on as read, without a copy.
            if (hidden.isEmpty()) return row(values);
            // The backend hands over a const row, so masking works on a copy.
            QVariantList masked = values;
            for (int c : std::as_const(hidden)) masked[c] = QVariant();
            row(masked);
        });
}

void Database::setAccessGuard(std::shared_ptr<const AccessGuard> guard) { m_guard = std::move(guard); }

QVariant Database::scalar(const QString& sql, const Params& params)
{
    const ResultSet rs = query(sql, params);
    // An empty result, or one without columns, gives a null variant instead of indexing past the
    // end. This goes through query, not queryReadOnly, so no guard masking applies.
    if (rs.rows.isEmpty() || rs.columns.isEmpty()) return {};
    return rs.rows.first().first();
}

qint64 Database::insertRow(const QString& sql, const QVariantList& values) { return m_backend->insertRow(sql, values); }

bool Database::copiesRows() const { return m_backend->copiesRows(); }

qint64 Database::copyRows(const QString& table, const QStringList& columns, const std::function<const RowStore*()>& next)
{
    return m_backend->copyRows(table, columns, next);
}

QStringList Database::dropIndexesForLoad() { return m_backend->dropIndexesForLoad(); }

void Database::restoreIndexes(const QStringList& definitions) { m_backend->restoreIndexes(definitions); }

bool Database::statementRuns(const QString& sql) { return m_backend->statementRuns(sql); }

qint64 Database::lastInsertId() const { return m_backend->lastInsertId(); }

QList<ColumnInfo> Database::tableColumns(const QString& table) { return m_backend->tableColumns(table); }

bool Database::tableExists(const QString& table) { return m_backend->tableExists(table); }

QStringList Database::tableNames() { return m_backend->tableNames(); }

QList<IndexInfo> Database::tableIndexes(const QString& table) { return m_backend->tableIndexes(table); }

QString Database::schemaFingerprint() { return m_backend->schemaFingerprint(); }

bool Database::hasStatistics() { return m_backend->hasStatistics(); }

void Database::refreshStatistics() { m_backend->refreshStatistics(); }

QStringList Database::integrityCheck() { return m_backend->integrityCheck(); }

QuickCheckResult Database::quickCheck(int budgetMs) { return m_backend->quickCheck(budgetMs); }

qint32 Database::applicationId() { return m_backend->applicationId(); }

void Database::setApplicationId(qint32 id) { m_backend->setApplicationId(id); }

void Database::setBulkLoadMode(bool on) { m_backend->setBulkLoadMode(on); }

void Database::setCheckConstraints(bool on) { m_backend->setCheckConstraints(on); }

void Database::setStatementBudget(int thousandSteps) { m_backend->setStatementBudget(thousandSteps); }

void Database::backupTo(const QString& path, const CopyProgress& progress, bool fullCheck)
{
    m_backend->backupTo(path, progress, fullCheck);
}

// Works backend to backend; neither database's access guard takes part.
void Database::replaceContentsWith(Database& source) { m_backend->replaceContentsWith(*source.m_backend); }

bool Database::isServer() const { return m_backend->isServer(); }
bool Database::lockRow(const QString& table, const QString& keyColumn, const QVariant& key, bool forWriting)
{
    return m_backend->lockRow(table, keyColumn, key, forWriting);
}
void Database::whileLocked(qint64 key, const std::function<void()>& work) { m_backend->whileLocked(key, work); }
void Database::announceChanges() { m_backend->announceChanges(); }
int Database::changeSocket() { return m_backend->changeSocket(); }
QStringList Database::takeChangedTables() { return m_backend->takeChangedTables(); }
qint64 Database::outsideChangeCounter() { return m_backend->outsideChangeCounter(); }
void Database::setHistoryUser(const QString& user, const QString& computer) { m_backend->setHistoryUser(user, computer); }
void Database::pauseHistory(bool on) { m_backend->pauseHistory(on); }
void Database::eraseHistoryValues(bool on) { m_backend->eraseHistoryValues(on); }
void Database::execNative(const QString& sql) { m_backend->execNative(sql); }

// The savepoint is opened at construction, so nested Transactions become nested savepoints, each
// under the name the backend gives.
Database::Transaction::Transaction(Database& db)
    : m_db(db)
    , m_name(db.m_backend->savepoint())
{
}

Database::Transaction::~Transaction()
{
    // Not committed, for example an exception unwinding or an early return: roll back to the
    // savepoint. rollbackTo is noexcept, as a destructor needs.
    if (!m_done) m_db.m_backend->rollbackTo(m_name);
}

void Database::Transaction::commit()
{
    // A second commit does nothing.
    if (m_done) return;
    m_db.m_backend->release(m_name);
    // Set only after release succeeds: if release throws, the destructor still rolls back.
    m_done = true;
}

} // namespace tirsa::db
