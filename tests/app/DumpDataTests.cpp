#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "engine/Platform/SystemInfo.h"
#include "game/GameData/Scripts/SaveUtility.h"

namespace fs = std::filesystem;

namespace {

// The same call encodes and decodes, because applying the key twice restores the bytes. The key
// repeats over longer data and must not be empty, as the index is taken modulo its size.
std::string Xor(std::string bytes, const std::string& key) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

// Each character of the key is combined with the device id and written as a decimal number, with
// no separator. For "Coin" and "abc" the values are 34, 13, 10 and 15, giving 34131015.dat.
std::string SaveName(const std::string& key, const std::string& device) {
    std::string name;
    for (char c : Xor(key, device)) {
        name += std::to_string(static_cast<unsigned char>(c));
    }
    return name + ".dat";
}

// Runs the app in this process as the command line would, with its stdout captured.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("shinebox-app-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ::setenv("SHINEBOX_DEVICE_ID", "abc", 1);
        // The device id is held in static state, so it is reset after the variable is set, and
        // again in TearDown so that later tests do not inherit this one.
        Engine::SystemInfo::ResetForTests();
        Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
    }
    void TearDown() override {
        ::unsetenv("SHINEBOX_DEVICE_ID");
        Engine::SystemInfo::ResetForTests();
        Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
        fs::remove_all(folder_);
    }

    int Run(std::vector<std::string> args, std::string* out = nullptr) {
        // The program name goes in before any pointer is taken, since argv points into these
        // strings and an insertion would move them.
        args.insert(args.begin(), "shinebox");
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // The capture file lies beside the data folder and not in it, so the folder holds only
        // what the app wrote.
        const fs::path captured =
            folder_.parent_path() / ("shinebox-app-out-" + std::to_string(::getpid()));
        // Text already buffered is flushed to the real stdout first, or it would end up in the
        // capture file. The flush after the run does the reverse, before the saved descriptor is
        // put back.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        std::FILE* file = std::fopen(captured.c_str(), "w");
        ::dup2(::fileno(file), STDOUT_FILENO);
        const int code = Shinebox::RunApp(static_cast<int>(argv.size()), argv.data());
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        std::fclose(file);
        if (out) {
            std::ifstream in(captured);
            *out = std::string(std::istreambuf_iterator<char>(in), {});
        }
        fs::remove(captured);
        return code;
    }

    std::vector<fs::path> SaveFiles() const {
        std::vector<fs::path> saves;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().extension() == ".dat") {
                saves.push_back(entry.path());
            }
        }
        return saves;
    }

    fs::path folder_;
};

TEST_F(AppRun, HeadlessFirstRunWritesEverySaveAndDumpPrintsAnEditedCoinCount) {
    // The consent panel over the splash waits for a press a plain run does not make: this player
    // answered it already.
    std::ofstream(folder_ / SaveName("GDPRShowed", "abc"), std::ios::binary)
        << Xor(R"({"value":true})", "abc");
    // Two seconds of game time: through the splash into GamePlay, where the player data loads.
    ASSERT_EQ(
        Run({"--headless", "--frames", "40", "--fixed-dt", "0.05", "--data-dir", folder_.string()}),
        0);
    EXPECT_EQ(SaveFiles().size(), 54u);
    const fs::path coin = folder_ / SaveName("Coin", "abc");
    {
        std::ifstream in(coin, std::ios::binary);
        EXPECT_EQ(Xor(std::string(std::istreambuf_iterator<char>(in), {}), "abc"),
                  R"({"value":0})");
    }
    {
        std::ofstream out(coin, std::ios::binary | std::ios::trunc);
        out << Xor(R"({"value":777})", "abc");
    }

    std::string json;
    ASSERT_EQ(Run({"--dump-data", "--data-dir", folder_.string()}, &json), 0);
    // The ads facade marks the first launch when it starts, and the home views the first play.
    EXPECT_EQ(json.rfind(R"({"FirstOpen":true,"FirstPlay":true,"Rated":false,"GDPR":true,)", 0), 0u)
        << json;
    EXPECT_NE(json.find(R"("Coin":777,)"), std::string::npos) << json;
    // The first level was set up and, as its screen opened, played once.
    EXPECT_NE(json.find(R"("DictLevelPlayInfoData":{"list":[{"key":0,"value":{"levelId":0,)"
                        R"("playCount":1,)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("CurrentTheme":1,"SpinRewardProgressType":0})"), std::string::npos);
    EXPECT_EQ(json.back(), '\n');

    // A normal start after it keeps the edited value.
    ASSERT_EQ(
        Run({"--headless", "--frames", "40", "--fixed-dt", "0.05", "--data-dir", folder_.string()}),
        0);
    std::ifstream in(coin, std::ios::binary);
    EXPECT_EQ(Xor(std::string(std::istreambuf_iterator<char>(in), {}), "abc"), R"({"value":777})");
}

// --language saves the choice before the start, so the game (and every later run) is in it; a
// code outside the settings' list is refused before anything is saved.
TEST_F(AppRun, TheLanguageOptionSavesTheChoiceForThisRunAndTheNext) {
    EXPECT_EQ(
        Run({"--headless", "--frames", "1", "--language", "xx", "--data-dir", folder_.string()}),
        2);
    EXPECT_TRUE(SaveFiles().empty());
    ASSERT_EQ(Run({"--headless", "--frames", "40", "--fixed-dt", "0.05", "--language", "ja",
                   "--data-dir", folder_.string()}),
              0);
    std::string json;
    ASSERT_EQ(Run({"--dump-data", "--data-dir", folder_.string()}, &json), 0);
    EXPECT_NE(json.find(R"("CurrentLanguage":7,)"), std::string::npos) << json;
}

}  // namespace
