/*
 * Tracks which back end holds the device copy of a mesh or texture. A GpuState names its owner,
 * and the owner keeps a pointer to that state in a set, so both sides have to change together:
 * Adopt links them, Release and ReleaseAll undo it. Device objects are deleted before Reset, which
 * wipes the handles that name them.
 */
#include "engine/Render/RenderBackend.h"

namespace Engine {

bool RenderBackend::ReadScreenPixels(int, int, std::vector<std::uint8_t>&) {
    return false;
}

// The version alone is not enough, because another back end may have uploaded that same version to
// its own device.
bool RenderBackend::HasCurrentGeometry(const Mesh& mesh) const {
    return Owns(mesh.gpu) && mesh.gpu.uploadedGeometryVersion == mesh.geometryVersion();
}

bool RenderBackend::HasCurrentPixels(const Texture& texture) const {
    return Owns(texture.gpu) && texture.gpu.uploadedVersion == texture.version();
}

namespace {
// A fresh state (assignment keeps the target's handles by design, so reset field by field).
void Reset(Mesh::GpuState& state) {
    state.vertexArray = 0;
    for (std::uint32_t& buffer : state.buffers) {
        buffer = 0;
    }
    state.subMeshes.clear();
    state.uploadedGeometryVersion = Mesh::GpuState::kNeverUploaded;
    state.uploadedVertexCount = 0;
    state.uploadedColorCount = 0;
    state.hasNormals = state.hasUV = state.hasColors = false;
    state.plannedFrame = 0;
    state.owner = nullptr;
}
void Reset(Texture::GpuState& state) {
    state.handle = 0;
    state.framebuffer = 0;
    state.depth = 0;
    state.uploadedVersion = 0;
    state.owner = nullptr;
}
}  // namespace

RenderBackend::~RenderBackend() {
    // Derived destructors free their device objects through ReleaseAll; whatever is left is
    // forgotten without the device (its hooks are gone by now).
    for (Mesh::GpuState* state : meshes_) {
        Reset(*state);
    }
    for (Texture::GpuState* state : textures_) {
        Reset(*state);
    }
}

void RenderBackend::Release(Mesh::GpuState& state) {
    // Only a state found in the set has device objects here to delete, so a repeated Release
    // merely resets it again.
    if (meshes_.erase(&state) > 0) {
        DeleteDeviceObjects(state);
    }
    Reset(state);
}

void RenderBackend::Release(Texture::GpuState& state) {
    if (textures_.erase(&state) > 0) {
        DeleteDeviceObjects(state);
    }
    Reset(state);
}

void RenderBackend::Adopt(Mesh::GpuState& state) {
    if (state.owner == this) {
        return;
    }
    // The previous owner does the release, since the handles belong to its device and its set must
    // drop the pointer before this one takes it.
    if (state.owner) {
        static_cast<RenderBackend*>(state.owner)->Release(state);
    }
    state.owner = this;
    meshes_.insert(&state);
}

void RenderBackend::Adopt(Texture::GpuState& state) {
    if (state.owner == this) {
        return;
    }
    if (state.owner) {
        static_cast<RenderBackend*>(state.owner)->Release(state);
    }
    state.owner = this;
    textures_.insert(&state);
}

void RenderBackend::ReleaseAll() {
    // Reset leaves the sets alone, so the iteration stays valid; they are emptied after each loop.
    for (Mesh::GpuState* state : meshes_) {
        DeleteDeviceObjects(*state);
        Reset(*state);
    }
    meshes_.clear();
    for (Texture::GpuState* state : textures_) {
        DeleteDeviceObjects(*state);
        Reset(*state);
    }
    textures_.clear();
}

}  // namespace Engine
