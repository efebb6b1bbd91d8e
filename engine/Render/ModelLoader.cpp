/*
 * Turns OBJ and glTF files into one merged Mesh in two stages. The readers validate the file's
 * data and append vertices and material-keyed triangles to a MeshAssembly; its Finish then fills
 * the Mesh and chooses between stored and computed normals. The glTF path walks the node tree,
 * multiplying transforms on the way down, and bakes the result into the vertices. Bad data raises
 * ModelError anywhere below the public functions, which catch it and either log it or hand its
 * text back.
 */
#include "engine/Render/ModelLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

// Models carry geometry only here; pictures come through the texture path, so the picture
// decoder is left out of the glTF reader.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "engine/Core/Log.h"

namespace Engine {

namespace {

// Thrown inside the loaders and turned into one logged error at the boundary.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gathers de-duplicated vertices and per-material triangles, then builds the mesh.
class MeshAssembly {
public:
    // The four vertex arrays run in parallel: entry i of each describes vertex i. A reader that
    // lacks a value appends a placeholder to keep them aligned, and the flags below tell Finish
    // whether an array is worth using. The OBJ reader leaves colors empty, which is fine because
    // anyHasColor then stays false.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    // One vertex without a normal clears this for the whole mesh, since stored and computed
    // normals are not mixed. The two flags below work the other way: one real value is enough to
    // keep the array.
    bool allHaveNormals = true;
    bool anyHasUv = false;
    bool anyHasColor = false;
    // Keyed by the file's material index, with -1 for no material. The map's ascending order
    // decides the sub-mesh order, so keys -1, 2 and 5 become sub-meshes 0, 1 and 2.
    std::map<int, std::vector<std::uint32_t>> trianglesByMaterial;

    // The list for a material is created on its first triangle, so materials the file declares but
    // does not use get no sub-mesh. The indices must already refer to the merged arrays, not to a
    // primitive's own.
    void AddTriangle(int material, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        std::vector<std::uint32_t>& list = trianglesByMaterial[material];
        list.insert(list.end(), {a, b, c});
    }

