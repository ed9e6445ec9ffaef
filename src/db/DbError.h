#pragma once

#include <QString>
#include <stdexcept>

namespace tirsa::db {

// An error of the database engine or of the dialect layer. The message is meant for the user:
// it is what the standard error box shows.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tirsa::db
