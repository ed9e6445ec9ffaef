#pragma once

#include <QString>
#include <QStringList>

// Statements of the original engine made to run on PostgreSQL with the same results. Pure text
// rewrites: nothing here talks to a server.
namespace tirsa::db::JetPg {

struct Statement {
    QString text;       // PostgreSQL's form
    QStringList params; // the names behind $1, $2, … in that order, as first written
};

// All rewrites below, in order: the inner UNION ORDER BY dropped, output names quoted, the other
// quoted names folded, parameters numbered.
Statement translate(const QString& sql);

// PostgreSQL folds unquoted names to lower case, so "AdSoyad" would come back as "adsoyad". Every
// select item of the outer select list (of the first part of a UNION) whose name is known gets it
// quoted as written: "expr AS Name" → "expr AS "Name"", "Q.C" → "Q.C AS "C"" ("Q.C" where C
// repeats, the original engine's field name), "C" → "C AS "C"". The outer ORDER BY then names
// those outputs as quoted; after a UNION, where only output names may stand, a qualified item
// ("ARC.MODEL") is taken as the output it names.
QString quoteOutputNames(const QString& sql);

// "[Name]" and "\"Name\"" are names of the program's dialect, where case does not count, quoted or
// not: each becomes the name an unquoted Name is on the server (ASCII letters in lower case),
// quoted so that blanks and reserved words survive. Only the output names that translate() quotes
// keep their case.
QString foldNames(const QString& sql);

// ":name" → "$n", one number per name without regard to case; casts ("::int"), texts and quoted
// names are left alone.
Statement numberParameters(const QString& sql);

// "?" → "$1", "$2", … in order, outside texts and quoted names; `count` gets how many.
QString numberPositional(const QString& sql, int* count = nullptr);

// The name an unquoted identifier becomes on the server: ASCII letters in lower case.
QString foldIdentifier(const QString& name);

// The table a plain INSERT (one without RETURNING) writes to, as written; empty otherwise.
QString insertTarget(const QString& sql);

// Whether the first word makes the statement one that only reads (SELECT, VALUES, TABLE, SHOW,
// WITH whose parts are all queries).
bool readsOnly(const QString& sql);

} // namespace tirsa::db::JetPg
