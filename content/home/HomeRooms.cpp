#include "content/home/HomeRooms.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/config/Catalogues.h"
#include "content/home/HomeProps.h"
#include "content/items/ItemLooks.h"
#include "content/items/ItemModels.h"
#include "content/scenes/LevelSet.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/UI/EventSystem.h"
#include "game/config/ItemCollectionData.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CabinetController.h"
#include "game/home/CollectionManager.h"
#include "game/home/DecorController.h"
#include "game/home/HomeManager.h"
#include "game/home/MoreSlotButton.h"
#include "game/home/ScrollShelves.h"
#include "game/home/SetItemColor.h"
#include "game/home/ShelfFruit.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;

// Where the rooms stand, away from the work table and from each other.
constexpr glm::vec3 kNoelRoomAt{-80.0f, 0.0f, 0.0f};
constexpr glm::vec3 kModernRoomAt{80.0f, 0.0f, 0.0f};
// A room: x from -kHalfWidth to kHalfWidth, the back wall at z = kBackZ, open towards -z.
constexpr float kHalfWidth = 8.0f;
constexpr float kBackZ = 5.0f;
constexpr float kFrontZ = -10.0f;
constexpr float kWallHeight = 24.0f;
constexpr float kDadoHeight = 1.5f;
// The strip of cabinets stands against the back wall; cabinets kCabinetSpacing apart.
constexpr glm::vec3 kShelvesAt{0.0f, 0.0f, 4.1f};
constexpr float kCabinetSpacing = 5.85f;
// The level index from which a won level's decoration belongs in the second room.
constexpr int kSecondRoomLevel = 21;

// Horizontal fields of view of the room views (degrees), kept from 9:16 to 9:21.
constexpr float kCollectionWidthFOV = 38.0f;
constexpr float kDecorWidthFOV = 58.0f;

struct RoomLook {
    glm::vec3 wallLow, wallHigh, glow;  // back wall gradient and the soft light pool on it
    glm::vec3 paper;                    // the paper's pattern tint
    const char* paperPattern;
    glm::vec3 dadoLow, dadoHigh;
    glm::vec3 floorBase, floorInk;
    const char* floorPattern;
    glm::vec3 trim;
};

const RoomLook kNoelLook{
    {0.99f, 0.86f, 0.78f},
    {0.96f, 0.68f, 0.62f},
    {1.0f, 0.95f, 0.82f},
    {0.93f, 0.90f, 0.88f},
    "bands",
    {0.20f, 0.55f, 0.38f},
    {0.27f, 0.64f, 0.45f},
    {0.80f, 0.56f, 0.38f},
    {0.70f, 0.46f, 0.30f},
    "stripes",
    {1.0f, 0.96f, 0.88f},
};
const RoomLook kModernLook{
    {0.84f, 0.96f, 0.93f},
    {0.62f, 0.85f, 0.88f},
    {1.0f, 1.0f, 0.96f},
    {0.96f, 0.98f, 0.98f},
    "dots",
    {0.98f, 0.98f, 0.97f},
    {1.0f, 1.0f, 1.0f},
    {0.93f, 0.84f, 0.72f},
    {0.88f, 0.77f, 0.63f},
    "stripes",
    {1.0f, 1.0f, 1.0f},
};

std::shared_ptr<Engine::Texture> Pattern(glm::vec3 ink, const char* pattern, float scale,
                                         glm::vec3 base = glm::vec3(1.0f)) {
    ItemSurface surface;
    surface.name = "room";
    surface.baseColor = glm::vec4(base, 1.0f);
    surface.patternColor = glm::vec4(ink, 1.0f);
    surface.pattern = pattern;
    surface.patternScale = scale;
    return BakeSurfaceTexture(surface, 128);
}

