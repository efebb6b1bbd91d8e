/*
 * Follows a pooled bubble through its life by stepping fixed frames and reading its visual's
 * scale, its material's alpha and its parent. A bubble is taken from the pool and attached to an
 * item, grows, stays, fades, then goes inactive and returns to the pool's holder. Elapsed time is
 * counted from the moment it is taken, so a reused bubble has to start again from zero.
 */
#include "game/gameplay/BubbleController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"
#include "game/Pooling/PoolingManager.h"
#include "game/gameplay/BubblePool.h"

namespace {

using Halvek::ObjectPool::ePrefabPool;

// Frames of 1/16 s: every moment checked below is a whole number of frames.
constexpr double kFrame = 1.0 / 16.0;

class BubbleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        look->name = "soap";
        // Just one instance is made up front, which lets the tests tell reuse of that bubble from
        // the making of another.
        pool = TestBubbles::MakeBubblePool(1, look);
        item = Engine::GameObject::Create("Item");
    }

    BubbleController* Take() {
        auto* bubble = pool->GetObject<BubbleController>(ePrefabPool::Bubble, nullptr,
                                                         glm::vec3(0.0f, 2.0f, 0.0f));
        // With true as the second argument the bubble keeps its world placement while it becomes a
        // child of the item.
        bubble->transform()->SetParent(item->transform(), true);
        return bubble;
    }
    static float VisualScale(const BubbleController& b) {
        return b.bubble->transform()->localScale().x;
    }
    static float Alpha(const BubbleController& b) { return b.meshRenderer->material()->color.a; }

    Engine::Testing::TestWorld test;
    std::shared_ptr<Engine::Material> look =
        std::make_shared<Engine::Material>(Engine::MaterialKind::Transparent);
    Halvek::ObjectPool::PoolingManager* pool = nullptr;
    Engine::GameObject* item = nullptr;
};

TEST_F(BubbleControllerTest, GrowsStaysFadesAndGoesBackToThePool) {
    BubbleController* bubble = Take();
    EXPECT_EQ(VisualScale(*bubble), 0.0f);
    EXPECT_EQ(Alpha(*bubble), 1.0f);

    test.Step(2, kFrame);  // 0.125 s of the 0.2 s growth
    // Growth is linear: 0.125 / 0.2 = 0.625.
    EXPECT_NEAR(VisualScale(*bubble), 0.625f, 1e-5f);
    test.Step(2, kFrame);
    EXPECT_EQ(VisualScale(*bubble), 1.0f);

    test.Step(7, kFrame);  // 0.6875 s: the fade has not begun
    EXPECT_EQ(Alpha(*bubble), 1.0f);
    test.Step(4, kFrame);  // 0.9375 s: 0.2375 s into the 0.5 s fade
    // The fade runs from 0.7 s to 1.2 s, so at 0.9375 s the alpha is 1 - 0.475 = 0.525.
    EXPECT_NEAR(Alpha(*bubble), 1.0f - 0.2375f / 0.5f, 1e-5f);

    test.Step(4, kFrame);  // 1.1875 s
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(bubble->transform()->parent(), item->transform());
    test.Step(1, kFrame);  // 1.25 s: the fade ended at 1.2 s
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(bubble->transform()->parent(), pool->Holder(ePrefabPool::Bubble)) << "detached";
    EXPECT_EQ(pool->IdleCount(ePrefabPool::Bubble), 1);
}

TEST_F(BubbleControllerTest, EachBubbleFadesItsOwnMaterial) {
    BubbleController* first = Take();
    test.Step(12, kFrame);  // 0.75 s: fading
    // The pool's only ready bubble is still out, so this take has to give a different object.
    // After one more frame it is 0.0625 s old and fully opaque, while the first is past 0.7 s and
    // fading.
    BubbleController* second = Take();
    ASSERT_NE(first, second);
    test.Step(1, kFrame);
    EXPECT_LT(Alpha(*first), 1.0f);
    EXPECT_EQ(Alpha(*second), 1.0f);
    EXPECT_NE(first->meshRenderer->material(), look);
    EXPECT_EQ(look->color.a, 1.0f) << "the template's material is untouched";
    EXPECT_EQ(first->meshRenderer->material()->name, "soap");
}

TEST_F(BubbleControllerTest, ABubblePutAwayEarlyStartsAFreshLifeWhenTakenAgain) {
    BubbleController* bubble = Take();
    test.Step(12, kFrame);  // 0.75 s
    pool->DisableAllObject();
    test.Step(4, kFrame);  // its old fade would have ended meanwhile
    ASSERT_EQ(Take(), bubble) << "the pool's only bubble";
    EXPECT_EQ(VisualScale(*bubble), 0.0f);
    EXPECT_EQ(Alpha(*bubble), 1.0f);
    test.Step(18, kFrame);  // 1.125 s of its new life
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(bubble->transform()->parent(), item->transform());
    // Twenty frames make 1.25 s, past the 1.2 s life counted from the second take. Eighteen
    // frames, 1.125 s, were still short of it.
    test.Step(2, kFrame);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
}

}  // namespace
