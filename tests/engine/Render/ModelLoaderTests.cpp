/*
 * Runs ModelLoader::Load on files that the tests write into the test world's data folder, and on
 * one scanned model from the test data. The small glTF asset is built as JSON with an external
 * buffer and again as one binary container, so a single set of expectations covers both forms.
 * Good files are judged by the mesh arrays, mostly read through the triangle indices. Bad files
 * have to give a null mesh and one logged error that names the path.
 */
#include "engine/Render/ModelLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TestData.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class ModelLoaderTest : public ::testing::Test {
protected:
    Testing::TestWorld test;

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before the path is returned. Binary mode keeps buffer bytes and line ends as given,
    // and a second call with the same name replaces the file.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = test.dataFolder() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Copies the values as raw memory, so T must be trivially copyable and the bytes come out in the
// host's order. glTF is little-endian, so the assets built with this are right only on a
// little-endian host.
template <class T>
void Append(std::string& bytes, const std::vector<T>& values) {
    // The old size has to be read before the resize, as it is the offset the new bytes start at.
    const std::size_t at = bytes.size();
    bytes.resize(at + values.size() * sizeof(T));
    std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(T));
}

void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(ModelLoaderTest, ReadsTheScannedBunny) {
    SKIP_WITHOUT_TESTDATA("models/bunny.obj");
    const auto mesh = ModelLoader::Load(SHINEBOX_TESTDATA_DIR "/models/bunny.obj");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "bunny");
    EXPECT_EQ(mesh->vertexCount(), 13934u);  // every corner uses the normal of its own position
    EXPECT_EQ(mesh->triangleCount(), 27864u);
    EXPECT_EQ(mesh->normals().size(), mesh->vertexCount());
    ExpectVec(mesh->bounds().min(), {-0.094508f, 0.033345f, -0.061643f});
    ExpectVec(mesh->bounds().max(), {0.060801f, 0.186998f, 0.058628f});
    EXPECT_EQ(test.log().Count(LogLevel::Error), 0);
}

TEST_F(ModelLoaderTest, ObjSplitsSeamsTriangulatesAndGroupsByMaterial) {
    Write("two.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
    const fs::path path = Write("two.obj",
                                "mtllib two.mtl\n"
                                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
                                "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
                                "usemtl blue\n"
                                "f 1/1 2/2 3/3 4/4\n"  // a quad: two triangles
                                "usemtl red\n"
                                "f 1/5 5/5 2/2\n");  // position 1 again with another uv
    const auto mesh = ModelLoader::Load(path);
    ASSERT_TRUE(mesh);
    // Four quad corners plus 1/5 and 5/5. The red triangle's 2/2 is the same position and uv pair
    // as in the quad, so both sub-meshes share that vertex.
    EXPECT_EQ(mesh->vertexCount(), 6u);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 3u);  // "red" is the file's first material
    EXPECT_EQ(mesh->GetTriangles(1).size(), 6u);
    ASSERT_EQ(mesh->uv().size(), 6u);
    // No normals in the file: computed from the faces, the quad facing +Z.
    const std::uint32_t quadCorner = mesh->GetTriangles(1)[0];
    // The red triangle faces +Y, since (0,0,1) x (1,0,0) = (0,1,0). Corner 1/1 belongs to the quad
    // alone, so its normal has to stay exactly +Z with nothing of the red face mixed in.
    ExpectVec(mesh->normals()[quadCorner], {0, 0, 1});
    EXPECT_EQ(mesh->vertices()[quadCorner], glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh->uv()[quadCorner], glm::vec2(0, 0));
    const std::uint32_t seamCorner = mesh->GetTriangles(0)[0];
    EXPECT_NE(seamCorner, quadCorner);
    EXPECT_EQ(mesh->vertices()[seamCorner], glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh->uv()[seamCorner], glm::vec2(0.5f, 0.5f));
}

// One triangle (with normals, uv and rgb colours) used by two nodes: a moved parent, and a
// mirrored child of it.
struct TriangleAsset {
    std::string json;
    std::string bin;
};

// Offsets and lengths in the JSON must match the Append calls: 36 + 36 + 24 + 36 = 132 bytes of
// floats, then 8 of indices, 140 in all. The fourth index is padding outside the 6-byte view; it
// keeps the buffer a multiple of 4, which MakeGlb relies on. An empty bufferUri leaves the "uri"
// key out, which in a binary container makes the buffer the embedded chunk.
TriangleAsset MakeTriangleAsset(const std::string& bufferUri) {
    TriangleAsset asset;
    Append<float>(asset.bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, offset 0
    Append<float>(asset.bin, {0, 0, 1, 0, 0, 1, 0, 0, 1});  // normals, offset 36
    Append<float>(asset.bin, {0, 0, 1, 0, 0, 1});           // uv, offset 72
    Append<float>(asset.bin, {1, 0, 0, 0, 1, 0, 0, 0, 1});  // colours, offset 96
    Append<std::uint16_t>(asset.bin, {0, 1, 2, 0});         // indices + pad, offset 132
    const std::string uri = bufferUri.empty() ? "" : "\"uri\":\"" + bufferUri + "\",";
    asset.json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"translation":[1,2,3],"mesh":0,"children":[1]},{"scale":[-1,1,1],"mesh":0}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"TEXCOORD_0":2,
        "COLOR_0":3},"indices":4}]}],
      "buffers":[{)" +
                 uri + R"("byteLength":140}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":132},
                     {"buffer":0,"byteOffset":132,"byteLength":6}],
      "accessors":[
        {"bufferView":0,"byteOffset":0,"componentType":5126,"count":3,"type":"VEC3",
         "min":[0,0,0],"max":[1,1,0]},
        {"bufferView":0,"byteOffset":36,"componentType":5126,"count":3,"type":"VEC3"},
        {"bufferView":0,"byteOffset":72,"componentType":5126,"count":3,"type":"VEC2"},
        {"bufferView":0,"byteOffset":96,"componentType":5126,"count":3,"type":"VEC3"},
        {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
    return asset;
}

// Lays out a 12-byte header, then two chunks that each have an 8-byte header of length and type.
// The total in the header must count all of these.
std::string MakeGlb(const TriangleAsset& asset) {
    std::string json = asset.json;
    // Chunks have to end on 4 bytes, and JSON may be padded only with spaces: 701 bytes become
    // (701 + 3) / 4 * 4 = 704. The padding comes before any length is written, so the lengths
    // include it.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    const auto u32 = [](std::string& out, std::uint32_t v) { Append<std::uint32_t>(out, {v}); };
    std::string glb;
    u32(glb, 0x46546C67);  // "glTF"
    u32(glb, 2);
    u32(glb, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + asset.bin.size()));
    u32(glb, static_cast<std::uint32_t>(json.size()));
    u32(glb, 0x4E4F534A);  // "JSON"
    glb += json;
    u32(glb, static_cast<std::uint32_t>(asset.bin.size()));
    u32(glb, 0x004E4942);  // "BIN"
    glb += asset.bin;
    return glb;
}

