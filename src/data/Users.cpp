/*
 * Keeps the Users table's logins and passwords. Every lookup reads all rows of kUsersSql and
 * compares names in C++ by Turkish rules rather than in SQL, so the result does not depend on the
 * column's collation. Passwords are written only through setPassword, which hashes them, and a
 * successful login rewrites a clear-text password as its hash, so clear text disappears user by
 * user as they log in. Failures come back as 0 or false, except in changeOwnPassword, which throws
 * DbError before anything is written.
 */
#include "Users.h"

#include "AppSettings.h"
#include "Passwords.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TurkishText.h"

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Rows are read by position: 0 is the ID, 1 the name, 2 the stored password.
const QString kUsersSql = u"Select ID, UserName, Password from Users"_s;

} // namespace

// True for any ID above 0, since 0 is loginUserId's answer when no row matched.
bool checkLogin(db::Database& db, const QString& user, const QString& password) { return loginUserId(db, user, password) > 0; }

qint64 loginUserId(db::Database& db, const QString& user, const QString& password)
{
    const db::ResultSet rs = db.query(kUsersSql);
    for (const QVariantList& row : rs.rows) {
        const QVariant name = row[1];
        const QVariant stored = row[2];
        // A null column never equals a typed text.
        if (name.isNull() || stored.isNull()) continue;
        if (!db::TurkishText::equals(name.toString(), user)) continue;
        const QString storedText = stored.toString();
        if (!Passwords::verify(password, storedText)) continue;
        const qint64 id = row[0].toLongLong();
        // A clear-text password that just matched is hashed in place, so the next login verifies
        // against the hash.
        if (!Passwords::isHash(storedText)) setPassword(db, id, password);
        return id;
    }
    return 0;
}

qint64 otherUserNamed(db::Database& db, const QString& name, qint64 exceptId)
{
    for (const QVariantList& row : db.query(kUsersSql).rows) {
        const qint64 id = row[0].toLongLong();
        // Both sides are trimmed, so a name typed with surrounding spaces still finds the stored
        // one.
        if (id != exceptId && !row[1].isNull() && db::TurkishText::equals(row[1].toString().trimmed(), name.trimmed())) return id;
    }
    return 0;
}

bool isFreshInstall(db::Database& db)
{
    const db::ResultSet rs = db.query(kUsersSql);
    if (rs.rows.size() != 1) return false;
    const QVariantList& row = rs.rows.first();
    if (row[1].isNull() || row[2].isNull()) return false;
    // Unlike the login, this compares the name exactly, case included.
    if (row[1].toString() != firstUserName()) return false;
    const QString stored = row[2].toString();
    const QString first = firstUserPassword();
    return Passwords::isHash(stored) ? Passwords::verify(first, stored) : stored == first;
}

void setPassword(db::Database& db, qint64 userId, const QString& plain)
{
    db.exec(u"Update Users Set Password=:Sifre where ID=:ID"_s, {{u"Sifre"_s, Passwords::hash(plain)}, {u"ID"_s, userId}});
}

void changeOwnPassword(db::Database& db, qint64 userId, const QString& oldPassword, const QString& newPassword)
{
    if (newPassword.isEmpty()) throw db::DbError(u"Yeni şifre boş olamaz."_s);
    const db::ResultSet rs = db.query(u"Select Password From Users Where ID=:ID"_s, {{u"ID"_s, userId}});
    if (rs.rows.isEmpty()) throw db::DbError(u"Şifresi değiştirilecek kullanıcı bulunamadı."_s);
    const QVariant stored = rs.rows.first().first();
    // A null stored password counts as a wrong old password, and nothing is written.
    if (stored.isNull() || !Passwords::verify(oldPassword, stored.toString())) throw db::DbError(u"Eski şifre yanlış."_s);
    setPassword(db, userId, newPassword);
}

qint64 addUser(db::Database& db, const QString& name, const QString& password)
{
    db.exec(u"Insert Into Users (UserName, Password) Values (:Ad, :Sifre)"_s, {{u"Ad"_s, name}, {u"Sifre"_s, Passwords::hash(password)}});
    return db.lastInsertId();
}

} // namespace tirsa::data
