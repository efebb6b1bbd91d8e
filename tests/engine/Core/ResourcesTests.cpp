/*
 * Checks a registry that returns shared assets by path and type, gives null for an unknown path or
 * a different type, and builds a lazy asset on its first load.
 */
#include <gtest/gtest.h>

#include "engine/Core/Resources.h"

using namespace Engine;

namespace {

struct Table {
    int rows = 0;
};

TEST(Resources, LoadsByPathAndTypeAndBuildsLazyAssetsOnce) {
    Resources::Register("tests/table", std::make_shared<Table>(Table{3}));
    ASSERT_NE(Resources::Load<Table>("tests/table"), nullptr);
    EXPECT_EQ(Resources::Load<Table>("tests/table")->rows, 3);
    EXPECT_EQ(Resources::Load<int>("tests/table"), nullptr) << "a path of another type";
    EXPECT_EQ(Resources::Load<Table>("tests/missing"), nullptr);

    int built = 0;
    Resources::RegisterLazy<Table>("tests/lazy", [&built] {
        ++built;
        return std::make_shared<Table>(Table{9});
    });
    EXPECT_EQ(built, 0);
    EXPECT_EQ(Resources::Load<Table>("tests/lazy")->rows, 9);
    EXPECT_EQ(Resources::Load<Table>("tests/lazy")->rows, 9);
    EXPECT_EQ(built, 1);
    // The registry is static and outlasts the test, so both entries are removed here; the lazy
    // builder also refers to a local variable.
    Resources::Unregister("tests/table");
    Resources::Unregister("tests/lazy");
    EXPECT_FALSE(Resources::Exists("tests/lazy"));
}

}  // namespace
