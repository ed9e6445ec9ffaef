#pragma once

#include "Database.h"

struct sqlite3;
struct sqlite3_stmt;

// SELECT texts of the original engine made to run on SQLite with the same results.
namespace tirsa::db::JetSelect {

// All rewrites below, in order.
QString prepare(const QString& sql);

// Field names of a result as the original engine gave them: the plain column name where it is
// unique, Table.Column (or Alias.Column) where it repeats. SQLite renames repeated columns of
// nested joins ("ID:3"), so the qualified select items get an explicit alias first.

// Adds AS "Q.C" to every unaliased select item of the form Q.C in the outer select list.
QString qualifySelectItems(const QString& sql);

// The original accepted an ORDER BY inside the first part of a UNION; SQLite only takes one after
// the last part, which sorts the whole union anyway. Drops the inner ones.
QString dropOrderByInsideUnion(const QString& sql);

// "A RIGHT JOIN (B RIGHT JOIN C ON c1) ON c2" is the same as "C LEFT JOIN B ON c1 LEFT JOIN A ON c2";
// SQLite materialises each nested level of the first form and scans it, the second uses the keys.
// Inner joins nest the same way ("A INNER JOIN (B ...) ON c" is "B ... INNER JOIN A ON c"). A FROM
// clause of any other shape is left as it is.
QString flattenRightJoins(const QString& sql);

QList<Column> describeColumns(sqlite3* db, sqlite3_stmt* stmt);

// Pieces the statement rewrites of both engines share.

// What stands at the top level of a statement (outside quotes, brackets and parentheses): words
// upper-cased, commas, semicolons, and each opening parenthesis with the index of its closing one.
struct Token {
    enum class Kind { Word, Comma, Semicolon, Paren };
    Kind kind;
    int pos;
    int end; // one past the word, or the index of the closing parenthesis
    QString word;
};

QList<Token> topLevelTokens(const QString& sql, int from = 0, int to = -1);
bool isWord(const Token& t, const char16_t* w);
// Positions of the outer select list: [begin, end) between SELECT and its FROM.
bool selectListRange(const QString& sql, int& begin, int& end);

} // namespace tirsa::db::JetSelect
