#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"
#include "game/gameplay/VertexGrid.h"

// The paint-and-measure core of washing an item: one colour per vertex of the item's mesh, red
// dirty and green clean. A paint blends every vertex within the radius of the hit point towards
// green, the more the closer it is, and the clean fraction is the share of vertices whose green is
// above 0.8. Distances are measured in world space through the item's local-to-world matrix, so
// a turning, scaled item paints as it looks. The vertices are indexed once per level in the
// item's own space; a paint visits only those near the hit point, keeps the clean count up to
// date from the vertices it changes, and reports the changed index range for upload. The result
// is bit for bit what walking every vertex gives (PaintAllVertices). Main thread only.
class VertexPaint {
public:
    static constexpr glm::vec4 dirtyColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 cleanColor{0.0f, 1.0f, 0.0f, 1.0f};
    // A vertex counts as clean when its green channel is above this (strictly).
    static constexpr float cleanGreen = 0.8f;
    // A painted vertex whose red was above this before the paint still had mud on it.
    static constexpr float mudRed = 0.9f;
    // Cell side of the index in multiples of the local paint radius (measured in bench/).
    static constexpr float cellsPerRadius = 1.0f;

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

    // Takes the item's vertex positions (local units), makes every colour red and indexes the
    // vertices. `localRadius` is the paint radius in the item's local units (the world radius
    // divided by the item's scale); it only sizes the index cells, any later radius or transform
    // still paints correctly. Allocates; call once per level.
    void Setup(std::span<const glm::vec3> vertices, float localRadius);

    // Every colour back to red and the clean count to 0 (the foam pass); all colours change.
    void ResetToRed();

    // Paints at `hitPoint` (world units) with `radius` (world units) while the item's vertices
    // are placed by `localToWorld` (its bottom row is ignored, as for any point transform).
    // Allocates nothing.
    Result Paint(const glm::mat4& localToWorld, const glm::vec3& hitPoint, float radius);

    // The same paint done by walking every vertex and counting the clean ones afresh: the plain
    // form the indexed one is measured and tested against. Reports every colour as changed.
    static Result PaintAllVertices(std::span<const glm::vec3> vertices, std::span<glm::vec4> colors,
                                   const glm::mat4& localToWorld, const glm::vec3& hitPoint,
                                   float radius);

    std::span<const glm::vec4> colors() const { return colors_; }
    std::size_t vertexCount() const { return colors_.size(); }
    std::size_t cleanCount() const { return cleanCount_; }
    float cleanFraction() const;
    const VertexGrid& grid() const { return grid_; }

    // Colours changed since the last WriteChangesTo (Setup and ResetToRed change all of them).
    Engine::Mesh::Range pendingChanges() const;
    // Copies the pending colours into `mesh` and marks just that range for upload; a mesh whose
    // colour count differs gets every colour.
    void WriteChangesTo(Engine::Mesh& mesh);

private:
    void MarkChanged(std::size_t first, std::size_t end);

    VertexGrid grid_;
    std::vector<glm::vec4> colors_;
    std::size_t cleanCount_ = 0;
    float localMagnitude_ = 0.0f;  // largest vertex coordinate magnitude (local units)
    std::size_t changedBegin_ = 0;
    std::size_t changedEnd_ = 0;
};
