/*
 * Builds the auction hall of the home scene from generated meshes: stage, podium, lectern,
 * audience and two animated auctioneers. DeferAuctionHall only stores a builder in the
 * HomeManager; when that runs, BuildHall creates the objects, gives the manager the hall, a camera
 * pose and a field of view, and leaves the hall inactive. Models are kept by Cached and the
 * animator controller by a static, so later scene loads reuse both. The clips find their parts by
 * paths such as "Body/ArmR", so object names, rest angles and clip keys have to change together.
 */
#include "content/home/AuctionHall.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/home/HomeProps.h"
#include "content/home/HomeRooms.h"
#include "content/items/ItemKit.h"
#include "content/items/ItemLooks.h"
#include "content/scenes/LevelSet.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Material.h"
#include "game/home/AuctionRoom.h"
#include "game/home/GirlAuctionController.h"
#include "game/home/HomeManager.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;
using HomeProps::Finish;
using HomeProps::Model;

// Where the hall stands, behind the work table, away from the rooms.
constexpr glm::vec3 kHallAt{0.0f, 0.0f, 90.0f};
// The horizontal field of view of the auction view (degrees), kept from 9:16 to 9:21.
constexpr float kAuctionWidthFOV = 46.0f;
constexpr float kPi = 3.14159265f;

// The part is taken by value, so the caller's copy stays where it was. Parts are turned before
// they come here, about their own origin, and only then moved into place.
MeshPart At(MeshPart part, glm::vec3 where) {
    part.Translate(where);
    return part;
}

// Every model is built once per run and shared by the scene loads.
template <class Make>
const Model& Cached(const std::string& key, Make make) {
    // A template has one such map for each type of Make. The plain functions (Stage, Podium, Gavel
    // and so on) share one, while each lambda has its own. Keys must be unique at least within a
    // map.
    static std::map<std::string, Model> models;
    auto it = models.find(key);
    if (it == models.end()) {
        // The key alone decides: make does not run when the key is known, so everything that
        // changes the look of the model must be part of the key.
        it = models.emplace(key, make()).first;
    }
    // Entries of a std::map stay in place when others are added, so callers may keep this
    // reference while they cache more models.
    return it->second;
}