    // Moves the arrays into the mesh, so call it once, after the last triangle has been added.
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        if (positions.empty() || trianglesByMaterial.empty()) {
            throw ModelError("no triangles");
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(positions));
        if (anyHasUv) {
            mesh->SetUV(std::move(uv));
        }
        if (anyHasColor) {
            mesh->SetColors(std::move(colors));
        }
        // The count is set before the loop so that each sub-mesh number handed to SetTriangles
        // already exists.
        mesh->SetSubMeshCount(static_cast<int>(trianglesByMaterial.size()));
        int subMesh = 0;
        for (auto& [material, indices] : trianglesByMaterial) {
            mesh->SetTriangles(std::move(indices), subMesh++);
        }
        // Normals come last because computing them needs the vertices and triangles to be in
        // place.
        if (allHaveNormals) {
            mesh->SetNormals(std::move(normals));
        } else {
            mesh->RecalculateNormals();
        }
        return mesh;
    }
};

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// --- OBJ ---

struct CornerKey {
    // Indices into the file's separate position, normal and uv lists; -1 in normal or uv means the
    // corner has none. Two corners share a vertex only when all three match.
    int position, normal, uv;
    bool operator==(const CornerKey&) const = default;
};

struct CornerKeyHash {
    std::size_t operator()(const CornerKey& k) const {
        // The casts through 32 bits keep a -1 from sign-extending over the upper half of the hash.
        // The multiply pushes earlier fields upwards before the next is mixed in, so swapping two
        // field values gives a different sequence, and the last shift folds high bits into the low
        // ones that pick a bucket.
        std::uint64_t h = static_cast<std::uint32_t>(k.position);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.normal);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.uv);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

std::shared_ptr<Mesh> ReadObj(const std::filesystem::path& path) {
    tinyobj::ObjReaderConfig config;
    // Polygons are split into triangles by the parser, so the face loop below needs to handle
    // three corners only.
    config.triangulate = true;
    config.vertex_color = false;
    // Material files named by the OBJ are looked up beside it, not in the working directory.
    config.mtl_search_path = path.parent_path().string();
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(path.string(), config)) {
        std::string error = reader.Error();
        // The parser's text can end in line breaks, which would split the single log line.
        while (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        throw ModelError(error.empty() ? "cannot read the file" : error);
    }
    // Warnings do not stop the load; a missing material file, for instance, still leaves usable
    // geometry.
    if (!reader.Warning().empty()) {
        Log::Warning("Model {}: {}", path.string(), reader.Warning());
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    // The parser stores flat float arrays, so 24 position floats make 8 positions. These counts
    // bound the index checks below.
    const int positionCount = static_cast<int>(attrib.vertices.size() / 3);
    const int normalCount = static_cast<int>(attrib.normals.size() / 3);
    const int uvCount = static_cast<int>(attrib.texcoords.size() / 2);

    MeshAssembly out;
    std::unordered_map<CornerKey, std::uint32_t, CornerKeyHash> corners;
    corners.reserve(attrib.vertices.size() / 3);
    // Returns the merged vertex for a file corner, adding it on first sight. A square split into
    // corners 0 1 2 and 0 2 3 with matching normals and uvs asks six times but yields four
    // vertices.
    const auto cornerIndex = [&](const tinyobj::index_t& index) {
        const CornerKey key{index.vertex_index, index.normal_index, index.texcoord_index};
        // A position is required, so a negative one is an error, while a negative normal or uv
        // passes as absent.
        if (key.position < 0 || key.position >= positionCount || key.normal >= normalCount ||
            key.uv >= uvCount) {
            throw ModelError("a face refers to a missing vertex, normal or texture coordinate");
        }
        // The size before appending is the index the new vertex will get. If the key is already
        // known, try_emplace leaves the old index in place and nothing is appended.
        const auto [it, added] =
            corners.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
        if (added) {
            const auto p = static_cast<std::size_t>(key.position) * 3;
            out.positions.emplace_back(attrib.vertices[p], attrib.vertices[p + 1],
                                       attrib.vertices[p + 2]);
            if (key.normal >= 0) {
                const auto n = static_cast<std::size_t>(key.normal) * 3;
                out.normals.emplace_back(attrib.normals[n], attrib.normals[n + 1],
                                         attrib.normals[n + 2]);
            } else {
                // A placeholder that keeps the arrays aligned; clearing the flag makes Finish
                // discard the normals and compute them.
                out.normals.emplace_back(0.0f);
                out.allHaveNormals = false;
            }
            if (key.uv >= 0) {
                const auto t = static_cast<std::size_t>(key.uv) * 2;
                out.uv.emplace_back(attrib.texcoords[t], attrib.texcoords[t + 1]);
                out.anyHasUv = true;
            } else {
                out.uv.emplace_back(0.0f);
            }
        }
        return it->second;
    };
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        std::size_t offset = 0;
        for (std::size_t face = 0; face < shape.mesh.num_face_vertices.size(); ++face) {
            const std::size_t corners3 = shape.mesh.num_face_vertices[face];
            // The second test keeps a face count that disagrees with the index list from reading
            // past its end.
            if (corners3 == 3 && offset + 3 <= indices.size()) {
                const int material =
                    face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
                // Resolved in separate statements because the evaluation order of function
                // arguments is unspecified; this way new vertices are numbered in corner order on
                // every platform.
                const std::uint32_t a = cornerIndex(indices[offset]);
                const std::uint32_t b = cornerIndex(indices[offset + 1]);
                const std::uint32_t c = cornerIndex(indices[offset + 2]);
                // Anything below -1 joins the group without a material.
                out.AddTriangle(std::max(material, -1), a, b, c);
            }
            offset += corners3;  // lines and points (fewer corners) are not part of a mesh
        }
    }
    return out.Finish(path.stem().string());
}

// --- glTF ---

int ComponentCount(int type) {
    // Matrix and unknown types give 0, which ReadAccessor reports as an unusable type.
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;
    }
}

// One component as a float; normalised integers map to [0, 1] or [-1, 1].
float ReadComponent(const unsigned char* at, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // Copied byte by byte because a buffer offset need not be aligned for the type; the
            // wider integer cases do the same.
            std::memcpy(&f, at, sizeof f);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            const float v = static_cast<float>(*at);
            return normalized ? v / 255.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float v = static_cast<float>(static_cast<std::int8_t>(*at));
            // Signed types have one more negative step than positive: -128 / 127 is about -1.008,
            // so it is clamped to -1.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, at, sizeof s);
            return normalized ? static_cast<float>(s) / 65535.0f : static_cast<float>(s);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t s;
            std::memcpy(&s, at, sizeof s);
            const float v = static_cast<float>(s);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, at, sizeof u);
            // The normalised flag has no effect here. A float holds whole numbers exactly only up
            // to 2^24, which is why indices take the separate integer path in ReadAccessor.
            return static_cast<float>(u);
        }
        default:
            throw ModelError("unsupported accessor component type");
    }
}

