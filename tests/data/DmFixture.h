#pragma once

#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace dmtest {

using namespace tirsa;

// A new program database (base tables, seed rows, upgrade) with both data modules on it.
struct Modules {
    support::TestDatabase store;
    const support::TestDatabase& opened = store;
    db::Database& db = *store.db;
    data::Dm1 dm1{db};
    data::Dm2 dm2{db, dm1};
};

// Column names of a fixture row are the test's own constants; the values are bound.
inline qint64 insertRow(db::Database& db, const QString& table, const QVariantMap& values)
{
    QStringList cols, marks;
    db::Params params;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        const QString mark = u"v%1"_s.arg(i);
        cols << it.key();
        marks << u':' + mark;
        params.insert(mark, it.value());
    }
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, cols.join(u','), marks.join(u',')), params);
    return db.lastInsertId();
}

inline int countRows(db::Database& db, const QString& table, const QString& column, qint64 id)
{
    return db.scalar(u"SELECT count(*) FROM %1 WHERE %2 = :id"_s.arg(table, column), {{u"id"_s, id}}).toInt();
}

inline QByteArray jpegBytes(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace dmtest
