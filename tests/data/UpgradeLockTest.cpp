/*
 * Checks that two first starts against one new server database make and upgrade it only once. Two
 * threads call openProgramDatabase on the same scratch URL at the same moment; exactly one must
 * report created, and the other must find no upgrade step left to run. The test runs only when a
 * server URL is set, and not when the whole suite already runs on the server.
 */
#include "data/DatabaseFile.h"
#include "support/ServerDatabase.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using namespace tirsa;

// Two programs starting on a new server database at the same moment: one makes and upgrades it,
// the other waits and finds nothing left to do.
TEST(UpgradeLock, TwoStartsAtOnceUpgradeOnce)
{
    if (support::serverUrl().isEmpty()) GTEST_SKIP() << "TIRSA_PG_URL is not set";
    if (support::suiteOnServer()) GTEST_SKIP() << "runs once, beside the file suite";
    support::ScratchServerDatabase server(support::serverUrl());
    // Each thread writes only its own slot, so no lock is needed, and join makes the writes
    // visible before the checks.
    data::OpenedDatabase opened[2];
    QString errors[2];
    {
        std::thread starts[2];
        for (int i = 0; i < 2; ++i)
            starts[i] = std::thread([&, i] {
                try {
                    opened[i] = data::openProgramDatabase(server.url);
                } catch (const std::exception& e) {
                    errors[i] = QString::fromUtf8(e.what());
                }
            });
        for (std::thread& t : starts) t.join();
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(errors[i].isEmpty()) << errors[i].toStdString();
        EXPECT_TRUE(opened[i].upgrade.ok()) << opened[i].upgrade.error.toStdString();
    }
    // Exactly one start creates the database; if both or neither reported created, the starts were
    // not kept apart.
    EXPECT_NE(opened[0].created, opened[1].created);
    const data::OpenedDatabase& second = opened[0].created ? opened[1] : opened[0];
    EXPECT_TRUE(second.upgrade.stepsRun.isEmpty()) << second.upgrade.stepsRun.join(u", "_s).toStdString();
    // The connections are closed explicitly before the scratch server object is torn down.
    for (data::OpenedDatabase& o : opened) o.db.reset();
}
