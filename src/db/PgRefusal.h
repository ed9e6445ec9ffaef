#pragma once

#include "FieldKind.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The server refuses a value its column's type cannot hold (a text too long, a number out of
// range, a word for a date) without naming the column. These find the column from the statement
// and its values, so the refusal reads as the SQLite file's does.
namespace tirsa::db::PgRefusal {

// The table an INSERT or UPDATE writes to, as the statement sent to the server names it; empty
// for any other statement.
QString writtenTable(const QString& pgText);

struct Written {
    QString column; // as the statement names it
    QString value;  // the value as text: a literal's, or a parameter's as bound
};
// The columns an INSERT ... VALUES or UPDATE ... SET writes with values given as literals or
// parameters ($n, whose text `param` gives; nullopt for a null or a blob); others are left out.
QList<Written> writtenValues(const QString& pgText, const std::function<std::optional<QString>(int)>& param);

// The sentence for `value` in a column of type `type` labelled Table.Column, or empty when the
// column takes it.
QString refusalOf(const QString& label, const TypeInfo& type, const QString& value);

} // namespace tirsa::db::PgRefusal