// Reads an accessor as `count` rows of `components` values each (missing components stay 0).
// `indexValues` receives exact integers for index accessors.
void ReadAccessor(const tinygltf::Model& model, int accessorIndex, int components,
                  std::vector<float>* values, std::vector<std::uint32_t>* indexValues) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        throw ModelError("missing accessor " + std::to_string(accessorIndex));
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.sparse.isSparse) {
        throw ModelError("sparse accessors are not supported");
    }
    const int have = ComponentCount(accessor.type);
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (have == 0 || componentSize <= 0) {
        throw ModelError("accessor " + std::to_string(accessorIndex) + " has an unusable type");
    }
    const std::size_t count = accessor.count;
    // Either output may be null. Filling with zeros first supplies the components an accessor
    // lacks and the whole result when it has no buffer view.
    if (values) {
        values->assign(count * static_cast<std::size_t>(components), 0.0f);
    }
    if (indexValues) {
        indexValues->assign(count, 0);
    }
    if (accessor.bufferView < 0) {
        return;  // no data: all zeros
    }
    if (accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        throw ModelError("accessor " + std::to_string(accessorIndex) + " has no buffer view");
    }
    const tinygltf::BufferView& view =
        model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        throw ModelError("buffer view without a buffer");
    }
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // A VEC3 of floats is 3 * 4 = 12 bytes. A stride of 0 means the elements are packed tightly; a
    // larger one steps over interleaved attributes.
    const std::size_t elementSize = static_cast<std::size_t>(componentSize * have);
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 32 need 2 * 32 + 12 = 76, not 96.
    const std::size_t needed = count == 0 ? 0 : stride * (count - 1) + elementSize;
    // Two limits apply: the accessor must end inside its view, and the view inside the loaded
    // buffer.
    if (start + needed > view.byteOffset + view.byteLength ||
        view.byteOffset + view.byteLength > data.size()) {
        throw ModelError("accessor " + std::to_string(accessorIndex) + " reads past its buffer");
    }
    // Surplus components are dropped and missing ones keep their zero: an RGB colour read as 4
    // components fills three, leaving alpha at 0 for AddPrimitive to correct.
    const int used = std::min(have, components);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* element = data.data() + start + i * stride;
        if (indexValues) {
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    (*indexValues)[i] = *element;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, element, sizeof s);
                    (*indexValues)[i] = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&(*indexValues)[i], element, sizeof(std::uint32_t));
                    break;
                default:
                    throw ModelError("indices must be unsigned integers");
            }
        }
        if (values) {
            for (int c = 0; c < used; ++c) {
                (*values)[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                    ReadComponent(element + c * componentSize, accessor.componentType,
                                  accessor.normalized);
            }
        }
    }
}

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    // A full matrix wins over separate parts. glTF stores it by columns, as glm does, so the 16
    // values copy straight across.
    if (node.matrix.size() == 16) {
        glm::dmat4 m;
        std::copy(node.matrix.begin(), node.matrix.end(), glm::value_ptr(m));
        return glm::mat4(m);
    }
    // Builds translation * rotation * scale, so a point is scaled first and moved last: with scale
    // 2 and translation 5 along x, x = 1 becomes 7. Absent parts count as identity.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3) {
        m = glm::translate(m, glm::vec3(glm::make_vec3(node.translation.data())));
    }
    if (node.rotation.size() == 4) {  // stored x, y, z, w
        // The glm constructor takes w first, hence the reordering.
        const glm::quat q(
            static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
            static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        m *= glm::mat4_cast(q);
    }
    if (node.scale.size() == 3) {
        m = glm::scale(m, glm::vec3(glm::make_vec3(node.scale.data())));
    }
    return m;
}

