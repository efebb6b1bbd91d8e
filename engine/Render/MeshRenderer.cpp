/*
 * Keeps a process-wide list of enabled mesh renderers and works out the world box of what each one
 * draws. Enabling inserts a renderer in instance ID order; disabling or destroying it takes it
 * out, so the raw pointers in the list don't outlive their objects. The mesh is looked up on the
 * MeshFilter at each call, so a swapped mesh shows up at once.
 */
#include "engine/Render/MeshRenderer.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/MeshFilter.h"

namespace Engine {
namespace {

std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

void Unregister(MeshRenderer* renderer) {
    auto& renderers = Registry();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), renderer), renderers.end());
}

}  // namespace

MeshRenderer::~MeshRenderer() {
    Unregister(this);
}

void MeshRenderer::OnEnable() {
    auto& renderers = Registry();
    const auto at = std::lower_bound(renderers.begin(), renderers.end(), this,
                                     [](const MeshRenderer* a, const MeshRenderer* b) {
                                         return a->GetInstanceID() < b->GetInstanceID();
                                     });
    // Enabling twice keeps one entry, because the search lands on the entry already there.
    if (at == renderers.end() || *at != this) {
        renderers.insert(at, this);
    }
}

void MeshRenderer::OnDisable() {
    Unregister(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return Registry();
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

std::shared_ptr<Material> MeshRenderer::material() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
}

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* drawn = mesh();
    if (!drawn) {
        return Bounds{transform()->position(), glm::vec3(0.0f)};
    }
    return TransformBounds(drawn->bounds(), transform()->localToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld) {
    const glm::vec3 center = glm::vec3(localToWorld * glm::vec4(local.center, 1.0f));
    glm::vec3 extents(0.0f);
    // Each matrix column is where a local axis ends up; summing absolute values gives the furthest
    // reach. Half-size (1, 2, 3) turned 90 degrees about z becomes (2, 1, 3).
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(glm::vec3(localToWorld[axis])) * local.extents[axis];
    }
    return Bounds{center, extents};
}

}  // namespace Engine