// A flat grid in the XY plane facing -z, x from -w/2 to w/2, y from y0 to y1, coloured per vertex.
std::shared_ptr<Engine::Mesh> Grid(float w, float y0, float y1, int columns, int rows,
                                   const std::function<glm::vec3(float, float)>& color,
                                   float uvPerUnit) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "room wall";
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float x = -w * 0.5f + w * static_cast<float>(c) / static_cast<float>(columns);
            const float y = y0 + (y1 - y0) * static_cast<float>(r) / static_cast<float>(rows);
            positions.emplace_back(x, y, 0.0f);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
            uv.emplace_back(x * uvPerUnit, y * uvPerUnit);
            colors.emplace_back(color(x, y), 1.0f);
        }
    }
    std::vector<std::uint32_t> indices;
    const auto at = [columns](int r, int c) {
        return static_cast<std::uint32_t>(r * (columns + 1) + c);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            indices.insert(indices.end(), {at(r, c), at(r + 1, c), at(r + 1, c + 1)});
            indices.insert(indices.end(), {at(r, c), at(r + 1, c + 1), at(r, c + 1)});
        }
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

GameObject* AddMesh(const char* name, Transform* parent, std::shared_ptr<Engine::Mesh> mesh,
                    std::shared_ptr<Engine::Material> material, glm::vec3 position,
                    float yaw = 0.0f) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    object->AddComponent<Engine::MeshFilter>()->SetMesh(std::move(mesh));
    object->AddComponent<Engine::MeshRenderer>()->SetMaterial(std::move(material));
    return object;
}

std::shared_ptr<Engine::Material> VertexColored(const char* name,
                                                std::shared_ptr<Engine::Texture> texture) {
    auto material = std::make_shared<Engine::Material>(Engine::MaterialKind::Unlit);
    material->name = name;
    material->texture = std::move(texture);
    material->vertexColorTint = true;
    return material;
}

// Walls (back and both sides, papered above a dado), the floor and the skirting.
void BuildShell(Transform* room, const RoomLook& look, float wallHeight = kWallHeight) {
    const float depth = kBackZ - kFrontZ;
    auto paper = VertexColored("wallpaper", Pattern(look.paper, look.paperPattern, 6.0f));
    auto dado = VertexColored("dado", Pattern(glm::vec3(0.92f), "bands", 3.0f));
    // The back wall brightens into a soft pool of light above the cabinets; the sides darken a
    // little towards the front.
    const auto backColor = [look](float x, float y) {
        glm::vec3 c = glm::mix(look.wallLow, look.wallHigh, glm::smoothstep(1.5f, 8.0f, y));
        const float gx = x / 6.5f, gy = (y - 4.2f) / 3.0f;
        return glm::mix(c, look.glow, std::exp(-(gx * gx + gy * gy)) * 0.75f);
    };
    const auto sideColor = [look, depth](float x, float y) {
        const float front = (x + depth * 0.5f) / depth;  // 0 at the front, 1 at the back
        glm::vec3 c = glm::mix(look.wallLow, look.wallHigh, glm::smoothstep(1.5f, 8.0f, y));
        return c * (0.86f + 0.1f * front);
    };
    const auto dadoColor = [look](float, float y) {
        return glm::mix(look.dadoLow, look.dadoHigh, y / kDadoHeight);
    };
    AddMesh("BackWall", room,
            Grid(2.0f * kHalfWidth, kDadoHeight, wallHeight, 44, 24, backColor, 0.4f), paper,
            {0.0f, 0.0f, kBackZ});
    AddMesh("BackDado", room, Grid(2.0f * kHalfWidth, 0.0f, kDadoHeight, 8, 2, dadoColor, 0.5f),
            dado, {0.0f, 0.0f, kBackZ - 0.01f});
    const float midZ = (kBackZ + kFrontZ) * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The left wall faces +x (yaw -90), the right wall -x (yaw 90).
        const float yaw = side * 90.0f;
        // Grid x runs along the wall; for the left wall it runs from the front to the back.
        const auto color = [sideColor, side](float x, float y) { return sideColor(-side * x, y); };
        AddMesh(side < 0 ? "LeftWall" : "RightWall", room,
                Grid(depth, kDadoHeight, wallHeight, 30, 24, color, 0.4f), paper,
                {side * kHalfWidth, 0.0f, midZ}, yaw);
        AddMesh(side < 0 ? "LeftDado" : "RightDado", room,
                Grid(depth, 0.0f, kDadoHeight, 6, 2, dadoColor, 0.5f), dado,
                {side * (kHalfWidth - 0.01f), 0.0f, midZ}, yaw);
    }
    auto floor = std::make_shared<Engine::Material>(Engine::MaterialKind::Lit, glm::vec4(1.0f));
    floor->name = "room floor";
    floor->texture = Pattern(look.floorInk, look.floorPattern, 1.0f, look.floorBase);
    floor->textureScale = glm::vec2(12.0f);
    floor->gloss = 0.35f;
    GameObject* floorObject =
        AddMesh("Floor", room, Engine::Primitives::Plane({2.0f * kHalfWidth, depth}), floor,
                {0.0f, 0.0f, midZ});
    floorObject->GetComponent<Engine::MeshRenderer>()->SetContactShadow(false);
    // A trim rail over the dado and the skirting all round.
    auto trim =
        std::make_shared<Engine::Material>(Engine::MaterialKind::Lit, glm::vec4(look.trim, 1.0f));
    trim->name = "room trim";
    trim->gloss = 0.6f;
    const auto rail = [&](const char* name, glm::vec3 at, glm::vec3 size) {
        AddMesh(name, room, Engine::Primitives::Box(size), trim, at);
    };
    rail("BackRail", {0.0f, kDadoHeight, kBackZ - 0.05f}, {2.0f * kHalfWidth, 0.12f, 0.1f});
    rail("BackSkirting", {0.0f, 0.1f, kBackZ - 0.04f}, {2.0f * kHalfWidth, 0.2f, 0.08f});
    for (float side : {-1.0f, 1.0f}) {
        rail(side < 0 ? "LeftRail" : "RightRail", {side * (kHalfWidth - 0.05f), kDadoHeight, midZ},
             {0.1f, 0.12f, depth});
        rail(side < 0 ? "LeftSkirting" : "RightSkirting", {side * (kHalfWidth - 0.04f), 0.1f, midZ},
             {0.08f, 0.2f, depth});
    }
}

