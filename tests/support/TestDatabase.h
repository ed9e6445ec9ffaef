#pragma once

#include "support/TempDir.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"

#include <memory>
#include <optional>

namespace tirsa {
using namespace Qt::StringLiterals;
}

namespace tirsa::support {

// A database file in a fresh folder of its own, removed with it. By default the program's own
// database, made the way every start makes one (base tables, seed rows, upgrade), with demo data
// when asked; Plain gives an empty database for tests below the data layer that make their own
// tables.
struct TestDatabase {
    struct Plain {
        QString fileName;
    };

    TempDir dir;
    QString path;
    std::unique_ptr<db::Database> db;
    data::UpgradeReport upgrade; // what the start-up upgrade did to the program's database

    TestDatabase()
        : TestDatabase(std::nullopt)
    {
    }

    explicit TestDatabase(const std::optional<data::DemoOptions>& demo)
        : path(dir.file(u"Personel.db"_s))
    {
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        db = std::move(opened.db);
        upgrade = opened.upgrade;
        if (demo) data::fillDemo(*db, *demo);
    }

    explicit TestDatabase(const Plain& plain)
        : path(dir.file(plain.fileName))
        , db(std::make_unique<db::Database>(path))
    {
    }

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
};

} // namespace tirsa::support
