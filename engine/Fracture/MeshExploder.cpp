/*
 * Turns an object's mesh into loose chunk objects, animates them without using physics, and
 * removes them when their time is up. Explode picks a mesh, splits it into triangle groups,
 * creates one object per group at the source's pose and queues the set with its callback. From
 * then on Update moves, spins and shrinks every queued chunk, so nothing flies unless this
 * component is being updated. The queue is the state shared by the methods: Explode adds to it,
 * Update retires entries by age, and OnDestroy empties it. Random draws come from seeded
 * generators, so the same seed and order of explosions repeat the same result.
 */
#include "engine/Fracture/MeshExploder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/Pcg.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"

namespace Engine {

using FractureDetail::Pcg;

namespace {

// A MeshFilter without a mesh falls through to the next source, and so does a FractureBody. The
// collider is the last resort and its mesh is returned even when null, which is why the caller has
// to test the result.
std::shared_ptr<Mesh> MeshOf(const GameObject& object) {
    if (const auto* filter = object.GetComponent<MeshFilter>(); filter && filter->mesh()) {
        return filter->mesh();
    }
    if (const auto* body = object.GetComponent<FractureBody>(); body && body->mesh) {
        return body->mesh;
    }
    if (const auto* collider = object.GetComponent<MeshCollider>()) {
        return collider->sharedMesh();
    }
    return nullptr;
}

// Draws points in a cube and keeps those inside the unit ball, because normalising every cube
// point would favour the corners. Very short vectors are rejected too, since dividing by a length
// near zero is unreliable. About half the draws pass, so the upward fallback after 32 tries is
// very rare, but it bounds the loop.
glm::vec3 RandomUnit(Pcg& random) {
    for (int i = 0; i < 32; ++i) {
        const glm::vec3 v(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
        const float length = glm::length(v);
        if (length > 0.05f && length <= 1.0f) {
            return v / length;
        }
    }
    return glm::vec3(0, 1, 0);
}

// A MeshRenderer decides the result even when its material list is empty; the FractureBody is
// consulted only when there is no renderer.
std::vector<std::shared_ptr<Material>> LooksOf(const GameObject& object) {
    if (const auto* renderer = object.GetComponent<MeshRenderer>()) {
        return renderer->materials();
    }
    if (const auto* body = object.GetComponent<FractureBody>()) {
        return body->materials;
    }
    return {};
}

}  // namespace

// Returns chunks and `centers` in step: entry i of one belongs to entry i of the other. The work
// grows with triangles times groups, so large meshes with high counts are costly.
std::vector<std::shared_ptr<Mesh>> MeshExploder::SplitIntoChunks(const Mesh& mesh, int count,
                                                                 std::uint32_t seed,
                                                                 std::vector<glm::vec3>& centers) {
    struct Triangle {
        int subMesh;
        std::uint32_t index[3];
        glm::vec3 centroid;
    };
    const auto& vertices = mesh.vertices();
    std::vector<Triangle> triangles;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& indices = mesh.GetTriangles(sub);
        // Testing t + 2 drops an incomplete triple at the end and avoids the unsigned wrap that
        // size() - 2 would give on an empty list.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            Triangle tri{sub, {indices[t], indices[t + 1], indices[t + 2]}, glm::vec3(0.0f)};
            if (tri.index[0] >= vertices.size() || tri.index[1] >= vertices.size() ||
                tri.index[2] >= vertices.size()) {
                continue;
            }
            tri.centroid =
                (vertices[tri.index[0]] + vertices[tri.index[1]] + vertices[tri.index[2]]) / 3.0f;
            triangles.push_back(tri);
        }
    }
    centers.clear();
    // This exit has to come before the clamp and the modulo below, which both need at least one
    // triangle.
    if (triangles.empty()) {
        return {};
    }
    // Groups gather the triangles nearest to seed triangles picked far apart from each other.
    Pcg random(seed, 11u);
    const int groups = std::clamp(count, 1, static_cast<int>(triangles.size()));
    std::vector<glm::vec3> seeds;
    std::vector<float> nearest(triangles.size(), std::numeric_limits<float>::infinity());
    std::size_t pick = static_cast<std::size_t>(random.Next() % triangles.size());
    // `nearest` holds each triangle's distance to its closest seed so far, and the triangle with
    // the largest one becomes the next seed. With centroids at x = 0, 1 and 5 and the first pick
    // at 0, the distances are 0, 1, 5, so 5 is next; they then become 0, 1, 0, so 1 follows.
    for (int g = 0; g < groups; ++g) {
        seeds.push_back(triangles[pick].centroid);
        std::size_t farthest = 0;
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            nearest[t] = std::min(nearest[t], glm::length(triangles[t].centroid - seeds.back()));
            if (nearest[t] > nearest[farthest]) {
                farthest = t;
            }
        }
        pick = farthest;
    }
    std::vector<std::vector<const Triangle*>> members(seeds.size());
    for (const Triangle& tri : triangles) {
        std::size_t best = 0;
        for (std::size_t s = 1; s < seeds.size(); ++s) {
            // The strict comparison gives ties to the earlier seed. When centroids coincide a seed
            // can repeat, and its later copy then gets no triangles, so there can be fewer chunks
            // than requested.
            if (glm::length(tri.centroid - seeds[s]) < glm::length(tri.centroid - seeds[best])) {
                best = s;
            }
        }
        members[best].push_back(&tri);
    }
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    std::vector<std::shared_ptr<Mesh>> chunks;
    for (const auto& group : members) {
        if (group.empty()) {
            continue;
        }
        glm::vec3 center(0.0f);
        for (const Triangle* tri : group) {
            center += tri->centroid;
        }
        // The plain average of the triangle centroids, not weighted by area. It becomes the
        // chunk's local origin, and so the point it spins and shrinks about.
        center /= static_cast<float>(group.size());
        std::vector<glm::vec3> p, n;
        std::vector<glm::vec2> uv;
        std::vector<glm::vec4> c;
        // Every sub-mesh slot of the source is kept, even if empty, so that slot numbers still
        // match the source's material list.
        std::vector<std::vector<std::uint32_t>> subs(mesh.subMeshCount());
        for (const Triangle* tri : group) {
            const glm::vec3 faceNormal =
                glm::cross(vertices[tri->index[1]] - vertices[tri->index[0]],
                           vertices[tri->index[2]] - vertices[tri->index[0]]);
            // Front copy, then the back copy with reversed winding and normals.
            for (int side = 0; side < 2; ++side) {
                // Each side gets three vertices of its own because the normals differ. For a
                // group's first triangle the front uses 0, 1, 2 and the back, with base 3, uses 3,
                // 5, 4.
                const auto base = static_cast<std::uint32_t>(p.size());
                for (std::uint32_t k : tri->index) {
                    p.push_back(vertices[k] - center);
                    glm::vec3 normal = k < normals.size() ? normals[k] : faceNormal;
                    n.push_back(side == 0 ? normal : -normal);
                    uv.push_back(k < uvs.size() ? uvs[k] : glm::vec2(0.0f));
                    c.push_back(k < colors.size() ? colors[k] : glm::vec4(1.0f));
                }
                auto& out = subs[tri->subMesh];
                if (side == 0) {
                    out.insert(out.end(), {base, base + 1, base + 2});
                } else {
                    out.insert(out.end(), {base, base + 2, base + 1});
                }
            }
        }
        auto chunk = std::make_shared<Mesh>();
        chunk->name = mesh.name + " chunk";
        chunk->SetVertices(std::move(p));
        chunk->SetNormals(std::move(n));
        chunk->SetUV(std::move(uv));
        if (!colors.empty()) {
            chunk->SetColors(std::move(c));
        }
        chunk->SetSubMeshCount(mesh.subMeshCount());
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            chunk->SetTriangles(std::move(subs[sub]), sub);
        }
        chunks.push_back(std::move(chunk));
        centers.push_back(center);
    }
    return chunks;
}

