#include "content/pooling/PoolServices.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "content/canvas/PopupKit.h"
#include "content/config/Catalogues.h"
#include "content/effects/ParticlePresets.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/items/ItemTemplates.h"
#include "content/pooling/PooledParticles.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Fracture/ShellFracture.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/DisableObject.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/PoolingManager.h"
#include "game/Pooling/ePrefabPool.h"
#include "game/gameplay/BubbleController.h"
#include "game/gameplay/EggController.h"

namespace Content {

using namespace Halvek::ObjectPool;
using Engine::GameObject;

namespace {

Engine::UI::RectTransform* SizeRect(GameObject& object, glm::vec2 size) {
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(object.transform());
    rect->SetSizeDelta(size);
    return rect;
}

// The outline colour of the interface's texts.
constexpr glm::vec4 kTextOutline{0.16f, 0.22f, 0.42f, 1.0f};

Engine::UI::Text* AddText(GameObject& object, std::string text, int size, glm::vec4 color) {
    auto* label = object.AddComponent<Engine::UI::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    label->SetColor(color);
    return label;
}

std::shared_ptr<Engine::Material> Look(glm::vec4 color, const char* name, float gloss,
                                       Engine::MaterialKind kind = Engine::MaterialKind::Lit) {
    auto material = std::make_shared<Engine::Material>(kind, color);
    material->name = name;
    material->gloss = gloss;
    return material;
}

std::shared_ptr<Engine::Prefab> MakePrefab(std::string name, bool ui,
                                           std::function<void(GameObject&)> build) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = std::move(name);
    prefab->build = std::move(build);
    if (ui) {
        prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
    }
    return prefab;
}

// A coin in the world: a thin gold disc standing up to face the camera.
void BuildWorldIcon(GameObject& root) {
    static const auto disc = Engine::Primitives::Cylinder(0.25f, 0.05f);
    static const auto gold =
        Look(glm::vec4(1.0f, 0.80f, 0.30f, 1.0f), "coin", 0.8f, Engine::MaterialKind::Finished);
    root.transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    root.AddComponent<Engine::MeshFilter>()->SetMesh(disc);
    root.AddComponent<Engine::MeshRenderer>()->SetMaterial(gold);
    root.AddComponent<BasePooling>();
}

// The praise words: keys of the string tables (content/strings/<code>.json).
constexpr const char* kPraiseNice = "praise.nice";
constexpr const char* kPraiseGreat = "praise.great";
constexpr const char* kPraisePerfect = "praise.perfect";

// A praise word that pops over the item and goes after a moment.
std::function<void(GameObject&)> PraiseText(const char* word, glm::vec4 color) {
    return [word, color](GameObject& root) {
        SizeRect(root, glm::vec2(520.0f, 120.0f));
        PopupKit::Translate(AddText(root, word, 84, color));
        // The navy outline of the game's other texts, so the word reads over any item.
        auto* outline = root.AddComponent<Engine::UI::Outline>();
        outline->SetEffectColor(kTextOutline);
        outline->SetEffectDistance({4.0f, -4.0f});
        root.AddComponent<Halvek::ObjectPool::DisableObject>()->timerOff = 1.2f;
        root.AddComponent<BasePooling>();
    };
}

// A soap bubble left on the item while washing: a trigger sphere on the bubble layer (so the
// cleaner keeps new bubbles apart and the stream passes through) and a see-through ball that
// grows and fades, each bubble with its own material.
void BuildBubble(GameObject& root) {
    constexpr float kRadius = 0.06f;
    static const auto ball = Engine::Primitives::Sphere(kRadius, 16, 8);
    static const auto soap = Look(glm::vec4(0.90f, 0.96f, 1.0f, 1.0f), "bubble", 0.9f,
                                  Engine::MaterialKind::Transparent);
    root.SetLayer(BubbleController::kLayer);
    auto* trigger = root.AddComponent<Engine::SphereCollider>();
    trigger->SetRadius(kRadius);
    trigger->SetIsTrigger(true);
    GameObject* visual = GameObject::Create("bubble", root.transform());
    visual->AddComponent<Engine::MeshFilter>()->SetMesh(ball);
    auto* renderer = visual->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(std::make_shared<Engine::Material>(*soap));
    auto* controller = root.AddComponent<BubbleController>();
    controller->meshRenderer = renderer;
    controller->bubble = visual;
}

std::shared_ptr<Engine::Material> Stone() {
    static const auto stone = Look(glm::vec4(0.62f, 0.55f, 0.50f, 1.0f), "rock", 0.2f);
    return stone;
}
std::shared_ptr<Engine::Material> StoneInside() {
    static const auto inside = Look(glm::vec4(0.56f, 0.49f, 0.45f, 1.0f), "rock inside", 0.05f);
    return inside;
}

// A breakable shell around the item: whole until the hammer demolishes it, cut into pieces then.
void AddShell(GameObject& root, const std::shared_ptr<Engine::Mesh>& mesh,
              std::vector<std::shared_ptr<Engine::Material>> looks, int pieces) {
    root.AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
    auto* renderer = root.AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterials(looks);
    renderer->SetContactShadow(true);
    auto* body = root.AddComponent<Engine::FractureBody>();
    body->mesh = mesh;
    body->materials = std::move(looks);
    body->pieceCount = pieces;
    body->SetSimulationType(Engine::FractureSimulation::Inactive);
    root.AddComponent<Engine::MeshCollider>()->SetSharedMesh(mesh);
    root.AddComponent<BasePooling>();
}

std::shared_ptr<Engine::Material> StoneCracked(int stage) {
    static const auto once = Look(glm::vec4(0.55f, 0.48f, 0.44f, 1.0f), "rock cracked", 0.15f);
    static const auto twice = Look(glm::vec4(0.47f, 0.40f, 0.37f, 1.0f), "rock crumbling", 0.1f);
    return stage == 1 ? once : twice;
}

// A rock a relic is found in, as the level puts it on the turntable (at `poolScale`). Its cavity
// is sized from the catalogue: every relic found in a rock of its kind fits inside at
// `relicScale` of its size on the turntable (the item holder's world scale), and the shell is
// as thick again around it. Relics are held smaller than on the turntable so that the rocks stand
// about 4.3 world units whatever their relics' size (at full size the rock around the longest
// relic would be twice as wide as the level view); the hammer grows the freed relic back on its
// way to the turntable.
struct RockSpec {
    Engine::RockShape shape;
    RockType type;
    std::uint32_t seed;
    float poolScale;
    float holderYaw;  // degrees; the wide rock holds long items along its length
    float relicScale;
};

constexpr RockSpec kSquareRock{Engine::RockShape::Square, RockType::Square, 11, 3.5f, 0.0f, 0.65f};
constexpr RockSpec kTallRock{Engine::RockShape::Tall, RockType::Vertical, 21, 3.5f, 0.0f, 0.65f};
constexpr RockSpec kWideRock{Engine::RockShape::Wide, RockType::Horizontal, 31, 3.0f, 90.0f, 0.55f};

// The shell's size over its cavity's (the shell keeps the cavity within 0.6 of its size).
constexpr float kShellOverCavity = 1.72f;
// Room left around the largest relic, as a share of its size.
constexpr float kCavitySpare = 0.04f;

// World units: the box every relic of the rock's kind needs, turned as the holder turns it.
glm::vec3 CavityFor(const RockSpec& shapeInfo) {
    glm::vec3 size(0.0f);
    const auto& levels = LevelCatalogue()->listItemCollection;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].rockType != shapeInfo.type) {
            continue;
        }
        const int level = static_cast<int>(i);
        glm::vec3 item =
            ItemModelBounds(level).size() * WashItemScale(level) * shapeInfo.relicScale;
        if (shapeInfo.holderYaw != 0.0f) {
            std::swap(item.x, item.z);
        }
        size = glm::max(size, item);
    }
    if (size == glm::vec3(0.0f)) {
        size = glm::vec3(1.0f);  // no relic of this kind in the catalogue
    }
    return size * (1.0f + kCavitySpare);
}

