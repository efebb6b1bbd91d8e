#include "engine/Render/NullRenderBackend.h"

#include "engine/Render/Material.h"

#include "engine/Render/RenderCommandList.h"
#include "engine/Render/UiDrawList.h"

namespace Engine {

NullRenderBackend::~NullRenderBackend() {
    ReleaseAll();
}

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
                upload.mesh->gpu.uploadedColorCount = upload.mesh->colors().size();
                last_.colorUploads.push_back(
                    ColorUpload{upload.mesh, upload.colors.first, upload.colors.count});
                break;
            }
            case RenderCommandType::BeginPass:
                ++last_.passes;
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
                break;
            }
            case RenderCommandType::DrawContactShadow:
                ++last_.contactShadows;
                break;
            case RenderCommandType::BeginInterface:
                break;
            case RenderCommandType::DrawInterface:
                ++last_.interfaceLists;
                last_.interfaceCommands +=
                    static_cast<int>(list.interfaceLists[command.index]->commands.size());
                for (const UiDrawCommand& draw : list.interfaceLists[command.index]->commands) {
                    TakeTexture(draw.texture);
                }
                break;
        }
    }
}

}  // namespace Engine
