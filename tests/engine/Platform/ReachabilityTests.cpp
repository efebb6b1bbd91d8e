/*
 * Checks that the static offline switch changes the reported reachability and can be undone.
 */
#include <gtest/gtest.h>

#include "engine/Platform/Application.h"
#include "engine/Platform/Reachability.h"

using namespace Engine;

namespace {

TEST(Reachability, TheDesktopIsReachableUnlessOffline) {
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::SetOffline(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // Switched back so that later tests do not start offline.
    Reachability::SetOffline(false);
    EXPECT_TRUE(Reachability::reachable());
}

}  // namespace
