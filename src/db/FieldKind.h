#pragma once

#include <QString>

namespace tirsa::db {

// The column kinds of the original engine, read back from a column's declared type.
enum class FieldKind { Unknown, Counter, Long, Short, Byte, Text, Memo, Date, Currency, Single, Float, Blob, Boolean };

struct TypeInfo {
    FieldKind kind = FieldKind::Unknown;
    int width = 0; // characters, for Text
};

// `declType` as SQLite reports it ("Text(25)", "LongText", "Byte", "Currency", "INTEGER"...).
TypeInfo typeFromDeclared(const QString& declType, bool primaryKey = false);

bool isTextKind(FieldKind k);
bool isIntegerKind(FieldKind k);
bool isNumericKind(FieldKind k); // integers and Currency, Single, Float

} // namespace tirsa::db