TEST_F(ModelLoaderTest, GltfAppliesNodeTransformsKeepsWindingAndFlipsV) {
    const TriangleAsset text = MakeTriangleAsset("tri.bin");
    Write("tri.bin", text.bin);
    const fs::path files[] = {Write("tri.gltf", text.json),
                              Write("tri.glb", MakeGlb(MakeTriangleAsset("")))};
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const auto mesh = ModelLoader::Load(path);
        ASSERT_TRUE(mesh);
        // The mesh has three vertices and two nodes use it, so it is baked once per node: 0 to 2
        // for the parent, 3 to 5 for the child.
        ASSERT_EQ(mesh->vertexCount(), 6u);
        // A scale of -1 in x turns the child's triangle over, so its last two indices are swapped:
        // 3, 5, 4 instead of 3, 4, 5.
        ASSERT_EQ(mesh->GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2, 3, 5, 4}));
        ExpectVec(mesh->vertices()[1], {2, 2, 3});  // parent: moved by (1, 2, 3)
        // Vertex 4 is the child's copy of (1, 0, 0): the mirror makes it (-1, 0, 0), and the
        // parent's move by (1, 2, 3) gives (0, 2, 3).
        ExpectVec(mesh->vertices()[4], {0, 2, 3});  // child: mirrored in x, then moved
        ExpectVec(mesh->normals()[4], {0, 0, 1});
        // Mirrored or not, every triangle still faces +Z (counter-clockwise seen from +Z).
        for (int t = 0; t < 2; ++t) {
            const auto& tri = mesh->GetTriangles(0);
            const glm::vec3 a = mesh->vertices()[tri[t * 3]];
            const glm::vec3 b = mesh->vertices()[tri[t * 3 + 1]];
            const glm::vec3 c = mesh->vertices()[tri[t * 3 + 2]];
            EXPECT_GT(glm::cross(b - a, c - a).z, 0.0f) << "triangle " << t;
        }
        EXPECT_EQ(mesh->uv()[2], glm::vec2(0, 0));  // stored (0, 1): top-down v flipped
        EXPECT_EQ(mesh->uv()[0], glm::vec2(0, 1));
        EXPECT_EQ(mesh->colors()[1], glm::vec4(0, 1, 0, 1));  // rgb colour, opaque
    }
}

TEST_F(ModelLoaderTest, BadFilesLogOneErrorAndGiveNull) {
    TriangleAsset shortBuffer = MakeTriangleAsset("short.bin");
    // The JSON promises 140 bytes but the file ends at 100, inside the colours, so the indices are
    // missing altogether.
    Write("short.bin", shortBuffer.bin.substr(0, 100));
    std::string pointsJson = MakeTriangleAsset("tri.bin").json;
    // The 11 characters replaced are exactly "indices":4 with its quotes. Mode 0 means points, so
    // the primitive is valid but holds no triangle.
    pointsJson.replace(pointsJson.find("\"indices\":4"), 11, "\"indices\":4,\"mode\":0");
    // The buffer is written whole, so that points.gltf can fail only for its mode and not for a
    // missing file.
    Write("tri.bin", MakeTriangleAsset("tri.bin").bin);
    // Every Write in the table runs while the array is initialised, so the files exist before the
    // first Load. The two "missing" paths are never written.
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {test.dataFolder() / "missing.obj", ""},
        {test.dataFolder() / "missing.gltf", ""},
        {Write("cube.stl", "solid cube\n"), "unknown model format"},
        {Write("holes.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n"), ""},
        {Write("lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n"), "no triangles"},
        {Write("short.gltf", shortBuffer.json), ""},
        {Write("points.gltf", pointsJson), "no triangles"},
        {Write("garbage.gltf", "{ not json"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        // Cleared for each file, so the count of one below belongs to this Load alone.
        test.log().Clear();
        EXPECT_EQ(ModelLoader::Load(c.path), nullptr);
        EXPECT_EQ(test.log().Count(LogLevel::Error), 1);
        EXPECT_TRUE(test.log().Contains(LogLevel::Error, c.path.string()));
        EXPECT_TRUE(test.log().Contains(LogLevel::Error, c.reason));
    }
}

}  // namespace
