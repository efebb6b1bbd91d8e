/*
 * Checks the life of toast messages taken from an object pool: rise and fade in, stay, fade out
 * and return to the pool. The fixture registers a toast prefab with a PoolingManager and puts a
 * ToastMgr on a canvas; toasts are requested through Show or a ShowToast event. The tests then
 * advance the world in steps of 1/60 s and read opacity, height and parent from the active toasts.
 * A toast takes 0.75 s to rise, stays 2 s and fades for 1 s, 3.75 s in all, and the run times are
 * chosen to fall just before or after those points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/PoolingManager.h"
#include "game/core/EventDispatcher.h"
#include "game/home/ToastDisplayItemController.h"
#include "game/home/ToastMgr.h"

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
using namespace Halvek::ObjectPool;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Fills the references that the toast and the helpers below read through. The cast of the root
// transform is valid only because the prefab's makeTransform supplies a RectTransform; with
// another transform type it would be undefined behaviour.
void BuildToast(GameObject& root) {
    auto* toast = root.AddComponent<ToastDisplayItemController>();
    toast->rectTransform =
        Engine::Ref<RectTransform>(static_cast<RectTransform*>(root.transform()));
    toast->canvasGroup =
        Engine::Ref<Engine::UI::CanvasGroup>(root.AddComponent<Engine::UI::CanvasGroup>());
    toast->toastText = Engine::Ref<Engine::UI::Text>(
        UiFactory::CreateText(root.transform(), "Text", "", {600, 80}, {}));
}

class ToastMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::BuildScope scope(Engine::World::Current());
        auto prefab = std::make_shared<Engine::Prefab>();
        prefab->name = "Toast";
        prefab->build = BuildToast;
        prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
        auto asset = std::make_shared<PoolAsset>();
        // The key ePrefabPool::ToastDisplayItem ties this entry to the list that Shown walks and
        // to the holder checked at the end of the first test.
        asset->poolAsset.push_back({"toast", ePrefabPool::ToastDisplayItem, {prefab}, 2});
        pools = GameObject::Create("PoolingManager")->AddComponent<PoolingManager>();
        pools->Serializers = asset;
        GameObject* canvas = UiFactory::CreateCanvas("Canvas", {1080, 1920});
        spawn = UiFactory::CreateElement(canvas->transform(), "PosSpawnToast", {10, 10});
        toasts = canvas->AddComponent<ToastMgr>();
        toasts->posSpawnToast = Engine::Ref<RectTransform>(spawn);
    }
    // The time scale is global and one test sets it to zero. TearDown also runs after a failed
    // ASSERT, so a frozen clock does not carry over to the next test.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    // The shown toasts, in the order they were made.
    std::vector<ToastDisplayItemController*> Shown() const {
        // The pool's list also holds toasts that are waiting for reuse, so inactive ones are left
        // out, as are empty references. A finished toast thus disappears from this result while
        // its object lives on.
        std::vector<ToastDisplayItemController*> shown;
        for (const auto& ref : pools->ListObj[ePrefabPool::ToastDisplayItem]) {
            if (ref && ref->gameObject()->activeSelf()) {
                shown.push_back(static_cast<ToastDisplayItemController*>(ref.Get()));
            }
        }
        return shown;
    }
    static float Alpha(const ToastDisplayItemController* toast) {
        return toast->canvasGroup->alpha();
    }
    static float Height(const ToastDisplayItemController* toast) {
        return toast->rectTransform->anchoredPosition().y;
    }

    Engine::Testing::TestWorld test;
    PoolingManager* pools = nullptr;
    RectTransform* spawn = nullptr;
    ToastMgr* toasts = nullptr;
};

TEST_F(ToastMgrTest, RisesStaysTwoSecondsAndFadesOnGameTime) {
    test.Step();
    toasts->Show("SUCCESS REWARD");
    ASSERT_EQ(Shown().size(), 1u);
    ToastDisplayItemController* toast = Shown().front();
    EXPECT_EQ(toast->transform()->parent(), spawn);
    EXPECT_EQ(toast->toastText->text(), "SUCCESS REWARD");
    EXPECT_FLOAT_EQ(Alpha(toast), 0.0f);
    // The fade in lasts 0.5 s, so a quarter of a second brings it to about half opacity.
    test.RunFor(0.25, kDt);
    EXPECT_NEAR(Alpha(toast), 0.5f, 0.05f);
    test.RunFor(0.25, kDt);
    EXPECT_NEAR(Alpha(toast), 1.0f, 1e-4f);
    EXPECT_GT(Height(toast), 150.0f);  // the out-back ease overshoots before it settles
    // The total is now 0.76 s, just past the end of the rise at 0.75 s, so the overshoot is over
    // and the height is exact.
    test.RunFor(0.26, kDt);
    EXPECT_NEAR(Height(toast), 200.0f, 1e-3f);

    // Paused, it holds; then it stays 2 s at full opacity and fades out over 1 s.
    Engine::Time::SetTimeScale(0.0f);
    test.RunFor(5.0, kDt);
    EXPECT_NEAR(Alpha(toast), 1.0f, 1e-4f);
    Engine::Time::SetTimeScale(1.0f);
    // Game time since Show is now 0.76 + 1.95 = 2.71 s, just short of the fade's start at 2.75 s;
    // the 5 paused seconds do not count.
    test.RunFor(1.95, kDt);
    EXPECT_NEAR(Alpha(toast), 1.0f, 1e-4f);
    // At 3.26 s the fade of 1 s is about half done, hence an opacity near 0.5.
    test.RunFor(0.55, kDt);
    EXPECT_NEAR(Alpha(toast), 0.5f, 0.05f);
    EXPECT_EQ(Shown().size(), 1u);
    // At 3.81 s the toast is past its end at 3.75 s. Its object is kept and moved under the pool's
    // holder, which is why the pointer can still be read.
    test.RunFor(0.55, kDt);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(toast->transform()->parent(), pools->Holder(ePrefabPool::ToastDisplayItem));
}

TEST_F(ToastMgrTest, ToastsShownTogetherRunOnTheirOwn) {
    test.Step();
    toasts->Show("Video Ads are unavailable at the moment");
    test.RunFor(1.5, kDt);
    toasts->Show("Video Ads is unavailable at the moment");
    ASSERT_EQ(Shown().size(), 2u);
    // The second toast is now 0.76 s old and has finished rising, while the first, at 2.26 s, has
    // not begun to fade. Both therefore show the same height and opacity.
    test.RunFor(0.76, kDt);
    for (ToastDisplayItemController* toast : Shown()) {
        EXPECT_NEAR(Height(toast), 200.0f, 1e-3f);
        EXPECT_NEAR(Alpha(toast), 1.0f, 1e-4f);
    }
    // The first ends 3.75 s after it was shown, the second 1.5 s later.
    test.RunFor(1.6, kDt);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown().front()->toastText->text(), "Video Ads is unavailable at the moment");
    test.RunFor(1.5, kDt);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastMgrTest, ShowToastEventsShowTheirText) {
    test.Step();
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::ShowToast, nullptr,
                                       std::string("Video Ads is unavailable at the moment"));
    // std::any keeps the exact type, so the text is wrapped in std::string; a bare literal would
    // be stored as a const char*. The payload may be the text itself or a list that starts with
    // it, and the number posted next shows no toast.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::ShowToast, nullptr,
                                       std::vector<std::any>{std::string("Success Reward")});
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::ShowToast, nullptr, 42);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->toastText->text(), "Video Ads is unavailable at the moment");
    EXPECT_EQ(shown[1]->toastText->text(), "Success Reward");
    // Hidden, it no longer listens.
    toasts->gameObject()->SetActive(false);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::ShowToast, nullptr, std::string("x"));
    // No time has passed, so the two earlier toasts are still up. They hang under the canvas just
    // hidden, but Shown reads each toast's own active flag.
    EXPECT_EQ(Shown().size(), 2u);
}

}  // namespace
