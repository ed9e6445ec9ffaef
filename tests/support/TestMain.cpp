#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// Every test program runs with a QApplication, on the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The server run of a suite needs the server; a developer without one skips it, CI may not.
    if (qEnvironmentVariable("TIRSA_TEST_BACKEND") == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("TIRSA_PG_URL")) {
        std::fputs("TIRSA_TEST_BACKEND=postgresql without TIRSA_PG_URL (scripts/pg-cluster.sh start DIR prints one)\n", stderr);
        return qEnvironmentVariable("CI") == QLatin1String("true") ? 1 : 77;
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
