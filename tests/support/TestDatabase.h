#pragma once

#include "support/ServerDatabase.h"
#include "support/TempDir.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace tirsa {
using namespace Qt::StringLiterals;
}

namespace tirsa::support {

// A database in a fresh folder of its own, removed with it. By default the program's own
// database, made the way every start makes one (base tables, seed rows, upgrade), with demo data
// when asked; Plain gives an empty database for tests below the data layer that make their own
// tables. When the suite runs against the server, the database is a server database of its own
// and `path` its address; `dir` is still there for the test's other files.
struct TestDatabase {
    struct Plain {
        QString fileName;
    };

    TempDir dir;
    std::unique_ptr<ScratchServerDatabase> server;
    QString path;
    std::unique_ptr<db::Database> db;
    data::UpgradeReport upgrade; // what the start-up upgrade did to the program's database

    TestDatabase()
        : TestDatabase(std::nullopt)
    {
    }

    explicit TestDatabase(const std::optional<data::DemoOptions>& demo)
        : path(place(u"Personel.db"_s))
    {
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        db = std::move(opened.db);
        upgrade = opened.upgrade;
        if (demo) data::fillDemo(*db, *demo);
    }

    explicit TestDatabase(const Plain& plain)
        : path(place(plain.fileName))
        , db(std::make_unique<db::Database>(path))
    {
    }

    ~TestDatabase()
    {
        db.reset(); // closed before its server database is dropped
    }

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

private:
    QString place(const QString& fileName)
    {
        if (!suiteOnServer()) return dir.file(fileName);
        if (serverUrl().isEmpty()) throw std::runtime_error("TIRSA_TEST_BACKEND=postgresql needs TIRSA_PG_URL");
        server = std::make_unique<ScratchServerDatabase>(serverUrl());
        return server->url;
    }
};

} // namespace tirsa::support