// Appends one primitive to the assembly with its transform baked in. Attributes are read and
// checked first, then vertices are added, then triangles with indices shifted to the merged
// arrays. The `where` text only serves messages.
void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                  const glm::mat4& world, MeshAssembly& out, const std::string& where) {
    const auto attribute = [&](const char* name) {
        const auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    const int positionAccessor = attribute("POSITION");
    if (positionAccessor < 0) {
        throw ModelError(where + " has no POSITION");
    }
    // A negative mode means the file gave none, and glTF's default is triangles.
    const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        Log::Warning("Model: {} draws points or lines; skipped", where);
        return;
    }
    std::vector<float> positions, normals, uv, colors;
    ReadAccessor(model, positionAccessor, 3, &positions, nullptr);
    // The position count sets the vertex count; readMatching rejects an attribute of another
    // length, so the loop below can index them all with the same i.
    const std::size_t count = positions.size() / 3;
    const int normalAccessor = attribute("NORMAL");
    const int uvAccessor = attribute("TEXCOORD_0");
    const int colorAccessor = attribute("COLOR_0");
    const auto readMatching = [&](int accessor, int components, std::vector<float>& into) {
        if (accessor < 0) {
            return false;
        }
        ReadAccessor(model, accessor, components, &into, nullptr);
        if (into.size() != count * static_cast<std::size_t>(components)) {
            throw ModelError(where + " has attributes of different lengths");
        }
        return true;
    };
    const bool hasNormals = readMatching(normalAccessor, 3, normals);
    const bool hasUv = readMatching(uvAccessor, 2, uv);
    bool hasColors = false;
    if (colorAccessor >= 0) {
        hasColors = readMatching(colorAccessor, 4, colors);
        // Runs after readMatching, which has already rejected an accessor index out of range. RGB
        // colours have no alpha, and the zero left by ReadAccessor would make them fully
        // transparent.
        if (ComponentCount(model.accessors[static_cast<std::size_t>(colorAccessor)].type) == 3) {
            for (std::size_t i = 0; i < count; ++i) {
                colors[i * 4 + 3] = 1.0f;
            }
        }
    }

    // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by
    // 2 turns (1, 1, 0) into (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // The primitive's indices start at 0, so they are shifted by the vertices already gathered:
    // after 100 vertices, its index 3 means 103. Take this before appending anything.
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    if (static_cast<std::size_t>(base) + count >= std::numeric_limits<std::uint32_t>::max()) {
        throw ModelError("too many vertices");
    }
    for (std::size_t i = 0; i < count; ++i) {
        out.positions.push_back(
            glm::vec3(world * glm::vec4(glm::make_vec3(&positions[i * 3]), 1.0f)));
        if (hasNormals) {
            const glm::vec3 n = normalMatrix * glm::make_vec3(&normals[i * 3]);
            const float length = glm::length(n);
            // A zero-length normal has no direction to normalise, so it falls back to straight up.
            out.normals.push_back(length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f));
        } else {
            out.normals.emplace_back(0.0f);
        }
        // glTF counts v from the top of the picture: 0.25 becomes 0.75 here.
        out.uv.push_back(hasUv ? glm::vec2(uv[i * 2], 1.0f - uv[i * 2 + 1]) : glm::vec2(0.0f));
        // White stands in for missing colours, so an uncoloured primitive merged with coloured
        // ones is not turned black.
        out.colors.push_back(hasColors ? glm::make_vec4(&colors[i * 4]) : glm::vec4(1.0f));
    }
    out.allHaveNormals = out.allHaveNormals && hasNormals;
    out.anyHasUv = out.anyHasUv || hasUv;
    out.anyHasColor = out.anyHasColor || hasColors;

    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0) {
        ReadAccessor(model, primitive.indices, 1, nullptr, &indices);
    } else {
        // Without an index list the vertices are used in order, which lets the same triangle code
        // serve both cases.
        indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            indices[i] = static_cast<std::uint32_t>(i);
        }
    }
    // Checked before the shift by base; afterwards a bad index could land on another primitive's
    // vertex and go unnoticed.
    for (const std::uint32_t index : indices) {
        if (index >= count) {
            throw ModelError(where + " has an index past its vertices");
        }
    }
    // A mirroring transform turns the winding over; swapping two corners restores it.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    const int material = std::max(primitive.material, -1);
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (mirrored) {
            std::swap(b, c);
        }
        out.AddTriangle(material, base + a, base + b, base + c);
    };
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        // Leftover indices that do not fill a triangle are ignored: 7 indices give 2 triangles.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            add(indices[i], indices[i + 1], indices[i + 2]);
        }
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        // Each index after the second adds a triangle. Odd ones swap their first two corners,
        // since a strip alternates winding: 0 1 2 3 gives (0, 1, 2) and (2, 1, 3).
        for (std::size_t i = 0; i + 2 < indices.size(); ++i) {
            if (i % 2 == 0) {
                add(indices[i], indices[i + 1], indices[i + 2]);
            } else {
                add(indices[i + 1], indices[i], indices[i + 2]);
            }
        }
    } else {
        // The first index is shared by the whole fan: 0 1 2 3 gives (0, 1, 2) and (0, 2, 3).
        for (std::size_t i = 1; i + 1 < indices.size(); ++i) {
            add(indices[0], indices[i], indices[i + 1]);
        }
    }
}

