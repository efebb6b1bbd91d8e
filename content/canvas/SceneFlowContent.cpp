/*
 * Prepares the loading transition as two halves that must agree: a set of animation clips, and the
 * canvas tree those clips animate. The clips find their targets by object path, so "Cover" and
 * "Cover/Bar" have to match the names given when the tree is built. One cover object serves all
 * three types, so each cover clip first puts back whatever another type's uncover clip may have
 * changed. The state machine is made once and shared, while the tree is made anew on each call and
 * handed the shared controller.
 */
#include "content/canvas/SceneFlowContent.h"

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/LoadingTransitionFX.h"
#include "game/Canvas/SceneLoadManager.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using Halvek::UIManager::CanvasManager;

constexpr float kCurtainRise = 2400.0f;  // canvas units above the screen the curtain starts at

// The cast is unchecked, so pass only components whose object carries a RectTransform.
RectTransform* Rt(Component* component) {
    return static_cast<RectTransform*>(component->transform());
}

std::shared_ptr<AnimationClip> Clip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetLength(length);
    return clip;
}

}  // namespace

// The function-local static runs the lambda on the first call only. Later calls return the same
// controller, const because every animator given it shares it.
std::shared_ptr<const AnimatorController> LoadingTransitionAnimator() {
    static const auto controller = [] {
        // On a canvas 1920 units high, a full-size cover raised by 2400 has its lower edge 480
        // above the top of the screen.
        const glm::vec3 up(0.0f, kCurtainRise, 0.0f);
        const glm::vec3 down(0.0f);
        auto idle = Clip("LoadingTransitionIdle", 0.1f);
        idle->Active("Cover", {{0.0f, false}});

        // Alpha is keyed to 1 because the uncover clips of types 2 and 3 leave it at 0; without
        // that key the curtain would slide down invisible.
        auto in1 = Clip("LoadingTransitionInType1", kCoverSeconds);
        in1->Active("Cover", {{0.0f, true}})
            .Active("Cover/Bar", {{0.0f, false}})
            .Float("Cover", "CanvasGroup.alpha", {{0.0f, 1.0f}})
            .Position("Cover", {{0.0f, up}, {kCoverSeconds, down}})
            .Event(kCoverSeconds, "EndLoadingInAnimEvent");
        auto out1 = Clip("LoadingTransitionOutType1", kUncoverSeconds);
        out1->Active("Cover", {{0.0f, true}, {kUncoverSeconds, false}})
            .Position("Cover", {{0.0f, down}, {kUncoverSeconds, up}})
            .Event(kUncoverSeconds, "EndLoadingOutAnimEvent");

        // Position is keyed to the resting place because type 1's uncover clip leaves the cover
        // above the screen. The fade is over at 0.6 of the clip, 0.21 of 0.35 seconds, so the
        // cover stands fully opaque for 0.14 seconds before the end event.
        auto in2 = Clip("LoadingTransitionInType2", kCoverSeconds);
        in2->Active("Cover", {{0.0f, true}})
            .Active("Cover/Bar", {{0.0f, true}})
            .Position("Cover", {{0.0f, down}})
            .Float("Cover", "CanvasGroup.alpha", {{0.0f, 0.0f}, {kCoverSeconds * 0.6f, 1.0f}})
            .Event(kCoverSeconds, "EndLoadingInAnimEvent");
        // Leaves the bar as the cover clip set it, so the picture does not change during the fade.
        // The cover is switched off only at the last key, when alpha has reached 0.
        auto out2 = Clip("LoadingTransitionOutType2", kUncoverSeconds);
        out2->Active("Cover", {{0.0f, true}, {kUncoverSeconds, false}})
            .Float("Cover", "CanvasGroup.alpha", {{0.0f, 1.0f}, {kUncoverSeconds, 0.0f}})
            .Event(kUncoverSeconds, "EndLoadingOutAnimEvent");

        auto in3 = Clip("LoadingTransitionInType3", kCoverSeconds);
        in3->Active("Cover", {{0.0f, true}})
            .Active("Cover/Bar", {{0.0f, false}})
            .Position("Cover", {{0.0f, down}})
            .Float("Cover", "CanvasGroup.alpha", {{0.0f, 0.0f}, {kCoverSeconds, 1.0f}})
            .Event(kCoverSeconds, "EndLoadingInAnimEvent");
        auto out3 = Clip("LoadingTransitionOutType3", kUncoverSeconds);
        out3->Active("Cover", {{0.0f, true}, {kUncoverSeconds, false}})
            .Float("Cover", "CanvasGroup.alpha", {{0.0f, 1.0f}, {kUncoverSeconds, 0.0f}})
            .Event(kUncoverSeconds, "EndLoadingOutAnimEvent");

        auto c = std::make_shared<AnimatorController>("LoadingTransition");
        // Each state takes its clip's name, so renaming a clip also renames the state that callers
        // play.
        for (const auto& clip : {idle, in1, out1, in2, out2, in3, out3}) {
            c->AddState(clip->name(), clip);
        }
        return c;
    }();
    return controller;
}

