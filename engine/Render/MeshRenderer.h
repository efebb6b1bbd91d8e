#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"

namespace Engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object: sub-mesh i with materials()[i]. Sub-meshes
// without a material (or with a null one) are not drawn; extra materials are ignored. The object's
// layer decides which cameras see it. Triangles whose corners run clockwise as seen by the camera
// face it (the winding Mesh::RecalculateNormals assumes); back faces are culled.
class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    // Replaces the whole list (one material per sub-mesh).
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, or null.
    std::shared_ptr<Material> material() const;
    // Replaces the first material (the list becomes one long if it was empty).
    void SetMaterial(std::shared_ptr<Material> material);

    // A soft dark disc on the ground under the object's bounds.
    bool contactShadow() const { return contactShadow_; }
    void SetContactShadow(bool on) { contactShadow_ = on; }

    // Drawn together with the other batched renderers a camera sees that share a material: the
    // renderer merges their sub-meshes, in world space, into one draw (see Renderer). For many
    // small objects of a few shared looks, such as the chips of a broken rock. Only opaque Lit
    // and Unlit materials and readable meshes of up to Renderer::kMaxBatchedVertices batch;
    // others draw alone as usual.
    bool batched() const { return batched_; }
    void SetBatched(bool on) { batched_ = on; }

    // The mesh drawn (from the MeshFilter), or null.
    Mesh* mesh() const;
    // World-space box around the mesh; empty at the object's position without a mesh.
    Bounds bounds() const;

    // Every enabled renderer in creation order (the renderer walks this).
    static const std::vector<MeshRenderer*>& enabledRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool contactShadow_ = false;
    bool batched_ = false;
};

// The world box around `local` after `localToWorld`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace Engine