void FurnishNoel(Transform* room) {
    using namespace HomeProps;
    Add("NoelTree", Furniture("noel_tree"), room, {-5.5f, 0.0f, 2.5f}, 0.0f, 1.0f);
    Add("Presents", Furniture("presents"), room, {-3.7f, 0.0f, 1.2f}, 20.0f);
    Add("Fireplace", Furniture("fireplace"), room, {-7.55f, 0.0f, -2.2f}, -90.0f);
    Add("SnowWindow", Furniture("snow_window"), room, {7.9f, 4.3f, -1.0f}, 90.0f);
    Add("Garland", Furniture("garland"), room, {0.0f, 7.45f, kBackZ - 0.2f}, 0.0f, 0.95f);
    Add("Rug", Furniture("noel_rug"), room, {0.0f, 0.0f, -2.8f}, 0.0f, 0.8f);
}

void FurnishModern(Transform* room) {
    using namespace HomeProps;
    Add("SkyWindow", Furniture("sky_window"), room, {7.9f, 4.4f, -0.2f}, 90.0f, 1.1f);
    Add("Sideboard", Furniture("sideboard"), room, {7.3f, 0.0f, -3.9f}, 90.0f);
    Add("ShelfPlant", Furniture("shelf_plant"), room, {7.2f, 1.4f, -4.7f});
    Add("Rug", Furniture("round_rug"), room, {0.0f, 0.0f, -2.6f}, 0.0f, 1.1f);
    Add("Stool", Furniture("modern_stool"), room, {2.6f, 0.0f, -2.4f});
    Add("CornerPlant", Furniture("shelf_plant"), room, {5.9f, 0.0f, 0.8f}, 40.0f, 2.0f);
    for (float x : {-2.8f, 2.8f}) {
        Add("PendantLamp", Furniture("pendant_lamp"), room, {x, 7.0f, -3.0f});
    }
}

// Where a decoration stands in its room and how tall (or, on a wall, how wide) it is.
struct DecorSpot {
    glm::vec3 at;
    float yaw;
    float size;
    bool onWall;
};

