/*
 * Checks that the QA list is split at commas and that an id counts as installed only on an exact
 * match.
 */
#include <gtest/gtest.h>

#include "engine/Platform/Packages.h"

using namespace Engine;

namespace {

TEST(Packages, OnlyTheIdsNamedForQaCountAsInstalled) {
    // Surrounding spaces are trimmed and blank entries dropped.
    EXPECT_EQ(Packages::ParseList(" com.a.b, ,com.c.d,,  "),
              (std::vector<std::string>{"com.a.b", "com.c.d"}));
    EXPECT_TRUE(Packages::ParseList("").empty());
    EXPECT_FALSE(Packages::IsInstalled("com.a.b"));
    Packages::SetInstalledForQa(Packages::ParseList("com.a.b,com.c.d"));
    EXPECT_TRUE(Packages::IsInstalled("com.c.d"));
    EXPECT_FALSE(Packages::IsInstalled("com.a"));
    EXPECT_FALSE(Packages::IsInstalled(""));
    // Also clears the static list for later tests.
    Packages::SetInstalledForQa({});
    EXPECT_FALSE(Packages::IsInstalled("com.a.b"));
}

}  // namespace
