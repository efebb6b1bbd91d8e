/*
 * Plans a frame from the scene's cameras, mesh renderers and interface lists as one ordered
 * command list, then has the back end execute it. Render sorts the cameras, PlanCamera culls,
 * sorts and batches the draws of each, and PlanInterface adds the interface on top. Uploads are
 * emitted ahead of the draws that need them, and the frame id stamped on a mesh keeps it from
 * being planned twice. The commands hold raw pointers to cameras, meshes and lists, so CPU copies
 * are freed and the interface queue is cleared only after Execute returns.
 */
#include "engine/Render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Texture.h"
#include "engine/Render/UiDrawList.h"

namespace Engine {
namespace {

// Frame numbers are unique across renderers so a mesh's "planned this frame" mark never
// matches a frame of another renderer.
std::uint64_t NextFrameId() {
    // Counting starts at 1, so 0, the value a reset mesh state carries, never equals a frame and
    // such a mesh is planned again.
    static std::uint64_t next = 0;
    return ++next;
}

using Planes = std::array<glm::vec4, 6>;

// Clip planes of a GL view-projection matrix (inside: dot(plane, (p, 1)) >= 0).
Planes FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so row i is gathered from element i of each column.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and likewise for y and z; w + x >= 0 gives r3 + r0. The
    // planes are not normalized, which is enough for a test that looks only at the sign.
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// `reach` is the box's half size measured along the plane normal. For the plane x >= -1 (normal
// 1,0,0, w 1), a box centred at x = -3 with extent 1 gives -3 + 1 + 1 = -1 and is outside; with
// extent 3 it gives 1 and stays. A box near a corner may stay although it is out of view, which
// costs a draw but loses nothing visible.
bool Intersects(const Planes& planes, const Bounds& box) {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 n(plane);
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + plane.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

// Materials whose look does not depend on the object's own space (its transform or its
// positions before it), so their meshes can be drawn already transformed, in one draw.
bool Batches(const Material& material) {
    // Transparent materials stay out because a batch takes a single place in the draw order, while
    // blending needs each draw sorted by its own depth.
    return (material.kind == MaterialKind::Lit || material.kind == MaterialKind::Unlit) &&
           !material.transparent();
}

LightSetup SceneLight() {
    LightSetup setup;
    if (const Light* light = Light::main()) {
        setup.direction = light->transform()->forward();
        setup.color = light->color * light->intensity;
        setup.ambientSky = light->ambientSkyColor;
        setup.ambientGround = light->ambientGroundColor;
    } else {
        // From above, behind the viewer's left shoulder.
        setup.direction = glm::normalize(glm::vec3(0.4f, -0.75f, 0.5f));
        setup.color = glm::vec3(1.0f, 0.97f, 0.92f);
        setup.ambientSky = glm::vec3(0.58f, 0.66f, 0.80f);
        setup.ambientGround = glm::vec3(0.36f, 0.32f, 0.30f);
    }
    return setup;
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() = default;

// The command refers to its data by position, so callers push into the array for the type first
// and then pass its size minus one.
void Renderer::Emit(RenderCommandType type, std::size_t index) {
    commands_.commands.push_back(RenderCommand{type, static_cast<std::uint32_t>(index)});
}

void Renderer::Render() {
    commands_.Clear();
    releaseAfterUpload_.clear();
    frame_ = NextFrameId();
    batchesUsed_ = 0;

    cameras_.clear();
    for (Camera* camera : Camera::allCameras()) {
        if (camera->isActiveAndEnabled() && !camera->isDestroying()) {
            cameras_.push_back(camera);
        }
    }
    // Texture cameras go first, so a screen camera can show what they drew in the same frame. The
    // instance ID settles equal depths, which keeps the order the same from frame to frame.
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->targetTexture != nullptr;
        const bool bTexture = b->targetTexture != nullptr;
        if (aTexture != bTexture) {
            return aTexture;
        }
        if (a->depth != b->depth) {
            return a->depth < b->depth;
        }
        return a->GetInstanceID() < b->GetInstanceID();
    });
    // Cameras drawing into the same texture go one after another (in the order of the first),
    // so a back end finishes each target once.
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        const Texture* target = cameras_[i]->targetTexture.get();
        // The sort put the texture cameras in front, so the first one without a target ends the
        // grouping.
        if (!target) {
            break;
        }
        std::size_t next = i + 1;
        for (std::size_t j = i + 1; j < cameras_.size(); ++j) {
            if (cameras_[j]->targetTexture.get() == target) {
                // Moves camera j up to `next` and shifts those between back by one, keeping their
                // order. Targets A B A C B become A A B C B, and then A A B B C.
                std::rotate(cameras_.begin() + static_cast<std::ptrdiff_t>(next),
                            cameras_.begin() + static_cast<std::ptrdiff_t>(j),
                            cameras_.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                ++next;
            }
        }
        // Goes to the last camera of this group; the loop's own increment then reaches the next
        // target.
        i = next - 1;
    }

    const LightSetup light = SceneLight();
    for (const Camera* camera : cameras_) {
        PlanCamera(*camera, light);
    }
    PlanInterface();

    RenderFrameInfo info;
    info.screenWidth = Screen::width();
    info.screenHeight = Screen::height();
    info.frame = frame_;
    if (World::HasCurrent()) {
        info.time = static_cast<float>(World::Current().time().unscaledTime);
    }
    backend_->Execute(commands_, info);
    // Meshes only the renderer reads keep their device copy alone.
    for (Mesh* mesh : releaseAfterUpload_) {
        // Asks the back end rather than assuming that the upload worked, because without a device
        // copy the CPU copy is the only one left.
        if (backend_->HasCurrentGeometry(*mesh)) {
            mesh->ReleaseCpuCopy();
        }
    }
    releaseAfterUpload_.clear();
    // Textures have no upload commands, so the ones to free are found through the frame's draws
    // and interface lists. One texture may turn up many times; after the first release
    // `pixelsReleased` ends the matter.
    if (freeCpuCopies) {
        for (const DrawMeshCommand& draw : commands_.draws) {
            if (draw.material) {
                ReleaseIfUploaded(draw.material->texture.get());
                ReleaseIfUploaded(draw.material->grimeTexture.get());
            }
        }
        for (const UiDrawList* list : commands_.interfaceLists) {
            for (const UiDrawCommand& draw : list->commands) {
                // The lists name textures as const; the renderer owns their device side.
                ReleaseIfUploaded(const_cast<Texture*>(draw.texture));
            }
        }
    }
    // Comes after Execute and the loop above, which both still work from the lists planned out of
    // this queue.
    UiDrawQueue::Clear();
    batches_.resize(batchesUsed_);  // frees the batches no camera drew this frame
}

// Frees the CPU pixels of a texture only when it is not marked readable, still has them, and the
// back end holds the current version; a null texture is ignored.
void Renderer::ReleaseIfUploaded(Texture* texture) const {
    if (texture && !texture->readable() && !texture->pixelsReleased() &&
        backend_->HasCurrentPixels(*texture)) {
        texture->ReleasePixels();
    }
}

// Remembers the meshes already reported, as the same mesh would otherwise log an error for every
// camera and frame.
void Renderer::WarnUnloadable(const Mesh& mesh) {
    if (std::find(warnedMeshes_.begin(), warnedMeshes_.end(), &mesh) != warnedMeshes_.end()) {
        return;
    }
    warnedMeshes_.push_back(&mesh);
    Log::Error("Mesh '{}' freed its CPU copy and this back end holds none of it; not drawn",
               mesh.name);
}

// Emits the uploads a mesh needs and has to run before its draw is emitted. Only the first call in
// a frame does any work: a mesh with three sub-meshes seen by two cameras is asked for six times
// but uploaded at most once.
void Renderer::PlanMesh(Mesh& mesh) {
    if (mesh.gpu.plannedFrame == frame_) {
        return;
    }
    mesh.gpu.plannedFrame = frame_;
    if (!backend_->HasCurrentGeometry(mesh)) {
        // A whole upload carries the colours too.
        mesh.TakeColorChanges();
        commands_.uploads.push_back(MeshUploadCommand{&mesh, {}});
        Emit(RenderCommandType::UploadMesh, commands_.uploads.size() - 1);
        if (freeCpuCopies && !mesh.readable()) {
            releaseAfterUpload_.push_back(&mesh);
        }
        return;
    }
    // The geometry is current here, so just the changed colour ranges are sent, one command each,
    // and an unchanged mesh emits nothing.
    colorRanges_.clear();
    mesh.TakeColorChanges(colorRanges_);
    for (const Mesh::Range& changed : colorRanges_) {
        commands_.uploads.push_back(MeshUploadCommand{&mesh, changed});
        Emit(RenderCommandType::UploadColors, commands_.uploads.size() - 1);
    }
}

// Merges the current camera's draws of one material into a single world-space mesh. It reads
// items_ and pendingDraws_, so both must be filled and sorted before the call. The result goes
// into the next batch slot of the frame; slots are handed out in order of use, so a steady scene
// meets the same members in the same slot and can reuse the mesh.
Mesh& Renderer::BuildBatch(const BatchGroup& group) {
    batchMembers_.clear();
    for (const SortItem& item : items_) {
        const DrawMeshCommand& draw = pendingDraws_[item.draw];
        if (item.batched && draw.material == group.material) {
            batchMembers_.push_back(BatchMember{draw.mesh, draw.subMesh,
                                                draw.mesh->geometryVersion(),
                                                draw.mesh->colorVersion(), draw.model});
        }
    }
    if (batchesUsed_ == batches_.size()) {
        // The mesh lives behind a shared_ptr, so draw commands that point to earlier batches stay
        // valid when this vector grows.
        batches_.push_back(Batch{std::make_shared<Mesh>(), {}});
        batches_.back().mesh->name = "batch";
    }
    Batch& batch = batches_[batchesUsed_++];
    // Same meshes, versions and transforms in the same order: the merged mesh is left untouched
    // and its device copy can stay current. One moved member is enough to rebuild the whole batch.
    if (batch.members == batchMembers_) {
        return *batch.mesh;
    }
    batch.members = batchMembers_;
    bool colored = false;
    std::size_t indexCount = 0;
    for (const BatchMember& member : batchMembers_) {
        // If one member has colours, the batch needs a colour for each vertex, so members without
        // them are filled with white below.
        colored = colored || !member.mesh->colors().empty();
        indexCount += member.mesh->GetTriangles(member.subMesh).size();
    }
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCount);
    constexpr std::uint32_t kUnseen = ~std::uint32_t{0};
    for (const BatchMember& member : batchMembers_) {
        const Mesh& mesh = *member.mesh;
        const std::size_t n = mesh.vertexCount();
        // An attribute counts only when it has one entry per vertex; otherwise the constant is
        // used, which also keeps the index lookups below in range.
        const bool hasNormals = mesh.normals().size() == n;
        const bool hasUV = mesh.uv().size() == n;
        const bool hasColors = mesh.colors().size() == n;
        // As the back end draws a mesh: its normals through the inverse transpose of the model,
        // a missing attribute as the constant the back end gives it.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(member.model)));
        // Maps the member's vertex numbers to those of the batch, so only vertices this sub-mesh
        // uses are copied, and shared ones once. With 10 positions already stored, the indices 5 6
        // 7, 7 6 8 become 10 11 12, 12 11 13.
        batchRemap_.assign(n, kUnseen);
        for (const std::uint32_t index : mesh.GetTriangles(member.subMesh)) {
            std::uint32_t& at = batchRemap_[index];
            if (at == kUnseen) {
                at = static_cast<std::uint32_t>(positions.size());
                positions.push_back(
                    glm::vec3(member.model * glm::vec4(mesh.vertices()[index], 1.0f)));
                normals.push_back(normalMatrix * (hasNormals ? mesh.normals()[index]
                                                             : glm::vec3(0.0f, 1.0f, 0.0f)));
                uv.push_back(hasUV ? mesh.uv()[index] : glm::vec2(0.0f));
                if (colored) {
                    colors.push_back(hasColors ? mesh.colors()[index] : glm::vec4(1.0f));
                }
            }
            indices.push_back(at);
        }
    }
    Mesh& mesh = *batch.mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(indices), 0);
    return mesh;
}