// Height the rock's shape is worked out at (world units of the shell builder's lumps).
constexpr float kShapingHeight = 2.4f;

// Pieces the hammer strikes, and what each breaks into.
constexpr int kRockPieces = 13;
constexpr int kRockPiecesBelow = 6;
// Mass per cubic world unit of the pieces: heavy enough that the strike's push sends chips a
// short way rather than out of the room.
constexpr float kRockDensity = 40.0f;

// One rock's mesh (standing on its local origin) and its pieces, made once per shape.
struct RockAssets {
    std::shared_ptr<Engine::Mesh> mesh;
    std::shared_ptr<const Engine::FragmentList> pieces;
    glm::vec3 cavityFloor{0.0f};
};

const RockAssets& AssetsOf(const RockSpec& shapeInfo) {
    static std::map<Engine::RockShape, RockAssets> made;
    RockAssets& assets = made[shapeInfo.shape];
    if (assets.mesh) {
        return assets;
    }
    // Shaped at a fixed height (the lumps' noise is measured in the mesh's units, so every rock
    // gets lumps of the same share of its size), then scaled to the rock's world size over its
    // scale on the turntable and stood on its local origin.
    const glm::vec3 cavity = CavityFor(shapeInfo);
    const glm::vec3 outer = cavity * kShellOverCavity;
    const float shaping = kShapingHeight / outer.y;
    Engine::RockShellOptions options =
        Engine::ShellBuilder::RockPreset(shapeInfo.shape, shapeInfo.seed);
    options.outerSize = outer * shaping;
    options.cavitySize = cavity * shaping;
    options.lumpiness = 0.25f;  // a boulder, not a pebble
    options.subdivisions = 9;
    assets.mesh = Engine::ShellBuilder::Rock(options);
    const float lift = -assets.mesh->bounds().min().y;
    const float toLocal = 1.0f / (shaping * shapeInfo.poolScale);
    std::vector<glm::vec3> vertices = assets.mesh->vertices();
    for (glm::vec3& v : vertices) {
        v = (v + glm::vec3(0.0f, lift, 0.0f)) * toLocal;
    }
    assets.mesh->SetVertices(std::move(vertices));
    assets.mesh->RecalculateBounds();
    // The item stands a hair above the cavity's floor.
    const float floor = lift - options.cavitySize.y * 0.5f;
    assets.cavityFloor =
        glm::vec3(0.0f, floor * toLocal + cavity.y * 0.004f / shapeInfo.poolScale, 0.0f);
    Engine::ShellFractureOptions cut;
    cut.pieces = kRockPieces;
    cut.seed = shapeInfo.seed;
    cut.depth = 1;
    cut.piecesBelow = kRockPiecesBelow;
    assets.pieces = std::make_shared<const Engine::FragmentList>(
        Engine::ShellFracture::Split(*assets.mesh, cut));
    return assets;
}

