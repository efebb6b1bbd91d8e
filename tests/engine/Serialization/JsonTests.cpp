/*
 * These tests write records to JSON text, read text back into records, and compare the exact text,
 * the values and the error messages. A record takes part by listing its members in a static
 * JsonFields(), which serves both directions; LevelDict also has hooks that run before writing and
 * after reading. Failures arrive as Json::Error, which holds the problem and the path of the
 * offending value. The last test skips records and walks the parsed tree by hand. The record types
 * come first, and the tests build on them from plain round trips to malformed input.
 */
#include "engine/Serialization/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestData.h"

namespace {

using Engine::Json::Field;
using Engine::Json::Fields;
namespace Json = Engine::Json;

// The order in JsonFields is the order in the written text. The defaulted comparison lets whole
// lists of colours be compared.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
    static constexpr auto JsonFields() {
        return Fields(Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b),
                      Field("a", &Color::a));
    }
};

struct ColorList {
    std::vector<Color> value;
    static constexpr auto JsonFields() { return Fields(Field("value", &ColorList::value)); }
};

// Written as its underlying number, so Shiny becomes 5. The negative value checks that the sign
// survives.
enum class eKind : std::int32_t { Plain = 0, Shiny = 5, Broken = -3 };

// Has a member of each kind that a field can hold. The comparison covers every member, so one that
// is added here but not listed in JsonFields comes back with its default and fails the round trip
// once a test gives it another value.
struct AllKinds {
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string text;
    eKind kind = eKind::Plain;
    // Starts non-empty on purpose: an emptied list must be written as [] and, when read, replace
    // this default.
    std::vector<int> ints{0};
    std::vector<std::string> strings;
    std::vector<bool> bools;
    std::vector<std::vector<int>> grid;
    Color color;
    std::vector<Color> colors;
    bool operator==(const AllKinds&) const = default;
    static constexpr auto JsonFields() {
        return Fields(Field("flag", &AllKinds::flag), Field("i8", &AllKinds::i8),
                      Field("u8", &AllKinds::u8), Field("i16", &AllKinds::i16),
                      Field("u16", &AllKinds::u16), Field("i32", &AllKinds::i32),
                      Field("u32", &AllKinds::u32), Field("i64", &AllKinds::i64),
                      Field("u64", &AllKinds::u64), Field("f", &AllKinds::f),
                      Field("d", &AllKinds::d), Field("text", &AllKinds::text),
                      Field("kind", &AllKinds::kind), Field("ints", &AllKinds::ints),
                      Field("strings", &AllKinds::strings), Field("bools", &AllKinds::bools),
                      Field("grid", &AllKinds::grid), Field("color", &AllKinds::color),
                      Field("colors", &AllKinds::colors));
    }
};

// The shapes of the save files: a one-member wrapper around the stored value.
template <class T>
struct Wrapper {
    // The braces zero a plain T, so a missing member reads as 0, false or empty.
    T value{};
    static constexpr auto JsonFields() { return Fields(Field("value", &Wrapper::value)); }
};

// The tests fill this by position, so the member order matters: {3, 2, 1, 1, 0, 0, 0, 0, 50} is
// level 3 with two plays, one victory, one loss and score 50.
struct LevelPlayInfo {
    int levelId = 0, playCount = 0, victoryCount = 0, loseCount = 0, deadCount = 0, reviveCount = 0,
        skipCount = 0, replayCount = 0, score = 0;
    static constexpr auto JsonFields() {
        using L = LevelPlayInfo;
        return Fields(Field("levelId", &L::levelId), Field("playCount", &L::playCount),
                      Field("victoryCount", &L::victoryCount), Field("loseCount", &L::loseCount),
                      Field("deadCount", &L::deadCount), Field("reviveCount", &L::reviveCount),
                      Field("skipCount", &L::skipCount), Field("replayCount", &L::replayCount),
                      Field("score", &L::score));
    }
};

