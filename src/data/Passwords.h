#pragma once

#include <QString>

// Login passwords, kept as salted argon2id hashes that fit the 50-character Users.Password column:
// "$A2$" + salt + "$" + hash, both 16 bytes in unpadded base64url (49 characters in all).
// The hash is taken of the password in Turkish upper case, so the login stays blind to case.
namespace tirsa::data::Passwords {

QString hash(const QString& plain);

// `stored` is a hash made by hash(), or the clear text of an older database (then compared
// without regard to case, by Turkish rules).
bool verify(const QString& plain, const QString& stored);

// Whether `stored` has the shape of a hash made by hash().
bool isHash(const QString& stored);

} // namespace tirsa::data::Passwords
