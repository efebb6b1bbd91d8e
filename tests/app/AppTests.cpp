#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/App.h"
#include "engine/Core/Log.h"

namespace fs = std::filesystem;

namespace {

int RunShinebox(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "shinebox");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    return Shinebox::RunApp(static_cast<int>(argv.size()), argv.data());
}

// A data folder the game cannot keep its files in stops the run before the game starts, with
// exit 1 (it used to play and save nothing, exit 0).
TEST(App, ADataFolderThatCannotHoldFilesExitsOne) {
    Engine::Log::SetConsoleEnabled(false);
    const fs::path root =
        fs::temp_directory_path() / ("shinebox-app-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path file = root / "a-file";
    std::ofstream(file) << "not a folder";
    std::vector<fs::path> folders = {file, file / "below", "/dev/null"};
    const fs::path locked = root / "locked";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0500);
    if (::geteuid() != 0) {
        folders.push_back(locked);  // the superuser writes there all the same
    }
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(RunShinebox({"--headless", "--frames", "1", "--data-dir", folder.string()}), 1);
    }
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(locked), {}).size(), 0u);
    ::chmod(locked.c_str(), 0700);
    // A good folder still runs.
    EXPECT_EQ(RunShinebox({"--headless", "--frames", "1", "--data-dir", (root / "ok").string()}),
              0);
    EXPECT_FALSE(fs::exists(root / "ok" / ".shinebox-write-check"));
    fs::remove_all(root);
}

}  // namespace