// A dictionary saved as its pair list; the live map is rebuilt after reading and the list is
// refreshed from the map before writing.
struct LevelDict {
    struct Pair {
        int key = 0;
        LevelPlayInfo value;
        static constexpr auto JsonFields() {
            return Fields(Field("key", &Pair::key), Field("value", &Pair::value));
        }
    };
    // Only this list is named in JsonFields. The map and the call counter never reach the text.
    std::vector<Pair> list;
    std::map<int, LevelPlayInfo> map;
    int afterCalls = 0;

    // Clearing first keeps a second write from doubling the pairs. The map iterates in key order,
    // so the text does not depend on the order of insertion.
    void OnBeforeSerialize() {
        list.clear();
        for (const auto& [key, value] : map) {
            list.push_back({key, value});
        }
    }
    // Of two pairs with the same key, the later one stays, because each assignment overwrites the
    // entry.
    void OnAfterDeserialize() {
        map.clear();
        for (const Pair& pair : list) {
            map[pair.key] = pair.value;
        }
        // Lets a test see that reading ran the hook exactly once for a record.
        ++afterCalls;
    }
    static constexpr auto JsonFields() { return Fields(Field("list", &LevelDict::list)); }
};

struct SkinAdsProgress {
    int id = 0;
    int currentProgress = 0;
    static constexpr auto JsonFields() {
        return Fields(Field("id", &SkinAdsProgress::id),
                      Field("currentProgress", &SkinAdsProgress::currentProgress));
    }
};

// Defaults that differ from the nested type's own, to see which one a missing member keeps.
struct Inner {
    int a = 1;
    int b = 1;
    static constexpr auto JsonFields() {
        return Fields(Field("a", &Inner::a), Field("b", &Inner::b));
    }
};
// Here inner starts as {9, 9}, while an Inner made on its own starts as {1, 1}, so the value left
// in a missing member tells which of the two it came from.
struct Outer {
    int coin = 7;
    std::vector<int> list{0};
    Inner inner{9, 9};
    std::vector<Inner> inners;
    static constexpr auto JsonFields() {
        return Fields(Field("coin", &Outer::coin), Field("list", &Outer::list),
                      Field("inner", &Outer::inner), Field("inners", &Outer::inners));
    }
};

