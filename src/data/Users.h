#pragma once

#include <QString>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// Whether a user of that name and password exists. Names compare by Turkish rules without
// regard to case (also on a file whose columns carry no collation); passwords through
// Passwords::verify. A matching password still kept as clear text is replaced by its hash.
bool checkLogin(db::Database& db, const QString& user, const QString& password);
// The same, giving the ID of the user it logs in as, or 0.
qint64 loginUserId(db::Database& db, const QString& user, const QString& password);

// The ID of a user other than `exceptId` whose name the login cannot tell from `name` (Turkish
// letters, without regard to case); 0 when there is none.
qint64 otherUserNamed(db::Database& db, const QString& name, qint64 exceptId);

// The database holds exactly one user, the first user of a new installation, still with its
// first password: the login may then offer both.
bool isFreshInstall(db::Database& db);

void setPassword(db::Database& db, qint64 userId, const QString& plain);

// A user's change of their own password, which needs no right over the users: the old password
// must be given and match, the new one may not be empty; it is kept hashed as any other. Throws
// DbError with the reason in Turkish, leaving the password as it was.
void changeOwnPassword(db::Database& db, qint64 userId, const QString& oldPassword, const QString& newPassword);

// Adds a user with a hashed password; returns its ID.
qint64 addUser(db::Database& db, const QString& name, const QString& password);

} // namespace tirsa::data
