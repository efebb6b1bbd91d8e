/*
 * Shows six material kinds side by side on slowly turning shapes, over a large floor with one
 * camera and one light. Registration only hands Build to the scene manager under a name. Build
 * then creates the camera, light and floor, sets up one material per kind, and passes each row of
 * an item table to AddModel before adding a Spinner. Surface detail is generated in code: vertex
 * colours for the two split spheres and a chequered texture for the cylinder.
 */
#include "content/scenes/RenderTestScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Render/Texture.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MaterialKind;

// Turns its object about Y.
class Spinner : public Engine::Component {
public:
    float degreesPerSecond = 20.0f;

protected:
    void Update() override {
        // Scaling by the frame time keeps the speed independent of the frame rate: at 20 degrees a
        // second a full turn takes 18 seconds.
        transform()->Rotate({0.0f, degreesPerSecond * Engine::Time::deltaTime(), 0.0f});
    }
};

GameObject* AddModel(const char* name, std::shared_ptr<Engine::Mesh> mesh,
                     std::shared_ptr<Material> material, glm::vec3 position, bool shadow) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<Engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    renderer->SetContactShadow(shadow);
    return object;
}

// Red on the -X half, green on the +X half, with a soft band between.
std::shared_ptr<Engine::Mesh> HalfCleanSphere(float radius) {
    auto mesh = Engine::Primitives::Sphere(radius, 64, 32);
    std::vector<glm::vec4> colors;
    // SetColors gets one colour per vertex in the order of vertices(), so the loop must neither
    // skip nor reorder any.
    colors.reserve(mesh->vertexCount());
    for (const glm::vec3& p : mesh->vertices()) {
        // The blend spans a fifth of the radius on each side of x = 0. For radius 0.5 it runs from
        // -0.1 to 0.1, and a vertex at x = 0 gets t = 0.5, an even mix of red and green.
        const float t = glm::smoothstep(-0.2f * radius, 0.2f * radius, p.x);
        colors.emplace_back(1.0f - t, t, 0.0f, 1.0f);
    }
    mesh->SetColors(std::move(colors));
    return mesh;
}

std::shared_ptr<Engine::Texture> Checker(int size, int cells) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Multiplying before the integer division matters, since cells / size alone would be
            // 0. With size 256 and cells 8, x = 31 gives column 0 and x = 32 gives column 1, so
            // each cell is 32 pixels wide. An even sum of column and row picks the light colour.
            const bool light = ((x * cells / size) + (y * cells / size)) % 2 == 0;
            const std::uint8_t a[4] = {255, 214, 102, 255};
            const std::uint8_t b[4] = {90, 170, 235, 255};
            pixels.insert(pixels.end(), light ? a : b, (light ? a : b) + 4);
        }
    }
    auto texture = std::make_shared<Engine::Texture>(size, size, std::move(pixels));
    texture->filter = Engine::TextureFilter::Trilinear;
    texture->name = "checker";
    return texture;
}

void Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 3.3f, -7.0f});
    cameraObject->transform()->LookAt({0.0f, 0.45f, 0.3f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->clearFlags = Engine::CameraClearFlags::Gradient;

    GameObject* lightObject = GameObject::Create("Sun");
    lightObject->transform()->SetEulerAngles({48.0f, 35.0f, 0.0f});
    lightObject->AddComponent<Engine::Light>();

    auto floor = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(0.94f, 0.90f, 0.86f, 1));
    floor->gloss = 0.15f;
    AddModel("Floor", Engine::Primitives::Plane({80.0f, 80.0f}), floor, {0, 0, 0}, false);

    constexpr float r = 0.5f;
    auto washable =
        std::make_shared<Material>(MaterialKind::Washable, glm::vec4(0.95f, 0.45f, 0.50f, 1.0f));
    washable->gloss = 0.7f;
    auto foam = std::make_shared<Material>(MaterialKind::Foam, glm::vec4(0.35f, 0.70f, 0.95f, 1));
    foam->gloss = 0.7f;
    auto lit = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(1.0f, 0.50f, 0.42f, 1.0f));
    lit->gloss = 0.65f;
    auto finished =
        std::make_shared<Material>(MaterialKind::Finished, glm::vec4(1.0f, 0.80f, 0.35f, 1.0f));
    finished->metallic = 0.85f;
    finished->gloss = 0.8f;
    auto glass =
        std::make_shared<Material>(MaterialKind::Transparent, glm::vec4(0.45f, 0.75f, 1.0f, 0.45f));
    glass->gloss = 0.9f;
    auto unlit = std::make_shared<Material>(MaterialKind::Unlit);
    unlit->texture = Checker(256, 8);

    struct Item {
        const char* name;
        std::shared_ptr<Engine::Mesh> mesh;
        std::shared_ptr<Material> material;
        glm::vec3 position;
    };
    // Each y is half the shape's height, 0.5 for the spheres and 0.4 for the 0.8 high box and
    // cylinder, so a shape centred on its origin rests on the floor at y = 0. Change a size and
    // its height together.
    const Item items[] = {
        {"Washable", HalfCleanSphere(r), washable, {-0.72f, r, -1.3f}},
        {"Foam", HalfCleanSphere(r), foam, {0.72f, r, -1.3f}},
        {"Lit", Engine::Primitives::Sphere(r, 64, 32), lit, {-0.72f, r, 0.3f}},
        {"Finished", Engine::Primitives::Sphere(r, 64, 32), finished, {0.72f, r, 0.3f}},
        {"Transparent", Engine::Primitives::Box(glm::vec3(0.8f)), glass, {-0.72f, 0.4f, 1.9f}},
        {"Unlit", Engine::Primitives::Cylinder(0.4f, 0.8f, 48), unlit, {0.72f, 0.4f, 1.9f}},
    };
    for (const Item& item : items) {
        GameObject* object = AddModel(item.name, item.mesh, item.material, item.position, true);
        object->AddComponent<Spinner>();
    }
}

}  // namespace

void RegisterRenderTestScene() {
    Engine::SceneManager::Register("render-test", Build);
}

}  // namespace Content