std::function<void(GameObject&)> Rock(const RockSpec& shapeInfo) {
    return [shapeInfo](GameObject& root) {
        const RockAssets& assets = AssetsOf(shapeInfo);
        const std::vector<std::shared_ptr<Engine::Material>> looks = {Stone(), StoneInside()};
        root.AddComponent<Engine::MeshFilter>()->SetMesh(assets.mesh);
        auto* renderer = root.AddComponent<Engine::MeshRenderer>();
        renderer->SetMaterials(looks);
        renderer->SetContactShadow(true);
        auto* body = root.AddComponent<Engine::FractureBody>();
        body->mesh = assets.mesh;
        body->materials = looks;
        body->fragments = assets.pieces;
        body->density = kRockDensity;
        body->SetSimulationType(Engine::FractureSimulation::Inactive);
        body->SetEnabled(false);
        root.AddComponent<Engine::MeshCollider>()->SetSharedMesh(assets.mesh);

        Engine::Transform* holder = GameObject::Create("ItemHolder", root.transform())->transform();
        holder->SetLocalPosition(assets.cavityFloor);
        holder->SetLocalEulerAngles({0.0f, shapeInfo.holderYaw, 0.0f});
        holder->SetLocalScale(glm::vec3(shapeInfo.relicScale / shapeInfo.poolScale));

        auto* rock = root.AddComponent<EggController>();
        rock->matDefault = Stone();
        rock->mat1 = StoneCracked(1);
        rock->mat2 = StoneCracked(2);
        rock->meshRenderer = renderer;
        rock->eggObj = &root;
        rock->fractureBody = body;
        rock->itemHolder = holder;
    };
}

std::shared_ptr<Engine::Mesh> EggMesh() {
    static const auto egg = Engine::ShellBuilder::Egg({});
    return egg;
}

std::shared_ptr<Engine::Material> Shell() {
    static const auto shell = Look(glm::vec4(0.97f, 0.93f, 0.84f, 1.0f), "egg", 0.35f);
    return shell;
}

// An egg holding the item, whole.
void BuildEgg(GameObject& root) {
    root.AddComponent<Engine::MeshFilter>()->SetMesh(EggMesh());
    root.AddComponent<Engine::MeshRenderer>()->SetMaterial(Shell());
    root.AddComponent<BasePooling>();
}

void BuildCrackEgg(GameObject& root) {
    AddShell(root, EggMesh(),
             {Shell(), Look(glm::vec4(1.0f, 0.98f, 0.92f, 1.0f), "egg inside", 0.1f)}, 10);
}