// Takes the record by value, so each call reads into its own copy. Text that is wrongly accepted
// yields "(no error)", which then shows in the failed comparison; any other exception passes
// through and fails the test.
std::string Problem(std::string_view text, auto record) {
    try {
        Json::FromJson(text, record);
    } catch (const Json::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(Json, RoundTripsEveryFieldKind) {
    AllKinds record;
    record.flag = true;
    record.i8 = -128;
    record.u8 = 255;
    record.i16 = -32768;
    record.u16 = 65535;
    record.i32 = std::numeric_limits<std::int32_t>::min();
    // Above the signed 32-bit maximum of 2147483647, so a detour through a signed int would show.
    record.u32 = 4000000000u;
    record.i64 = 638000000000000000;  // ticks
    // 2^64 - 1 has no exact double; the nearest is 2^64. The digits must therefore be handled as
    // an integer.
    record.u64 = std::numeric_limits<std::uint64_t>::max();
    record.f = -1.0f;
    record.d = 0.1;
    record.text = "say \"hi\" \\ \n\t\x01 caf\xc3\xa9 \xf0\x9f\x98\x80 end";
    // Added separately because a string made from a literal would end at the zero byte.
    record.text.push_back('\0');
    record.kind = eKind::Broken;
    record.ints = {};
    record.strings = {"", "a", "\xe2\x82\xac"};
    record.bools = {true, false, true};
    record.grid = {{}, {1}, {2, 3}};
    record.color = {1, 0.5f, 0, 1};
    record.colors = {{0.1f, 0.2f, 0.3f, 0.4f}, {}};

    AllKinds back = Json::FromJson<AllKinds>(Json::ToJson(record));
    EXPECT_EQ(back, record);
    // Comparing the texts is stricter than ==, which takes -0.0 and 0.0 as equal although they are
    // written differently.
    EXPECT_EQ(Json::ToJson(back), Json::ToJson(record));

    // Extremes of the other signs.
    record.i64 = std::numeric_limits<std::int64_t>::min();
    record.u64 = 0;
    record.i8 = 127;
    // The lowest int64 has no positive counterpart in its type, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(Json::FromJson<AllKinds>(Json::ToJson(record)), record);
}

// Save files depend on this text: no spaces, members in JsonFields order, whole floats with ".0",
// large integers without an exponent, enums as numbers.
TEST(Json, WritesTheSaveFileShapesExactly) {
    EXPECT_EQ(Json::ToJson(ColorList{{{1, 0.5f, 0, 1}}}),
              R"({"value":[{"r":1.0,"g":0.5,"b":0.0,"a":1.0}]})");
    EXPECT_EQ(Json::ToJson(Wrapper<bool>{true}), R"({"value":true})");
    EXPECT_EQ(Json::ToJson(Wrapper<std::int64_t>{638000000000000000}),
              R"({"value":638000000000000000})");
    EXPECT_EQ(Json::ToJson(Wrapper<std::vector<int>>{{0, 3, 7}}), R"({"value":[0,3,7]})");
    EXPECT_EQ(Json::ToJson(Wrapper<std::vector<int>>{}), R"({"value":[]})");
    EXPECT_EQ(Json::ToJson(Wrapper<std::vector<SkinAdsProgress>>{{{2, 1}}}),
              R"({"value":[{"id":2,"currentProgress":1}]})");
    EXPECT_EQ(Json::ToJson(Wrapper<eKind>{eKind::Shiny}), R"({"value":5})");

    Wrapper<LevelDict> dict;
    // Only the map is filled, by position: level 4, one play, one victory. The list in the
    // expected text comes from the hook that runs before writing.
    dict.value.map[4] = {4, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Json::ToJson(dict),
              R"({"value":{"list":[{"key":4,"value":{"levelId":4,"playCount":1,"victoryCount":1,)"
              R"("loseCount":0,"deadCount":0,"reviveCount":0,"skipCount":0,"replayCount":0,)"
              R"("score":0}}]}})");
}

TEST(Json, WritesFloatsShortestWithAFraction) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is the shortest that reads back as the same float. 0.1f must not be widened first,
    // which would give 0.10000000149011612, and the smallest float, about 1.4e-45, needs only
    // "1e-45". Whole numbers get ".0" unless they are in exponent form.
    for (const Case& c :
         {Case{1.0f, "1.0"}, Case{0.5f, "0.5"}, Case{-1.0f, "-1.0"}, Case{0.0f, "0.0"},
          Case{-0.0f, "-0.0"}, Case{0.1f, "0.1"}, Case{16777216.0f, "16777216.0"},
          Case{1e-45f, "1e-45"}, Case{1e38f, "1e+38"}, Case{3.4028235e38f, "3.4028235e+38"}}) {
        EXPECT_EQ(Json::ToJson(Wrapper<float>{c.value}), std::string("{\"value\":") + c.text + "}")
            << c.text;
    }
    EXPECT_EQ(Json::ToJson(Wrapper<double>{0.1}), R"({"value":0.1})");
    EXPECT_EQ(Json::ToJson(Wrapper<double>{2.0}), R"({"value":2.0})");
    EXPECT_EQ(Json::ToJson(Wrapper<double>{5e-324}), R"({"value":5e-324})");
}

// Every finite float and a spread of doubles read back bit for bit.
TEST(Json, FloatsAndDoublesRoundTripExactly) {
    // Fixed seeds give the same values on each run, so a failure can be repeated.
    std::mt19937 bits(12345);
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns spread over the whole exponent range, including subnormals, which
        // evenly drawn values would hardly reach.
        auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        // About one pattern in 256 is an infinity or a NaN, and those cannot be written at all.
        if (!std::isfinite(f)) {
            continue;
        }
        float back = Json::FromJson<Wrapper<float>>(Json::ToJson(Wrapper<float>{f})).value;
        // Bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f))
            << Json::ToJson(Wrapper<float>{f});
    }
    std::mt19937_64 bits64(6789);
    for (int i = 0; i < 100000; ++i) {
        auto d = std::bit_cast<double>(static_cast<std::uint64_t>(bits64()));
        if (!std::isfinite(d)) {
            continue;
        }
        double back = Json::FromJson<Wrapper<double>>(Json::ToJson(Wrapper<double>{d})).value;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d));
    }
}