Transform* HallPose(const char* name, Transform* parent, glm::vec3 eye, glm::vec3 target) {
    Transform* pose = GameObject::Create(name, parent)->transform();
    // The eye and the target must differ, since a zero vector cannot be normalised.
    const glm::vec3 d = glm::normalize(target - eye);
    pose->SetPosition(eye);
    // The view runs along +z, and a positive pitch looks down. For the auction camera the
    // direction is (0.2, -5.9, 14.0) before normalising, which gives a pitch of about 22.9 degrees
    // and a yaw of about 0.8.
    pose->SetEulerAngles({glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    return pose;
}

// --- The hall ---

Model Stage() {
    ItemKit kit(0.25f);
    const MeshBuilder& mb = kit.mesh;
    const int floor =
        kit.Surface("hall floor", Hex(0x7A3E3A), 0.4f, 0.0f, "wood", Hex(0x5E2C2A), 4);
    const int wall =
        kit.Surface("hall wall", Hex(0x4A2448), 0.2f, 0.0f, "stripes", Hex(0x5A2E58), 10);
    const int velvet = kit.Surface("curtain", Hex(0xC8283C), 0.45f);
    const int gold = kit.Surface("gold", Hex(0xF2C14E), 0.85f, 1.0f);
    const int boards = kit.Surface("stage", Hex(0xB8784A), 0.5f, 0.0f, "wood", Hex(0x94592F), 3);
    // Boxes are placed by their centre, so this floor, 0.2 thick and set at -0.1, has its top at y
    // 0. In the same way the stage below ends at y 0.7, the height at which BuildHall puts the
    // podium and the auctioneers.
    kit.Add(At(mb.RoundedBox({30.0f, 0.2f, 24.0f}, 0.05f), {0.0f, -0.1f, -4.0f}), floor);
    kit.Add(At(mb.RoundedBox({30.0f, 16.0f, 0.4f}, 0.1f), {0.0f, 8.0f, 6.5f}), wall);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({0.4f, 16.0f, 24.0f}, 0.1f), {side * 13.0f, 8.0f, -4.0f}), wall);
    }
    // The stage and its gold edge.
    kit.Add(At(mb.RoundedBox({14.0f, 0.7f, 6.0f}, 0.15f), {0.0f, 0.35f, 2.5f}), boards);
    // The stage is 6 deep around z 2.5, so its front face is at -0.5, where this strip runs. The
    // strip reaches up to 0.75, a little above the boards.
    kit.Add(At(mb.RoundedBox({14.2f, 0.14f, 0.2f}, 0.05f), {0.0f, 0.68f, -0.5f}), gold);
    // Curtains in soft folds on both sides, drawn back, and a valance with gold fringe above.
    for (float side : {-1.0f, 1.0f}) {
        for (int f = 0; f < 6; ++f) {
            // The folds are 0.55 apart and 0.76 thick, so neighbours overlap and no gap shows
            // between them. They run from 4.6 to 7.35 out from the middle, which leaves the stage
            // open.
            const float x = side * (4.6f + 0.55f * static_cast<float>(f));
            kit.Add(mb.Capsule({x, 0.2f, 5.6f - 0.1f * f}, {x + side * 0.3f, 10.5f, 5.9f}, 0.38f),
                    velvet);
        }
        kit.Add(At(mb.Torus(0.5f, 0.1f).Rotate(kPi * 0.5f, {0.0f, 0.0f, 1.0f}),
                   {side * 5.6f, 3.6f, 5.2f}),
                gold);
    }
    kit.Add(At(mb.RoundedBox({16.0f, 1.6f, 0.8f}, 0.3f), {0.0f, 9.6f, 5.6f}), velvet);
    // Fifteen balls one unit apart span x -7 to 7, within the 16 wide valance. They hang at 8.7,
    // just under its lower edge at 9.6 - 0.8 = 8.8.
    for (int t = 0; t < 15; ++t) {
        kit.Add(At(mb.Sphere(0.18f), {-7.0f + 1.0f * static_cast<float>(t), 8.7f, 5.2f}), gold);
    }
    // A gold frame with the hall's crest on the back wall.
    kit.Add(At(mb.Torus(1.5f, 0.16f).Rotate(kPi * 0.5f, {1.0f, 0.0f, 0.0f}), {0.0f, 6.3f, 6.2f}),
            gold);
    return Finish(kit, "auction hall");
}

Model Podium() {
    ItemKit kit(0.08f);
    const MeshBuilder& mb = kit.mesh;
    const int marble = kit.Surface("podium", Hex(0xF4EEF6), 0.6f, 0.0f, "marble", Hex(0xC9BCD6), 2);
    const int gold = kit.Surface("podium gold", Hex(0xF2C14E), 0.85f, 1.0f);
    const int cushion = kit.Surface("cushion", Hex(0x3C5BC8), 0.35f);
    // Cylinders and cones grow upwards from their base, so the pieces stack: the foot ends at 0.3,
    // the shaft at 0.3 + 1.6 = 1.9 and the slab at 2.1. The gold rings repeat these three heights
    // and must follow any change.
    kit.Add(mb.Cylinder(1.1f, 0.3f, 0.05f), marble);
    kit.Add(At(mb.Cone(0.75f, 0.6f, 1.6f, 0.05f), {0.0f, 0.3f, 0.0f}), marble);
    kit.Add(At(mb.Cylinder(0.95f, 0.2f, 0.05f), {0.0f, 1.9f, 0.0f}), marble);
    for (float y : {0.3f, 1.9f, 2.1f}) {
        // The ring at 0.3 takes the foot's radius of 1.1; those at 1.9 and 2.1 take the slab's
        // 0.95.
        kit.Add(At(mb.Torus(y > 2.0f ? 0.95f : (y > 1.0f ? 0.95f : 1.1f), 0.05f), {0.0f, y, 0.0f}),
                gold);
    }
    // The cushion's top is at 2.12 + 0.16 = 2.28. BuildHall sets the relic's anchor at 2.2,
    // slightly inside it, so a change in height here has to be made there too.
    kit.Add(At(mb.Ellipsoid({0.8f, 0.16f, 0.8f}), {0.0f, 2.12f, 0.0f}), cushion);
    return Finish(kit, "auction podium");
}

