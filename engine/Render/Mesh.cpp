/*
 * Keeps a triangle mesh's arrays in CPU memory and records what a renderer still has to upload.
 * Setters replace a whole array and raise a version number, while colour writers widen one dirty
 * range and mark fixed-size blocks inside it; TakeColorChanges turns these into upload ranges and
 * resets them. ReleaseCpuCopy frees the arrays of a non-readable mesh but keeps their counts, and
 * a setter that brings new data ends that state first.
 */
#include "engine/Render/Mesh.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <stdexcept>

#include "engine/Render/RenderBackend.h"

namespace Engine {

// Expects min to be at most max on every axis; swapped corners give negative extents, and Contains
// then finds nothing inside.
Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

// A default box is a point at the origin, not an empty box: adding (4, 0, 0) to it gives centre
// (2, 0, 0) and extents (2, 0, 0).
void Bounds::Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 lo = min();
    const glm::vec3 hi = max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
           point.y <= hi.y && point.z <= hi.z;
}

// A copied mesh starts with a null owner, since GpuState's copy constructor copies nothing, so two
// meshes never release the same device objects.
Mesh::~Mesh() {
    if (gpu.owner) {
        static_cast<RenderBackend*>(gpu.owner)->Release(gpu);
    }
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    // Must come before RecalculateBounds, which returns early while the mesh still counts as
    // released.
    KeepOwnData();
    vertices_ = std::move(vertices);
    ++geometryVersion_;
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    KeepOwnData();
    normals_ = std::move(normals);
    ++geometryVersion_;
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    KeepOwnData();
    uv_ = std::move(uv);
    ++geometryVersion_;
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    KeepOwnData();
    colors_ = std::move(colors);
    colorDirtyBegin_ = 0;
    colorDirtyEnd_ = colors_.size();
    colorBlocks_.clear();  // no marks: the next upload takes the whole range
    ++colorVersion_;
}

void Mesh::MarkColorsChanged(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    assert(first + count <= colors_.size() && "colour range past the end of the mesh");
    std::uint8_t* marks = colorBlockMarks();
    // Marks the first to the last block touched: first 30 and count 5 cover colours 30 to 34, so
    // blocks 0 and 1 are set.
    std::fill(marks + first / kColorBlock, marks + (first + count - 1) / kColorBlock + 1, 1);
    MarkColorBlocksChanged(first, count);
}

// Rounds up, so 33 colours need two marks. The pointer holds only until the number of blocks
// changes or the marks are cleared, so fetch it again for each round of painting.
std::uint8_t* Mesh::colorBlockMarks() {
    const std::size_t blocks = (colors_.size() + kColorBlock - 1) / kColorBlock;
    if (colorBlocks_.size() != blocks) {
        colorBlocks_.assign(blocks, 0);
        // Marks lost with a resize: what was pending is marked again as a whole.
        if (colorDirtyBegin_ < colorDirtyEnd_ && colorDirtyEnd_ <= colors_.size()) {
            // After SetColors the whole range is pending but has no marks. Without this fill, a
            // small change made next would mark only its own blocks and the rest would never be
            // uploaded.
            std::fill(
                colorBlocks_.begin() + static_cast<std::ptrdiff_t>(colorDirtyBegin_ / kColorBlock),
                colorBlocks_.begin() +
                    static_cast<std::ptrdiff_t>((colorDirtyEnd_ - 1) / kColorBlock + 1),
                1);
        }
    }
    return colorBlocks_.data();
}

// Sets no marks itself, so they must be written beforehand. The range only grows: 40 to 50
// followed by colour 100 becomes 40 up to but not including 101, and the marks tell which blocks
// between really changed.
void Mesh::MarkColorBlocksChanged(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    ++colorVersion_;
    const std::size_t end = first + count;
    if (colorDirtyBegin_ == colorDirtyEnd_) {
        colorDirtyBegin_ = first;
        colorDirtyEnd_ = end;
    } else {
        colorDirtyBegin_ = std::min(colorDirtyBegin_, first);
        colorDirtyEnd_ = std::max(colorDirtyEnd_, end);
    }
}

Mesh::Range Mesh::pendingColorChanges() const {
    return Range{colorDirtyBegin_, colorDirtyEnd_ - colorDirtyBegin_};
}

Mesh::Range Mesh::TakeColorChanges() {
    const Range range = pendingColorChanges();
    if (range.count > 0 && !colorBlocks_.empty()) {
        // Clamped to the marks that exist, which may have been sized for an earlier colour count.
        const std::size_t last =
            std::min((colorDirtyEnd_ - 1) / kColorBlock + 1, colorBlocks_.size());
        std::fill(
            colorBlocks_.begin() + static_cast<std::ptrdiff_t>(colorDirtyBegin_ / kColorBlock),
            colorBlocks_.begin() + static_cast<std::ptrdiff_t>(last), 0);
    }
    colorDirtyBegin_ = colorDirtyEnd_ = 0;
    return range;
}