bool MeshExploder::Explode(GameObject* object, Action onDone) {
    if (!object) {
        return false;
    }
    const std::shared_ptr<Mesh> mesh = MeshOf(*object);
    if (!mesh || mesh->triangleCount() == 0) {
        Log::Warning("MeshExploder: '{}' has no mesh to explode", object->name());
        return false;
    }
    // The counter makes successive explosions differ under one `seed`. It advances only after the
    // mesh check, so a refused call does not shift later results.
    const std::uint32_t explosionSeed = FractureDetail::MixSeed(seed, ++explosionCount_);
    std::vector<glm::vec3> centers;
    std::vector<std::shared_ptr<Mesh>> meshes =
        SplitIntoChunks(*mesh, chunkCount, explosionSeed, centers);
    const Transform& source = *object->transform();
    const glm::vec3 origin = source.TransformPoint(mesh->bounds().center);
    // A different stream from the one used for splitting, so flight draws do not repeat the
    // numbers that chose the groups.
    Pcg random(explosionSeed, 13u);
    const std::vector<std::shared_ptr<Material>> looks = LooksOf(*object);
    Explosion explosion;
    explosion.onDone = std::move(onDone);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        GameObject* chunkObject = GameObject::Create(object->name() + " chunk");
        chunkObject->SetLayer(object->layer());
        Transform& t = *chunkObject->transform();
        // Chunk vertices are relative to their centre, so placing the object at that centre's
        // world position with the source's rotation and scale puts the triangles back where they
        // were.
        t.SetPositionAndRotation(source.TransformPoint(centers[i]), source.rotation());
        t.SetLocalScale(source.lossyScale());
        // Without materials a chunk gets no filter or renderer, but it still moves, ages and is
        // removed.
        if (!looks.empty()) {
            chunkObject->AddComponent<MeshFilter>()->SetMesh(meshes[i]);
            auto* renderer = chunkObject->AddComponent<MeshRenderer>();
            renderer->SetMaterials(looks);
            // Pieces share their source's few looks: they draw in batches, not one by one.
            renderer->SetBatched(true);
        }
        Chunk chunk;
        chunk.object = chunkObject;
        chunk.mesh = meshes[i];
        glm::vec3 outward = t.position() - origin;
        // A chunk sitting on the mesh's centre has no outward direction, and normalising a zero
        // vector would spread NaN into its position.
        outward = glm::length(outward) > 1e-5f ? glm::normalize(outward) : RandomUnit(random);
        chunk.velocity = outward * speed * static_cast<float>(random.Range(0.5, 1.5)) +
                         glm::vec3(0.0f, upwardSpeed, 0.0f);
        chunk.axis = RandomUnit(random);
        // With `spin` at 540 this gives from 162 up to 540 degrees per second.
        chunk.degreesPerSecond = spin * static_cast<float>(random.Range(0.3, 1.0));
        // The starting scale is stored because Update computes the size from it each frame;
        // multiplying the current scale instead would compound the shrinking.
        chunk.scale = t.localScale();
        explosion.chunks.push_back(std::move(chunk));
    }
    if (hideSource) {
        object->SetActive(false);
    }
    explosions_.push_back(std::move(explosion));
    return true;
}