// Visits a node and its subtree depth first. A mesh used by several nodes is appended once per
// node, with that node's transform.
void AddNode(const tinygltf::Model& model, int nodeIndex, const glm::mat4& parent,
             MeshAssembly& out, int depth) {
    // The depth limit ends the recursion when nodes form a loop; the root is depth 0, so 65 levels
    // are accepted.
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || depth > 64) {
        throw ModelError("bad node " + std::to_string(nodeIndex));
    }
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(nodeIndex)];
    // The parent stands on the left so that the node's own transform applies first.
    const glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
        if (node.mesh >= static_cast<int>(model.meshes.size())) {
            throw ModelError("node " + std::to_string(nodeIndex) + " refers to a missing mesh");
        }
        const tinygltf::Mesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            AddPrimitive(model, mesh.primitives[p], world, out,
                         "mesh " + std::to_string(node.mesh) + " primitive " + std::to_string(p));
        }
    }
    for (const int child : node.children) {
        AddNode(model, child, world, out, depth + 1);
    }
}

// Reports success without decoding, so a file with embedded pictures still loads for its geometry.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

std::shared_ptr<Mesh> ReadGltf(const std::filesystem::path& path) {
    tinygltf::TinyGLTF reader;
    // Must be set before loading, because the reader calls it while parsing.
    reader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    const bool binary = Lower(path.extension().string()) == ".glb";
    const bool ok = binary ? reader.LoadBinaryFromFile(&model, &error, &warning, path.string())
                           : reader.LoadASCIIFromFile(&model, &error, &warning, path.string());
    if (!ok) {
        while (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        throw ModelError(error.empty() ? "cannot read the file" : error);
    }
    if (!warning.empty()) {
        Log::Warning("Model {}: {}", path.string(), warning);
    }
    MeshAssembly out;
    if (!model.scenes.empty()) {
        // A missing or out-of-range default scene falls back to the first one.
        const int scene =
            model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                ? model.defaultScene
                : 0;
        for (const int node : model.scenes[static_cast<std::size_t>(scene)].nodes) {
            AddNode(model, node, glm::mat4(1.0f), out, 0);
        }
    } else {
        // With no scene to walk, each mesh is taken once, untransformed; node transforms are not
        // applied.
        for (std::size_t m = 0; m < model.meshes.size(); ++m) {
            for (std::size_t p = 0; p < model.meshes[m].primitives.size(); ++p) {
                AddPrimitive(model, model.meshes[m].primitives[p], glm::mat4(1.0f), out,
                             "mesh " + std::to_string(m) + " primitive " + std::to_string(p));
            }
        }
    }
    return out.Finish(path.stem().string());
}

// Runs a reader and turns ModelError or memory exhaustion into one logged line and null. Other
// exception types pass on to the caller.
template <class Reader>
std::shared_ptr<Mesh> Guarded(const std::filesystem::path& path, Reader read) {
    try {
        return read(path);
    } catch (const ModelError& e) {
        Log::Error("Model {}: {}", path.string(), e.what());
    } catch (const std::bad_alloc&) {
        Log::Error("Model {}: out of memory", path.string());
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Mesh> ModelLoader::Load(const std::filesystem::path& path) {
    const std::string extension = Lower(path.extension().string());
    if (extension == ".obj") {
        return LoadObj(path);
    }
    if (extension == ".gltf" || extension == ".glb") {
        return LoadGltf(path);
    }
    Log::Error("Model {}: unknown model format (expected .obj, .gltf or .glb)", path.string());
    return nullptr;
}

// Calls the readers directly instead of going through LoadObj or LoadGltf, because those would log
// the failure. Parser warnings still reach the log, and `error` is left untouched on success.
std::shared_ptr<Mesh> ModelLoader::Load(const std::filesystem::path& path, std::string& error) {
    const std::string extension = Lower(path.extension().string());
    const bool obj = extension == ".obj";
    if (!obj && extension != ".gltf" && extension != ".glb") {
        error = "unknown model format (expected .obj, .gltf or .glb)";
        return nullptr;
    }
    try {
        return obj ? ReadObj(path) : ReadGltf(path);
    } catch (const ModelError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    return nullptr;
}

std::shared_ptr<Mesh> ModelLoader::LoadObj(const std::filesystem::path& path) {
    return Guarded(path, ReadObj);
}

// Does not check the extension: ReadGltf takes .glb as binary and anything else as text.
std::shared_ptr<Mesh> ModelLoader::LoadGltf(const std::filesystem::path& path) {
    return Guarded(path, ReadGltf);
}

}  // namespace Engine
