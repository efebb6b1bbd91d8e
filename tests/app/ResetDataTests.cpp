#include "app/ResetData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// A data folder after some play: saves, preferences, and what is not the player's saves.
class ResetDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two .dat files lie at the top level and one in sub, so a count of 2 in the messages
        // shows that the nested one is not taken for a save.
        for (const char* name :
             {"1234.dat", "5678.dat", "prefs.json", "logs/shinebox.log", "analytics/events.jsonl",
              "remote-config/activated.json", "sub/kept.dat", "notes.txt"}) {
            Touch(folder_ / name);
        }
    }
    bool Has(const char* name) const { return fs::exists(folder_ / name); }

    Engine::Testing::TestWorld test_;
    // Members are initialised in declaration order, so this must stay below test_, which it reads.
    fs::path folder_ = test_.dataFolder();
};

TEST_F(ResetDataTest, WithoutYesItOnlyTellsWhatItWouldRemove) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Shinebox::ResetData(false), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("2 save files and the preferences"), std::string::npos) << err;
    EXPECT_NE(err.find("--yes"), std::string::npos) << err;
    for (const char* name : {"1234.dat", "5678.dat", "prefs.json"}) {
        EXPECT_TRUE(Has(name)) << name;
    }
}

TEST_F(ResetDataTest, WithYesTheSavesAndPreferencesGoAndTheRestStays) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Shinebox::ResetData(true), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("removed 2 save files and the preferences"), std::string::npos) << out;
    for (const char* name : {"1234.dat", "5678.dat", "prefs.json"}) {
        EXPECT_FALSE(Has(name)) << name;
    }
    for (const char* name : {"logs/shinebox.log", "analytics/events.jsonl",
                             "remote-config/activated.json", "sub/kept.dat", "notes.txt"}) {
        EXPECT_TRUE(Has(name)) << name;
    }
    // A second reset finds nothing to remove.
    testing::internal::CaptureStdout();
    // An empty reset still counts as success: the result is 0 again and only the message differs.
    EXPECT_EQ(Shinebox::ResetData(true), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no saves to remove"), std::string::npos);
}

}  // namespace
