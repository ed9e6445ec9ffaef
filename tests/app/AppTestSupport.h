#pragma once

#include "support/TempDir.h"

#include "data/DatabaseFile.h"
#include "db/Database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace tirsa::app::test {

// A new program database in its own folder, made the way the program makes one.
struct ProgramDatabase {
    TempDir dir;
    std::unique_ptr<db::Database> db;

    ProgramDatabase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        auto opened = data::openProgramDatabase(dir.file(QStringLiteral("Personel.db")));
        db = std::move(opened.db);
    }
};

// Runs the deletions that closed windows asked for.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace tirsa::app::test
