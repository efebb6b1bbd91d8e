#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/Render/Mesh.h"
#include "engine/Render/Texture.h"

namespace Engine {

class RenderCommandList;

// What a back end needs to know about the frame besides its commands.
struct RenderFrameInfo {
    int screenWidth = 0;  // pixels of the drawable surface
    int screenHeight = 0;
    float time = 0.0f;  // seconds of real time since start (animated surfaces)
    std::uint64_t frame = 0;
};

// What a back end asked of the device in one frame (Execute): draw calls, the triangles they
// drew, texture binds for drawing (uploads not counted) and shader program switches.
struct RenderStats {
    int drawCalls = 0;
    long triangles = 0;
    int textureBinds = 0;
    int shaderSwitches = 0;
};

// The device side of rendering: executes a frame's command list. The renderer (front end)
// decides what to draw; a back end only draws it. Back ends own the device copies of meshes and
// textures they upload (tracked through the objects' GpuState) and free them when the object
// or the back end goes away. Main thread only, with the back end's device context current.
class RenderBackend {
public:
    RenderBackend() = default;
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    virtual void Execute(const RenderCommandList& commands, const RenderFrameInfo& frame) = 0;

    // The screen pixels of the last executed frame, RGBA8 rows bottom to top. False when this
    // back end produces no pixels.
    virtual bool ReadScreenPixels(int width, int height, std::vector<std::uint8_t>& rgba);

    // The last executed frame's work. The headless back end counts the draw calls and triangles
    // a device would have been asked for (no binds or switches).
    const RenderStats& lastFrameStats() const { return stats_; }

    // True when this back end holds a copy of `mesh`'s current geometry.
    bool HasCurrentGeometry(const Mesh& mesh) const;
    // True when this back end holds a copy of `texture`'s current pixels.
    bool HasCurrentPixels(const Texture& texture) const;

    // Called by Mesh and Texture destructors (and when another back end takes an object over).
    void Release(Mesh::GpuState& state);
    void Release(Texture::GpuState& state);

protected:
    RenderStats stats_;

    // Marks `state` as owned by this back end (releasing it from a previous owner first).
    void Adopt(Mesh::GpuState& state);
    void Adopt(Texture::GpuState& state);
    bool Owns(const Mesh::GpuState& state) const { return state.owner == this; }
    bool Owns(const Texture::GpuState& state) const { return state.owner == this; }

    // Device hooks: free the device objects named in `state` (the state is reset afterwards).
    virtual void DeleteDeviceObjects(Mesh::GpuState& /*state*/) {}
    virtual void DeleteDeviceObjects(Texture::GpuState& /*state*/) {}

    // Frees every owned object; derived destructors call it while their device still exists.
    void ReleaseAll();

private:
    std::unordered_set<Mesh::GpuState*> meshes_;
    std::unordered_set<Texture::GpuState*> textures_;
};

}  // namespace Engine
