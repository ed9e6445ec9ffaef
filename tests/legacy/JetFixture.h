#pragma once

#include "support/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

// Old Access files for the tests, written at test time from a JSON description (tables, columns,
// rows, database password): Access 2000 (Jet 4) files by the shared writer beside the source tree,
// Access 97 (Jet 3) files by the writer beside these tests.
inline QString jetWriter()
{
#ifdef TIRSA_JET4WRITE
    return QStringLiteral(TIRSA_JET4WRITE);
#else
    return {};
#endif
}

inline QString jet3Writer()
{
#ifdef TIRSA_JET3WRITE
    return QStringLiteral(TIRSA_JET3WRITE);
#else
    return {};
#endif
}

#define SKIP_WITHOUT_JET_WRITER()                                                                                                          \
    if (!QFile::exists(jetWriter())) GTEST_SKIP() << "the Jet 4 writer is not beside the source tree: " << jetWriter().toStdString()

// Writes the tables `layout` describes as DIR/NAME.mdb with `writer` and returns the path; fails
// the test when the writer refuses it.
inline QString writeMdb(const TempDir& dir, const QString& name, const QJsonObject& layout, const QString& writer = jetWriter())
{
    const QString json = dir.file(name + QStringLiteral(".json"));
    QFile f(json);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(layout).toJson(QJsonDocument::Compact));
    f.close();
    const QString mdb = dir.file(name + QStringLiteral(".mdb"));
    QProcess p;
    p.start(QStringLiteral("python3"), {writer, mdb, json});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return mdb;
}

inline QJsonObject column(const QString& name, const QString& type, int size = 0)
{
    QJsonObject c{{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
    if (size > 0) c.insert(QStringLiteral("size"), size);
    return c;
}

inline QJsonObject table(const QString& name, const QJsonArray& columns, const QList<QJsonArray>& rows)
{
    QJsonArray r;
    for (const QJsonArray& row : rows) r.append(row);
    return {{QStringLiteral("name"), name}, {QStringLiteral("columns"), columns}, {QStringLiteral("rows"), r}};
}
