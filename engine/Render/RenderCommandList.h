#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Camera.h"
#include "engine/Render/Mesh.h"

namespace Engine {

class Material;
class MeshRenderer;
class Texture;
struct UiDrawList;

enum class RenderCommandType : std::uint8_t {
    UploadMesh,         // the whole mesh (geometry and colours)
    UploadColors,       // a changed range of a mesh's colours
    BeginPass,          // a camera: target, viewport, clear, matrices, light
    DrawMesh,           // one sub-mesh with one material
    DrawContactShadow,  // a soft dark disc on the ground
    BeginInterface,     // the screen in pixel space, for the interface lists
    DrawInterface,      // one UiDrawList
};

// The light every pass of a frame shades with.
struct LightSetup {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels (unit)
    glm::vec3 color{1.0f};                   // colour times intensity
    glm::vec3 ambientSky{0.5f};
    glm::vec3 ambientGround{0.3f};
};

struct MeshUploadCommand {
    const Mesh* mesh = nullptr;
    Mesh::Range colors;  // UploadColors only
};

struct PassCommand {
    const Camera* camera = nullptr;
    const Texture* target = nullptr;  // nullptr: the screen
    int targetWidth = 0;
    int targetHeight = 0;
    // Viewport in target pixels, origin bottom-left.
    int x = 0, y = 0, width = 0, height = 0;
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    glm::vec4 clearColor{0.0f};
    glm::vec4 clearTopColor{0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    LightSetup light;
};

struct DrawMeshCommand {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const MeshRenderer* renderer = nullptr;
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f;  // of the bounds' centre, world units in front of the camera
};

struct ContactShadowCommand {
    glm::vec3 center{0.0f};  // on the ground, under the object
    float radius = 1.0f;
    float strength = 0.3f;
};

struct RenderCommand {
    RenderCommandType type;
    std::uint32_t index;  // into the list's array for the type
};

// One frame of drawing, as the renderer plans it and a back end executes it, in order. The arrays
// keep their capacity between frames (Clear does not free), so planning does not allocate once
// warmed up.
class RenderCommandList {
public:
    std::vector<RenderCommand> commands;
    std::vector<MeshUploadCommand> uploads;
    std::vector<PassCommand> passes;
    std::vector<DrawMeshCommand> draws;
    std::vector<ContactShadowCommand> shadows;
    std::vector<const UiDrawList*> interfaceLists;

    void Clear() {
        commands.clear();
        uploads.clear();
        passes.clear();
        draws.clear();
        shadows.clear();
        interfaceLists.clear();
    }
    std::size_t Count(RenderCommandType type) const {
        std::size_t n = 0;
        for (const RenderCommand& command : commands) {
            n += command.type == type ? 1 : 0;
        }
        return n;
    }
};

}  // namespace Engine