TEST(Json, EscapesStrings) {
    EXPECT_EQ(Json::Quote("plain"), R"("plain")");
    // Quotes and backslashes are escaped, but the slash stays as it is.
    EXPECT_EQ(Json::Quote("a\"b\\c/d"), R"("a\"b\\c/d")");
    EXPECT_EQ(Json::Quote(std::string("\n\t\x01\x1f\x7f", 5)),
              "\"\\u000a\\u0009\\u0001\\u001f\x7f\"");
    // The explicit length keeps the zero byte inside the string.
    EXPECT_EQ(Json::Quote(std::string("a\0b", 3)), R"("a\u0000b")");
    EXPECT_EQ(Json::Quote("caf\xc3\xa9 \xf0\x9f\x98\x80"), "\"caf\xc3\xa9 \xf0\x9f\x98\x80\"");
    // Not UTF-8: a lone continuation byte, an overlong slash, a surrogate, past U+10FFFF, cut.
    for (const char* bad : {"\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"}) {
        EXPECT_THROW(Json::Quote(bad), Json::Error) << bad;
        // A string field must be refused just as a direct Quote is, or a save file could hold text
        // that cannot be read back.
        EXPECT_THROW(Json::ToJson(Wrapper<std::string>{bad}), Json::Error);
    }
}

TEST(Json, RefusesToWriteNonFiniteNumbersAndSaysWhere) {
    // The NaN is the second member of the second colour, hence the path value[1].g.
    ColorList list{{{1, 1, 1, 1}, {1, std::numeric_limits<float>::quiet_NaN(), 1, 1}}};
    try {
        Json::ToJson(list);
        FAIL() << "NaN was written";
    } catch (const Json::Error& error) {
        // path() holds the bare path, while what() also includes it in the "(at ...)" form.
        EXPECT_EQ(error.path(), "value[1].g");
        EXPECT_NE(std::string(error.what()).find("(at value[1].g)"), std::string::npos);
    }
    EXPECT_THROW(Json::ToJson(Wrapper<float>{std::numeric_limits<float>::infinity()}), Json::Error);
    EXPECT_THROW(Json::ToJson(Wrapper<double>{-std::numeric_limits<double>::infinity()}),
                 Json::Error);
}

TEST(Json, CallsHooksOnNestedRecordsAndLeavesTheCallerAlone) {
    Wrapper<std::vector<LevelDict>> dicts;
    // One dictionary stays empty, to check that its hook runs as well.
    dicts.value.resize(2);
    dicts.value[1].map[3] = {3, 2, 1, 1, 0, 0, 0, 0, 50};
    dicts.value[1].map[1] = {1, 1, 1, 0, 0, 0, 0, 0, 10};
    std::string text = Json::ToJson(dicts);
    // The hook refills the list, so it has to work on a copy: the record passed to ToJson keeps
    // its empty list.
    EXPECT_TRUE(dicts.value[1].list.empty()) << "the hook ran on the caller's record";
    // Key 3 was inserted before key 1, yet 1 is written first because the map is sorted.
    EXPECT_NE(text.find(R"("list":[{"key":1,)"), std::string::npos) << text;

    auto back = Json::FromJson<Wrapper<std::vector<LevelDict>>>(text);
    // Stops here on a wrong size, before the elements are indexed.
    ASSERT_EQ(back.value.size(), 2u);
    EXPECT_EQ(back.value[0].afterCalls, 1);
    EXPECT_EQ(back.value[1].afterCalls, 1);
    ASSERT_EQ(back.value[1].map.size(), 2u);
    EXPECT_EQ(back.value[1].map.at(3).score, 50);
    EXPECT_EQ(back.value[1].map.at(1).playCount, 1);
}