// Plans one camera in two stages: first it collects the visible draws and shadows into scratch
// lists, then it sorts them and emits the pass. Uploads planned while collecting come before
// BeginPass; those for batches and for batchable draws left alone come inside the pass, just ahead
// of their draw.
void Renderer::PlanCamera(const Camera& camera, const LightSetup& light) {
    const Texture* target = camera.targetTexture.get();
    if (target && !target->renderTarget()) {
        const std::uint64_t id = camera.GetInstanceID();
        if (std::find(warnedCameras_.begin(), warnedCameras_.end(), id) == warnedCameras_.end()) {
            warnedCameras_.push_back(id);
            Log::Warning("Camera '{}' has a target texture that is not a render target; skipped",
                         camera.name());
        }
        return;
    }
    PassCommand pass;
    pass.camera = &camera;
    pass.target = target;
    pass.targetWidth = target ? target->width() : Screen::width();
    pass.targetHeight = target ? target->height() : Screen::height();
    const PixelRect r = camera.pixelRect();
    // The edges are rounded, not the width, so neighbouring viewports meet exactly. Split at
    // 100.5, a 201 pixel wide target gives 0 to 101 and 101 to 201; rounding both widths would
    // give 101 + 101 = 202.
    pass.x = static_cast<int>(std::lround(r.x));
    pass.y = static_cast<int>(std::lround(r.y));
    pass.width = static_cast<int>(std::lround(r.xMax())) - pass.x;
    pass.height = static_cast<int>(std::lround(r.yMax())) - pass.y;
    if (pass.width <= 0 || pass.height <= 0) {
        return;
    }
    pass.clear = camera.clearFlags;
    pass.clearColor = camera.backgroundColor;
    pass.clearTopColor = camera.backgroundTopColor;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform()->position();
    pass.light = light;

    const Planes planes = FrustumPlanes(pass.projection * pass.view);
    items_.clear();
    pendingDraws_.clear();
    pendingShadows_.clear();
    std::uint32_t sequence = 0;
    for (MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        if (!renderer->isActiveAndEnabled() || renderer->isDestroying()) {
            continue;
        }
        const int layer = renderer->gameObject()->layer();
        // The mask has one bit per layer: layer 5 is drawn only if bit 5 (value 32) is set.
        if (((camera.cullingMask >> layer) & 1u) == 0) {
            continue;
        }
        Mesh* mesh = renderer->mesh();
        if (!mesh || mesh->vertexCount() == 0) {
            continue;
        }
        // With the CPU copy gone and no current device copy there is nothing to upload from, so
        // the mesh is reported and left out.
        if (mesh->cpuCopyReleased() && !backend_->HasCurrentGeometry(*mesh)) {
            WarnUnloadable(*mesh);
            continue;
        }
        const glm::mat4& model = renderer->transform()->localToWorldMatrix();
        const Bounds box = TransformBounds(mesh->bounds(), model);
        if (!Intersects(planes, box)) {
            continue;
        }
        const float depth = glm::vec3(pass.view * glm::vec4(box.center, 1.0f)).z;
        const auto& materials = renderer->materials();
        // Sub-meshes and materials pair up by index and the surplus of either is ignored: three
        // sub-meshes with two materials give two draws.
        const int subMeshes = std::min(mesh->subMeshCount(), static_cast<int>(materials.size()));
        // A batch copies its members' arrays: only meshes that keep them (readable ones) join.
        const bool batchable =
            renderer->batched() && mesh->readable() && mesh->vertexCount() <= kMaxBatchedVertices;
        bool drawn = false;
        for (int sub = 0; sub < subMeshes; ++sub) {
            const Material* material = materials[static_cast<std::size_t>(sub)].get();
            if (!material || mesh->indexCount(sub) == 0) {
                continue;
            }
            const bool batched = batchable && Batches(*material);
            // A batch member is planned (uploaded) only if it is drawn alone after all, or
            // keeps a device copy of its own that must not go stale.
            if (!batched || backend_->HasCurrentGeometry(*mesh)) {
                PlanMesh(*mesh);
            }
            drawn = true;
            const bool blended = material->transparent();
            // Opaque draws sort nearest first, so that the depth test can reject hidden pixels,
            // and blended ones farthest first through the negated key. Depths 2 and 9 give the
            // keys 2 and 9 when opaque, but -2 and -9 when blended, which puts the one at 9 first.
            items_.push_back(SortItem{material->queue(), blended ? -depth : depth, sequence++,
                                      static_cast<std::uint32_t>(pendingDraws_.size()), batched,
                                      mesh});
            pendingDraws_.push_back(DrawMeshCommand{mesh, sub, material, renderer, model, depth});
        }
        // A renderer casts one contact shadow however many sub-meshes it has, and none if nothing
        // of it was drawn. The disc lies at the bottom of the world bounds; extents of 1 and 2
        // give a radius of 2 * 1.35 = 2.7.
        if (drawn && renderer->contactShadow()) {
            const glm::vec3 bottom{box.center.x, box.center.y - box.extents.y, box.center.z};
            pendingShadows_.push_back(ContactShadowCommand{
                bottom, std::max(box.extents.x, box.extents.z) * 1.35f, contactShadowStrength});
        }
    }
    std::sort(items_.begin(), items_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.depthKey != b.depthKey) {
            return a.depthKey < b.depthKey;
        }
        // std::sort does not keep equal items in order, so the sequence settles ties. Otherwise
        // draws at equal depth could swap between frames, and a changed member order would also
        // make BuildBatch rebuild.
        return a.sequence < b.sequence;
    });

    commands_.passes.push_back(pass);
    Emit(RenderCommandType::BeginPass, commands_.passes.size() - 1);
    bool shadowsDone = false;
    auto emitShadows = [&] {
        for (const ContactShadowCommand& shadow : pendingShadows_) {
            commands_.shadows.push_back(shadow);
            Emit(RenderCommandType::DrawContactShadow, commands_.shadows.size() - 1);
        }
        shadowsDone = true;
    };
    // The batches: batchable draws by material; a material with one such draw draws it alone.
    batchGroups_.clear();
    // All groups are counted before anything is emitted, since the first draw of a material must
    // already know whether others follow.
    for (const SortItem& item : items_) {
        if (!item.batched) {
            continue;
        }
        const Material* material = pendingDraws_[item.draw].material;
        auto group = std::find_if(batchGroups_.begin(), batchGroups_.end(),
                                  [&](const BatchGroup& g) { return g.material == material; });
        if (group == batchGroups_.end()) {
            batchGroups_.push_back(BatchGroup{material, 1, -1});
        } else {
            ++group->count;
        }
    }
    for (const SortItem& item : items_) {
        // Shadows go between the opaque and the transparent draws: they darken the ground already
        // drawn, and blended surfaces then cover them. If no item reaches the transparent queues,
        // the check after the loop emits them.
        if (!shadowsDone && item.queue >= RenderQueue::kTransparentQueues) {
            emitShadows();
        }
        const DrawMeshCommand& draw = pendingDraws_[item.draw];
        BatchGroup* group = nullptr;
        if (item.batched) {
            // The search always succeeds, because the loop above made a group for the material of
            // each batched item. The pointer stays valid as no group is added from here on.
            group =
                &*std::find_if(batchGroups_.begin(), batchGroups_.end(),
                               [&](const BatchGroup& g) { return g.material == draw.material; });
            if (group->count < 2) {
                group = nullptr;
                // Collecting may have skipped the upload in the hope of a batch, so it is planned
                // now, before the draw.
                PlanMesh(*item.mesh);
            }
        }
        if (!group) {
            commands_.draws.push_back(draw);
            Emit(RenderCommandType::DrawMesh, commands_.draws.size() - 1);
            continue;
        }
        if (group->batch >= 0) {
            continue;  // drawn with the first (nearest) of its batch
        }
        // Noted before BuildBatch, which takes this very slot and moves batchesUsed_ on. From then
        // on the group's other members are skipped.
        group->batch = static_cast<std::int32_t>(batchesUsed_);
        Mesh& batch = BuildBatch(*group);
        PlanMesh(batch);
        // The vertices are already in world space, hence the identity matrix, and there is no
        // renderer to name because the draw stands for several.
        commands_.draws.push_back(
            DrawMeshCommand{&batch, 0, draw.material, nullptr, glm::mat4(1.0f), draw.viewDepth});
        Emit(RenderCommandType::DrawMesh, commands_.draws.size() - 1);
    }
    if (!shadowsDone) {
        emitShadows();
    }
}