Model Lectern() {
    ItemKit kit(0.08f);
    const MeshBuilder& mb = kit.mesh;
    const int wood = kit.Surface("lectern", Hex(0x8A4E2C), 0.5f, 0.0f, "wood", Hex(0x6C3A1E), 3);
    const int gold = kit.Surface("lectern gold", Hex(0xF2C14E), 0.85f, 1.0f);
    const int block = kit.Surface("sound block", Hex(0x5A3018), 0.6f);
    kit.Add(At(mb.RoundedBox({1.9f, 1.3f, 0.9f}, 0.12f), {0.0f, 0.65f, 0.0f}), wood);
    kit.Add(At(mb.RoundedBox({2.1f, 0.14f, 1.1f}, 0.06f), {0.0f, 1.35f, 0.0f}), wood);
    // The side towards the audience is -z. The box is 0.9 deep, so the plate at -0.47 stands just
    // proud of its front face at -0.45.
    kit.Add(At(mb.RoundedBox({1.5f, 0.08f, 0.04f}, 0.02f), {0.0f, 0.9f, -0.47f}), gold);
    constexpr float kBlockHeight = 0.12f;
    // The cylinder grows up from its base, so it is lowered by its own height to bring its top
    // exactly to kSoundBlockTop, the point the gavel's hit pose aims for.
    kit.Add(At(mb.Cylinder(0.24f, kBlockHeight, 0.03f),
               kSoundBlockTop - glm::vec3(0.0f, kBlockHeight, 0.0f)),
            block);
    return Finish(kit, "lectern");
}

// A soft cone of light from above onto a point; unlit and faint.
Model Beam() {
    ItemKit kit(0.4f);
    const int light = kit.Glass("spotlight", Hex(0xFFF1C4), 0.16f, 0.0f);
    // The origin is the lit point: the cone is 1.6 wide in radius there and narrows to 0.25 at the
    // lamp, 9 above. Placing the model therefore means placing its foot.
    kit.Add(kit.mesh.Cone(1.6f, 0.25f, 9.0f), light);
    const int lamp = kit.Surface("lamp", Hex(0xFFF6D8), 0.0f);
    kit.Add(At(kit.mesh.Sphere(0.35f), {0.0f, 9.0f, 0.0f}), lamp);
    return Finish(kit, "spotlight", {1});
}

// One of the audience seen from behind: shoulders and a head with hair.
Model Bidder(glm::vec3 coat, glm::vec3 hair) {
    ItemKit kit(0.1f);
    const MeshBuilder& mb = kit.mesh;
    const int c = kit.Surface("coat", coat, 0.3f);
    const int h = kit.Surface("hair", hair, 0.4f);
    kit.Add(At(mb.Ellipsoid({0.8f, 0.55f, 0.5f}), {0.0f, 0.3f, 0.0f}), c);
    // The whole head has the hair's colour and no face, because the auction camera stands behind
    // the rows.
    kit.Add(At(mb.Sphere(0.42f), {0.0f, 1.1f, 0.0f}), h);
    return Finish(kit, "bidder");
}

// --- The auctioneers ---

struct Look {
    // The outfit colour also covers the sleeves. Trim is used for hem, collar, buttons and cuffs,
    // and accent for the waist ring, the bow and the hair band.
    glm::vec3 skin, hair, outfit, trim, accent;
    bool bun;  // hair up in a bun (else a bob with a fringe)
};

const Look kNoelLook{Hex(0xFFD9C2), Hex(0x7A4528), Hex(0xD62F3E),
                     Hex(0xFFFFFF), Hex(0x2E9E5A), true};
const Look kSecondLook{Hex(0xF2C4A0), Hex(0xF5C74E), Hex(0x2F7F9A),
                       Hex(0xFFF4E0), Hex(0xF2A33A), false};

GameObject* Part(const char* name, Transform* parent, const Model& model, glm::vec3 at) {
    return HomeProps::Add(name, model, parent, at);
}

