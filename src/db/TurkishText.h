#pragma once

#include <QString>

// Text comparison of the original engine: Turkish alphabetical order, without regard to case
// (C < Ç < D; I and ı are one letter, so are İ and i).
namespace tirsa::db::TurkishText {

// <0, 0, >0 like strcmp.
int compare(const QString& a, const QString& b);
bool equals(const QString& a, const QString& b);

// Upper case by Turkish rules (i -> İ, ı -> I).
QString upper(const QString& s);

// A key that is equal for texts the collation calls equal; for hashing and grouping.
QString foldKey(const QString& s);

// The Turkish letters as the plain Latin letters they are written with where only ASCII goes
// (e-mail addresses, names typed on the command line); case is kept: "Çağrı Işık" -> "Cagri Isik".
QString toAscii(const QString& s);

// The collation's name as registered with SQLite.
inline constexpr const char* collationName = "TURKISH";

} // namespace tirsa::db::TurkishText
