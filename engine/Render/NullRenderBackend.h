#pragma once

#include <cstddef>
#include <vector>

#include "engine/Render/RenderBackend.h"

namespace Engine {

class Material;
class MeshRenderer;

// The headless back end: draws no pixels but keeps the device-side bookkeeping a real back end
// keeps (which meshes are uploaded, at which geometry version) and records what each frame would
// have drawn, so tests can assert on draws, order and uploads; lastFrameStats() has the draw
// calls and triangles the GL back end would count for the frame.
class NullRenderBackend : public RenderBackend {
public:
    struct Draw {
        int pass = 0;
        const Mesh* mesh = nullptr;
        int subMesh = 0;
        const Material* material = nullptr;
        const MeshRenderer* renderer = nullptr;
    };
    struct ColorUpload {
        const Mesh* mesh = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // What one frame did.
    struct Frame {
        int passes = 0;
        int contactShadows = 0;
        int interfaceLists = 0;
        int interfaceCommands = 0;
        std::vector<Draw> draws;
        std::vector<const Mesh*> meshUploads;
        std::vector<ColorUpload> colorUploads;
    };

    NullRenderBackend() = default;
    ~NullRenderBackend() override;

    void Execute(const RenderCommandList& commands, const RenderFrameInfo& frame) override;

    const Frame& lastFrame() const { return last_; }
    int framesExecuted() const { return frames_; }

private:
    // Marks a texture a draw binds as uploaded (what a real back end does on its first bind).
    void TakeTexture(const Texture* texture);

    Frame last_;
    int frames_ = 0;
};

}  // namespace Engine
