/*
 * Builds the static backdrop of the scene: a papered wall over a dado, white trim, a floor, and
 * box colliders around them. The wall and the dado come from one grid builder that takes a colour
 * function, so their gradients live in vertex colours while a baked pattern texture supplies the
 * stripes. Everything hangs under one new object and is placed in that object's space, with the
 * floor at y = 0 and the wall facing -z.
 */
#include "content/scenes/LevelSetRoom.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/items/ItemKit.h"
#include "content/items/ItemLooks.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MaterialKind;

constexpr float kWallZ = 4.6f;
constexpr float kWallWidth = 30.0f;
constexpr float kWallHeight = 14.0f;
// The seam between dado and wallpaper: the dado mesh ends at this height, the wall mesh starts
// there, and the rail is centred on it.
constexpr float kDadoHeight = 1.15f;
// The glow's centre: behind the item on the table, as the camera sees it.
constexpr float kGlowX = 0.0f;
constexpr float kGlowY = 2.9f;

// The smoothstep clamps, so the wall is pure blush below y = 1.2, pure blue above 6.5 and an even
// mix at 3.85. The glow is a Gaussian wider than it is tall: at its centre it covers 85% of the
// base colour, and 2.6 units to the side exp(-1) leaves about 31%.
glm::vec3 WallColor(float x, float y) {
    const glm::vec3 low(0.97f, 0.88f, 0.86f);   // warm blush near the table
    const glm::vec3 high(0.55f, 0.68f, 0.93f);  // soft blue up high
    glm::vec3 c = glm::mix(low, high, glm::smoothstep(1.2f, 6.5f, y));
    const float gx = (x - kGlowX) / 2.6f;
    const float gy = (y - kGlowY) / 1.9f;
    const float glow = std::exp(-(gx * gx + gy * gy));
    return glm::mix(c, glm::vec3(1.0f, 0.97f, 0.93f), glow * 0.85f);
}

// A flat grid facing -z with vertex colours from `color(x, y)` and uv of `uvPerUnit` a unit.
std::shared_ptr<Engine::Mesh> WallMesh(float x0, float x1, float y0, float y1, int columns,
                                       int rows, glm::vec3 (*color)(float, float),
                                       float uvPerUnit) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "wall";
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    // Both loops include their upper bound, as n cells need n + 1 points: 60 by 40 cells give 61 x
    // 41 = 2501 vertices. Both counts must be above zero, since they divide here.
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float x = x0 + (x1 - x0) * static_cast<float>(c) / static_cast<float>(columns);
            const float y = y0 + (y1 - y0) * static_cast<float>(r) / static_cast<float>(rows);
            positions.emplace_back(x, y, 0.0f);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
            // Taken from the position rather than the cell, so the pattern keeps its size whatever
            // the grid's resolution: at 0.35 a unit, a 30-unit wall spans 10.5 in u.
            uv.emplace_back(x * uvPerUnit, y * uvPerUnit);
            // The colour is sampled at the vertices only, so a finer grid follows a curved
            // gradient more closely. The wall's glow needs many cells; the dado's straight ramp
            // gets by with 4 by 4.
            colors.emplace_back(color(x, y), 1.0f);
        }
    }
    std::vector<std::uint32_t> indices;
    // Vertices were stored row by row, columns + 1 to a row; with 60 columns, at(1, 0) is 61.
    const auto at = [columns](int r, int c) {
        return static_cast<std::uint32_t>(r * (columns + 1) + c);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Clockwise as seen from -z: bottom-left, top-left, top-right, then bottom-right.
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

// The unused x keeps the signature that WallMesh's `color` pointer expects. The mix runs from 0 at
// the floor to 1 at kDadoHeight.
glm::vec3 DadoColor(float /*x*/, float y) {
    return glm::mix(glm::vec3(0.50f, 0.60f, 0.84f), glm::vec3(0.60f, 0.70f, 0.90f),
                    y / kDadoHeight);
}

std::shared_ptr<Engine::Texture> Pattern(glm::vec3 base, glm::vec3 ink, const char* pattern,
                                         float scale) {
    ItemSurface surface;
    surface.name = "room";
    surface.baseColor = glm::vec4(base, 1.0f);
    surface.patternColor = glm::vec4(ink, 1.0f);
    surface.pattern = pattern;
    surface.patternScale = scale;
    return BakeSurfaceTexture(surface, 128);
}

// Contact shadows are off unless asked for, and no part of the room asks.
GameObject* AddMesh(const char* name, Engine::Transform* parent, std::shared_ptr<Engine::Mesh> mesh,
                    std::shared_ptr<Material> material, bool shadow = false) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<Engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    renderer->SetContactShadow(shadow);
    return object;
}

}  // namespace

