#pragma once

#include "data/Dm1.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "personnel/FrmPersonel.h"

#include <QList>

namespace tirsa::bench {

// What the personnel list window opens: the shared lists and persons, and its own list query.
struct WindowDatasets {
    data::Dm1 dm1;
    db::Dataset query;
    explicit WindowDatasets(db::Database& db)
        : dm1(db)
        , query(db, QStringLiteral("PersonelQ"), personnel::personelQSql())
    {
    }
    QList<db::Dataset*> all() { return {&dm1.Sehir, &dm1.Ulke, &dm1.Firma, &dm1.Departman, &dm1.Gorev, &dm1.Personel, &query}; }
};

} // namespace tirsa::bench
