/*
 * Places the gift box object on the work table and defines its opening animation. Only the root
 * and its controller exist at first; the controller's buildBox callback makes the models, the
 * collider and the animator on demand. The animation finds its parts by object path, so the names
 * given in the callback and those in the clips must agree.
 */
#include "content/scenes/GiftBoxObject.h"

#include "content/scenes/LevelSet.h"
#include "content/scenes/LevelSetParts.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Collider.h"
#include "game/rewards/GiftBoxController.h"

namespace Content {

using namespace Engine;

namespace {

// Where the box stands (world units): on the work table, in front of the item, facing the camera.
constexpr glm::vec3 kBoxPosition{0.0f, LevelSet::kTurntableTopHeight + 0.5f, -2.4f};
// Scales body and lid together, and the lid's animated offsets with them: a lift of 1.1 becomes
// 2.86 world units.
constexpr float kBoxScale = 2.6f;

}  // namespace

// Made on the first call and shared afterwards. The paths start below the animator's object, so
// "Box/Lid" needs a child "Box" with a child "Lid".
std::shared_ptr<const AnimatorController> GiftBoxAnimator() {
    static const auto controller = [] {
        // The total length has to stay above 0.5, the latest fixed key below, or the keys would
        // fall out of time order.
        constexpr float t = kGiftBoxOpenSeconds;
        auto idle = std::make_shared<AnimationClip>("GiftBoxIdle");
        // Single keys hold the closed pose. Zero is right for the lid because its mesh shares the
        // box's space.
        idle->Position("Box/Lid", {{0.0f, glm::vec3(0.0f)}})
            .EulerAngles("Box/Lid", {{0.0f, glm::vec3(0.0f)}})
            .Scale("Box/Body", {{0.0f, glm::vec3(1.0f)}});
        auto open = std::make_shared<AnimationClip>("GiftBoxOpen");
        // The body squashes, stretches and settles by 0.5, with width and height changing in
        // opposite directions to keep the volume roughly even (about 1.03, then 0.95). The lid
        // sinks 0.08 with the squash, then flies up and back while it turns. The two events mark
        // the first and last moment.
        open->Scale("Box/Body", {{0.0f, glm::vec3(1.0f)},
                                 {0.18f, glm::vec3(1.12f, 0.82f, 1.12f)},
                                 {0.32f, glm::vec3(0.92f, 1.12f, 0.92f)},
                                 {0.5f, glm::vec3(1.0f)},
                                 {t, glm::vec3(1.0f)}})
            .Position("Box/Lid", {{0.0f, glm::vec3(0.0f)},
                                  {0.18f, glm::vec3(0.0f, -0.08f, 0.0f)},
                                  {0.45f, glm::vec3(0.0f, 1.1f, 0.2f)},
                                  {t, glm::vec3(0.0f, 0.4f, 1.4f)}})
            .EulerAngles("Box/Lid", {{0.0f, glm::vec3(0.0f)},
                                     {0.18f, glm::vec3(0.0f)},
                                     {t, glm::vec3(-110.0f, 0.0f, 25.0f)}})
            .Event(0.0f, "EventStartOpen")
            .Event(t, "EventEndOpen");
        auto c = std::make_shared<AnimatorController>("GiftBox");
        c->AddTrigger("open");
        c->AddState("Idle", idle);
        c->AddState("Open", open);
        // The only transition, so nothing in this controller leads from Open back to Idle.
        c->AddTransition("Idle", "Open").If("open");
        return c;
    }();
    return controller;
}

GiftBoxController* BuildGiftBoxObject(const LevelSet& set) {
    // Without a set root the object is created with no parent.
    GameObject* root = GameObject::Create("GiftBox", set.root ? set.root->transform() : nullptr);
    root->transform()->SetPosition(kBoxPosition);
    auto* controller = root->AddComponent<GiftBoxController>();
    // The box, its models and its animator are made when the first gift is shown.
    controller->buildBox = [](GiftBoxController& owner) {
        // The callback runs after the scene's own build scope has closed, so it opens another one.
        World::BuildScope scope(World::Current());
        GameObject* box = GameObject::Create("Box", owner.transform());
        box->transform()->SetLocalScale(glm::vec3(kBoxScale));
        GameObject* body = LevelSetParts::AddProp("Body", "gift_box", box->transform(), true);
        const PropModel& model = LevelSetParts::Prop("gift_box").model;
        auto* collider = body->AddComponent<BoxCollider>();
        // Extents are half sizes, hence the doubling. The extra 0.3 of height is spread around the
        // centre, 0.15 above and 0.15 below, before the box's scale.
        collider->SetCenter(model.mesh->bounds().center);
        collider->SetSize(model.mesh->bounds().extents * 2.0f + glm::vec3(0.0f, 0.3f, 0.0f));
        LevelSetParts::AddProp("Lid", "gift_box_lid", box->transform(), false);
        // The animator goes on the root, not on "Box", because the clip paths begin with "Box/".
        auto* animator = owner.gameObject()->AddComponent<Animator>();
        animator->SetController(GiftBoxAnimator());
        owner.animator = animator;
        return box;
    };
    return controller;
}

}  // namespace Content
