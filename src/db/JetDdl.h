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
    QString unread; // what follows the type besides NOT NULL and the key, upper case (SQLite ignores it)
};

// What one Jet statement becomes on SQLite.
struct DdlPlan {
    enum class Kind { Passthrough, Statements, AlterColumn };
    Kind kind = Kind::Passthrough;
    QStringList statements; // for Statements
    QString table;          // for AlterColumn
    JetColumnDef column;    // for AlterColumn: the column with its new type
};

// A Jet CREATE TABLE, ALTER TABLE ... ADD a, b, c or ALTER TABLE ... ALTER COLUMN, read; Kind::None
// for anything else (or a column it cannot read, for the engine to report).
struct JetDdlStatement {
    enum class Kind { None, CreateTable, AddColumns, AlterColumn };
    Kind kind = Kind::None;
    QString table; // as written, without brackets
    QList<JetColumnDef> columns;
};
JetDdlStatement parseJetDdl(const QString& sql);

// The sentences a refused value gets, `label` being Table.Column as the program spells them.
QString rangeSentence(const QString& label, qint64 lo, qint64 hi);
QString notNullSentence(const QString& label);
// What a value that a column of this type cannot hold is told; empty for a type that takes any.
QString refusalSentence(const QString& label, const TypeInfo& type);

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
