/*
 * Checks how the list readers treat bad input: a text that is broken as a whole throws Error,
 * while a bad entry in a sound text is dropped with a warning and its neighbours stay. Game and
 * List assemble JSON texts around one valid entry, so each case differs from good input in a
 * single respect. The last two tests cover the package ids taken from store links and the smaller
 * list for the three-slot button, where a bad featured game is fatal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/promotion/MoregameListReader.h"

namespace {

using namespace MoregameListReader;

// The literal leaves the object open so that extra members can follow the two required ones.
// Game("") is the smallest entry that is accepted.
std::string Game(const std::string& members) {
    return R"({"GameName":"Farm","GameLink":"market://details?id=com.example.farm")" +
           (members.empty() ? "" : "," + members) + "}";
}

std::string List(const std::vector<std::string>& games) {
    std::string text = R"({"Moregames":[)";
    for (std::size_t i = 0; i < games.size(); ++i) {
        text += (i ? "," : "") + games[i];
    }
    return text + "]}";
}

// Texts that are refused whole.
TEST(MoregameListReader, MalformedOrHostileTextsAreRefused) {
    // The games list in this text is valid and the nesting sits in an unknown member, which is
    // otherwise ignored. Depth alone must cause the refusal.
    std::string deep = R"({"Moregames":[)" + Game("") + R"(],"x":)";
    deep += std::string(100, '[') + std::string(100, ']') + "}";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"Moregames\": [ "},
        {"empty", ""},
        {"an array", "[" + Game("") + "]"},
        {"no list", R"({"Games":[]})"},
        {"list of the wrong type", R"({"Moregames":{"a":1}})"},
        {"nested too deep", deep},
        {"too long",
         List({Game(R"("IconLink":"https://a/)" + std::string(1100 * 1024, 'a') + R"(")")})},
        {"trailing garbage", List({Game("")}) + "x"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> warnings;
        EXPECT_THROW(ReadMoregameInfors(text, warnings), Error);
    }
}

// Entries that are dropped with a warning; the good entry beside them is kept.
TEST(MoregameListReader, BadEntriesAreDroppedWithAWarning) {
    // The javascript case uses the raw string delimiter j because its text contains a bracket
    // followed by a quote, which would end a plain raw string. A wrong type in an optional member,
    // such as Feature, costs the whole entry and not just that member.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not an object", "42"},
        {"name missing", R"({"GameLink":"market://details?id=com.a"})"},
        {"store link missing", R"({"GameName":"A"})"},
        {"name of the wrong type", R"({"GameName":7,"GameLink":"market://details?id=com.a"})"},
        {"flag of the wrong type", Game(R"("Feature":"yes")")},
        {"picture of the wrong type", Game(R"("IconLink":["https://a/i.png"])")},
        {"store link of another scheme", R"j({"GameName":"A","GameLink":"javascript:alert(1)"})j"},
        {"store link without a package id", R"({"GameName":"A","GameLink":"https://a/b"})"},
        {"package id with a shell",
         R"({"GameName":"A","GameLink":"market://details?id=a;rm -rf"})"},
        {"picture from a file", Game(R"("IconLink":"file:///etc/passwd")")},
        {"picture of another scheme", Game(R"("FullLink":"ftp://a/full.png")")},
        {"attribution link of another scheme", Game(R"("AttributionLink":"intent://x")")},
        {"overlong text", Game(R"("FullLink":"https://a/)" + std::string(4000, 'b') + R"(")")},
    };
    for (const auto& [name, entry] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> warnings;
        // The bad entry goes first, so the reader has to carry on after it to reach the good one.
        const MoregameInfors list = ReadMoregameInfors(List({entry, Game("")}), warnings);
        ASSERT_EQ(list.Moregames.size(), 1u);
        EXPECT_EQ(list.Moregames[0].GameName, "Farm");
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 can match only at the start, so this checks that the warning
        // begins with the index of the bad entry.
        EXPECT_EQ(warnings[0].rfind("entry 0: ", 0), 0u) << warnings[0];
    }
}

TEST(MoregameListReader, AGoodListReadsWithItsDefaultsAndALongOneIsCut) {
    std::vector<std::string> warnings;
    // Unknown members are skipped, a null link reads as empty and a missing flag as false, all
    // without a warning.
    const MoregameInfors one = ReadMoregameInfors(
        List({Game(R"("IconLink":"https://a/i.png","Portrait":true,"Unknown":{"x":[1]},)"
                   R"("FullLink":null)")}),
        warnings);
    ASSERT_EQ(one.Moregames.size(), 1u);
    EXPECT_TRUE(one.Moregames[0].Portrait);
    EXPECT_FALSE(one.Moregames[0].Feature);
    EXPECT_TRUE(one.Moregames[0].FullLink.empty());
    EXPECT_TRUE(warnings.empty());

    // The text is about 350,000 characters, well below the one refused for its length above, so it
    // is the number of games that is tested here.
    std::vector<std::string> many(5000, Game(""));
    many[0] = "1";  // a bad one first: the limit counts kept games
    const MoregameInfors cut = ReadMoregameInfors(List(many), warnings);
    EXPECT_EQ(cut.Moregames.size(), Limits{}.maxGames);
    // The vector was still empty after the first read, so these two are the dropped entry 0 and
    // the cut. The second names the 5000 entries of the text, not the number kept.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("5000 games"), std::string::npos);
}

TEST(MoregameListReader, PackageIdsOfStoreLinks) {
    // The id ends at the next & of the query, and a bare package id passes unchanged. A link with
    // no id, an empty one or one with a forbidden character gives an empty string.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"market://details?id=com.example.a", "com.example.a"},
        {"https://store.example/apps/details?id=com.b_c&hl=en", "com.b_c"},
        {"com.plain.id", "com.plain.id"},
        {"https://store.example/apps/details?id=", ""},
        {"https://store.example/app/123", ""},
        {"market://details?id=a b", ""},
    };
    for (const auto& [link, id] : cases) {
        EXPECT_EQ(PackageIdOf(link), id) << link;
    }
}

TEST(MoregameListReader, TheThreeSlotListNeedsItsFeaturedGame) {
    std::vector<std::string> warnings;
    // The second entry has a space in its id and the third has no id, which makes the two
    // warnings; neither affects the featured game.
    const ConfigData data = ReadConfigData(
        R"({"featured":{"bundleID":"com.a","name":"A","icon":"https://a/a.png"},)"
        R"("moreGames":[{"bundleID":"com.b","name":"B"},{"bundleID":"x y"},{"name":"C"}]})",
        warnings);
    EXPECT_EQ(data.featured.bundleID, "com.a");
    ASSERT_EQ(data.moreGames.size(), 1u);
    EXPECT_EQ(data.moreGames[0].name, "B");
    EXPECT_EQ(warnings.size(), 2u);
    // In these texts the featured game is missing, has a bad id or has a picture from a file. It
    // cannot be dropped like the others, so each text throws.
    for (const char* text :
         {R"({"moreGames":[]})", R"({"featured":{"bundleID":"a;b"},"moreGames":[]})",
          R"({"featured":{"bundleID":"com.a","icon":"file:///x"},"moreGames":[]})"}) {
        EXPECT_THROW(ReadConfigData(text, warnings), Error) << text;
    }
}

}  // namespace
