/*
 * Tests the random player and the search for controls it can press. Drawn actions are checked for
 * range, mix and repeatability; then a Monkey drives a small world frame by frame, and its result
 * must be 0 without faults and 1 when a press logs an error. In each frame BeforeFrame comes
 * first, then the world's step, then AfterFrame, and Finish is called at the end. The last test
 * covers how a press point is found when another element lies on top.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Monkey.h"
#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"

using namespace Shinebox;
using Kind = MonkeyAction::Kind;

namespace {

TEST(Monkey, ActionsStayOnScreenMixEveryKindAndRepeatWithTheSeed) {
    const glm::vec2 screen(540, 960);
    const std::vector<glm::vec2> targets{{100, 200}, {400, 800}};
    auto draw = [&](std::uint32_t seed) {
        // The generator is shared by the whole program, so each draw seeds it again; without that
        // the second draw with seed 7 would carry on from the first.
        Engine::Random::InitState(seed);
        std::vector<MonkeyAction> actions;
        for (int i = 0; i < 2000; ++i) {
            actions.push_back(NextMonkeyAction(screen, targets));
        }
        return actions;
    };
    const std::vector<MonkeyAction> actions = draw(7);
    std::map<Kind, int> kinds;
    int presses = 0;
    int onTargets = 0;
    for (const MonkeyAction& a : actions) {
        ++kinds[a.kind];
        // Both points are checked for every kind, so even a Back or Pause action must carry points
        // on the screen.
        for (const glm::vec2& p : {a.from, a.to}) {
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y);
        }
        EXPECT_GE(a.frames, 1);
        if (a.kind == Kind::Tap || a.kind == Kind::Drag) {
            ++presses;
            onTargets += a.from == targets[0] || a.from == targets[1];
        }
    }
    for (Kind kind : {Kind::Tap, Kind::Drag, Kind::Back, Kind::Pause}) {
        // Indexing the map gives 0 for a kind that was not drawn, which then fails the check.
        EXPECT_GT(kinds[kind], 50) << static_cast<int>(kind);
    }
    // About half the presses go to the controls on screen.
    EXPECT_NEAR(static_cast<double>(onTargets) / presses, 0.5, 0.08);

    const std::vector<MonkeyAction> again = draw(7);
    const std::vector<MonkeyAction> other = draw(8);
    auto same = [](const std::vector<MonkeyAction>& a, const std::vector<MonkeyAction>& b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].kind != b[i].kind || a[i].from != b[i].from || a[i].to != b[i].to ||
                a[i].frames != b[i].frames) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(actions, again));
    EXPECT_FALSE(same(actions, other));
}

// A screen with one button; pressing it logs an error when `faulty`.
struct ButtonScreen {
    int clicks = 0;
    // The click handler keeps a pointer to this object, so it must stay at the same address for as
    // long as the button can be pressed.
    explicit ButtonScreen(bool faulty) {
        Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
        Engine::UI::Button* button = Engine::UI::UiFactory::CreateButton(
            canvas->transform(), "Press", "Press", {200, 100}, Engine::UI::UiStyle{});
        button->onClick.Add([this, faulty] {
            ++clicks;
            if (faulty) {
                Engine::Log::Error("Exception in Press.OnClick: broken");
            }
        });
    }
};

int RunMonkey(Engine::Testing::TestWorld& world, Monkey& monkey) {
    // The frame limit keeps a monkey that does not finish from hanging the test; the check after
    // the loop then reports it.
    for (int frame = 0; frame < 100000 && !monkey.Finished(); ++frame) {
        monkey.BeforeFrame(world.world());
        world.Step(1, 1.0 / 60.0);
        monkey.AfterFrame(world.world());
    }
    EXPECT_TRUE(monkey.Finished());
    return monkey.Finish({});
}

TEST(Monkey, PressesWhatIsOnScreenAndPassesWithoutFaults) {
    Engine::Testing::TestWorld world;
    ButtonScreen screen(false);
    // The button is looked for only after one step of the world, here and in the tests below.
    world.Step();
    ASSERT_EQ(VisiblePressables().size(), 1u);
    Monkey monkey(20.0, 1.0 / 60.0, 5);
    EXPECT_EQ(RunMonkey(world, monkey), 0);
    EXPECT_GT(monkey.actions(), 20);
    EXPECT_GT(screen.clicks, 0);
}

TEST(Monkey, FailsOnAnErrorThatMeansAFault) {
    Engine::Testing::TestWorld world;
    ButtonScreen screen(true);
    world.Step();
    // Same values as in the passing test, so the faulty button is the only difference between the
    // two results.
    Monkey monkey(20.0, 1.0 / 60.0, 5);
    EXPECT_EQ(RunMonkey(world, monkey), 1);
    EXPECT_GT(screen.clicks, 0);
}

// On the 540 by 960 screen the button is centred at x = 270 and spans 170 to 370. The cover is 110
// wide and centred at 220, so it spans 165 to 275 and leaves just the strip from 275 to 370 free.
TEST(UiTargets, APressPointIsWhereTheElementItselfGetsThePress) {
    Engine::Testing::TestWorld world;
    Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
    Engine::UI::Button* button = Engine::UI::UiFactory::CreateButton(
        canvas->transform(), "Under", "Under", {200, 100}, Engine::UI::UiStyle{});
    // A panel covering the button's centre and left half.
    Engine::UI::Image* cover =
        Engine::UI::UiFactory::CreateImage(canvas->transform(), "Cover", {110, 200});
    static_cast<Engine::UI::RectTransform*>(cover->transform())->SetAnchoredPosition({-50, 0});
    world.Step();

    const std::optional<glm::vec2> point = PressPointOf(button->gameObject());
    ASSERT_TRUE(point);
    EXPECT_GT(point->x, 270.0f + 5.0f);  // right of the cover's edge at x = 275

    // A cover that ignores presses no longer hides anything, so the point returns to the button's
    // centre, half of 540 by 960.
    cover->SetRaycastTarget(false);
    EXPECT_EQ(PressPointOf(button->gameObject()), glm::vec2(270, 480));

    // At 400 by 400 the cover spans x from 20 to 420 and y from 280 to 680, so no part of the
    // button is left to press.
    static_cast<Engine::UI::RectTransform*>(cover->transform())->SetSizeDelta({400, 400});
    cover->SetRaycastTarget(true);
    EXPECT_FALSE(PressPointOf(button->gameObject()));
    EXPECT_TRUE(VisiblePressables().empty());

    button->gameObject()->SetActive(false);
    EXPECT_FALSE(PressPointOf(button->gameObject()));
}

}  // namespace
