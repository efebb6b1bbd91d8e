/*
 * Switches player options while a level is open and checks that the camera, effects, materials and
 * controls follow without the level being reopened. The fixture wipes the stored preferences
 * around each test, so no option carries over to the next. Tests reach the live objects through
 * their singletons and write the clean amount directly instead of washing the item. They then step
 * frames or seconds to catch an effect before it starts, while it runs and after it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Platform/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Storage/Prefs.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "game/gameplay/DirtHighlight.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Stars.h"
#include "game/rewards/PlayerOptions.h"

namespace {

using Option = PlayerOptions::Option;

// The player's options on the level being played: each one switched while the level is open.
class PlayerOptionsLevelTest : public GamePlayFixture {
protected:
    // The wipe comes before the base set-up, so the level is loaded with empty preferences rather
    // than with options left by an earlier run.
    void SetUp() override {
        Engine::Prefs::DeleteAll();
        GamePlayFixture::SetUp();
        test.RunFor(1.0);  // the level screen's open clip blocks touches while it runs
    }
    void TearDown() override { Engine::Prefs::DeleteAll(); }

    // A local position, so it measures how far the camera has moved from its parent; the tests
    // treat a length near zero as rest.
    static glm::vec3 CameraOffset() {
        return PlayerController::Instance()->mainCamera->transform()->localPosition();
    }
    // Screen points (pixels of the 540 x 960 test screen) on the touch panel.
    static constexpr glm::vec2 kFrom{270.0f, 600.0f};
    static constexpr glm::vec2 kTo{400.0f, 520.0f};

    // The washable materials the level's item shows now.
    static std::vector<Engine::Material*> Washable() {
        // Gathered anew on each call, because the item's materials may change between checks. The
        // pointers are borrowed from the renderers, so don't keep them across steps. Empty
        // material slots are skipped, and a material used by two renderers is listed twice.
        std::vector<Engine::Material*> found;
        Engine::GameObject* item = Cleaner::Instance()->taregtObject.Get();
        for (auto* renderer : item->GetComponentsInChildren<Engine::MeshRenderer>()) {
            for (const auto& material : renderer->materials()) {
                if (material && material->kind == Engine::MaterialKind::Washable) {
                    found.push_back(material.get());
                }
            }
        }
        return found;
    }

    // Moves the held pointer from `from` to `to` over ten frames.
    void MoveHeld(glm::vec2 from, glm::vec2 to) {
        // Needs a press that is still held, as it sends neither press nor release. Counting from 1
        // skips the point where the pointer already is, and i = 10 lands exactly on `to`: from x =
        // 400 to 270 the first frame goes to 387.
        for (int i = 1; i <= 10; ++i) {
            Engine::Input::PointerMove(0, glm::mix(from, to, static_cast<float>(i) / 10.0f));
            test.Step();
        }
    }
};

TEST_F(PlayerOptionsLevelTest, ReducedMotionStillsTheCameraAtOnceAndDropsTheBursts) {
    ASSERT_TRUE(PlayerController::Instance()->mainCamera);
    // The final false leaves the pointer down, so the option changes in the middle of the drag;
    // the PointerUp further on ends it.
    Engine::Testing::Drag(test, kFrom, kTo, 10, 0, false);
    test.Step(60);
    const glm::vec3 followed = CameraOffset();
    EXPECT_GT(glm::length(followed), 0.2f) << "the camera follows the drag";

    // Turned on mid-drag: the camera goes back to rest and stays there.
    PlayerOptions::Set(Option::ReducedMotion, true);
    test.Step(150);
    EXPECT_LT(glm::length(CameraOffset()), 0.01f);
    // Moving the held pointer again shows that the drag no longer drives the camera, not just that
    // the camera had settled.
    MoveHeld(kTo, kFrom);
    test.Step(30);
    EXPECT_LT(glm::length(CameraOffset()), 0.01f);
    Engine::Input::PointerUp(0, kFrom);
    test.Step();

    // The stars light without their sparkle bursts; the win has no confetti.
    GameplayMenu* menu = GameplayMenu::Instance();
    ASSERT_TRUE(menu->progressStars);
    menu->progressStars->Show(2);
    test.RunFor(1.2);
    // The star itself must still light; otherwise zero particles would also pass if Show did
    // nothing.
    EXPECT_TRUE(menu->progressStars->starAnim[0]->activeSelf());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(menu->progressStars->starsVFX[i]->particleCount(), 0) << i;
    }
    EndLevel(2);
    test.Step(2);
    EXPECT_FALSE(GameManager::Instance()->winConfetti->isPlaying());
    EXPECT_EQ(GameManager::Instance()->winConfetti->particleCount(), 0);
    ExpectNoErrors();
}

TEST_F(PlayerOptionsLevelTest, TexturedDirtTurnsTheItemsGrainOnAndOffAtOnce) {
    // Without this, the loops below would pass on an empty list without checking a single
    // material.
    ASSERT_FALSE(Washable().empty()) << "the level's item shows its dirty look";
    for (const bool on : {true, false}) {
        PlayerOptions::Set(Option::DirtTexture, on);
        test.Step();
        for (const Engine::Material* material : Washable()) {
            EXPECT_FLOAT_EQ(material->grimeGrain, on ? 1.0f : 0.0f) << material->name;
        }
    }
}

TEST_F(PlayerOptionsLevelTest, NearTheEndTheDirtLeftGlowsAfterAFewIdleSeconds) {
    auto* hint = Engine::FindObjectOfType<DirtHighlight>();
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(Washable().empty());
    // Clean values are set relative to the level's own threshold, so the test holds for whatever
    // percentage the level asks for: 0.5 short of it counts as half clean.
    const float threshold = GameManager::LevelRecord()->cleanPercent;
    // Each reading also checks that every washable material carries the hint's current glow, so
    // the value and the picture can't drift apart unnoticed.
    auto glowing = [&] {
        const float glow = hint->glow();
        for (const Engine::Material* material : Washable()) {
            EXPECT_FLOAT_EQ(material->grimeGlow, glow) << material->name;
        }
        return glow;
    };
    // Half clean: never, however long the player waits; off, neither.
    Cleaner::clean = threshold - 0.5f;
    PlayerOptions::Set(Option::ShowRemainingDirt, true);
    test.RunFor(5.0);
    EXPECT_EQ(glowing(), 0.0f);
    Cleaner::clean = threshold - 0.2f;  // the clean level 0.8: nearly done
    PlayerOptions::Set(Option::ShowRemainingDirt, false);
    test.RunFor(5.0);
    EXPECT_EQ(glowing(), 0.0f);

    // The five seconds spent waiting with the option off must not count: the idle wait is timed
    // from here. The next two runs stop 0.1 s before and 0.1 s after its end.
    PlayerOptions::Set(Option::ShowRemainingDirt, true);
    test.RunFor(DirtHighlight::kIdleSeconds - 0.1);
    EXPECT_EQ(glowing(), 0.0f);
    test.RunFor(0.2);
    EXPECT_GT(glowing(), 0.0f) << "idle long enough: the glow rises";
    // The glow is already 0.1 s old, so this run ends at half of kGlowSeconds, and the one after
    // it ends 0.1 s past the full length.
    test.RunFor(DirtHighlight::kGlowSeconds * 0.5 - 0.1);
    EXPECT_GT(glowing(), 0.9f) << "at its height halfway";
    test.RunFor(DirtHighlight::kGlowSeconds * 0.5 + 0.1);
    EXPECT_EQ(glowing(), 0.0f) << "brief: gone again";

    // A press stops a glow at once and the wait starts over from the release.
    test.RunFor(DirtHighlight::kIdleSeconds + 0.5);
    // This second glow comes with no touch since the first, so the hint repeats while the player
    // stays idle.
    ASSERT_GT(glowing(), 0.0f);
    Engine::Testing::Drag(test, kFrom, kTo, 4, 0, false);
    EXPECT_EQ(glowing(), 0.0f);
    test.RunFor(5.0);
    EXPECT_EQ(glowing(), 0.0f) << "not while the finger is down";
    Engine::Input::PointerUp(0, kTo);
    Cleaner::clean = threshold - 0.2f;  // the spray measured the item afresh
    test.RunFor(DirtHighlight::kIdleSeconds - 0.1);
    EXPECT_EQ(glowing(), 0.0f);
    test.RunFor(0.2);
    EXPECT_GT(glowing(), 0.0f);
}

TEST_F(PlayerOptionsLevelTest, LeftHandedMirrorsTheLevelScreensControlsAtOnce) {
    GameplayMenu* menu = GameplayMenu::Instance();
    const auto centre = [](Engine::Component* element) {
        return Engine::Testing::ScreenCenterOf(element->gameObject());
    };
    // The order matters: the checks below take index 0 as the settings button and index 2 as the
    // rotate button.
    Engine::Component* elements[] = {menu->settingButton.Get(), menu->replayButton.Get(),
                                     menu->rotateButton.Get(), menu->zoomSlider.Get(),
                                     menu->currentLevel.Get()};
    std::vector<glm::vec2> built;
    for (Engine::Component* element : elements) {
        built.push_back(centre(element));
    }
    ASSERT_LT(built[0].x, 270.0f) << "right-handed: settings at the left";
    ASSERT_GT(built[2].x, 270.0f) << "right-handed: rotate at the right";

    PlayerOptions::Set(Option::LeftHanded, true);
    test.Step();
    for (std::size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(elements[i]->gameObject()->name());
        // On the 540 px wide screen a control built at x = 60 must land at 480, while one centred
        // at 270 stays where it is.
        EXPECT_NEAR(centre(elements[i]).x, 540.0f - built[i].x, 1.0f) << "mirrored";
        EXPECT_NEAR(centre(elements[i]).y, built[i].y, 1.0f) << "at the same height";
    }
    // The controls work where they are now: the rotate button stops the turntable.
    const bool turning = GameManager::Instance()->Podium()->autoRotate;
    Engine::Testing::Click(test, menu->rotateButton->gameObject());
    EXPECT_NE(GameManager::Instance()->Podium()->autoRotate, turning);

    PlayerOptions::Set(Option::LeftHanded, false);
    test.Step();
    for (std::size_t i = 0; i < built.size(); ++i) {
        // Held to a thousandth of a pixel rather than one, so switching back and forth can't make
        // the controls creep.
        EXPECT_NEAR(centre(elements[i]).x, built[i].x, 1e-3f) << "back as built";
    }
    ExpectNoErrors();
}

// The counterpart of the reduced-motion test: it shows that a win does burst by default, so the
// missing confetti there is the option's doing.
TEST_F(PlayerOptionsLevelTest, WithFullMotionTheWinBurstsIntoConfetti) {
    EndLevel(1);
    test.Step(2);
    EXPECT_TRUE(GameManager::Instance()->winConfetti->isPlaying());
}

}  // namespace
