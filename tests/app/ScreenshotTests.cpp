/*
 * Runs the app headless for three frames at 90 by 160, then loads the PNG it wrote and checks
 * size, sky colour and variety of pixels. Each process works in a folder named by its process id,
 * so parallel runs do not collide.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/Core/Log.h"
#include "engine/Render/TextureFile.h"

namespace {

// The argument pointers refer to strings that live until RunApp returns.
int RunShinebox(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    static std::string program = "shinebox";
    argv.push_back(program.data());
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    return Shinebox::RunApp(static_cast<int>(argv.size()), argv.data());
}

// The whole path: a scene, rendered offscreen after a few frames, written as PNG.
TEST(Screenshot, HeadlessRunWritesTheRenderedFrame) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("shinebox-screenshot-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "frame.png";
    Engine::Log::SetConsoleEnabled(false);
    const int code = RunShinebox({"--headless", "--scene", "render-test", "--frames", "3",
                                  "--fixed-dt", "0.02", "--window", "90x160", "--data-dir",
                                  folder.string(), "--screenshot", file.string()});
    // Exit code 1 without a picture is taken as missing graphics support and skips the test; any
    // other failure still counts.
    if (code == 1 && !std::filesystem::exists(file)) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no OpenGL ES 3.0 for offscreen rendering here";
    }
    ASSERT_EQ(code, 0);
    std::string error;
    const auto picture = Engine::TextureFile::Load(file, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 90);
    EXPECT_EQ(picture->height(), 160);
    // The top row is sky: light blue, opaque.
    const std::size_t top = (static_cast<std::size_t>(picture->height() - 1) * 90 + 45) * 4;
    // Rows are stored from the bottom up with four bytes a pixel, so the middle of the top row
    // starts at (159 * 90 + 45) * 4 = 57420.
    const auto& p = picture->pixels();
    EXPECT_GT(p[top + 2], p[top]) << "sky is blue";
    EXPECT_GT(p[top + 2], 180);
    EXPECT_EQ(p[top + 3], 255);
    // Not one flat colour: the objects are there.
    int differing = 0;
    for (std::size_t i = 0; i < p.size(); i += 4) {
        differing += p[i] != p[top] || p[i + 1] != p[top + 1] ? 1 : 0;
    }
    // More than 7200 of the 14400 pixels must differ from the sky sample in red or green.
    EXPECT_GT(differing, 90 * 160 / 2);
    std::filesystem::remove_all(folder);
}

}  // namespace