TEST(Json, IgnoresUnknownMembersAndKeepsFreshValuesForMissingOnes) {
    // The unknown members are nested on purpose: the reader has to skip whole values, not just
    // single ones, and still find what follows.
    Outer outer = Json::FromJson<Outer>(
        R"({"extra":{"deep":[1,[2,{"x":null}]]},"inner":{"a":3,"zzz":true},"inners":[{"b":4}]})");
    EXPECT_EQ(outer.coin, 7);
    EXPECT_EQ(outer.list, std::vector<int>{0});
    EXPECT_EQ(outer.inner.a, 3);
    EXPECT_EQ(outer.inner.b, 9) << "a missing nested member keeps the fresh outer record's value";
    ASSERT_EQ(outer.inners.size(), 1u);
    EXPECT_EQ(outer.inners[0].a, 1) << "a list element starts as a fresh element";
    EXPECT_EQ(outer.inners[0].b, 4);

    // The target is replaced whole: what it held before does not leak through.
    Outer used;
    used.coin = 100;
    used.list = {5, 6};
    Json::FromJson("{}", used);
    EXPECT_EQ(used.coin, 7);
    EXPECT_EQ(used.list, std::vector<int>{0});

    // On an error it is left as it was.
    used.coin = 100;
    // The valid coin comes before the bad list, so a reader that stored members straight into the
    // target would leave 1 behind.
    EXPECT_THROW(Json::FromJson(R"({"coin":1,"list":"x"})", used), Json::Error);
    EXPECT_EQ(used.coin, 100);

    // The last of duplicate members wins.
    EXPECT_EQ(Json::FromJson<Outer>(R"({"coin":1,"coin":2})").coin, 2);
}

TEST(Json, AcceptsAnyNumberFormThatFitsTheField) {
    struct Case {
        const char* number;
        float asFloat;
        double asDouble;
    };
    // Values too small for a float round and are not refused. The smallest float is about 1.4e-45:
    // 8e-46 is more than half of it and rounds up, while 1e-50 becomes 0. A double still holds
    // both.
    for (const Case& c :
         {Case{"1", 1, 1}, Case{"1.0", 1, 1}, Case{"1e2", 100, 100}, Case{"1E+2", 100, 100},
          Case{"-0", 0, 0}, Case{"-1.5e-3", -1.5e-3f, -1.5e-3}, Case{"1e-50", 0, 1e-50},
          Case{"8e-46", 1e-45f, 8e-46},
          Case{"0.000000000000000000000000000000000000000000001", 1e-45f, 1e-45},
          Case{"3.4028235e38", 3.4028235e38f, 3.4028235e38}}) {
        std::string text = std::string(R"({"value":)") + c.number + "}";
        EXPECT_EQ(Json::FromJson<Wrapper<float>>(text).value, c.asFloat) << c.number;
        EXPECT_EQ(Json::FromJson<Wrapper<double>>(text).value, c.asDouble) << c.number;
    }
    struct IntCase {
        const char* number;
        std::int64_t value;
    };
    // An integer field goes by the value, not the spelling: 100e-2 is 1, and -2.147483648e9 is
    // exactly the lowest int32.
    for (const IntCase& c :
         {IntCase{"1.0", 1}, IntCase{"1e2", 100}, IntCase{"-0", 0}, IntCase{"-0.0", 0},
          IntCase{"100e-2", 1}, IntCase{"2147483647", 2147483647},
          IntCase{"-2147483648", -2147483648LL}, IntCase{"-2.147483648e9", -2147483648LL}}) {
        std::string text = std::string(R"({"value":)") + c.number + "}";
        EXPECT_EQ(Json::FromJson<Wrapper<std::int32_t>>(text).value, c.value) << c.number;
    }
    EXPECT_EQ(Json::FromJson<Wrapper<std::int64_t>>(R"({"value":-9223372036854775808})").value,
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Json::FromJson<Wrapper<std::int64_t>>(R"({"value":-9.223372036854775808e18})").value,
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Json::FromJson<Wrapper<std::uint64_t>>(R"({"value":18446744073709551615})").value,
              std::numeric_limits<std::uint64_t>::max());
    // The exponent form must be exact too. Through a double, this number would round up to 2^64
    // and fall out of range.
    EXPECT_EQ(Json::FromJson<Wrapper<std::uint64_t>>(R"({"value":1.8446744073709551615e19})").value,
              std::numeric_limits<std::uint64_t>::max());
}