SceneLoadManager* BuildSceneFlowServices(Transform* parent) {
    World::BuildScope scope(World::Current());
    GameObject* root = GameObject::Create("SceneLoadManager", parent);
    auto* loader = root->AddComponent<SceneLoadManager>();

    // Over every other canvas, the registry's always-on-top layer included.
    GameObject* overlay = UiFactory::CreateCanvas("LoadingTransition", {1080, 1920}, 0.0f, 1000);
    overlay->transform()->SetParent(root->transform(), false);
    // The cover swallows taps while it is shown.
    Image* cover = UiFactory::CreateImage(overlay->transform(), "Cover", {100, 100}, nullptr,
                                          {0.36f, 0.62f, 0.93f, 1.0f});
    CanvasManager::SetFullRect(cover->gameObject());
    cover->gameObject()->AddComponent<CanvasGroup>();
    // Without a logo sprite the cover simply has no logo, rather than a blank rectangle.
    if (SpriteRef logo = SpriteLibrary::Get("logo")) {
        Image* mark = UiFactory::CreateImage(cover->transform(), "Logo", {820, 320}, logo);
        mark->SetPreserveAspect(true);
        Rt(mark)->SetAnchoredPosition({0.0f, 160.0f});
    }
    Image* back = UiFactory::CreateImage(cover->transform(), "Bar", {760, 64},
                                         SpriteLibrary::Get("progress_bar_back"));
    back->SetType(ImageType::Sliced);
    Rt(back)->SetAnchoredPosition({0.0f, -240.0f});
    Image* fill = UiFactory::CreateImage(back->transform(), "Fill", {736, 44},
                                         SpriteLibrary::Get("progress_bar_fill"));
    fill->SetType(ImageType::Sliced);
    RectTransform* fillRect = Rt(fill);
    // Anchored and pivoted at its left edge, the fill keeps that edge in place when its width
    // changes. The inset of 12 is the same on both sides at full width: 12 + 736 + 12 = 760.
    fillRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    fillRect->SetPivot({0.0f, 0.5f});
    fillRect->SetAnchoredPosition({12.0f, 0.0f});
    // Starts hidden, as in the idle clip, so the cover neither shows nor takes taps before a
    // transition plays.
    cover->gameObject()->SetActive(false);

    auto* animator = overlay->AddComponent<Animator>();
    animator->SetController(LoadingTransitionAnimator());
    // Unscaled time keeps the transition moving while the game's time scale is 0.
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    auto* fx = overlay->AddComponent<LoadingTransitionFX>();
    fx->animator = Ref<Animator>(animator);
    fx->fillProgressImage = Ref<Image>(fill);
    return loader;
}

}  // namespace Content
