#pragma once

#include <QString>
#include <stdexcept>

namespace tirsa::db {

// `message` with every English text of an engine it holds (SQLite's, the server's, libpq's) that a
// user can meet preceded by a Turkish sentence saying what happened and what to do; the engine's
// words follow in parentheses.
QString explainEngineText(const QString& message);

// An error of the database engine or of the dialect layer. The message is meant for the user:
// it is what the standard error box shows.
class DbError : public std::runtime_error {
public:
    // Constraint: the database refused a value (a rule of its column, a key given twice); the
    // database itself is sound. Damaged: the engine found the file's pages broken.
    enum class Cause { Other, Constraint, Damaged };

    explicit DbError(const QString& message, Cause cause = Cause::Other)
        : std::runtime_error(message.toStdString())
        , m_message(explainEngineText(message))
        , m_cause(cause)
    {
    }
    const QString& message() const { return m_message; }
    Cause cause() const { return m_cause; }

private:
    QString m_message;
    Cause m_cause;
};

} // namespace tirsa::db