// A soft grey puff that ends itself.
void BuildSmoke(GameObject& root) {
    ParticlePresets::Smoke(*root.AddComponent<Engine::ParticleSystem>());
    root.AddComponent<Halvek::ObjectPool::DisableObject>()->timerOff = 2.0f;
    root.AddComponent<PooledParticles>();
}

struct TemplateEntry {
    ePrefabPool name;
    bool ui;
    std::function<void(GameObject&)> build;
};

const std::vector<TemplateEntry>& Templates() {
    static const std::vector<TemplateEntry> templates = {
        {ePrefabPool::ItemRewardUIShow, true, BuildRewardBanner},
        {ePrefabPool::ItemShowUIPrefab, true, BuildFlyingIcon},
        {ePrefabPool::ItemShowSpritePrefab, false, BuildWorldIcon},
        {ePrefabPool::ToastDisplayItem, true, BuildToast},
        {ePrefabPool::TextVFXNormal, true,
         PraiseText(kPraiseNice, glm::vec4(0.55f, 0.9f, 1.0f, 1))},
        {ePrefabPool::TextVFXGreat, true, PraiseText(kPraiseGreat, glm::vec4(0.6f, 1.0f, 0.5f, 1))},
        {ePrefabPool::TextVFXPerfect, true,
         PraiseText(kPraisePerfect, glm::vec4(1.0f, 0.82f, 0.25f, 1))},
        {ePrefabPool::Bubble, false, BuildBubble},
        {ePrefabPool::Egg, false, BuildEgg},
        {ePrefabPool::RockVertical, false, Rock(kTallRock)},
        {ePrefabPool::CrackEgg, false, BuildCrackEgg},
        {ePrefabPool::RockSquare, false, Rock(kSquareRock)},
        {ePrefabPool::RockHorizontal, false, Rock(kWideRock)},
        {ePrefabPool::SmokeExplosion, false, BuildSmoke},
    };
    return templates;
}

Engine::PrefabRef LoadTemplate(ePrefabPool name) {
    return Engine::Resources::Load<Engine::Prefab>(PoolTemplatePath(name));
}

}  // namespace

std::string PoolTemplatePath(ePrefabPool name) {
    return "Pooling/" + std::string(ToString(name));
}

std::shared_ptr<PoolingTable> MakePoolingTable() {
    auto table = std::make_shared<PoolingTable>();
    for (const TemplateEntry& entry : Templates()) {
        table->Serializers.push_back(
            {std::string(ToString(entry.name)), {{PoolTemplatePath(entry.name)}}});
    }
    return table;
}

void RegisterPoolResources() {
    if (Engine::Resources::Exists(PoolingTable::kResourcePath)) {
        return;
    }
    for (const TemplateEntry& entry : Templates()) {
        Engine::Resources::Register<Engine::Prefab>(
            PoolTemplatePath(entry.name),
            MakePrefab(std::string(ToString(entry.name)), entry.ui, entry.build));
    }
    Engine::Resources::Register<PoolingTable>(PoolingTable::kResourcePath, MakePoolingTable());
}

std::shared_ptr<PoolAsset> MakePoolAsset() {
    auto asset = std::make_shared<PoolAsset>();
    const std::pair<ePrefabPool, int> prewarmed[] = {
        {ePrefabPool::ItemShowUIPrefab, 20},  // a coin reward flies 20 icons
        {ePrefabPool::ItemRewardUIShow, 2},  {ePrefabPool::ItemShowSpritePrefab, 10},
        {ePrefabPool::ToastDisplayItem, 3},  {ePrefabPool::TextVFXNormal, 2},
        {ePrefabPool::TextVFXGreat, 2},      {ePrefabPool::TextVFXPerfect, 2},
        {ePrefabPool::Bubble, 20},           {ePrefabPool::SmokeExplosion, 2},
    };
    for (const auto& [name, amount] : prewarmed) {
        PoolAssetItem item;
        item._key = std::string(ToString(name));
        item.key = name;
        if (auto prefab = LoadTemplate(name)) {
            item.ListPooling.push_back(std::move(prefab));
        }
        item.amount = amount;
        asset->poolAsset.push_back(std::move(item));
    }
    return asset;
}

PoolingManager* BuildPoolServices(Engine::Transform* parent) {
    RegisterPoolResources();
    // Wired before Awake, as an editor would have saved it.
    Engine::World::BuildScope scope(Engine::World::Current());
    auto* manager = GameObject::Create("PoolingManager", parent)->AddComponent<PoolingManager>();
    manager->Serializers = MakePoolAsset();
    return manager;
}

}  // namespace Content
