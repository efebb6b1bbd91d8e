/*
 * Tests a decorated room: which pieces show for the current level, what opening the decor view
 * announces, and how dragging turns the camera rig. The fixture links the game data, a home
 * manager holding the rig, and a room whose pieces unlock at levels 2, 5 and 9. Time and pointer
 * input advance through the test world, so a drag needs a step after its moves to take effect.
 */
#include "game/home/DecorController.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/EventDispatcher.h"
#include "game/home/DecorHint.h"
#include "game/home/HomeManager.h"
#include "game/home/SetItemColor.h"

namespace {

using Engine::GameObject;

// A room with three decorations (levels 2, 5 and 9) and a home manager whose rig it turns.
class DecorControllerTest : public ::testing::Test {
protected:
    DecorControllerTest() {
        Engine::World::BuildScope scope(test.world());
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        home = GameObject::Create("HomeManager")->AddComponent<HomeManager>();
        home->camControl = rig;
        room = GameObject::Create("Room")->AddComponent<DecorController>();
        for (int id : {2, 5, 9}) {
            GameObject* piece = GameObject::Create("Decor", room->transform());
            auto* looks = piece->AddComponent<SetItemColor>();
            looks->setStartColor = false;
            looks->id = id;
            // The three lists run in parallel: index i is the piece, its camera view and its smoke
            // position, so they have to grow together.
            room->listItemDecor.emplace_back(looks);
            room->listCamDecorPos.emplace_back(GameObject::Create("View")->transform());
            room->listSmokePos.emplace_back(GameObject::Create("Smoke")->transform());
        }
    }
    // The drag test stores a callback that refers to its own local counter. The callback is static
    // and would outlive that counter, so it is cleared after every test.
    ~DecorControllerTest() override { DecorHint::onDone = nullptr; }

    // Takes the position in the list, not the level: 0, 1 and 2 stand for levels 2, 5 and 9.
    bool Shown(int index) const {
        return room->listItemDecor[static_cast<std::size_t>(index)]->gameObject()->activeSelf();
    }

    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
    HomeManager* home = nullptr;
    Engine::Transform* rig = GameObject::Create("Rig")->transform();
    DecorController* room = nullptr;
};

TEST_F(DecorControllerTest, TheNewestDecorationArrivesAfterASecondTheEarlierOnesAreThere) {
    data->SetFirstPlay(true);
    data->SetCurrentLevel(6);  // level 5 was just won
    test.Step();
    room->SetupNewItemDecor();
    EXPECT_TRUE(Shown(0));
    // The piece of level 5 is the newest and still waits; level 2 is older and shows at once, and
    // level 9 isn't won yet.
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    test.RunFor(0.9);
    EXPECT_FALSE(Shown(1));
    test.RunFor(0.2);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));

    // Shown again later: exactly the won ones.
    room->gameObject()->SetActive(false);
    data->SetCurrentLevel(10);
    // Level 9 is now the last one won. No step follows, so switching the room on has to show all
    // three pieces without the one-second wait.
    room->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
}

TEST_F(DecorControllerTest, OpeningAnnouncesItselfToTheCabinets) {
    std::vector<bool> told;
    // Kept in a variable because the same listener is needed to unregister it. It writes to a
    // local vector, so it has to be removed before the test ends.
    const Halvek::EventCallback listener([&](Engine::Component*, const std::any& payload) {
        told.push_back(std::any_cast<bool>(payload));
    });
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::OpenCabinet, listener);
    room->SetIsOpening(true);
    room->SetIsOpening(false);
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::OpenCabinet, listener);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(DecorControllerTest, DraggingTurnsTheViewWithinFortyFiveDegreesAndEndsTheHintOnce) {
    int hintsDone = 0;
    DecorHint::onDone = [&] { ++hintsDone; };
    test.Step();
    room->SetIsOpening(true);
    // Euler angles come back as 0 to 360. Folding the upper half makes a left turn negative: 315
    // becomes -45.
    const auto yaw = [&] {
        float y = rig->localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    };
    // A long drag to the left turns the view right, up to the limit.
    test.PointerDown({400, 400});
    test.Step();
    // The pointer goes from 400 down to 205 in steps of 5 and starts over every 40 moves, five
    // times in all.
    for (int i = 0; i < 200; ++i) {
        test.PointerMove({400.0f - 5.0f * static_cast<float>(i % 40), 400});
        test.Step();
    }
    test.PointerUp({200, 400});
    test.Step();
    EXPECT_GT(yaw(), 40.0f);
    // A little above 45, so that a small overshoot passes while a view without a limit would fail.
    EXPECT_LT(yaw(), 47.0f);
    EXPECT_TRUE(data->ShowDecorTut());
    EXPECT_EQ(hintsDone, 1);

    // And the other way, past straight ahead to the other limit.
    test.PointerDown({200, 400});
    test.Step();
    for (int i = 0; i < 400; ++i) {
        test.PointerMove({200.0f + 5.0f * static_cast<float>(i % 40), 400});
        test.Step();
    }
    test.PointerUp({400, 400});
    test.Step();
    EXPECT_LT(yaw(), -40.0f);
    EXPECT_GT(yaw(), -47.0f);
    // Still 1: the second drag must not report the hint as done again.
    EXPECT_EQ(hintsDone, 1);

    // Not in the decor view: no turn.
    room->SetIsOpening(false);
    // The view rests near the left limit here, so the check also catches a view that swings back
    // to the middle.
    const float before = yaw();
    test.Drag({200, 400}, {400, 400}, 20);
    EXPECT_FLOAT_EQ(yaw(), before);
}

}  // namespace
