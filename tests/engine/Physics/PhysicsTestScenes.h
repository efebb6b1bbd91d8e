/*
 * Builds the pieces that physics tests put into their scenes: a sphere mesh from a grid of rings
 * and segments, a box without a body, and a ball with one. The box and ball helpers create an
 * object, set its layer and position, add a collider and return the component a test works with.
 */
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Render/Mesh.h"

namespace Engine::TestSupport {

// A closed unit-radius sphere made of `segments` x `rings` quads, outward winding.
inline std::shared_ptr<Mesh> MakeSphereMesh(float radius = 1.0f, int segments = 64,
                                            int rings = 32) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const float theta = std::numbers::pi_v<float> * static_cast<float>(r) / rings;
        // Runs one past the last segment, repeating the first column at the seam, so a ring has
        // segments + 1 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
            vertices.push_back(radius * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                                  std::sin(theta) * std::sin(phi)));
        }
    }
    const auto at = [&](int r, int s) {
        // The row length must match the loop above: with 64 segments, at(1, 0) is 65.
        return static_cast<std::uint32_t>(r * (segments + 1) + s);
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Corner order decides the outward side. At +X on the equator the edges run towards +Z
            // and -Y, whose cross product is +X. In the pole rows one triangle of each quad
            // collapses to practically no area.
            indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
            indices.insert(indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

// A static box of `size` centred at `position` on `layer`.
inline BoxCollider* MakeStaticBox(const char* name, const glm::vec3& position,
                                  const glm::vec3& size, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    // Full edge lengths: size 1 at x = 2 puts the near face at x = 1.5.
    box->SetSize(size);
    return box;
}

// A dynamic sphere body of `radius` at `position`.
inline Rigidbody* MakeBall(const char* name, const glm::vec3& position, float radius = 0.5f,
                           int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    object->AddComponent<SphereCollider>()->SetRadius(radius);
    return object->AddComponent<Rigidbody>();
}

}  // namespace Engine::TestSupport