Model Body(const Look& look) {
    ItemKit kit(0.06f);
    const MeshBuilder& mb = kit.mesh;
    const int outfit = kit.Surface("outfit", look.outfit, 0.45f);
    const int trim = kit.Surface("trim", look.trim, 0.3f);
    const int accent = kit.Surface("accent", look.accent, 0.6f);
    const int skin = kit.Surface("neck", look.skin, 0.3f);
    // A dress (or a long coat) widening to the floor, a round collar, buttons and a bow.
    kit.Add(mb.Lathe(Shapes::Spline({{0.0f, 0.0f},
                                     {0.78f, 0.0f},
                                     {0.66f, 0.6f},
                                     {0.46f, 1.3f},
                                     {0.44f, 1.75f},
                                     {0.40f, 2.02f},
                                     {0.22f, 2.16f},
                                     {0.0f, 2.18f}},
                                    6)),
            outfit);
    kit.Add(At(mb.Torus(0.74f, 0.07f), {0.0f, 0.08f, 0.0f}), trim);
    kit.Add(At(mb.Torus(0.3f, 0.09f), {0.0f, 2.1f, 0.0f}), trim);
    kit.Add(At(mb.Torus(0.46f, 0.06f), {0.0f, 1.35f, 0.0f}), accent);
    for (int b = 0; b < 3; ++b) {
        // The buttons sit at 1.85, 1.63 and 1.41 on the -z side, which is the figure's front, as
        // it is for the face and the gavel.
        kit.Add(At(mb.Sphere(0.06f), {0.0f, 1.85f - 0.22f * b, -0.43f + 0.01f * b}), trim);
    }
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.Ellipsoid({0.16f, 0.1f, 0.06f}), {side * 0.14f, 2.02f, -0.3f}), accent);
    }
    kit.Add(At(mb.Sphere(0.06f), {0.0f, 2.02f, -0.34f}), accent);
    // The neck reaches from 2.12 to 2.32. The head has its centre at 2.62 and a radius of 0.46, so
    // it comes down to 2.16 and keeps the joint covered while it tilts.
    kit.Add(At(mb.Cylinder(0.13f, 0.2f), {0.0f, 2.12f, 0.0f}), skin);
    return Finish(kit, "auctioneer body");
}

Model Head(const Look& look) {
    ItemKit kit(0.04f);
    const MeshBuilder& mb = kit.mesh;
    const int skin = kit.Surface("skin", look.skin, 0.3f);
    const int hair = kit.Surface("hair", look.hair, 0.5f);
    const int eye = kit.Surface("eyes", Hex(0x2A1E2E), 0.9f);
    const int cheek = kit.Surface("cheeks", Hex(0xFF8A8A), 0.2f);
    const int shine = kit.Surface("eye shine", Hex(0xFFFFFF), 0.9f);
    const int accent = kit.Surface("hair band", look.accent, 0.6f);
    // The origin is the centre of the skull, so the clips nod and tilt the head about that point.
    // The hair shell is larger but set back by 0.07: its front ends at -0.43, behind the face at
    // -0.46, and the face stays free.
    kit.Add(mb.Sphere(0.46f), skin);
    // Hair over the back and the top of the head, a fringe, then a bun or a bob.
    kit.Add(At(mb.Ellipsoid({0.5f, 0.48f, 0.5f}), {0.0f, 0.08f, 0.07f}), hair);
    kit.Add(At(mb.Ellipsoid({0.42f, 0.16f, 0.22f}), {0.0f, 0.32f, -0.27f}), hair);
    if (look.bun) {
        kit.Add(At(mb.Sphere(0.22f), {0.0f, 0.5f, 0.22f}), hair);
        kit.Add(At(mb.Torus(0.16f, 0.05f), {0.0f, 0.38f, 0.2f}), accent);
    } else {
        for (float side : {-1.0f, 1.0f}) {
            kit.Add(At(mb.Ellipsoid({0.16f, 0.36f, 0.3f}), {side * 0.4f, -0.12f, 0.02f}), hair);
        }
        kit.Add(At(mb.Torus(0.47f, 0.04f).Rotate(0.35f, {1.0f, 0.0f, 0.0f}), {0.0f, 0.3f, 0.02f}),
                accent);
    }
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.Ellipsoid({0.07f, 0.1f, 0.04f}), {side * 0.16f, 0.02f, -0.42f}), eye);
        // The glint is shifted to the same side in both eyes instead of being mirrored, as a
        // single light would show in them.
        kit.Add(At(mb.Sphere(0.025f), {side * 0.16f + 0.025f, 0.06f, -0.455f}), shine);
        kit.Add(At(mb.Ellipsoid({0.09f, 0.05f, 0.03f}), {side * 0.27f, -0.12f, -0.37f}), cheek);
    }
    // A small smile.
    kit.Add(mb.Tube(Shapes::Spline(Curve3{{-0.09f, -0.17f, -0.43f},
                                          {0.0f, -0.21f, -0.445f},
                                          {0.09f, -0.17f, -0.43f}},
                                   6),
                    0.018f),
            eye);
    return Finish(kit, "auctioneer head");
}

