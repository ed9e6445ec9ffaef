#pragma once

#include "FieldKind.h"

#include <QString>
#include <QStringList>

namespace tirsa::db {

// One column of a Jet CREATE/ALTER TABLE statement.
struct JetColumnDef {
    QString name;
    QString jetType; // as written: COUNTER, Text, Memo, Integer, Byte, Date, Currency, Single, ...
    int width = 0;
    bool notNull = false;
    bool primaryKey = false;
};

// What one Jet statement becomes on SQLite.
struct DdlPlan {
    enum class Kind { Passthrough, Statements, AlterColumn };
    Kind kind = Kind::Passthrough;
    QStringList statements; // for Statements
    QString table;          // for AlterColumn
    JetColumnDef column;    // for AlterColumn: the column with its new type
};

// Translates CREATE TABLE (COUNTER key, Jet types with their widths and ranges as CHECK
// constraints, the Turkish collation on text), ALTER TABLE ... ADD a, b, c (one statement per
// column) and ALTER TABLE ... ALTER COLUMN (rebuilt by the caller). Anything else passes through.
DdlPlan translateJetDdl(const QString& sql);

// The SQLite column definition of one Jet column of `table`.
QString sqliteColumnDef(const QString& table, const JetColumnDef& col);

// The Jet column that a column declared so on SQLite stands for (for rebuilding a table).
JetColumnDef jetColumnFromDeclared(const QString& name, const QString& declType, bool notNull, bool primaryKey);

QString quoteIdent(const QString& name);
QString unbracket(const QString& ident);

} // namespace tirsa::db
