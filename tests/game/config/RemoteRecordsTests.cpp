/*
 * Parses skin configurations from JSON and checks that lists of unequal length are rejected while
 * equal ones, even three absent ones, are accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/config/RemoteRecords.h"

using Halvek::RemoteService::SkinConfig;
namespace Json = Engine::Json;

namespace {

// The shop reads the three skin lists by position: lists of different lengths are malformed.
TEST(RemoteRecords, SkinConfigListsOfDifferentLengthsAreMalformed) {
    // The list lengths are 3, 2, 3, then 2, 2, 3, then 3 with two keys absent. An absent key reads
    // as an empty list, so it disagrees as well.
    for (const char* text : {
             R"({"ListTotalSkin":[0,1,2],"Cost":[0,500],"TypeSkinResource":[0,0,1]})",
             R"({"ListTotalSkin":[0,1],"Cost":[0,500],"TypeSkinResource":[0,0,1]})",
             R"({"ListTotalSkin":[0,1,2]})",
         }) {
        SCOPED_TRACE(text);
        try {
            Json::FromJson<SkinConfig>(text);
            ADD_FAILURE() << "accepted";
        } catch (const Json::Error& error) {
            EXPECT_NE(std::string(error.what()).find("differ in length"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(Json::FromJson<SkinConfig>(
                  R"({"ListTotalSkin":[0,4],"Cost":[0,500],"TypeSkinResource":[0,1]})"),
              (SkinConfig{{0, 4}, {0, 500}, {0, 1}}));
    EXPECT_EQ(Json::FromJson<SkinConfig>("{}"), SkinConfig{}) << "three empty lists agree";
}

}  // namespace