// An arm hanging from its shoulder (the pivot at the origin), the hand at its end.
Model Arm(const Look& look) {
    ItemKit kit(0.05f);
    const MeshBuilder& mb = kit.mesh;
    const int sleeve = kit.Surface("sleeve", look.outfit, 0.45f);
    const int cuff = kit.Surface("cuff", look.trim, 0.3f);
    const int skin = kit.Surface("hand", look.skin, 0.3f);
    kit.Add(mb.Capsule({0.0f, 0.0f, 0.0f}, {0.0f, -0.62f, 0.0f}, 0.14f), sleeve);
    kit.Add(At(mb.Torus(0.14f, 0.045f), {0.0f, -0.66f, 0.0f}), cuff);
    // BuildAuctioneer hangs the gavel at this same height of -0.8, so a longer arm needs both
    // changed.
    kit.Add(At(mb.Sphere(0.15f), {0.0f, -0.8f, 0.0f}), skin);
    return Finish(kit, "auctioneer arm");
}

Model Gavel() {
    ItemKit kit(0.03f);
    const MeshBuilder& mb = kit.mesh;
    const int wood = kit.Surface("gavel", Hex(0x8B4A22), 0.65f, 0.0f, "wood", Hex(0x6A3414), 3);
    const int gold = kit.Surface("gavel band", Hex(0xF2C14E), 0.85f, 1.0f);
    // The handle runs forward from the fist (-z); the head crosses its end.
    kit.Add(
        At(mb.Cylinder(0.045f, 0.7f).Rotate(-kPi * 0.5f, {1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 0.1f}),
        wood);
    // The cylinder starts at its base, so it is lowered by half its length of 0.44 before the
    // turn. Turned first, it would stick out to one side of the handle instead of lying evenly
    // across it.
    MeshPart head = mb.Cylinder(0.13f, 0.44f, 0.03f);
    head.Translate({0.0f, -0.22f, 0.0f}).Rotate(kPi * 0.5f, {0.0f, 0.0f, 1.0f});
    // The handle starts at z 0.1 and is 0.7 long, so it ends at -0.6, inside the head of radius
    // 0.13 around -0.62.
    kit.Add(At(head, {0.0f, 0.0f, -0.62f}), wood);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart band = mb.Torus(0.13f, 0.025f).Rotate(kPi * 0.5f, {0.0f, 0.0f, 1.0f});
        kit.Add(At(band, {side * 0.12f, 0.0f, -0.62f}), gold);
    }
    return Finish(kit, "gavel");
}

