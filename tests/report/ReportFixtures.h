/*
 * Shared helpers for the report tests. VehicleDb fills a test database with vehicles whose values
 * follow their index. resultSet builds an in-memory result set, splitting a "table.field" column
 * name into table and origin. pdftotext and havePdftotext run the external tool to read back text
 * from a written PDF. outDir gives a folder where rendered pages stay after a run, and pageTexts
 * lists the non-empty text items of one laid-out page.
 */
#pragma once

#include "db/Database.h"
#include "db/JetDate.h"
#include "report/Layout.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace reporttest {

using namespace tirsa;

// A program database with `count` vehicles whose texts are predictable: "Marka 1", "34 AB 001"...
struct VehicleDb {
    support::TestDatabase store;
    // Both references bind to members of store, which is declared first and so is built before
    // they are.
    TempDir& tmp = store.dir;
    db::Database& db = *store.db;

    explicit VehicleDb(int count)
    {
        // All inserts run inside one transaction, which is committed after the last row.
        db::Database::Transaction tx(db);
        // Values follow i; for example, i = 7 gives "Marka 7", plate "34 AB 007" and model year
        // 2007, and i = 25 gives year 2000.
        for (int i = 1; i <= count; ++i)
            db.exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu) "
                    "VALUES (1, :marka, :model, :yil, :plaka, :t, :k, :m, :c)"_s,
                    {{"marka", u"Marka %1"_s.arg(i)},
                     {"model", u"Model %1"_s.arg(i)},
                     {"yil", 2000 + i % 25},
                     {"plaka", u"34 AB %1"_s.arg(i, 3, 10, QChar(u'0'))},
                     {"t", QDate(2026, 1, 15)},
                     {"k", QDate(2026, 2, 28)},
                     {"m", QDate(2027, 3, 1)},
                     {"c", QDate(2025, 12, 31)}});
        tx.commit();
    }
};

// A result set made in code: columns with their kinds, rows of values.
inline db::ResultSet resultSet(const QList<QPair<QString, db::FieldKind>>& columns, const QList<QVariantList>& rows)
{
    db::ResultSet rs;
    for (const auto& [name, kind] : columns) {
        db::Column c;
        c.name = name;
        c.kind = kind;
        // "Tablo.Alan" gives table "Tablo" and origin "Alan"; a name without a dot, or one that
        // starts with a dot, is kept whole as the origin.
        const int dot = int(name.indexOf(u'.'));
        if (dot > 0) {
            c.table = name.left(dot);
            c.origin = name.mid(dot + 1);
        } else {
            c.origin = name;
        }
        rs.columns << c;
    }
    rs.rows = rows;
    return rs;
}

inline QString pdftotext(const QString& pdf, const QStringList& extra = {})
{
    QProcess p;
    // -layout keeps the columns' positions, and "-" sends the text to standard output; any extra
    // arguments go before these.
    p.start(u"pdftotext"_s, extra + QStringList{u"-layout"_s, pdf, u"-"_s});
    // Waits at most 60 seconds; whatever output has arrived by then is returned.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages are kept in the build folder so a person can look at them.
inline QString outDir()
{
    // Falls back to the system temp folder when TIRSA_TEST_BINARY_DIR is not set.
    const QString dir = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR", QDir::tempPath()) + u"/report-output"_s;
    QDir().mkpath(dir);
    return dir;
}

inline bool havePdftotext() { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }

// Texts of every text item of a page.
inline QStringList pageTexts(const report::Document& doc, int page)
{
    QStringList out;
    // Text items with empty text are skipped, as are all non-text items.
    for (const report::PlacedItem& p : doc.pages[size_t(page)].items)
        if (p.item.kind == report::ItemKind::Text && !p.text.isEmpty()) out << p.text;
    return out;
}

} // namespace reporttest