// Meshes, textures and materials are made afresh on each call, not cached.
GameObject* BuildRoomBackdrop(Engine::Transform* parent) {
    GameObject* room = GameObject::Create("Room", parent);
    Engine::Transform* t = room->transform();

    // Papered wall: faint vertical stripes tinted by the colour of the light on it.
    auto paper = std::make_shared<Material>(MaterialKind::Unlit);
    paper->name = "wallpaper";
    paper->texture = Pattern(glm::vec3(1.0f), glm::vec3(0.965f, 0.97f, 1.0f), "bands", 4.0f);
    paper->vertexColorTint = true;
    GameObject* wall = AddMesh("Wall", t,
                               WallMesh(-kWallWidth * 0.5f, kWallWidth * 0.5f, kDadoHeight,
                                        kWallHeight, 60, 40, WallColor, 0.35f),
                               paper);
    wall->transform()->SetLocalPosition({0.0f, 0.0f, kWallZ});
    // The stream stops at the wall and the floor.
    auto* wallCollider = wall->AddComponent<Engine::BoxCollider>();
    // In the wall's own space the box spans z 0 to 0.1, so its front face lies on the visible
    // paper. It also reaches down to y = 0, which covers the dado, as that has no collider of its
    // own.
    wallCollider->SetCenter({0.0f, kWallHeight * 0.5f, 0.05f});
    wallCollider->SetSize({kWallWidth, kWallHeight, 0.1f});

    auto panel = std::make_shared<Material>(MaterialKind::Unlit);
    panel->name = "dado";
    panel->texture = Pattern(glm::vec3(1.0f), glm::vec3(0.9f, 0.92f, 0.98f), "bands", 2.0f);
    panel->vertexColorTint = true;
    GameObject* dado = AddMesh(
        "Dado", t,
        WallMesh(-kWallWidth * 0.5f, kWallWidth * 0.5f, 0.0f, kDadoHeight, 4, 4, DadoColor, 0.5f),
        panel);
    dado->transform()->SetLocalPosition({0.0f, 0.0f, kWallZ - 0.01f});

    // A white rail over the dado and a skirting board, both standing a little off the wall.
    ItemKit kit(0.08f);
    const int white = kit.Surface("trim", glm::vec3(0.98f, 0.97f, 0.95f), 0.6f);
    // The rail is 0.1 tall and centred on the seam, so it covers y 1.10 to 1.20 and hides the
    // join. Its back lies flush with the wall at kWallZ.
    kit.Add(kit.mesh.RoundedBox({kWallWidth, 0.1f, 0.08f}, 0.03f)
                .Translate({0.0f, kDadoHeight, kWallZ - 0.04f}),
            white);
    // Half its height above the floor, so the skirting's lower edge rests at y = 0.
    kit.Add(kit.mesh.RoundedBox({kWallWidth, 0.16f, 0.05f}, 0.02f)
                .Translate({0.0f, 0.08f, kWallZ - 0.03f}),
            white);
    const ItemModel trim = kit.Build("trim");
    // Both pieces were added with the same surface index, so the single material made from
    // surfaces[0] covers the whole mesh.
    AddMesh("Trim", t, trim.mesh, MakeLookMaterial(trim.surfaces[0], ItemLook::Clean, nullptr));

    auto floor = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(1.0f));
    floor->name = "floor";
    floor->texture =
        Pattern(glm::vec3(0.86f, 0.70f, 0.52f), glm::vec3(0.78f, 0.61f, 0.44f), "stripes", 1.0f);
    floor->textureScale = glm::vec2(16.0f);
    floor->gloss = 0.3f;
    auto* floorCollider = AddMesh("Floor", t, Engine::Primitives::Plane({40.0f, 40.0f}), floor)
                              ->AddComponent<Engine::BoxCollider>();
    // Sunk by half its thickness, which puts the collider's top at y = 0, level with the visible
    // plane.
    floorCollider->SetCenter({0.0f, -0.05f, 0.0f});
    floorCollider->SetSize({40.0f, 0.1f, 40.0f});

    // Unseen ceiling and side walls: a stream aimed high or wide still ends on something.
    struct Shell {
        const char* name;
        glm::vec3 center, size;
    };
    // Centres are in room space, as these objects stay at the room's origin; sizes are full
    // extents. The ceiling's depth works out at 2 x 4.6 + 20 = 29.2, so it reaches 10 units past
    // the wall.
    const Shell shell[] = {
        {"Ceiling", {0.0f, kWallHeight, 0.0f}, {kWallWidth, 0.1f, 2.0f * kWallZ + 20.0f}},
        {"LeftWall", {-kWallWidth * 0.5f, kWallHeight * 0.5f, 0.0f}, {0.1f, kWallHeight, 40.0f}},
        {"RightWall", {kWallWidth * 0.5f, kWallHeight * 0.5f, 0.0f}, {0.1f, kWallHeight, 40.0f}},
    };
    for (const Shell& part : shell) {
        auto* collider = GameObject::Create(part.name, t)->AddComponent<Engine::BoxCollider>();
        collider->SetCenter(part.center);
        collider->SetSize(part.size);
    }
    return room;
}

}  // namespace Content
