#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// An axis-aligned box given by its centre and half-size (world units).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    // Grows the box so it holds `point`.
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
};

// Vertex data of a triangle mesh: positions, normals, texture coordinates and vertex colours,
// with one index list per sub-mesh (one material each). A mesh is an asset shared by renderers
// (hold it in a std::shared_ptr); it knows nothing of GL. Colours may change every frame: writers
// report the range they changed so a renderer uploads only that range.
class Mesh {
public:
    Mesh() = default;
    // Frees the renderer's copy, if one was made.
    ~Mesh();
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    std::string name;

    std::size_t vertexCount() const { return released_ ? releasedVertexCount_ : vertices_.size(); }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }

    // Replacing positions invalidates everything derived from them (bounds are recomputed).
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUV(std::vector<glm::vec2> uv);
    // Replaces every colour (the whole range becomes changed).
    void SetColors(std::vector<glm::vec4> colors);

    // Direct access to the colours for in-place painting; call MarkColorsChanged afterwards.
    std::vector<glm::vec4>& MutableColors() { return colors_; }
    // Records that colours [first, first + count) changed since the last upload.
    void MarkColorsChanged(std::size_t first, std::size_t count);
    // For a writer that changes scattered colours: set colorBlockMarks()[i / kColorBlock] to 1 for
    // every colour i changed, then record the lowest and highest with MarkColorBlocksChanged. The
    // upload then covers only the marked blocks.
    static constexpr std::size_t kColorBlock = 32;
    std::uint8_t* colorBlockMarks();
    void MarkColorBlocksChanged(std::size_t first, std::size_t count);

    // A range of colours; empty when count is 0.
    struct Range {
        std::size_t first = 0;
        std::size_t count = 0;
        bool operator==(const Range&) const = default;
    };
    // The lowest to the highest colour changed since the last TakeColorChanges.
    Range pendingColorChanges() const;
    // Returns that range and forgets the changes.
    Range TakeColorChanges();
    // Appends the changed colours as ranges in index order (runs of changed blocks of
    // kColorBlock colours, clamped to the colour count) and forgets the changes (the renderer
    // calls this when it uploads).
    void TakeColorChanges(std::vector<Range>& ranges);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Triangle list (three indices per triangle) of one sub-mesh.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    // Number of indices of one sub-mesh (also once the CPU copy is freed).
    std::size_t indexCount(int subMesh = 0) const;
    // Number of triangles over all sub-meshes.
    std::size_t triangleCount() const;

    // A mesh that nothing but the renderer reads (a prop, a piece of furniture) is made
    // non-readable: once a renderer that frees CPU copies (Renderer::freeCpuCopies) has uploaded
    // it whole, the positions, normals, uv, colours and triangles held here are freed, and it
    // draws from the device copy. Its name, bounds, vertex count and sub-mesh sizes stay. Reading
    // its arrays afterwards gives empty ones, and a copy of it has nothing to upload (the renderer
    // skips it with an error), so leave readable every mesh that is painted, fractured, copied or
    // given a mesh collider.
    void SetReadable(bool readable) { readable_ = readable; }
    bool readable() const { return readable_; }
    // True once the CPU copy was freed (by ReleaseCpuCopy). Setting new positions, normals, uv,
    // colours or triangles makes the mesh hold data of its own again (what was freed stays
    // empty).
    bool cpuCopyReleased() const { return released_; }
    // Frees the arrays of a non-readable mesh; the renderer calls it after a whole upload.
    void ReleaseCpuCopy();
    // Bytes of vertex and index data held in CPU memory.
    std::size_t cpuBytes() const;

    // Smooth normals from the triangles (area weighted). Neither does anything once the CPU copy
    // is freed.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Bumped by every change of positions, normals, uv or triangles (not by colour changes).
    std::uint64_t geometryVersion() const { return geometryVersion_; }
    // Bumped by every colour change reported (SetColors, MarkColorsChanged,
    // MarkColorBlocksChanged).
    std::uint64_t colorVersion() const { return colorVersion_; }

    // Renderer-owned upload state; opaque to everyone else. Copying a mesh copies none of it.
    // A mesh a renderer has drawn frees its device copy when destroyed: destroy it on the main
    // thread.
    struct GpuState {
        GpuState() = default;
        GpuState(const GpuState&) {}
        // Keeps its own objects but uploads again (the data is new).
        GpuState& operator=(const GpuState&) {
            uploadedGeometryVersion = kNeverUploaded;
            return *this;
        }
        static constexpr std::uint64_t kNeverUploaded = ~std::uint64_t{0};

        std::uint32_t vertexArray = 0;
        std::uint32_t buffers[5] = {};  // positions, normals, uv, colours, indices
        struct SubMeshRange {
            std::uint32_t firstIndex = 0;
            std::uint32_t indexCount = 0;
        };
        std::vector<SubMeshRange> subMeshes;
        std::uint64_t uploadedGeometryVersion = kNeverUploaded;
        std::size_t uploadedVertexCount = 0;
        std::size_t uploadedColorCount = 0;
        bool hasNormals = false;
        bool hasUV = false;
        bool hasColors = false;
        // The renderer frame that last planned this mesh's upload (one plan per frame).
        std::uint64_t plannedFrame = 0;
        void* owner = nullptr;
    };
    mutable GpuState gpu;

private:
    // Called by every setter: a released mesh given new data holds data of its own again.
    void KeepOwnData();

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    Bounds bounds_;
    std::size_t colorDirtyBegin_ = 0;
    std::size_t colorDirtyEnd_ = 0;
    // One mark per kColorBlock colours, set within [colorDirtyBegin_, colorDirtyEnd_).
    std::vector<std::uint8_t> colorBlocks_;
    std::uint64_t geometryVersion_ = 0;
    bool readable_ = true;
    bool released_ = false;
    std::size_t releasedVertexCount_ = 0;
    std::vector<std::size_t> releasedIndexCounts_;
    std::uint64_t colorVersion_ = 0;
};

}  // namespace Engine
