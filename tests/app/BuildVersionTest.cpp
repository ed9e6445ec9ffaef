#include "app/BuildVersion.h"

#include <gtest/gtest.h>

using namespace tirsa::app;

TEST(BuildVersion, NamesTheProjectVersionInFourParts)
{
    EXPECT_EQ(BuildVersionString(), QStringLiteral("Build 2.0.0.204"));
}