void MeshExploder::Update() {
    const float dt = Time::deltaTime();
    const float shrinkStart = std::clamp(shrinkFrom, 0.0f, 1.0f) * lifetime;
    std::vector<Action> finished;
    for (Explosion& explosion : explosions_) {
        explosion.age += dt;
        // With a lifetime of 1.2 and `shrinkFrom` at 0.4, shrinking starts at 0.48 s; at age 0.84
        // the factor is 1 - 0.36 / 0.72 = 0.5.
        const float shrink =
            lifetime > shrinkStart
                ? std::clamp(1.0f - (explosion.age - shrinkStart) / (lifetime - shrinkStart), 0.0f,
                             1.0f)
                : 0.0f;
        for (Chunk& chunk : explosion.chunks) {
            GameObject* object = chunk.object.Get();
            // A chunk destroyed elsewhere is skipped but keeps its entry, so the explosion still
            // ends by age.
            if (!object) {
                continue;
            }
            chunk.velocity.y -= gravity * dt;
            Transform& t = *object->transform();
            t.SetPosition(t.position() + chunk.velocity * dt);
            // Multiplying on the left turns the chunk about an axis fixed in world space, whatever
            // its current rotation.
            t.SetRotation(glm::angleAxis(glm::radians(chunk.degreesPerSecond * dt), chunk.axis) *
                          t.rotation());
            t.SetLocalScale(chunk.scale * shrink);
        }
        if (explosion.age >= lifetime) {
            for (Chunk& chunk : explosion.chunks) {
                if (GameObject* object = chunk.object.Get()) {
                    World::Current().Destroy(object);
                }
            }
            finished.push_back(std::move(explosion.onDone));
            // An empty chunk list is the mark by which the erase below recognises a finished
            // explosion.
            explosion.chunks.clear();
        }
    }
    std::erase_if(explosions_, [](const Explosion& e) { return e.chunks.empty(); });
    // Callbacks run after the loop and the erase because one may call Explode, and growing
    // `explosions_` during the loop would invalidate its references. A std::exception from one is
    // logged so the others still run.
    for (Action& done : finished) {
        if (!done) {
            continue;
        }
        try {
            done();
        } catch (const std::exception& e) {
            Log::Error("Exception in an explosion's completion: {}", e.what());
        }
    }
}

// Chunks are removed along with the component, since Update will no longer move or retire them.
// Pending `onDone` callbacks are dropped without being run.
void MeshExploder::OnDestroy() {
    for (Explosion& explosion : explosions_) {
        for (Chunk& chunk : explosion.chunks) {
            if (GameObject* object = chunk.object.Get(); object && !object->isDestroying()) {
                World::Current().Destroy(object);
            }
        }
    }
    explosions_.clear();
}

std::vector<GameObject*> MeshExploder::FindExplodables() const {
    std::vector<GameObject*> found;
    for (GameObject* object : World::Current().AllGameObjects()) {
        // Sources hidden by an earlier explosion are left out here until they are activated again.
        if (!object->activeInHierarchy()) {
            continue;
        }
        const bool marked = useTags ? object->CompareTag(explodableTag)
                                    : object->GetComponent<Explodable>() != nullptr;
        if (marked) {
            found.push_back(object);
        }
    }
    return found;
}

// The pointers are a snapshot that does not keep chunks alive, so ask again rather than store them
// across frames.
std::vector<GameObject*> MeshExploder::chunkObjects() const {
    std::vector<GameObject*> objects;
    for (const Explosion& explosion : explosions_) {
        for (const Chunk& chunk : explosion.chunks) {
            if (GameObject* object = chunk.object.Get()) {
                objects.push_back(object);
            }
        }
    }
    return objects;
}

}  // namespace Engine