// An auctioneer: the root carries the animator and the controller; its parts are the animated
// children "Body", "Body/Head", "Body/ArmL", "Body/ArmR" (the gavel in the right hand).
GirlAuctionController* BuildAuctioneer(const char* name, Transform* parent, const Look& look,
                                       glm::vec3 at, float yaw) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->SetLocalPosition(at);
    root->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    root->transform()->SetLocalScale(glm::vec3(1.3f));
    // The hair style doubles as the cache key of the two looks. A third look would need a key of
    // its own, or it would get the models of one of these.
    const std::string key = look.bun ? "first " : "second ";
    GameObject* body = Part("Body", root->transform(),
                            Cached(key + "body", [&] { return Body(look); }), glm::vec3(0.0f));
    // Head and arms are children of the body, so its hops, squashes and turns carry them along and
    // their own keys need only the extra movement.
    Part("Head", body->transform(), Cached(key + "head", [&] { return Head(look); }),
         {0.0f, 2.62f, 0.0f});
    const Model& arm = Cached(key + "arm", [&] { return Arm(look); });
    GameObject* left = Part("ArmL", body->transform(), arm, {-0.48f, 1.98f, 0.0f});
    // Turned by -12 the left arm hangs slightly away from the body, and the right arm mirrors it
    // with 12. The idle clip starts from the same angles, so the arms do not jump when it begins.
    left->transform()->SetLocalEulerAngles({0.0f, 0.0f, -12.0f});
    GameObject* right = Part("ArmR", body->transform(), arm, {0.48f, 1.98f, 0.0f});
    right->transform()->SetLocalEulerAngles({0.0f, 0.0f, 12.0f});
    // As a child of the right arm the gavel follows every swing without keys of its own.
    GameObject* gavel =
        Part("Gavel", right->transform(), Cached("gavel", Gavel), {0.0f, -0.8f, 0.0f});

    // The animator sits on the root because the clip paths start at "Body", the root's child.
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetController(AuctioneerAnimator());
    auto* girl = root->AddComponent<GirlAuctionController>();
    girl->animator = animator;
    girl->hammer = gavel;
    return girl;
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> AuctioneerAnimator() {
    // Built on the first call and shared by both auctioneers and by later scene loads.
    static const auto controller = [] {
        using Engine::AnimationClip;
        const glm::vec3 rest(0.0f);
        // The last keys at 2 seconds repeat the first, so the clip can start over without a jump.
        auto idle = std::make_shared<AnimationClip>("Idle", true);
        idle->Scale("Body", {{0.0f, glm::vec3(1.0f)},
                             {1.0f, glm::vec3(1.02f, 0.985f, 1.02f)},
                             {2.0f, glm::vec3(1.0f)}})
            .EulerAngles(
                "Body/Head",
                {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 5}}, {1.5f, {0, 0, -5}}, {2.0f, {0, 0, 0}}})
            .EulerAngles("Body/ArmL",
                         {{0.0f, {0, 0, -12}}, {1.0f, {0, 0, -15}}, {2.0f, {0, 0, -12}}})
            .EulerAngles("Body/ArmR", {{0.0f, {0, 0, 12}}, {1.0f, {0, 0, 15}}, {2.0f, {0, 0, 12}}});

        // The gavel rises high behind the head, then falls onto the sound block (the hit pose
        // puts the head on kSoundBlockTop), bounces once and rests there.
        auto sell = std::make_shared<AnimationClip>("Sell");
        // The hanging arm is swung to 165 degrees, almost straight up, drops to 15 at the hit,
        // rebounds to 30 and settles at 15. Keys must stay in order of time, so kGavelHitSeconds
        // belongs between 0.45 and 0.65 and kGavelDoneSeconds after 0.8. The events use the same
        // constants, which keeps them on the matching pose.
        sell->EulerAngles("Body/ArmR", {{0.0f, {0, 0, 12}},
                                        {0.35f, {160, 0, 8}},
                                        {0.45f, {165, 0, 8}},
                                        {kGavelHitSeconds, {15, 0, -13}},
                                        {0.65f, {30, 0, -10}},
                                        {0.8f, {15, 0, -13}},
                                        {kGavelDoneSeconds, {8, 0, 6}}})
            .EulerAngles("Body/Head", {{0.0f, {0, 0, 0}},
                                       {0.35f, {-10, 0, 0}},
                                       {kGavelHitSeconds, {12, 0, 0}},
                                       {kGavelDoneSeconds, {0, 0, 0}}})
            .Scale("Body", {{0.0f, glm::vec3(1.0f)},
                            {0.4f, glm::vec3(0.97f, 1.04f, 0.97f)},
                            {kGavelHitSeconds, glm::vec3(1.04f, 0.95f, 1.04f)},
                            {0.75f, glm::vec3(1.0f)}})
            .Event(kGavelHitSeconds, "EventHammerTouch")
            .Event(kGavelDoneSeconds, "EventDoneHammer");

        // Both arms up and two happy hops.
        auto cheer = std::make_shared<AnimationClip>("Victory0");
        // The body leaves the floor at 0 and 0.5 and is back at 0.5 and 1.0, while the arms stay
        // up until 1.2. The root is scaled by 1.3, so a hop of 0.45 rises about 0.59 in the hall.
        // kVictorySeconds must come after 1.2 here and after 1.3 in the twirl.
        cheer
            ->Position("Body", {{0.0f, rest},
                                {0.25f, {0, 0.45f, 0}},
                                {0.5f, rest},
                                {0.75f, {0, 0.45f, 0}},
                                {1.0f, rest}})
            .EulerAngles("Body/ArmL", {{0.0f, {0, 0, -12}},
                                       {0.2f, {0, 0, -160}},
                                       {1.2f, {0, 0, -150}},
                                       {kVictorySeconds, {0, 0, -12}}})
            .EulerAngles("Body/ArmR", {{0.0f, {20, 0, 14}},
                                       {0.2f, {0, 0, 160}},
                                       {1.2f, {0, 0, 150}},
                                       {kVictorySeconds, {0, 0, 12}}})
            .EulerAngles("Body/Head", {{0.0f, {0, 0, 0}},
                                       {0.4f, {-12, 0, 0}},
                                       {1.2f, {-12, 0, 0}},
                                       {kVictorySeconds, {0, 0, 0}}})
            .Event(kVictorySeconds, "EventDoneVictory");

        // A twirl with one arm waving to the crowd.
        auto twirl = std::make_shared<AnimationClip>("Victory1");
        // The turn ends at 360 and stays there. That looks the same as 0, but a last key of 0
        // would spin her back again after 0.9 seconds.
        twirl
            ->EulerAngles("Body",
                          {{0.0f, {0, 0, 0}}, {0.9f, {0, 360, 0}}, {kVictorySeconds, {0, 360, 0}}})
            .EulerAngles("Body/ArmL", {{0.0f, {0, 0, -12}},
                                       {0.3f, {0, 0, -80}},
                                       {0.9f, {0, 0, -80}},
                                       {kVictorySeconds, {0, 0, -12}}})
            .EulerAngles("Body/ArmR", {{0.0f, {20, 0, 14}},
                                       {0.3f, {0, 0, 150}},
                                       {0.9f, {0, 0, 120}},
                                       {1.1f, {0, 0, 160}},
                                       {1.3f, {0, 0, 120}},
                                       {kVictorySeconds, {0, 0, 12}}})
            .EulerAngles("Body/Head", {{0.0f, {0, 0, 0}},
                                       {1.1f, {0, 0, 10}},
                                       {1.3f, {0, 0, -10}},
                                       {kVictorySeconds, {0, 0, 0}}})
            .Event(kVictorySeconds, "EventDoneVictory");

        auto c = std::make_shared<Engine::AnimatorController>("Auctioneer");
        // The value -1 matches neither victory, so the machine stays in "Sell" until "vic" is set
        // to 0 or 1.
        c->AddTrigger("Sell").AddInt("vic", -1);
        c->AddState("Idle", idle);
        c->AddState("Sell", sell);
        c->AddState("Victory0", cheer);
        c->AddState("Victory1", twirl);
        c->AddTransition("Idle", "Sell").If("Sell");
        // The number equals the digit in the state's name. Another victory needs a clip, a state
        // and a transition with the next number.
        c->AddTransition("Sell", "Victory0").Equals("vic", 0);
        c->AddTransition("Sell", "Victory1").Equals("vic", 1);
        return c;
    }();
    return controller;
}

