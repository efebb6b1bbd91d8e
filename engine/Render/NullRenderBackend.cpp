/*
 * Plays a command list without a graphics device, keeping the records a drawing back end would.
 * Execute walks the commands in order, marks meshes and textures as uploaded on their own gpu
 * records, and notes what was asked for in last_ and what it would cost in stats_. Both describe
 * only the latest list, while frames_ keeps counting across calls.
 */
#include "engine/Render/NullRenderBackend.h"

#include "engine/Render/Material.h"

#include "engine/Render/RenderCommandList.h"
#include "engine/Render/UiDrawList.h"

namespace Engine {

NullRenderBackend::~NullRenderBackend() {
    ReleaseAll();
}

// Does nothing for a null texture, a render target, pixels already current, or no pixels at all.
// Otherwise the version is recorded, so a later change to the texture can be told apart.
void NullRenderBackend::TakeTexture(const Texture* texture) {
    if (!texture || texture->renderTarget() || HasCurrentPixels(*texture) ||
        texture->pixels().empty()) {
        return;
    }
    Adopt(texture->gpu);
    texture->gpu.uploadedVersion = texture->version();
}

void NullRenderBackend::Execute(const RenderCommandList& list, const RenderFrameInfo&) {
    ++frames_;
    last_.passes = 0;
    last_.contactShadows = 0;
    last_.interfaceLists = 0;
    last_.interfaceCommands = 0;
    last_.draws.clear();
    last_.meshUploads.clear();
    last_.colorUploads.clear();
    stats_ = RenderStats{};
    for (const RenderCommand& command : list.commands) {
        switch (command.type) {
            case RenderCommandType::UploadMesh: {
                const Mesh& mesh = *list.uploads[command.index].mesh;
                Adopt(mesh.gpu);
                mesh.gpu.uploadedGeometryVersion = mesh.geometryVersion();
                mesh.gpu.uploadedVertexCount = mesh.vertexCount();
                mesh.gpu.uploadedColorCount = mesh.colors().size();
                last_.meshUploads.push_back(&mesh);
                break;
            }
            case RenderCommandType::UploadColors: {
                const MeshUploadCommand& upload = list.uploads[command.index];
                // Only the colour count changes; the geometry version stays, since a colour upload
                // carries no new geometry.
                upload.mesh->gpu.uploadedColorCount = upload.mesh->colors().size();
                last_.colorUploads.push_back(
                    ColorUpload{upload.mesh, upload.colors.first, upload.colors.count});
                break;
            }
            case RenderCommandType::BeginPass:
                // Counted before its draws arrive, so passes - 1 is the zero-based index of the
                // current pass. A draw therefore needs a BeginPass ahead of it.
                ++last_.passes;
                if (list.passes[command.index].clear == CameraClearFlags::Gradient) {
                    ++stats_.drawCalls;  // the sky, one triangle over the view
                    stats_.triangles += 1;
                }
                break;
            case RenderCommandType::DrawMesh: {
                const DrawMeshCommand& draw = list.draws[command.index];
                // The textures a draw binds are on the device from then on, as in a real back end.
                if (draw.material) {
                    TakeTexture(draw.material->texture.get());
                    if (draw.material->kind == MaterialKind::Washable ||
                        draw.material->kind == MaterialKind::Foam) {
                        TakeTexture(draw.material->grimeTexture.get());
                    }
                }
                last_.draws.push_back(
                    Draw{last_.passes - 1, draw.mesh, draw.subMesh, draw.material, draw.renderer});
                // An empty sub-mesh is still listed in draws but costs nothing; 36 indices count
                // as one call and 12 triangles.
                if (const std::size_t indices = draw.mesh->indexCount(draw.subMesh)) {
                    ++stats_.drawCalls;
                    stats_.triangles += static_cast<long>(indices / 3);
                }
                break;
            }
            case RenderCommandType::DrawContactShadow:
                ++last_.contactShadows;
                ++stats_.drawCalls;
                // A shadow is counted as one quad, hence two triangles.
                stats_.triangles += 2;
                break;
            case RenderCommandType::BeginInterface:
                break;
            case RenderCommandType::DrawInterface: {
                const UiDrawList& ui = *list.interfaceLists[command.index];
                ++last_.interfaceLists;
                last_.interfaceCommands += static_cast<int>(ui.commands.size());
                for (const UiDrawCommand& run : ui.commands) {
                    // Taken even when the run draws nothing.
                    TakeTexture(run.texture);
                    // A run reaching past the index list is not counted: first 90 plus 12 against
                    // 96 indices fails. Widening before the addition keeps the sum from wrapping
                    // in a narrower type.
                    if (run.indexCount > 0 &&
                        std::size_t{run.firstIndex} + run.indexCount <= ui.indices.size()) {
                        ++stats_.drawCalls;
                        stats_.triangles += static_cast<long>(run.indexCount / 3);
                    }
                }
                break;
            }
        }
    }
}

}  // namespace Engine