TEST(Json, RejectsValuesOfTheWrongTypeOrRangeAndSaysWhere) {
    struct Case {
        std::string text;
        std::string message;  // a part of the error's text
    };
    // 1.0000000000000000001 would round to 1 as a double, so the check for an integer has to look
    // at the written digits.
    const std::vector<Case> intCases = {
        {R"({"value":1.5})", "number 1.5 is not an integer"},
        {R"({"value":1.0000000000000000001})", "not an integer"},
        {R"({"value":1e-1})", "not an integer"},
        {R"({"value":1e30})", "out of range [-2147483648, 2147483647]"},
        {R"({"value":-1e300})", "out of range"},
        {R"({"value":3000000000})", "number 3000000000 is out of range"},
        {R"({"value":-2147483649})", "out of range"},
        {R"({"value":"1"})", "expected an integer, found a string"},
        {R"({"value":true})", "expected an integer, found a boolean"},
        {R"({"value":null})", "expected an integer, found null"},
        {R"({"value":[1]})", "expected an integer, found an array"},
    };
    for (const Case& c : intCases) {
        std::string what = Problem(c.text, Wrapper<std::int32_t>{});
        EXPECT_NE(what.find(c.message), std::string::npos) << c.text << " -> " << what;
        // Each of these texts fails in the wrapper's only member, so the path is the same for all.
        EXPECT_NE(what.find("(at value)"), std::string::npos) << what;
    }
    // Problem runs while the table is built: the first of each pair is the actual message and the
    // second the part expected in it. Several numbers lie one step outside the range, such as 128
    // for int8 and 2^64 for uint64. In [[1],[2,[3]]] the array [3] stands where an int belongs, at
    // row 1, index 1.
    const std::vector<std::pair<std::string, std::string>> otherCases = {
        {Problem(R"({"value":128})", Wrapper<std::int8_t>{}), "out of range [-128, 127]"},
        {Problem(R"({"value":-1})", Wrapper<std::uint8_t>{}), "out of range [0, 255]"},
        {Problem(R"({"value":-1.0})", Wrapper<std::uint32_t>{}), "out of range"},
        {Problem(R"({"value":18446744073709551616})", Wrapper<std::uint64_t>{}), "out of range"},
        {Problem(R"({"value":9223372036854775808})", Wrapper<std::int64_t>{}), "out of range"},
        {Problem(R"({"value":-9223372036854775809})", Wrapper<std::int64_t>{}), "out of range"},
        {Problem(R"({"value":1e39})", Wrapper<float>{}), "out of range for a float"},
        {Problem(R"({"value":"x"})", Wrapper<float>{}), "expected a number, found a string"},
        {Problem(R"({"value":1})", Wrapper<bool>{}), "expected a boolean, found a number"},
        {Problem(R"({"value":1})", Wrapper<std::string>{}), "expected a string, found a number"},
        {Problem(R"({"value":{}})", Wrapper<std::vector<int>>{}),
         "expected an array, found an object (at value)"},
        {Problem(R"({"value":[1,"x"]})", Wrapper<std::vector<int>>{}), "(at value[1])"},
        {Problem(R"({"value":[]})", Wrapper<Inner>{}), "expected an object, found an array"},
        {Problem(R"({"value":[{"r":1},{"g":"x"}]})", ColorList{}), "(at value[1].g)"},
        {Problem(R"({"grid":[[1],[2,[3]]]})", AllKinds{}), "(at grid[1][1])"},
        {Problem("[]", Inner{}), "expected an object, found an array"},
        {Problem("null", Inner{}), "expected an object, found null"},
    };
    for (const auto& [what, message] : otherCases) {
        EXPECT_NE(what.find(message), std::string::npos) << what;
    }
}

