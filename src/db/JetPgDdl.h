#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's Jet DDL in PostgreSQL's form. Pure text: nothing here talks to a server.
namespace tirsa::db::JetPgDdl {

// One thing the translated DDL and the program's SQL need on the server: the Jet kinds as domains,
// the Turkish collation, and Date(), CINT and IIF as functions. `exists` is a query giving one
// boolean; `create` makes it when that is false.
struct ServerObject {
    QString exists;
    QString create;
};
QList<ServerObject> serverObjects();

// A Jet CREATE TABLE, ALTER TABLE … ADD a, b or ALTER TABLE … ALTER COLUMN as PostgreSQL
// statements, comments carrying the program's spelling of every name included; nullopt for
// anything else (a statement already in PostgreSQL's form among them), which then goes through
// the statement translator.
std::optional<QStringList> translate(const QString& sql);

// The sentence a user reads for a refused value, from the name of a CHECK constraint the
// translation made; empty for any other name.
QString checkSentence(const QString& constraintName);

} // namespace tirsa::db::JetPgDdl