DecorSpot SpotFor(const std::string& key, int indexInRoom) {
    if (key == "potted_plant") {
        return {{5.4f, 0.0f, -1.6f}, -20.0f, 3.2f, false};
    }
    if (key == "floor_lamp") {
        return {{-5.6f, 0.0f, 2.6f}, 30.0f, 4.8f, false};
    }
    if (key == "painting") {
        return {{-7.85f, 4.8f, -1.0f}, -90.0f, 3.0f, true};
    }
    if (key == "sofa") {
        return {{-6.5f, 0.0f, -1.0f}, -90.0f, 2.0f, false};
    }
    // Any other decoration stands along the front of the room.
    return {{-4.0f + 3.0f * static_cast<float>(indexInRoom), 0.0f, -4.5f}, 0.0f, 2.5f, false};
}

// The local bounds of the meshes of `object` (its own space); false without meshes.
bool LocalBounds(GameObject& object, glm::vec3& lo, glm::vec3& hi) {
    bool any = false;
    Transform* t = object.transform();
    for (const Engine::MeshFilter* filter :
         object.GetComponentsInChildren<Engine::MeshFilter>(true)) {
        if (!filter->mesh()) {
            continue;
        }
        const Engine::Bounds& b = filter->mesh()->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? b.max().x : b.min().x,
                              (corner & 2) ? b.max().y : b.min().y,
                              (corner & 4) ? b.max().z : b.min().z);
            const glm::vec3 q = t->InverseTransformPoint(filter->transform()->TransformPoint(p));
            lo = any ? glm::min(lo, q) : q;
            hi = any ? glm::max(hi, q) : q;
            any = true;
        }
    }
    return any;
}