TEST(Json, RejectsMalformedText) {
    // AllKinds has no member named "value", so those cases show that ignored members are checked
    // as strictly as known ones. The long runs of brackets must end in an error and not exhaust
    // the stack. The last case is balanced and is refused for its depth alone.
    const std::vector<std::string> cases = {
        "",
        " ",
        "{",
        R"({"value":})",
        "{}x",
        "{} {}",
        R"({"value":[1,]})",
        R"({"value":[1,2])",
        "{'value':1}",
        R"({"value":1,})",
        R"({"value":NaN})",
        R"({"value":01})",
        R"({"value":.5})",
        R"({"value":+1})",
        R"({"value":0x10})",
        "/*c*/{}",
        "{\"text\":\"\xff\"}",          // not UTF-8
        "{\"text\":\"\xc0\xaf\"}",      // overlong
        "{\"text\":\"\xed\xa0\x80\"}",  // an encoded surrogate
        R"({"text":"\ud800"})",         // a lone escaped surrogate
        "{\"text\":\"a\nb\"}",          // a raw control character
        std::string("{}\0", 3),
        std::string(100000, '['),
        R"({"value":)" + std::string(100000, '['),
        std::string(2000, '[') + std::string(2000, ']'),
    };
    for (const std::string& text : cases) {
        try {
            Json::FromJson<AllKinds>(text);
            ADD_FAILURE() << "accepted: " << text.substr(0, 40);
        } catch (const Json::Error& error) {
            // rfind with position 0 can match only at the start, so the problem must begin with
            // these words. An error about a wrong type would fail here.
            EXPECT_EQ(error.problem().rfind("malformed JSON", 0), 0u)
                << text.substr(0, 40) << " -> " << error.what();
        }
    }
    // Nesting within the limit is fine, even where it is ignored.
    std::string deep = R"({"junk":)" + std::string(500, '[') + std::string(500, ']') + R"(,"a":2})";
    // The 500 arrays and the object around them make 501 open levels.
    EXPECT_EQ(Json::FromJson<Inner>(deep).a, 2);
}

