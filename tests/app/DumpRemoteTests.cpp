/*
 * Runs the app's --dump-remote mode inside the test process and checks what it prints and the code
 * it returns. Each test gets its own temporary folder, and Run points the process's stdout at a
 * file there for the length of one call. The output is compared with the example file, with
 * nothing at all for a bad source, and with the built-in defaults when offline.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "content/remote/RemoteDefaults.h"
#include "engine/Serialization/Json.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExample =
    fs::path(SHINEBOX_SOURCE_DIR) / "content/remote/remote-config.example.json";

// Runs the app in this process as the command line would, in a fresh data folder, with its
// stdout captured.
class DumpRemote : public ::testing::Test {
protected:
    DumpRemote() {
        // mkdtemp writes the chosen name over the six X, so it needs a string it may change.
        std::string pattern = (fs::temp_directory_path() / "shinebox-dump-remote-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~DumpRemote() override { fs::remove_all(folder_); }

    int Run(std::vector<std::string> args, std::string& out) {
        args.insert(args.begin(), "shinebox");
        args.insert(args.end(), {"--data-dir", (folder_ / "data").string()});
        // Filled after both inserts, which may move the strings; the pointers stay good while args
        // is left alone.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        const fs::path captured = folder_ / "stdout.txt";
        // Text already buffered must go to the real stdout before the descriptor is swapped, or it
        // would land in the capture.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        std::FILE* file = std::fopen(captured.c_str(), "w");
        ::dup2(::fileno(file), STDOUT_FILENO);
        const int code = Shinebox::RunApp(static_cast<int>(argv.size()), argv.data());
        // What the app printed must reach the file before stdout is put back.
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        std::fclose(file);
        std::ifstream in(captured);
        out = std::string(std::istreambuf_iterator<char>(in), {});
        return code;
    }

    fs::path folder_;
};

TEST_F(DumpRemote, PrintsTheExamplesRecordsFromAFileSource) {
    std::string out;
    ASSERT_EQ(Run({"--dump-remote", "--remote-config", kExample.string()}, out), 0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    const nlohmann::json printed = nlohmann::json::parse(out);
    std::ifstream in(kExample);
    const nlohmann::json example = nlohmann::json::parse(in);
    ASSERT_EQ(printed.size(), 7u);
    for (const auto& [key, record] : printed.items()) {
        // Parsed values are compared, so spacing and member order play no part here; the order is
        // checked below.
        EXPECT_EQ(record, example.at(key)) << key;
    }
    std::vector<std::string> keys;
    // nlohmann::json sorts its keys, so the text is parsed again into the ordered kind to see the
    // order printed.
    const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(out);
    for (const auto& [key, record] : inOrder.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"ApiInfor", "GameRemote", "SpinConfig", "DailyRewardConfig",
                                        "SkinConfig", "CoinAdsConfig", "CollectionConfig"}))
        << "members in key order";
    EXPECT_FALSE(fs::exists(folder_ / "data" / "remote-config" / "activated.json"))
        << "a check leaves the player's data folder without the activated cache";
}

// A source that is missing or not usable is a failed check: exit 1, nothing printed.
TEST_F(DumpRemote, AMissingOrMalformedSourceExitsOne) {
    const fs::path malformed = folder_ / "malformed.json";
    std::ofstream(malformed) << R"({"ApiInfor": {"UseGDPR": tru)";
    // Balanced and valid JSON, but nested 100,000 arrays deep: it has to end as an ordinary
    // failure with exit 1, like the cut-off file.
    const fs::path deep = folder_ / "deep.json";
    std::ofstream(deep) << R"({"ApiInfor": )" << std::string(100'000, '[')
                        << std::string(100'000, ']') << "}";
    for (const fs::path& source : {folder_ / "missing.json", malformed, deep}) {
        SCOPED_TRACE(source.string());
        std::string out;
        EXPECT_EQ(Run({"--dump-remote", "--remote-config", source.string()}, out), 1);
        EXPECT_TRUE(out.empty()) << out;
    }
}

TEST_F(DumpRemote, OfflinePrintsTheDefaults) {
    std::string out;
    // The source is given as well, yet --offline takes precedence over it.
    ASSERT_EQ(Run({"--dump-remote", "--offline", "--remote-config", kExample.string()}, out), 0);
    const Content::RemoteDefaults& defaults = Content::DefaultRemoteRecords();
    const std::string expected =
        R"({"ApiInfor":)" + Engine::Json::ToJson(*defaults.apiInfor) + R"(,"GameRemote":)" +
        Engine::Json::ToJson(*defaults.gameRemote) + R"(,"SpinConfig":)" +
        Engine::Json::ToJson(*defaults.spinConfig) + R"(,"DailyRewardConfig":)" +
        Engine::Json::ToJson(*defaults.dailyRewardConfig) + R"(,"SkinConfig":)" +
        Engine::Json::ToJson(*defaults.skinConfig) + R"(,"CoinAdsConfig":)" +
        Engine::Json::ToJson(*defaults.coinAdsConfig) + R"(,"CollectionConfig":)" +
        Engine::Json::ToJson(*defaults.collectionConfig) + "}\n";
    // Compared as text, so order, spacing and the final newline all count.
    EXPECT_EQ(out, expected);
}

}  // namespace
