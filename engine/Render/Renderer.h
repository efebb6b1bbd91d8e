#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Core/World.h"
#include "engine/Render/RenderBackend.h"
#include "engine/Render/RenderCommandList.h"

namespace Engine {

class Camera;
class Mesh;

// The world's rendering system. In its Render hook it plans the frame — every enabled camera
// (render-texture cameras first, then by depth), the objects on its culling mask inside its view
// (opaque front to back, then contact shadows, then transparent back to front), the changed
// mesh data to upload, then every interface list submitted to UiDrawQueue in sortKey order —
// hands the plan to its back end and clears the interface queue. Interface systems submit from
// Render hooks of lower order than kOrder.
//
// Batched renderers (MeshRenderer::SetBatched) that a camera sees and that share an opaque Lit or
// Unlit material draw as one: their sub-meshes are copied, transformed to world space, into a
// mesh of the renderer's own, drawn where the nearest of them would have been. The copy is made
// again only when what it holds changes (a member moves, comes, goes or changes its geometry or
// colours), so batched objects at rest upload nothing. A batch draw's command has no renderer.
class Renderer : public WorldSystem {
public:
    static constexpr int kOrder = 1000;
    // The largest mesh a batch takes (larger ones gain little and cost a copy when they move).
    static constexpr std::size_t kMaxBatchedVertices = 2048;

    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    int order() const override { return kOrder; }
    void Render() override;

    RenderBackend& backend() const { return *backend_; }
    // The plan of the last rendered frame.
    const RenderCommandList& commands() const { return commands_; }

    // Darkness of contact shadows at their centre, 0..1.
    float contactShadowStrength = 0.38f;

    // When on, meshes and textures made non-readable free their CPU copy once this renderer's
    // back end holds them (Mesh::SetReadable, Texture::SetReadable). For a renderer whose back
    // end lives as long as the process's shared models (the app's one renderer): a model cached
    // across worlds and freed under one back end cannot be drawn by a later one. Off by default.
    bool freeCpuCopies = false;

    // The screen as last drawn (RGBA8, rows bottom to top, Screen's size); false when the back
    // end draws no pixels.
    bool ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

private:
    std::vector<Mesh::Range> colorRanges_;  // a mesh's changed colours, reused each frame
    struct SortItem {
        int queue;
        float depthKey;
        std::uint32_t sequence;
        std::uint32_t draw;  // index into pending draws
        bool batched;        // may join a batch of its material
        Mesh* mesh;          // the draw's mesh, planned when it draws alone after all
    };
    // What a batch mesh was built from: it is built again when any of this changes.
    struct BatchMember {
        const Mesh* mesh;
        int subMesh;
        std::uint64_t geometryVersion;
        std::uint64_t colorVersion;
        glm::mat4 model;
        bool operator==(const BatchMember&) const = default;
    };
    struct Batch {
        std::shared_ptr<Mesh> mesh;
        std::vector<BatchMember> members;
    };
    struct BatchGroup {
        const Material* material;
        std::uint32_t count;
        std::int32_t batch;  // index into batches_, -1 until emitted
    };
    struct InterfaceItem {
        std::int64_t sortKey;
        std::uint32_t sequence;
        const UiDrawList* list;
    };

    void PlanCamera(const Camera& camera, const LightSetup& light);
    void PlanMesh(Mesh& mesh);
    void WarnUnloadable(const Mesh& mesh);
    void ReleaseIfUploaded(Texture* texture) const;
    // The batch of `group`'s members among the sorted items, built if it changed.
    Mesh& BuildBatch(const BatchGroup& group);
    void PlanInterface();
    void Emit(RenderCommandType type, std::size_t index);

    std::unique_ptr<RenderBackend> backend_;
    RenderCommandList commands_;
    std::uint64_t frame_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<SortItem> items_;
    std::vector<DrawMeshCommand> pendingDraws_;
    std::vector<ContactShadowCommand> pendingShadows_;
    std::vector<InterfaceItem> interface_;
    std::vector<std::uint64_t> warnedCameras_;
    std::vector<const Mesh*> warnedMeshes_;  // released meshes found without a device copy
    std::vector<Mesh*> releaseAfterUpload_;  // non-readable meshes uploaded this frame
    std::vector<BatchGroup> batchGroups_;
    std::vector<BatchMember> batchMembers_;
    std::vector<std::uint32_t> batchRemap_;
    // Batch meshes (after the back end, so they free their device copies before it goes).
    std::vector<Batch> batches_;
    std::size_t batchesUsed_ = 0;
};

}  // namespace Engine
