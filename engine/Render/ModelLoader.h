#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Render/Mesh.h"

namespace Engine {

// Reads triangle meshes from model files. A file becomes one Mesh: every OBJ shape, or every
// glTF node of the default scene with its transform applied, is merged into it, with one sub-mesh
// per material (in the file's material order; faces without a material come first). Positions
// and winding stay as stored (glTF: metres, +Y up, front faces counter-clockwise). Corners that
// share a position but differ in normal or texture coordinate become separate vertices. Normals
// are read, or computed when the file has none; glTF texture coordinates are flipped to the
// engine's bottom-up v; glTF COLOR_0 fills the colours. Pictures are not loaded.
class ModelLoader {
public:
    // By extension: .obj, .gltf or .glb. On failure logs one error naming the file and the
    // reason and returns null.
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& path);
    static std::shared_ptr<Mesh> LoadObj(const std::filesystem::path& path);
    static std::shared_ptr<Mesh> LoadGltf(const std::filesystem::path& path);
    // As Load, but a failure's reason goes to `error` instead of the log (for files a player
    // supplies, whose faults are the player's to hear about, not the game's).
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& path, std::string& error);
};

}  // namespace Engine
