#include "content/scenes/GamePlayScene.h"

#include <memory>

#include "content/ads/AdsContent.h"
#include "content/audio/AudioServices.h"
#include "content/canvas/CanvasContent.h"
#include "content/canvas/SceneFlowContent.h"
#include "content/config/CoreServices.h"
#include "content/pooling/PoolServices.h"
#include "content/remote/RemoteDefaults.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "game/Canvas/CanvasManager.h"

namespace Content {
namespace {

using namespace Engine;

std::shared_ptr<Material> Lit(glm::vec4 color, float gloss = 0.2f) {
    auto material = std::make_shared<Material>(MaterialKind::Lit, color);
    material->gloss = gloss;
    return material;
}

GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> look,
                  glm::vec3 position, Transform* parent = nullptr, bool contactShadow = true) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(std::move(look));
    renderer->SetContactShadow(contactShadow);
    return object;
}

// The camera, the light and the work table with its big and small turntable; the level content
// stands on the turntables.
void BuildWorkTable() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 3.6f, -7.6f});
    cameraObject->transform()->LookAt({0.0f, 0.95f, 0.4f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->clearFlags = CameraClearFlags::Gradient;
    camera->backgroundColor = {0.86f, 0.95f, 1.0f, 1.0f};
    camera->backgroundTopColor = {0.42f, 0.70f, 0.97f, 1.0f};

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({48.0f, 25.0f, 0.0f});
    sun->AddComponent<Light>();

    Solid("Floor", Primitives::Plane({40.0f, 40.0f}), Lit({0.98f, 0.92f, 0.84f, 1.0f}, 0.1f),
          {0.0f, 0.0f, 0.0f}, nullptr, false);
    GameObject* table = Solid("WorkTable", Primitives::Box({3.0f, 0.24f, 2.2f}),
                              Lit({0.96f, 0.78f, 0.56f, 1.0f}, 0.3f), {0.0f, 0.75f, 0.6f});
    Solid("TableLegs", Primitives::Box({2.7f, 0.64f, 1.9f}), Lit({0.80f, 0.60f, 0.42f, 1.0f}),
          {0.0f, 0.3f, 0.6f});
    Transform* top = table->transform();
    Solid("BigTurntable", Primitives::Cylinder(0.72f, 0.12f, 48),
          Lit({0.93f, 0.95f, 0.98f, 1.0f}, 0.6f), {-0.25f, 0.18f, -0.1f}, top);
    Solid("SmallTurntable", Primitives::Cylinder(0.38f, 0.1f, 40),
          Lit({0.55f, 0.80f, 0.95f, 1.0f}, 0.6f), {0.95f, 0.17f, 0.45f}, top);
}

}  // namespace

void BuildGamePlayScene() {
    World::BuildScope scope(World::Current());
    BuildWorkTable();
    BuildCoreServices();
    // The remote configuration and the tracking facade; the ads facade with the time manager.
    BuildCloudServices();
    BuildAdsServices();
    BuildAudioServices();
    BuildPoolServices();
    // Hook: the level set (content/scenes/LevelSet) joins here once it is on main.
    BuildCanvasManager();
    BuildSceneFlowServices();
}

void RegisterGamePlayScene() {
    RegisterCanvasContent();
    SceneManager::Register("GamePlay", [] { BuildGamePlayScene(); });
}

}  // namespace Content
