#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Mesh.h"

namespace Engine {

// Marks an object the explosion kit may break (see MeshExploder::FindExplodables).
class Explodable : public Component {};

// Breaks meshes into flying chunks: groups of neighbouring triangles thrown outward from the
// mesh's centre with a random spin, falling, shrinking to nothing and then removed. One instance
// per scene serves every explosion; chunks move in game time while it is active and enabled.
class MeshExploder : public Component {
public:
    int chunkCount = 24;
    float speed = 4.0f;        // outward speed, world units per second (each chunk 0.5x-1.5x)
    float upwardSpeed = 1.5f;  // added upward, world units per second
    float spin = 540.0f;       // degrees per second at most, about a random axis
    float gravity = 9.81f;     // world units per second squared
    float lifetime = 1.2f;     // seconds of game time until the chunks are gone
    float shrinkFrom = 0.4f;   // share of the lifetime after which chunks shrink
    bool hideSource = true;    // deactivate the exploded object
    std::uint32_t seed = 1;
    // Which objects FindExplodables returns: tagged `explodableTag`, or carrying an Explodable.
    bool useTags = false;
    std::string explodableTag = "Explodable";

    // Breaks the mesh of `object` (its MeshFilter's, FractureBody's or MeshCollider's mesh) into
    // chunks at its current pose, drawn with the object's MeshRenderer (or FractureBody) materials;
    // `onDone` (may be empty) runs once the last chunk is gone.
    // False when the object has no mesh with triangles.
    bool Explode(GameObject* object, Action onDone = {});

    // The objects of the loaded scenes this kit may break (active ones).
    std::vector<GameObject*> FindExplodables() const;

    int activeExplosions() const { return static_cast<int>(explosions_.size()); }
    // The chunk objects of every running explosion.
    std::vector<GameObject*> chunkObjects() const;
    // Splits a mesh into about `count` groups of neighbouring triangles (each triangle in exactly
    // one group), each group's mesh holding its triangles twice, once per side, in the source's
    // sub-meshes, around its own centre (`centers` receives where each sits in the source).
    static std::vector<std::shared_ptr<Mesh>> SplitIntoChunks(const Mesh& mesh, int count,
                                                              std::uint32_t seed,
                                                              std::vector<glm::vec3>& centers);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Chunk {
        Ref<GameObject> object;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 velocity{0.0f};
        glm::vec3 axis{0.0f, 1.0f, 0.0f};
        float degreesPerSecond = 0.0f;
        glm::vec3 scale{1.0f};
    };
    struct Explosion {
        std::vector<Chunk> chunks;
        float age = 0.0f;
        Action onDone;
    };
    std::vector<Explosion> explosions_;
    std::uint32_t explosionCount_ = 0;
};

}  // namespace Engine
