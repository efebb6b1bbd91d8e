/*
 * Sets up and tears down the surroundings of a test, then feeds input to the world one frame at a
 * time. Construction switches the application to a fresh data folder and resets input and screen
 * before the world and its systems are created; destruction goes the opposite way. The pointer
 * helpers only queue input, so each gesture steps a frame after each event to let the world see
 * it.
 */
#include "engine/Testing/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/Platform/Application.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Runtime/DefaultSystems.h"

namespace Engine::Testing {
namespace {

std::filesystem::path MakeTempFolder() {
    std::filesystem::path base = std::filesystem::temp_directory_path() / "shinebox-test-XXXXXX";
    std::string pattern = base.string();
    // mkdtemp writes the chosen name over the X characters in place, hence the mutable string copy
    // of the path.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary data folder");
    }
    return pattern;
}

}  // namespace

TestWorld::TestWorld(TestWorldOptions options) : options_(std::move(options)) {
    Log::SetEnabled(true);
    Log::SetConsoleEnabled(options_.echoLog);
    dataFolder_ = MakeTempFolder();
    // Read before ConfigureForTests switches folders, so the destructor can hand the old one back.
    previousDataFolder_ = Application::persistentDataPath();
    Application::ConfigureForTests(dataFolder_, options_.deviceId, options_.seed);
    Input::Reset();
    Screen::SetSize(540, 960);
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
    world_ = std::make_unique<World>();
    InstallDefaultSystems(*world_);
}

TestWorld::~TestWorld() {
    // The world goes first, while the test configuration and its folder still exist.
    world_.reset();
    Application::ShutdownForTests(previousDataFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
    Log::SetConsoleEnabled(true);
}

void TestWorld::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        world_->Frame(dt);
    }
}

void TestWorld::RunFor(double seconds, double dt) {
    // The small subtraction absorbs rounding: a quotient of 30.000000000001 gives 30 frames, not
    // 31, while 30.6 still rounds up to 31.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    Step(frames, dt);
}

void TestWorld::PointerDown(glm::vec2 position) {
    Input::PointerDown(0, position);
}
void TestWorld::PointerMove(glm::vec2 position) {
    Input::PointerMove(0, position);
}
void TestWorld::PointerUp(glm::vec2 position) {
    Input::PointerUp(0, position);
}

void TestWorld::Drag(glm::vec2 from, glm::vec2 to, int frames, double dt) {
    PointerDown(from);
    Step(1, dt);
    for (int i = 1; i <= frames; ++i) {
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        Step(1, dt);
    }
    PointerUp(to);
    Step(1, dt);
}

void TestWorld::Tap(glm::vec2 position, double dt) {
    PointerDown(position);
    Step(1, dt);
    PointerUp(position);
    Step(1, dt);
}

}  // namespace Engine::Testing