Transform* Pose(const char* name, Transform* parent, glm::vec3 eye, glm::vec3 target) {
    Transform* pose = GameObject::Create(name, parent)->transform();
    const glm::vec3 d = glm::normalize(target - eye);
    pose->SetPosition(eye);
    pose->SetEulerAngles({glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    return pose;
}

// The decorations of the levels that belong in this room, with their viewpoints and smoke points.
void PlaceDecorations(DecorController& room, bool secondRoom, Transform* poseParent) {
    const auto catalogue = LevelCatalogue();
    const auto& plan = ItemPlan();
    Transform* t = room.transform();
    int indexInRoom = 0;
    for (std::size_t i = 0; i < catalogue->listItemCollection.size(); ++i) {
        const ItemCollectionInfo& record = catalogue->listItemCollection[i];
        if (!record.decorItem || !record.itemObj ||
            (static_cast<int>(i) + 1 >= kSecondRoomLevel) != secondRoom) {
            continue;
        }
        const DecorSpot spot = SpotFor(plan[i].key, indexInRoom++);
        GameObject* holder = GameObject::Create("Decor " + plan[i].key, t);
        holder->transform()->SetLocalPosition(spot.at);
        holder->transform()->SetLocalEulerAngles({0.0f, spot.yaw, 0.0f});
        GameObject* piece = Engine::Instantiate(*record.itemObj, holder->transform());
        glm::vec3 lo(0.0f), hi(0.0f);
        if (LocalBounds(*piece, lo, hi)) {
            const glm::vec3 size = hi - lo;
            const float measure = spot.onWall ? std::max(size.x, 0.01f) : std::max(size.y, 0.01f);
            const float scale = spot.size / measure;
            piece->transform()->SetLocalScale(glm::vec3(scale));
            // Stands on the floor (or hangs centred on its spot), centred across.
            const float y = spot.onWall ? -(lo.y + hi.y) * 0.5f * scale : -lo.y * scale;
            piece->transform()->SetLocalPosition(
                {-(lo.x + hi.x) * 0.5f * scale, y, -(lo.z + hi.z) * 0.5f * scale});
        }
        SetItemColor* looks = piece->GetComponent<SetItemColor>();
        if (!looks) {
            looks = piece->AddComponent<SetItemColor>();
            looks->id = static_cast<int>(i);
        }
        room.listItemDecor.emplace_back(looks);
        const glm::vec3 middle = holder->transform()->position() +
                                 glm::vec3(0.0f, spot.onWall ? 0.0f : spot.size * 0.5f, 0.0f);
        // The viewpoint: in the room, a little above, looking at the piece from its front.
        const glm::vec3 front = holder->transform()->TransformDirection({0.0f, 0.0f, -1.0f});
        const glm::vec3 eye =
            middle + front * 6.5f + glm::vec3(0.0f, 1.4f, 0.0f) - glm::vec3(0.0f, 0.0f, 2.0f);
        room.listCamDecorPos.emplace_back(
            Pose(("CamDecor " + plan[i].key).c_str(), poseParent, eye, middle));
        Transform* smoke = GameObject::Create("Smoke", holder->transform())->transform();
        smoke->SetPosition(middle);
        room.listSmokePos.emplace_back(smoke);
    }
}

CabinetCollection* BuildCabinet(Transform* strip, int id, int slots, bool lockable) {
    const HomeProps::CabinetModel& model = HomeProps::Cabinet(slots);
    GameObject* cabinetObject =
        HomeProps::Add("Cabinet" + std::to_string(id), model.body, strip,
                       {kCabinetSpacing * static_cast<float>(id), 0.0f, 0.0f});
    Transform* t = cabinetObject->transform();
    auto* cabinet = cabinetObject->AddComponent<CabinetCollection>();
    cabinet->cabinetId = id;
    // Bought rows: the body with as many places, its anchors moved to them (the height stays).
    cabinet->layoutSlots = [](CabinetCollection& c, int count) {
        const HomeProps::CabinetModel& shape = HomeProps::Cabinet(std::max(count, 1));
        GameObject* body = c.gameObject();
        if (auto* filter = body->GetComponent<Engine::MeshFilter>()) {
            filter->SetMesh(shape.body.mesh);
        }
        if (auto* renderer = body->GetComponent<Engine::MeshRenderer>()) {
            renderer->SetMaterials(shape.body.materials);
        }
        c.slotSize = shape.slotSize;
        const auto wanted = static_cast<std::size_t>(std::max(count, 0));
        while (c.listItemPos.size() > wanted) {
            if (Transform* extra = c.listItemPos.back().Get()) {
                extra->SetParent(nullptr, false);
                Engine::Destroy(extra->gameObject());
            }
            c.listItemPos.pop_back();
        }
        for (std::size_t s = 0; s < wanted; ++s) {
            if (s == c.listItemPos.size()) {
                c.listItemPos.emplace_back(
                    GameObject::Create("Slot" + std::to_string(s), c.transform())->transform());
            }
            if (Transform* slot = c.listItemPos[s].Get()) {
                slot->SetLocalPosition(shape.slots[s]);
            }
        }
    };
    cabinet->layoutSlots(*cabinet, slots);
    // The more-slots button on the plinth.
    GameObject* more = HomeProps::Add("MoreSlotButton", HomeProps::Furniture("slot_button"), t,
                                      {0.0f, 0.29f, -0.66f});
    auto* moreCollider = more->AddComponent<Engine::BoxCollider>();
    moreCollider->SetSize({1.3f, 0.34f, 0.2f});
    more->AddComponent<MoreSlotButton>()->cabinet = cabinet;
    more->SetActive(false);
    cabinet->moreSlotButton = more;
    // The touch area of the shelves: the cabinet's back, so the items in front are touched
    // first (a tap on an item opens it; a drag anywhere swipes the shelves).
    auto* area = cabinetObject->AddComponent<Engine::BoxCollider>();
    area->SetCenter({0.0f, model.height * 0.5f, 0.5f});
    area->SetSize({model.width, model.height, 0.1f});
    auto* swipe = cabinetObject->AddComponent<ShelfFruit>();
    swipe->cabinet = cabinet;
    // The shield in front of the shelves, on in the decor view.
    GameObject* shield = GameObject::Create("TouchShield", t);
    auto* shieldCollider = shield->AddComponent<Engine::BoxCollider>();
    shieldCollider->SetCenter({0.0f, model.height * 0.5f, -0.75f});
    shieldCollider->SetSize({model.width, model.height, 0.1f});
    shieldCollider->SetEnabled(false);
    shield->AddComponent<CabinetController>()->col = shieldCollider;
    if (lockable) {
        GameObject* cover = GameObject::Create("LockedCover", t);
        HomeProps::Add("Glass", HomeProps::Furniture("lock_glass"), cover->transform(),
                       {0.0f, model.height * 0.5f, -0.62f});
        HomeProps::Add("Padlock", HomeProps::Furniture("padlock"), cover->transform(),
                       {0.0f, model.height * 0.5f - 0.6f, -0.9f}, 0.0f, 1.3f);
        cabinet->lockedCover = cover;
    }
    return cabinet;
}

DecorController* BuildRoom(const char* name, Transform* parent, glm::vec3 at, const RoomLook& look,
                           void (*furnish)(Transform*)) {
    GameObject* roomObject = GameObject::Create(name, parent);
    roomObject->transform()->SetLocalPosition(at);
    BuildShell(roomObject->transform(), look);
    furnish(roomObject->transform());
    auto* room = roomObject->AddComponent<DecorController>();
    room->shelvesAnchor = GameObject::Create("ShelvesAnchor", roomObject->transform())->transform();
    room->shelvesAnchor->SetLocalPosition(kShelvesAt);
    return room;
}

}  // namespace

GameObject* BuildRoomModel(int theme, Transform* parent) {
    // Walls just above the garland and the lamps, so a picture framing the model shows the room.
    constexpr float kModelWallHeight = 9.0f;
    const bool noel = theme <= 1;
    GameObject* model = GameObject::Create(noel ? "NoelRoomModel" : "ModernRoomModel", parent);
    BuildShell(model->transform(), noel ? kNoelLook : kModernLook, kModelWallHeight);
    (noel ? FurnishNoel : FurnishModern)(model->transform());
    for (int id = 0; id < 2; ++id) {
        const HomeProps::CabinetModel& cabinet =
            HomeProps::Cabinet(CollectionManager::SlotCount(id));
        GameObject* body =
            HomeProps::Add("Cabinet" + std::to_string(id), cabinet.body, model->transform(),
                           kShelvesAt + glm::vec3(kCabinetSpacing * id, 0.0f, 0.0f));
        if (id == 1) {
            HomeProps::Add("Padlock", HomeProps::Furniture("padlock"), body->transform(),
                           {0.0f, cabinet.height * 0.5f - 0.6f, -0.9f}, 0.0f, 1.3f);
        }
    }
    return model;
}

float VerticalFieldOfView(float horizontalDegrees, float aspect) {
    const float half = glm::radians(horizontalDegrees) * 0.5f;
    return glm::degrees(2.0f * std::atan(std::tan(half) / std::max(aspect, 0.1f)));
}

namespace {

// The rooms built a piece at a time (each piece in a build scope of its own, the rooms hidden as
// soon as they are made), in the order a whole build makes them.
struct RoomsBuild {
    Engine::Ref<Transform> root;
    Engine::Ref<Transform> poseParent;
    HomeRooms rooms;
    int next = 0;

    // Builds the next piece; false once the rooms are complete (or their parents are gone).
    bool Step(HomeManager& home) {
        if (!root || !poseParent) {
            return false;
        }
        Engine::World::BuildScope scope(Engine::World::Current());
        switch (next++) {
            case 0:
                rooms.noelRoom =
                    BuildRoom("NoelRoom", root.Get(), kNoelRoomAt, kNoelLook, FurnishNoel);
                rooms.noelRoom->gameObject()->SetActive(false);
                return true;
            case 1:
                rooms.modernRoom =
                    BuildRoom("ModernRoom", root.Get(), kModernRoomAt, kModernLook, FurnishModern);
                rooms.modernRoom->gameObject()->SetActive(false);
                return true;
            case 2:
                BuildShelves();
                return true;
            case 3:
                PlaceDecorations(*rooms.noelRoom, false, poseParent.Get());
                return true;
            case 4:
                PlaceDecorations(*rooms.modernRoom, true, poseParent.Get());
                return true;
            default:
                Finish(home);
                return false;
        }
    }

    // The strip of cabinets starts in the Noel room; each room view takes it in.
    void BuildShelves() {
        GameObject* strip = GameObject::Create("Shelves", rooms.noelRoom->shelvesAnchor.Get());
        rooms.shelves = strip->AddComponent<ScrollShelves>();
        rooms.shelves->changeAllSize = true;
        // The room views keep their width on every phone, so the cabinets keep their size there.
        rooms.shelves->defaultScreenRatio = 9.0f / 21.0f;
        std::vector<CabinetCollection*> cabinets = {
            BuildCabinet(strip->transform(), 0, 10, false),
            BuildCabinet(strip->transform(), 1, 12, true),
        };
        for (CabinetCollection* cabinet : cabinets) {
            rooms.shelves->listScrollObject.emplace_back(cabinet->transform());
            rooms.shelves->posTab.push_back(-cabinet->transform()->localPosition().x);
            cabinet->GetComponent<ShelfFruit>()->scrollShelves = rooms.shelves;
        }
        rooms.collection =
            GameObject::Create("CollectionManager", root.Get())->AddComponent<CollectionManager>();
        for (CabinetCollection* cabinet : cabinets) {
            rooms.collection->listCabinet.emplace_back(cabinet);
        }
        rooms.collection->shelvesRoot = strip->transform();
    }

    // The poses: the cabinets close up, the whole room from above its open side.
    void Finish(HomeManager& home) {
        Transform* poses = poseParent.Get();
        const auto collectionPose = [&](const char* name, glm::vec3 at) {
            return Pose(name, poses, at + glm::vec3(0.0f, 3.1f, -6.0f),
                        at + glm::vec3(0.0f, 2.85f, kShelvesAt.z));
        };
        const auto decorPose = [&](const char* name, glm::vec3 at) {
            return Pose(name, poses, at + glm::vec3(0.0f, 6.8f, -12.5f),
                        at + glm::vec3(0.0f, 2.6f, 1.0f));
        };
        home.camCollectionPos = collectionPose("CamCollectionPos", kNoelRoomAt);
        home.camDecorPos = decorPose("CamDecorPos", kNoelRoomAt);
        home.camCollection2Pos = collectionPose("CamCollection2Pos", kModernRoomAt);
        home.camDecor2Pos = decorPose("CamDecor2Pos", kModernRoomAt);
        home.noelRoom = rooms.noelRoom;
        home.decor2Room = rooms.modernRoom;
        const float height = static_cast<float>(std::max(1, Engine::Screen::height()));
        const float aspect = static_cast<float>(Engine::Screen::width()) / height;
        home.collectionFOV = VerticalFieldOfView(kCollectionWidthFOV, aspect);
        home.decorFOV = VerticalFieldOfView(kDecorWidthFOV, aspect);
    }
};

// Touches that meet no interface element go to the 3D object under them, as the main camera sees
// it (the shelves, their items, the locked cabinet, the gift box).
void RouteWorldTouches() {
    Engine::UI::EventSystem::SetWorldRaycaster([](const glm::vec2& point) -> GameObject* {
        Engine::Camera* camera = Engine::Camera::main();
        if (!camera) {
            return nullptr;
        }
        const auto hit = Engine::Physics::Raycast(camera->ScreenPointToRay(point));
        return hit ? hit->gameObject() : nullptr;
    });
}

}  // namespace

HomeRooms BuildHomeRooms(const LevelSet& set, HomeManager& home) {
    RoomsBuild build;
    build.root = Engine::Ref<Transform>(set.root->transform());
    build.poseParent = Engine::Ref<Transform>(set.cameraRig->parent());
    while (build.Step(home)) {
    }
    RouteWorldTouches();
    return build.rooms;
}

void DeferHomeRooms(const LevelSet& set, HomeManager& home) {
    auto build = std::make_shared<RoomsBuild>();
    build->root = Engine::Ref<Transform>(set.root->transform());
    build->poseParent = Engine::Ref<Transform>(set.cameraRig->parent());
    home.buildRoomsStep = [build](HomeManager& manager) { return build->Step(manager); };
    RouteWorldTouches();
}

}  // namespace Content
