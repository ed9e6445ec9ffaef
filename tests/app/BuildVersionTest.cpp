/*
 * Checks the build version text against the expected four-part project version.
 */
#include "app/BuildVersion.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;

TEST(BuildVersion, NamesTheProjectVersionInFourParts) { EXPECT_EQ(BuildVersionString(), u"Build 2.0.0.204"_s); }
