/*
 * Checks a dictionary that keeps insertion order and is saved as a list of key and value records.
 * Adding and looking up work on the pairs, while the list member is the saved form, filled when
 * JSON is read or written. The tests follow data through both forms, including repeated keys and
 * removals, and cover lookup, copying and random choice.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Serialization/Json.h"
#include "game/core/Dict.h"

using Halvek::Helper::Dict;

namespace {

using IntDict = Dict<int, std::string>;

// Gives the dictionary a named member to be saved under, so the tests go through the same field
// description as any other record.
struct Holder {
    IntDict value;
    static constexpr auto JsonFields() {
        return Engine::Json::Fields(Engine::Json::Field("value", &Holder::value));
    }
};

TEST(Dict, RoundTripKeepsTheOrderKeysWereAdded) {
    Holder holder;
    // The keys are deliberately out of numeric order, so sorted output would fail the comparison
    // below.
    holder.value.Add(3, "three");
    holder.value.Add(1, "one");
    holder.value.Add(2, "two");
    const std::string json = Engine::Json::ToJson(holder);
    EXPECT_EQ(json, R"({"value":{"list":[{"key":3,"value":"three"},{"key":1,"value":"one"},)"
                    R"({"key":2,"value":"two"}]}})");
    EXPECT_TRUE(holder.value.list.empty()) << "the writer works on a copy";

    const Holder back = Engine::Json::FromJson<Holder>(json);
    EXPECT_EQ(back.value, holder.value);
    EXPECT_EQ(back.value.Keys(), (std::vector<int>{3, 1, 2}));
}

TEST(Dict, DuplicateKeysInTheListKeepTheFirstRecord) {
    const Holder back = Engine::Json::FromJson<Holder>(
        R"({"value":{"list":[{"key":5,"value":"first"},{"key":6,"value":"x"},{"key":5,"value":"second"}]}})");
    // Three records but two distinct keys: the second record for key 5 is skipped on reading.
    EXPECT_EQ(back.value.Count(), 2);
    EXPECT_EQ(back.value[5], "first");
}

TEST(Dict, AddingAnExistingKeyLogsAndChangesNothing) {
    Engine::LogCapture log;
    IntDict dict;
    dict.Add(7, "seven");
    dict.Add({7, "other"});
    EXPECT_EQ(dict[7], "seven");
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The dictionary already contains the key 7"));
}

TEST(Dict, DictionaryOperations) {
    IntDict dict;
    dict.Add(1, "a");
    // Inserts when the key is absent, and replaces the value when it is present, as the next line
    // does. Add would refuse the second case.
    dict.SetElementAtKey(2, "b");
    dict.SetElementAtKey(1, "A");
    EXPECT_EQ(dict.GetElementAtKey(1), "A");
    // Reading a missing key throws and does not insert an entry the way std::map does.
    EXPECT_THROW((void)dict[9], std::out_of_range);
    // The argument's type picks the search: a string is looked for among the values, while a pair
    // must match in both key and value.
    EXPECT_TRUE(dict.Contains(std::string("b")));
    EXPECT_TRUE(dict.Contains(IntDict::Pair{2, "b"}));
    EXPECT_FALSE(dict.Contains(IntDict::Pair{2, "c"}));
    std::string out;
    EXPECT_TRUE(dict.TryGetValue(2, out));
    EXPECT_EQ(out, "b");
    EXPECT_FALSE(dict.TryGetValue(3, out));

    // A reference stays valid while other keys come and go.
    std::string& first = dict.GetElementAtKey(1);
    // 190 keys come and go, enough to make storage that moves its elements invalidate the
    // reference held above.
    for (int k = 10; k < 200; ++k) {
        dict.Add(k, "x");
    }
    for (int k = 10; k < 200; ++k) {
        dict.Remove(k);
    }
    first = "changed";
    EXPECT_EQ(dict[1], "changed");

    // Removal by pair goes by the key alone: the stored value is "changed", not "anything".
    // Contains is stricter.
    EXPECT_TRUE(dict.Remove(IntDict::Pair{1, "anything"}));
    EXPECT_FALSE(dict.ContainsKey(1));
    std::vector<IntDict::Pair> copy(3);
    // One pair is left, so starting at index 2 of 3 just fits. Starting at 3 leaves no room and
    // throws.
    dict.CopyTo(copy, 2);
    EXPECT_EQ(copy[2], (IntDict::Pair{2, "b"}));
    EXPECT_THROW(dict.CopyTo(copy, 3), std::out_of_range);

    const IntDict copied = dict;  // the copy has its own index
    dict.Clear();
    EXPECT_EQ(copied.Count(), 1);
    EXPECT_EQ(copied[2], "b");
    EXPECT_FALSE(copied.IsReadOnly());
}

TEST(Dict, SerialisingAfterARemovalOverwritesRecordsInPlaceAndLeavesTheRest) {
    // Reading fills the list with three records, and they remain there after the removal below.
    Holder holder = Engine::Json::FromJson<Holder>(
        R"({"value":{"list":[{"key":1,"value":"a"},{"key":2,"value":"b"},{"key":3,"value":"c"}]}})");
    holder.value.Remove(1);
    // The pairs overwrite the first records; the third record is left as it was.
    EXPECT_EQ(Engine::Json::ToJson(holder),
              R"({"value":{"list":[{"key":2,"value":"b"},{"key":3,"value":"c"},)"
              R"({"key":3,"value":"c"}]}})");
}

TEST(Dict, RandomElementCoversEveryPairAndRefusesAnEmptyDict) {
    Engine::Random::InitState(3);
    IntDict dict;
    EXPECT_THROW((void)dict.GetRandomElement(), std::out_of_range);
    dict.Add(4, "d");
    dict.Add(8, "h");
    dict.Add(9, "i");
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) {
        ++seen[dict.GetRandomElement().first];
    }
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [key, hits] : seen) {
        // 300 draws over 3 pairs average 100 each. The bound of 60 leaves room for chance, and the
        // fixed seed makes the outcome repeatable.
        EXPECT_GT(hits, 60) << key;
    }
}

}  // namespace