// Binary mode matters here, because invalid bytes and odd line ends in the test files must reach
// the parser unchanged.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The public parsing suite: every n_ case is refused as malformed text, read alone or as a
// member; y_ cases parse (they may still not fit the record); nothing crashes.
TEST(Json, ParsingSuite) {
    SKIP_WITHOUT_TESTDATA("json");
    using Ints = Wrapper<std::vector<int>>;
    std::filesystem::path folder = std::filesystem::path(SHINEBOX_TESTDATA_DIR) / "json";
    // Reports a missing folder as a failure; the directory iterator below would throw.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::map<char, int> counts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") {
            continue;
        }
        char kind = name[0];
        ++counts[kind];
        std::string content = ReadFile(entry.path());
        // Many files hold a bare array, which does not fit the record when read alone. Wrapped as
        // the "value" member, the same content also reaches the list reader.
        for (const std::string& text : {content, R"({"value":)" + content + "}"}) {
            try {
                Ints ints = Json::FromJson<Ints>(text);
                EXPECT_NE(kind, 'n') << name << " was accepted";
            } catch (const Json::Error& error) {
                // Tells bad syntax from text that parses but does not fit: a y_ file holding
                // strings may fail as a list of ints, but never as malformed.
                bool malformed = error.problem().rfind("malformed JSON", 0) == 0;
                if (kind == 'n') {
                    EXPECT_TRUE(malformed) << name << ": " << error.what();
                } else if (kind == 'y') {
                    EXPECT_FALSE(malformed) << name << ": " << error.what();
                }
            }
        }
    }
    // Minimum counts keep an incomplete folder from passing. Files starting with i may be accepted
    // or refused, so they are only counted.
    EXPECT_GE(counts['y'], 90);
    EXPECT_GE(counts['n'], 180);
    EXPECT_GE(counts['i'], 30);
}

}  // namespace

namespace {

// The depth-limited parse that readers of outside text walk by hand.
TEST(Json, ParseGivesATreeWithinTheDepthLimit) {
    const Json::Document document = Json::Parse(R"( {"b": [1, -2, 3.50, 1e2], "a": {"x": null},
        "b": "last", "t": true, "s": "caf\u00e9\t"} )");
    const Json::Node root = document.Root();
    ASSERT_EQ(root.kind(), Json::Kind::Object);
    // Both members named "b" count, which makes five.
    ASSERT_EQ(root.MemberCount(), 5u);
    EXPECT_EQ(root.MemberName(0), "b");
    // Members are numbered as they stand in the text, so index 0 is the first "b", while looking
    // up the name finds the last.
    EXPECT_EQ(root.MemberValue(0).Dump(), "[1,-2,3.50,1e2]") << "numbers as written";
    EXPECT_EQ(root.MemberValue(1).Dump(), R"({"x":null})");
    EXPECT_EQ(root.Member("b")->AsString(), "last") << "the last of duplicates";
    EXPECT_EQ(root.Member("t")->kind(), Json::Kind::Bool);
    EXPECT_EQ(root.Member("s")->Dump(), "\"caf\xc3\xa9\\u0009\"");
    EXPECT_EQ(Json::Parse(root.Dump()).Root().Dump(), root.Dump()) << "the dump reads back";

    // The bound counts open arrays and objects; a caller may ask for a smaller one.
    const std::string atLimit =
        std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    // The limit is inclusive: exactly kMaxDepth open arrays are accepted, and one more is refused
    // below.
    EXPECT_EQ(Json::Parse(atLimit).Root().Dump(), atLimit);
    const std::string deeper = "[" + atLimit + "]";
    // The object and its two arrays make three open levels, so a limit of 2 refuses this text and
    // the limit of 3 further down accepts it. The explicit std::string and std::size_t give both
    // pairs the same type, which the braced list needs.
    for (const auto& [text, limit] : {std::pair{deeper, Json::kMaxDepth},
                                      std::pair{std::string(R"({"a":[[1]]})"), std::size_t{2}}}) {
        try {
            Json::Parse(text, limit);
            ADD_FAILURE() << "accepted " << text.substr(0, 20);
        } catch (const Json::Error& error) {
            EXPECT_NE(error.problem().find("malformed JSON: nested deeper than"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_NO_THROW(Json::Parse(R"({"a":[[1]]})", 3));
    // Text after a complete value is an error here too, not only when reading records.
    EXPECT_THROW(Json::Parse("[1] x"), Json::Error);
    EXPECT_THROW(root.MemberValue(0).MemberCount(), Json::Error) << "an array has no members";
}

}  // namespace
