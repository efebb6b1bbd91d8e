/*
 * Checks that an object given AdsIngame stays active while it is being built and turns inactive
 * once the world has run one frame.
 */
#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/ads/AdsIngame.h"

TEST(AdsIngame, HidesItsObjectWhenItStarts) {
    Engine::Testing::TestWorld test;
    Engine::GameObject* spot = nullptr;
    {
        Engine::World::BuildScope scope(test.world());
        spot = Engine::GameObject::Create("AdsIngame");
        spot->AddComponent<AdsIngame>();
    }
    EXPECT_TRUE(spot->activeSelf());
    test.Step();
    EXPECT_FALSE(spot->activeSelf());
}