namespace {

AuctionRoom* BuildHall(Transform* root, Transform* poseParent, HomeManager& home) {
    GameObject* hall = GameObject::Create("AuctionRoom", root);
    // This position is local to the root, while the camera pose below uses kHallAt in world space.
    // The two agree only while the root is unmoved, unturned and unscaled.
    hall->transform()->SetLocalPosition(kHallAt);
    Transform* t = hall->transform();
    HomeProps::Add("Hall", Cached("hall", Stage), t, glm::vec3(0.0f));

    // The podium left of the middle, under its spotlight; the relic stands on its cushion.
    const glm::vec3 podiumAt{-1.3f, 0.7f, 1.2f};
    HomeProps::Add("Podium", Cached("podium", Podium), t, podiumAt);
    Transform* itemPos = GameObject::Create("ItemPos", t)->transform();
    // In the hall's space the relic stands at y 0.7 + 2.2 = 2.9, and the scale below enlarges
    // whatever is parented to it by 1.6.
    itemPos->SetLocalPosition(podiumAt + glm::vec3(0.0f, 2.2f, 0.0f));
    itemPos->SetLocalScale(glm::vec3(1.6f));
    const Model& beam = Cached("beam", Beam);
    HomeProps::Add("PodiumLight", beam, t, podiumAt + glm::vec3(0.0f, 1.2f, 0.0f));
    // The position repeats girlAt from below, so the light and the auctioneers have to be moved
    // together.
    HomeProps::Add("AuctioneerLight", beam, t, {2.6f, 0.7f, 2.4f}, 0.0f, 0.8f);

    // The auctioneers behind the lectern, right of the podium, turned a little towards it.
    auto* room = hall->AddComponent<AuctionRoom>();
    room->itemPos = itemPos;
    const glm::vec3 girlAt{2.6f, 0.7f, 2.4f};
    // Both auctioneers stand on the same spot and would overlap if they were shown at once.
    room->girlNoel = BuildAuctioneer("GirlNoel", t, kNoelLook, girlAt, -14.0f);
    room->girlSecond = BuildAuctioneer("GirlSecond", t, kSecondLook, girlAt, -14.0f);
    // The lectern is not a child of the auctioneers but shares their yaw of -14. Moving or turning
    // one without the other takes the sound block out from under the gavel.
    HomeProps::Add("Lectern", Cached("lectern", Lectern), t,
                   girlAt + glm::vec3(-0.1f, 0.0f, -1.25f), -14.0f);

    // The audience in front of the stage, seen from behind.
    const glm::vec3 coats[4] = {Hex(0x3B3F6E), Hex(0x6E3B58), Hex(0x2F5E5A), Hex(0x5A4A3A)};
    const glm::vec3 hairs[3] = {Hex(0x2A1C14), Hex(0x6A4028), Hex(0xC89A4A)};
    for (int row = 0; row < 2; ++row) {
        for (int seat = 0; seat < 7; ++seat) {
            // Since 12 is a multiple of both 4 and 3, k % 12 fixes coat and hair and is enough as
            // the cache key. Row 1, seat 2 gives k 5, so coat 1 and hair 2, the same model as row
            // 0, seat 5.
            const int k = seat + row * 3;
            // The second row is shifted by half a seat, so its heads fall between those of the row
            // ahead: row 1, seat 2 sits at x -6 + 4 + 1 = -1.
            const float x = -6.0f + 2.0f * static_cast<float>(seat) + (row ? 1.0f : 0.0f);
            GameObject* bidder =
                HomeProps::Add("Bidder",
                               Cached("bidder " + std::to_string(k % 12),
                                      [&] { return Bidder(coats[k % 4], hairs[k % 3]); }),
                               t, {x, 0.2f + 0.3f * row, -2.8f - 2.2f * static_cast<float>(row)});
            // The sizes 1.0, 1.08 and 1.16 take turns, so the rows do not look uniform.
            bidder->transform()->SetLocalScale(glm::vec3(1.0f + 0.08f * static_cast<float>(k % 3)));
        }
    }

    home.auctionRoom = hall;
    // The pose hangs on poseParent, not on the hall, so it is not switched off along with it. Its
    // points are in world space and need kHallAt added.
    home.camAuctionPos =
        HallPose("CamAuctionPos", poseParent, kHallAt + glm::vec3(0.4f, 6.8f, -13.5f),
                 kHallAt + glm::vec3(0.6f, 0.9f, 0.5f));
    // A height of 0 would divide by zero below, so it counts as at least 1.
    const float height = static_cast<float>(std::max(1, Engine::Screen::height()));
    // With a fixed 46 degrees across, the vertical angle has to grow on taller screens: about 74
    // degrees at 9:16 and about 89 at 9:21. The screen is read once, when the hall is built.
    home.auctionFOV =
        VerticalFieldOfView(kAuctionWidthFOV, static_cast<float>(Engine::Screen::width()) / height);
    // The hall is handed over switched off, so whoever opens the auction has to activate it.
    hall->SetActive(false);
    return room;
}

}  // namespace

void DeferAuctionHall(const LevelSet& set, HomeManager& home) {
    // The builder runs later, when the set reference may be gone, so it keeps its own Refs to the
    // two transforms. Both the root and the camera rig must exist at this point.
    const Engine::Ref<Transform> root(set.root->transform());
    const Engine::Ref<Transform> poseParent(set.cameraRig->parent());
    // Nothing is built until the manager calls this. Every call creates a new hall and overwrites
    // the manager's fields, so it is meant to run once per scene.
    home.buildAuctionRoom = [root, poseParent](HomeManager& manager) {
        // If either transform has gone in the meantime, nothing is built and the manager's fields
        // keep their values.
        if (root && poseParent) {
            Engine::World::BuildScope scope(Engine::World::Current());
            BuildHall(root.Get(), poseParent.Get(), manager);
        }
    };
}

}  // namespace Content