// Queues the interface lists after all camera passes, lowest sort key first, with equal keys in
// the order they were queued. Null and empty lists are dropped, and if none remain not even
// BeginInterface is emitted.
void Renderer::PlanInterface() {
    const auto& lists = UiDrawQueue::lists();
    if (lists.empty()) {
        return;
    }
    interface_.clear();
    std::uint32_t sequence = 0;
    for (const UiDrawList* list : lists) {
        if (list && !list->commands.empty()) {
            interface_.push_back(InterfaceItem{list->sortKey, sequence++, list});
        }
    }
    if (interface_.empty()) {
        return;
    }
    std::sort(interface_.begin(), interface_.end(),
              [](const InterfaceItem& a, const InterfaceItem& b) {
                  return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.sequence < b.sequence;
              });
    // This command has no array of its own, so its index is just a filler.
    Emit(RenderCommandType::BeginInterface, 0);
    for (const InterfaceItem& item : interface_) {
        commands_.interfaceLists.push_back(item.list);
        Emit(RenderCommandType::DrawInterface, commands_.interfaceLists.size() - 1);
    }
}

// Width and height are set from the current screen even when the back end has no pixels and the
// result is false.
bool Renderer::ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    return backend_->ReadScreenPixels(width, height, rgba);
}

}  // namespace Engine
