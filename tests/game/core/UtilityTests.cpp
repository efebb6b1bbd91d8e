/*
 * Checks the container helpers by calling them on small literals and comparing whole results.
 * Random picks are seeded through the shared Engine::Random state, so a draw repeats exactly once
 * that state is set again.
 */
#include <gtest/gtest.h>

#include <any>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Core/Random.h"
#include "game/core/DictionaryExtensions.h"
#include "game/core/Utility.h"

using Halvek::DictionaryExtensions;
using Halvek::Utility;

namespace {

TEST(Utility, GetRandomOfEmptyGivesTheDefaultAndOtherwiseEveryElement) {
    // An empty container yields a value-initialised element, 0 for int, rather than an error.
    EXPECT_EQ(Utility::GetRandom(std::vector<int>{}), 0);
    Engine::Random::InitState(11);
    const std::list<int> ids{5, 6, 7, 8};
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
        ++seen[Utility::GetRandom(ids)];
    }
    EXPECT_EQ(seen.size(), 4u);
    for (const auto& [id, hits] : seen) {
        // 400 draws over 4 ids average 100 each, so 60 leaves room for chance yet still catches a
        // skewed pick.
        EXPECT_GT(hits, 60) << id;
    }
}

TEST(Utility, GetRandomIsReproducibleFromTheSeed) {
    const std::vector<int> ids{1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto draw = [&] {
        Engine::Random::InitState(99);
        std::vector<int> picks;
        for (int i = 0; i < 10; ++i) {
            picks.push_back(Utility::GetRandom(ids));
        }
        return picks;
    };
    EXPECT_EQ(draw(), draw());
}

TEST(Utility, AddRangeAppendsToListsAndInsertsIntoMaps) {
    std::vector<int> target{1};
    Utility::AddRange(target, std::list<int>{2, 3});
    EXPECT_EQ(target, (std::vector<int>{1, 2, 3}));

    std::map<std::string, int> params{{"level", 1}};
    // An existing key keeps its value: "level" stays 1, not 9, and only "stars" is added.
    Utility::AddRange(params, std::map<std::string, int>{{"level", 9}, {"stars", 3}});
    EXPECT_EQ(params, (std::map<std::string, int>{{"level", 1}, {"stars", 3}}));
}

TEST(DictionaryExtensions, TypedGetAndSet) {
    std::unordered_map<std::string, std::any> map;
    DictionaryExtensions::Set(map, "coins", 40);
    DictionaryExtensions::Set(map, "name", std::string("duck"));
    map["empty"] = std::any();
    EXPECT_EQ(DictionaryExtensions::Get<int>(map, "coins"), 40);
    EXPECT_EQ(DictionaryExtensions::Get<std::string>(map, "name"), "duck");
    // An entry holding an empty any reads as the type's default, whereas a wrong type or a missing
    // key throws, as the next two checks show.
    EXPECT_EQ(DictionaryExtensions::Get<std::string>(map, "empty"), "");
    EXPECT_THROW(DictionaryExtensions::Get<float>(map, "coins"), std::bad_any_cast);
    EXPECT_THROW(DictionaryExtensions::Get<int>(map, "missing"), std::out_of_range);
}

}  // namespace