void Mesh::TakeColorChanges(std::vector<Range>& ranges) {
    const Range all = pendingColorChanges();
    if (all.count == 0) {
        return;
    }
    const std::size_t blocks = (colors_.size() + kColorBlock - 1) / kColorBlock;
    if (colorBlocks_.size() != blocks) {
        // No marks (colours set whole, or resized): the whole pending range.
        ranges.push_back(all);
        // Resets the pending range and clears leftover marks, so they cannot show up in a later
        // upload.
        TakeColorChanges();
        return;
    }
    const std::size_t endBlock = std::min((colorDirtyEnd_ - 1) / kColorBlock + 1, blocks);
    std::size_t b = colorDirtyBegin_ / kColorBlock;
    while (b < endBlock) {
        if (!colorBlocks_[b]) {
            ++b;
            continue;
        }
        const std::size_t start = b;
        while (b < endBlock && colorBlocks_[b]) {
            colorBlocks_[b] = 0;
            ++b;
        }
        // Blocks are wider than the change, so the outer runs are cut to the pending range. With
        // 40 up to 101 pending and blocks 1 and 3 marked, the results are 40 to 63 and 96 to 100.
        const std::size_t first = std::max(start * kColorBlock, all.first);
        const std::size_t end = std::min(b * kColorBlock, all.first + all.count);
        if (end > first) {
            ranges.push_back(Range{first, end - first});
        }
    }
    colorDirtyBegin_ = colorDirtyEnd_ = 0;
}

void Mesh::SetSubMeshCount(int count) {
    KeepOwnData();
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    ++geometryVersion_;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        throw std::out_of_range("negative sub-mesh index");
    }
    KeepOwnData();
    if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) {
        // Skipped sub-meshes become empty lists: setting index 2 on a new mesh leaves 0 and 1
        // without triangles.
        subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++geometryVersion_;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // A negative index turns into a huge unsigned value, so at() throws for it as well.
    return subMeshes_.at(static_cast<std::size_t>(subMesh));
}

std::size_t Mesh::indexCount(int subMesh) const {
    if (released_) {
        return releasedIndexCounts_.at(static_cast<std::size_t>(subMesh));
    }
    return subMeshes_.at(static_cast<std::size_t>(subMesh)).size();
}

std::size_t Mesh::triangleCount() const {
    std::size_t count = 0;
    for (int sub = 0; sub < subMeshCount(); ++sub) {
        count += indexCount(sub) / 3;
    }
    return count;
}

void Mesh::ReleaseCpuCopy() {
    // A second run would overwrite the saved counts with zeros from the emptied arrays.
    if (readable_ || released_) {
        return;
    }
    releasedVertexCount_ = vertices_.size();
    releasedIndexCounts_.clear();
    for (auto& indices : subMeshes_) {
        releasedIndexCounts_.push_back(indices.size());
        // Swapping with a temporary gives the memory back; clear() would keep the capacity.
        std::vector<std::uint32_t>().swap(indices);
    }
    std::vector<glm::vec3>().swap(vertices_);
    std::vector<glm::vec3>().swap(normals_);
    std::vector<glm::vec2>().swap(uv_);
    std::vector<glm::vec4>().swap(colors_);
    std::vector<std::uint8_t>().swap(colorBlocks_);
    colorDirtyBegin_ = colorDirtyEnd_ = 0;
    released_ = true;
}

void Mesh::KeepOwnData() {
    if (released_) {
        released_ = false;
        releasedVertexCount_ = 0;
        releasedIndexCounts_.clear();
    }
}

std::size_t Mesh::cpuBytes() const {
    // Counts capacity, not size, because that is what the vectors occupy.
    std::size_t bytes = vertices_.capacity() * sizeof(glm::vec3) +
                        normals_.capacity() * sizeof(glm::vec3) +
                        uv_.capacity() * sizeof(glm::vec2) +
                        colors_.capacity() * sizeof(glm::vec4) + colorBlocks_.capacity();
    for (const auto& indices : subMeshes_) {
        bytes += indices.capacity() * sizeof(std::uint32_t);
    }
    return bytes;
}

void Mesh::RecalculateNormals() {
    if (released_) {
        return;
    }
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (const auto& indices : subMeshes_) {
        // Comparing i + 2 ignores an incomplete last triangle and avoids unsigned wraparound on an
        // empty list.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
                continue;
            }
            // Cross product length is twice the area: larger faces weigh more.
            const glm::vec3 n =
                glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // Vertices without a usable triangle have a zero sum, and dividing by its length would
        // give NaN, so they point up.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds() {
    if (released_) {
        return;
    }
    // Without this exit the inverted start values below would become the box.
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace Engine
