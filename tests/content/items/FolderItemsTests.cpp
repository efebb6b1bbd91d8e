/*
 * Checks how model files dropped into the items folder become washable items. One test scans a
 * real folder of good and bad files, another hands single file contents to the check that accepts
 * or refuses them, and the last plays the accepted items in the whole game once the levels run
 * out. The folder must not exist when a test starts, because the first scan expects nothing and
 * the copies do not overwrite.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/canvas/GamePlayFixture.h"
#include "content/items/FolderItems.h"
#include "engine/Core/GameObject.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// SHINEBOX_SOURCE_DIR comes from the build as a string. The fixtures are only copied from here, so
// the tests leave the source tree as it was.
const fs::path kFixtures = fs::path(SHINEBOX_SOURCE_DIR) / "tests/content/items/fixtures";

void Write(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // scan reads it. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;
}

// The items folder of a player who dropped the fixtures in, and a few bad files beside them.
fs::path FillItemFolder() {
    const fs::path folder = Content::ItemFolder();
    fs::create_directories(folder);
    for (const char* name :
         {"cube.obj", "cube.mtl", "pyramid.gltf", "damaged.gltf", "damaged.obj"}) {
        // copy_file throws when the target exists, so the folder can be filled only once per test.
        fs::copy_file(kFixtures / name, folder / name);
    }
    // All three corners have y = 0, so the model has no height.
    Write(folder / "flat.obj", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
    // The uri climbs out of the folder. No secret.bin is created, so the expected refusal is about
    // the path and not about a file that fails to open.
    Write(folder / "sneaky.gltf",
          R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"../secret.bin"}]})");
    Write(folder / "notes.txt", "not a model: not read at all");
    // The text is well-formed OBJ, so link.obj is refused for where it leads and not for what it
    // holds.
    Write(folder.parent_path() / "outside.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    fs::create_symlink(folder.parent_path() / "outside.obj", folder / "link.obj");
    return folder;
}

TEST(FolderItems, TheGoodModelsBecomeWashableItemsAndEveryBadOneIsNamed) {
    Engine::Testing::TestWorld test;
    // A folder that does not exist gives an empty scan, not a failure, so this line has to run
    // before the folder is filled.
    EXPECT_TRUE(Content::ScanItemFolder(Content::ItemFolder()).items.empty()) << "no folder";
    FillItemFolder();
    const Content::FolderItemScan scan = Content::ScanItemFolder(Content::ItemFolder());

    // The cube's .mtl file and notes.txt count neither as items nor as errors. The items come in
    // order of file name, which the indices below rely on.
    ASSERT_EQ(scan.items.size(), 2u);
    EXPECT_EQ(scan.items[0].name, "cube.obj");
    EXPECT_EQ(scan.items[1].name, "pyramid.gltf");
    for (const Content::FolderItem& item : scan.items) {
        SCOPED_TRACE(item.name);
        const Engine::Bounds bounds = item.model.mesh->bounds();
        EXPECT_NEAR(bounds.min().y, 0.0f, 1e-4f) << "stands on the turntable";
        EXPECT_NEAR(bounds.center.x, 0.0f, 1e-4f);
        EXPECT_NEAR(bounds.center.z, 0.0f, 1e-4f);
        const glm::vec3 size = bounds.size();
        // The longest side comes out as 2 units whatever size the file used.
        EXPECT_NEAR(std::max({size.x, size.y, size.z}), 2.0f, 1e-3f);
        // Split fine enough to wash bit by bit; dirty but for the base it stands on.
        const Engine::Mesh& mesh = *item.model.mesh;
        EXPECT_GE(mesh.vertexCount(), 3000u);
        std::size_t dirty = 0;
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
            // Both conditions are needed. The foot of a side wall also has y near 0, but its
            // normal points sideways, so it stays dirty. A normal y below -0.7 means facing down
            // within about 45 degrees. Clean is (0, 1, 0, 1) and dirty is (1, 0, 0, 1).
            const bool base = mesh.vertices()[i].y < 0.01f && mesh.normals()[i].y < -0.7f;
            EXPECT_EQ(mesh.colors()[i], base ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1)) << i;
            dirty += !base;
        }
        EXPECT_GT(dirty, mesh.vertexCount() / 2);
        // Faces point out: the top's normals up, and the base (left clean) faces down.
        std::size_t top = 0;
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
            // Keeps the index of the highest vertex, not its height; on a tie the earlier vertex
            // stays.
            top = mesh.vertices()[i].y > mesh.vertices()[top].y ? i : top;
        }
        EXPECT_GT(mesh.normals()[top].y, 0.0f);
        EXPECT_LT(dirty, mesh.vertexCount()) << "the base is left clean";
        EXPECT_EQ(item.looks.dirty.size(),
                  static_cast<std::size_t>(item.model.mesh->subMeshCount()));

        // Its turntable object is washed as the built-in items are.
        Engine::GameObject* object = Engine::Instantiate(*item.wash);
        EXPECT_EQ(object->tag(), "ToClean");
        EXPECT_NE(object->GetComponent<Engine::MeshCollider>(), nullptr);
        EXPECT_NE(object->GetComponent<Engine::MeshFilter>()->mesh().get(), item.model.mesh.get())
            << "a copy for the cleaner to paint";
        EXPECT_GT(object->transform()->localScale().x, 0.5f);
    }
    EXPECT_EQ(scan.items[0].model.mesh->subMeshCount(), 2) << "the cube's two materials";

    std::vector<std::string> bad;
    for (const Content::FolderItemError& error : scan.errors) {
        bad.push_back(error.file + ": " + error.reason);
    }
    // Asserted, because the loop below uses the same index for the five expected texts. The errors
    // must come in order of file name to match them.
    ASSERT_EQ(bad.size(), 5u) << ::testing::PrintToString(bad);
    const char* expected[] = {"damaged.gltf: it is not valid glTF",
                              "damaged.obj: it is not a model the game can read",
                              "flat.obj: it is flat", "link.obj: it links outside the items folder",
                              "sneaky.gltf: it names a file outside the items folder"};
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // rfind with position 0 looks only at the start of the text, so 0 means "begins with" and
        // a reason may go on with more detail.
        EXPECT_EQ(bad[i].rfind(expected[i], 0), 0u) << bad[i];
    }
    int warnings = 0;
    for (const Engine::LogLine& line : test.log().Lines()) {
        // A bad file from the player is logged as a warning; an error line of any kind fails the
        // test.
        EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
        warnings += line.level == Engine::LogLevel::Warning &&
                    line.text.find("Items folder:") != std::string::npos;
    }
    EXPECT_EQ(warnings, 5) << "each bad file logged once";
}

TEST(FolderItems, TheFileCheckRefusesWhatReachesOutOfTheFolder) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // the start of the reason, or null when the file may be read
    };
    // The lengths are given because the literals hold zero bytes, where a plain C string would
    // end. In the cases below, a chunk that announces 5 bytes but carries the 2 of "{}" is
    // damaged, while one that announces 2 is accepted.
    const std::string glbHeader = std::string("glTF\x02\0\0\0", 8) + std::string("\x40\0\0\0", 4);
    const Case cases[] = {
        {"a.obj", "v 0 0 0\nmtllib box.mtl\n", nullptr},
        {"a.obj", "mtllib box.mtl ../../etc/passwd\n", "its material library is outside"},
        {"a.obj", "  mtllib\tsub/box.mtl\n", "its material library is outside"},
        {"a.obj", "", "it is empty"},
        {"a.gltf", R"({"buffers":[{"uri":"data:application/octet-stream;base64,AAAA"}]})", nullptr},
        {"a.gltf", R"({"buffers":[{"uri":"mesh.bin"}],"images":[{"uri":"skin.png"}]})", nullptr},
        {"a.gltf", R"({"images":[{"uri":"/home/player/secret.png"}]})", "it names a file outside"},
        {"a.gltf", R"({"buffers":[{"uri":"C:mesh.bin"}]})", "it names a file outside"},
        {"a.gltf", R"({"buffers":[{"uri":"%2e%2e%2fmesh.bin"}]})", "it names a file outside"},
        {"a.gltf", "[[[[", "it is not valid glTF"},
        {"a.glb", "glTF", "it is not a binary glTF file"},
        {"a.glb", glbHeader + std::string("\x05\0\0\0JSON{}", 10), "its glTF header is damaged"},
        {"a.glb", glbHeader + std::string("\x02\0\0\0JSON{}", 10), nullptr},
        {"a.stl", "solid", "it is not an .obj, .gltf or .glb file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bytes.substr(0, 60));
        // Only the name and the bytes go in, so the files that the cases mention need not exist. A
        // bare name beside the model passes; a folder, an absolute path, a drive prefix or
        // percent-encoded dots are refused.
        const std::optional<std::string> refused = Content::CheckItemFileBytes(c.name, c.bytes);
        if (!c.refusal) {
            // The streamed value is evaluated only when the check fails, which is when refused
            // holds a text.
            EXPECT_FALSE(refused) << *refused;
        } else {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->rfind(c.refusal, 0), 0u) << *refused;
        }
    }
    // One byte over the limit is enough for a refusal; the spaces are mere filling.
    EXPECT_TRUE(Content::CheckItemFileBytes(
        "big.obj", std::string(Content::FolderItemLimits::kMaxFileBytes + 1, ' ')));
}

// Past the last level, the folder's items are the levels that follow, in turn.
class FolderLevelsTest : public GamePlayFixture {};

TEST_F(FolderLevelsTest, PastTheLastLevelTheFolderItemsArePlayedInTurn) {
    fs::create_directories(Content::ItemFolder());
    fs::copy_file(kFixtures / "cube.obj", Content::ItemFolder() / "cube.obj");
    fs::copy_file(kFixtures / "cube.mtl", Content::ItemFolder() / "cube.mtl");
    fs::copy_file(kFixtures / "pyramid.gltf", Content::ItemFolder() / "pyramid.gltf");
    // Tells items apart by vertex count, so it works only while the cube and the pyramid have
    // different counts. Without a target it gives 0.
    const auto shown = [] {
        Engine::GameObject* target = Cleaner::Instance()->taregtObject.Get();
        return target ? target->GetComponent<Engine::MeshFilter>()->mesh()->vertexCount() : 0u;
    };
    PlayLevel(38);
    EXPECT_NE(shown(), Content::FolderItems().items[0].model.mesh->vertexCount())
        << "inside the catalogue its own items";

    data->SetCurrentLevel(GameConfig::TotalLevel + 1);  // the last level won
    ASSERT_TRUE(data->ReachFullLevel());
    // With two items in the folder, the third round comes back to the first. The level asked for
    // is the same each time; only the folder item changes.
    for (const std::size_t expected : {0u, 1u, 0u}) {
        PlayLevel(GameConfig::TotalLevel);
        ASSERT_EQ(Content::FolderItems().items.size(), 2u);
        EXPECT_EQ(shown(), Content::FolderItems().items[expected].model.mesh->vertexCount());
        EXPECT_EQ(Engine::FindObjectOfType<GameManager>()->TargetObject()->tag(), "ToClean");
        // It washes: a hit paints it and it can be won.
        Engine::GameObject* target = Cleaner::Instance()->taregtObject.Get();
        auto* filter = target->GetComponent<Engine::MeshFilter>();
        // The cleaner takes a point in world space, while mesh vertices are local, hence the
        // conversion.
        Cleaner::Instance()->ColorVertecis(
            filter->transform()->TransformPoint(filter->mesh()->vertices()[0]));
        EXPECT_GT(Cleaner::clean, 0.0f);
        // Puts the save back to all levels won before the next round, as it was before the first.
        data->SetCurrentLevel(GameConfig::TotalLevel + 1);
    }
    ExpectNoErrors();
}

}  // namespace
