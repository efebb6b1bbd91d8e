/*
 * Plays the game with random input for a set span of game time and reports the faults it met. When
 * no action is running, BeforeFrame draws a new one and then feeds it to Input over several
 * frames, with current_, step_ and busy_ holding its progress. AfterFrame counts the frame and
 * collects log faults and visited screens. Finish prints the summary and returns 1 if there was a
 * fault, otherwise 0.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <cstdio>

#include "app/UiTargets.h"
#include "engine/Core/Random.h"
#include "engine/Core/World.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"

namespace Shinebox {
namespace {

constexpr int kFinger = 0;
// Limits the faults printed, not those counted: with 50 faults the report says 50 and lists 20.
constexpr std::size_t kFaultsShown = 20;

glm::vec2 AnyPoint(glm::vec2 screenSize) {
    return {Engine::Random::Range(0.0f, screenSize.x - 1.0f),
            Engine::Random::Range(0.0f, screenSize.y - 1.0f)};
}

// About half the presses aim at a known target, the rest land anywhere. The index relies on the
// integer Range leaving out its upper bound: 3 targets give 0 to 2. An empty list must skip this
// branch, as there is nothing to index.
glm::vec2 PressPoint(glm::vec2 screenSize, const std::vector<glm::vec2>& targets) {
    if (!targets.empty() && Engine::Random::Range(0, 2) == 0) {
        return targets[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(targets.size())))];
    }
    return AnyPoint(screenSize);
}

}  // namespace

MonkeyAction NextMonkeyAction(glm::vec2 screenSize, const std::vector<glm::vec2>& targets) {
    MonkeyAction action;
    // The roll runs from 0 to 99, which makes 50% taps, 35% drags, 8% back presses and 7% pauses.
    const int roll = Engine::Random::Range(0, 100);
    if (roll < 50) {
        action.kind = MonkeyAction::Kind::Tap;
        action.from = action.to = PressPoint(screenSize, targets);
    } else if (roll < 85) {
        action.kind = MonkeyAction::Kind::Drag;
        action.from = PressPoint(screenSize, targets);
        action.to = AnyPoint(screenSize);
        // At least 2 frames, so BeforeFrame can divide by this count.
        action.frames = Engine::Random::Range(2, 60);
    } else if (roll < 93) {
        action.kind = MonkeyAction::Kind::Back;
    } else {
        action.kind = MonkeyAction::Kind::Pause;
        action.frames = Engine::Random::Range(1, 90);
    }
    return action;
}

Monkey::Monkey(double seconds, double fixedDt, std::uint32_t seed)
    : seconds_(seconds), fixedDt_(fixedDt), seed_(seed) {}

// Resets step_ to 0, which BeforeFrame takes as the moment to send the press. A pause sends no
// input and has no counter here.
void Monkey::Begin(const MonkeyAction& action) {
    current_ = action;
    step_ = 0;
    busy_ = true;
    switch (action.kind) {
        case MonkeyAction::Kind::Tap:
            ++taps_;
            break;
        case MonkeyAction::Kind::Drag:
            ++drags_;
            break;
        case MonkeyAction::Kind::Back:
            ++backs_;
            break;
        case MonkeyAction::Kind::Pause:
            break;
    }
}

void Monkey::BeforeFrame(Engine::World& /*world*/) {
    if (!busy_) {
        // Targets are gathered when an action starts and not again while it runs, so a drag keeps
        // its path even if the interface moves under it.
        std::vector<glm::vec2> targets;
        for (const Pressable& pressable : VisiblePressables()) {
            targets.push_back(pressable.point);
        }
        const glm::vec2 screen(static_cast<float>(Engine::Screen::width()),
                               static_cast<float>(Engine::Screen::height()));
        Begin(NextMonkeyAction(screen, targets));
    }
    // Each action is a few frames of events; the last frame of each ends it.
    const MonkeyAction& a = current_;
    switch (a.kind) {
        case MonkeyAction::Kind::Tap:
            if (step_ == 0) {
                Engine::Input::PointerDown(kFinger, a.from);
            } else {
                Engine::Input::PointerUp(kFinger, a.from);
                busy_ = false;
            }
            break;
        case MonkeyAction::Kind::Drag:
            if (step_ == 0) {
                Engine::Input::PointerDown(kFinger, a.from);
            } else if (step_ <= a.frames) {
                // With 4 frames the finger is at 0.25 of the way on step 1 and at the end on step
                // 4. Step 5 releases it there, so the whole drag takes 6 frames.
                const float t = static_cast<float>(step_) / static_cast<float>(a.frames);
                Engine::Input::PointerMove(kFinger, a.from + (a.to - a.from) * t);
            } else {
                Engine::Input::PointerUp(kFinger, a.to);
                busy_ = false;
            }
            break;
        case MonkeyAction::Kind::Back:
            if (step_ == 0) {
                Engine::Input::KeyDown(Engine::KeyCode::Escape);
            } else {
                Engine::Input::KeyUp(Engine::KeyCode::Escape);
                busy_ = false;
            }
            break;
        case MonkeyAction::Kind::Pause:
            // A pause of 1 frame ends in the frame it began; one of 3 ends when step_ is 2.
            busy_ = step_ + 1 < a.frames;
            break;
    }
    ++step_;
}

void Monkey::AfterFrame(Engine::World& /*world*/) {
    ++frames_;
    watch_.Poll();
    visits_.Sample();
}

bool Monkey::Finished() const {
    // The small tolerance absorbs rounding in the product, which could otherwise fall just short
    // of the limit and cost an extra frame.
    return static_cast<double>(frames_) * fixedDt_ >= seconds_ - 1e-9;
}

int Monkey::Finish(const End& end) {
    // Picks up lines logged since the last AfterFrame, before the faults are counted.
    watch_.Poll();
    if (!end.exception.empty()) {
        // Recorded as a fault, so a thrown exception makes the exit code 1 even with a clean log.
        watch_.AddFault("a frame threw: " + end.exception);
    }
    std::printf(
        "monkey: seed %u, %d actions (%d taps, %d drags, %d back presses) in %.1f s of game "
        "time, %ld frames\n",
        seed_, actions(), taps_, drags_, backs_, static_cast<double>(frames_) * fixedDt_, frames_);
    std::printf("monkey: screens visited: %s\n", visits_.Summary().c_str());
    // Quitting early is reported but adds no fault, and neither do the missing screens below; the
    // exit code depends on the fault list alone.
    if (end.quit) {
        std::printf("monkey: the game quit before the time was up\n");
    }
    if (!watch_.missingScreens().empty()) {
        std::string names;
        for (const std::string& name : watch_.missingScreens()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        std::printf("monkey: screens not built yet, asked for: %s\n", names.c_str());
    }
    const auto& faults = watch_.faults();
    if (faults.empty()) {
        std::printf("monkey: no faults\n");
        std::fflush(stdout);
        return 0;
    }
    std::printf("monkey: %zu faults\n", faults.size());
    for (std::size_t i = 0; i < std::min(faults.size(), kFaultsShown); ++i) {
        std::printf("  fault: %s\n", faults[i].c_str());
    }
    std::fflush(stdout);
    return 1;
}

}  // namespace Shinebox
