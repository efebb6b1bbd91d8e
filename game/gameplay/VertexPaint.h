#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"
#include "game/gameplay/VertexGrid.h"

// The paint-and-measure core of washing an item: one colour per vertex of the item's mesh, red
// dirty and green clean. A paint blends every vertex within the radius of the hit point towards
// green, the more the closer it is, and the clean fraction is the share of vertices whose green is
// above 0.8. Distances are measured in world space through the item's local-to-world matrix, so
// a turning, scaled item paints as it looks.
//
// The vertices are indexed once per level in the item's own space; a paint measures only those
// near the hit point, keeps the clean count up to date from the vertices it changes, and marks
// just the changed index range of the mesh's colours for upload. The colours, counts and
// fractions are bit for bit those of walking every vertex (PaintAllVertices). Main thread only.
class VertexPaint {
public:
    static constexpr glm::vec4 dirtyColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 cleanColor{0.0f, 1.0f, 0.0f, 1.0f};
    // A vertex counts as clean when its green channel is above this (strictly).
    static constexpr float cleanGreen = 0.8f;
    // A painted vertex whose red was above this before the paint still had mud on it.
    static constexpr float mudRed = 0.9f;
    // Index cells are a local paint radius wide, or narrower on dense meshes, down to this
    // share of it, so that a cell the surface crosses holds about cellVertices vertices
    // (measured in bench/CleanerBench.cpp).
    static constexpr float minCellsPerRadius = 0.25f;
    static constexpr double cellVertices = 100.0;

    // What one paint did.
    struct Result {
        // Vertices within the radius, each blended towards green.
        std::size_t paintedCount = 0;
        // Vertices whose distance was measured: the index's candidates, or every vertex.
        std::size_t visitedCount = 0;
        // Painted vertices whose red was above mudRed before the paint: the mud effect plays at
        // mudPoint (the hit point) once for each of them.
        std::size_t mudCount = 0;
        glm::vec3 mudPoint{0.0f};
        // Clean vertices after the paint and their share of all vertices (0 for an empty mesh).
        std::size_t cleanCount = 0;
        float cleanFraction = 0.0f;
        // Index range of the colours this paint wrote (empty when nothing was painted).
        Engine::Mesh::Range changed;
    };

    // Takes the item's own mesh (not a shared asset), makes every colour red and indexes the
    // vertices. From then on the mesh's colours are painted in place; its vertices must not
    // change until the next Setup. `localRadius` is the paint radius in the mesh's local units
    // (the world radius divided by the item's scale); it only sizes the index cells, so any
    // later radius or transform still paints correctly. Allocates; call once per level.
    void Setup(std::shared_ptr<Engine::Mesh> mesh, float localRadius);

    // Every colour back to red and the clean count to 0 (the foam pass); all colours change.
    void ResetToRed();

    // Paints at `hitPoint` (world units) with `radius` (world units) while the mesh's vertices
    // are placed by `localToWorld` (its bottom row is ignored, as for any point transform), and
    // marks the changed range on the mesh. Allocates nothing. Throws std::logic_error when the
    // mesh's vertices or colour count changed since Setup.
    Result Paint(const glm::mat4& localToWorld, const glm::vec3& hitPoint, float radius);

    // The same paint done by walking every vertex and counting the clean ones afresh: the plain
    // form the indexed one is measured and tested against. Reports every colour as changed.
    static Result PaintAllVertices(std::span<const glm::vec3> vertices, std::span<glm::vec4> colors,
                                   const glm::mat4& localToWorld, const glm::vec3& hitPoint,
                                   float radius);

    // The instruction sets the indexed paint can use on this machine, widest first; it uses the
    // first. They all paint bit for bit alike; a test picks each in turn with UseInstructionSet
    // (which throws std::invalid_argument for a name not in the list) before painting.
    static std::vector<std::string> InstructionSets();
    static void UseInstructionSet(std::string_view name);

    const std::shared_ptr<Engine::Mesh>& mesh() const { return mesh_; }
    std::span<const glm::vec4> colors() const;
    std::size_t vertexCount() const { return vertexCount_; }
    std::size_t cleanCount() const { return cleanCount_; }
    float cleanFraction() const;
    const VertexGrid& grid() const { return grid_; }

private:
    std::shared_ptr<Engine::Mesh> mesh_;
    VertexGrid grid_;
    std::size_t vertexCount_ = 0;
    std::size_t cleanCount_ = 0;
    std::uint64_t geometryVersion_ = 0;
    float localMagnitude_ = 0.0f;  // largest vertex coordinate magnitude (local units)
};
