/*
 * Checks TextureFile, which reads and writes pictures, and SpriteLibrary, which finds sprites
 * through a JSON manifest. Pictures come from a generated pattern that WritePicture stores as PNG,
 * so the sprite tests rely on the same writer that the round trip checks. For sprites, the
 * manifest has to be loaded before Get can find a name. Failures are expected as an empty result
 * with an error text from TextureFile, and as log entries from SpriteLibrary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Core/Resources.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Render/TextureFile.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// A 3x2 picture whose every pixel differs; rows bottom to top.
std::vector<std::uint8_t> Pattern(int width, int height) {
    // Red grows with x, green with y, and alpha falls with both: pixel (2, 1) is 160, 200, 30,
    // 252. Larger pictures wrap in the byte casts (x = 4 gives 320, stored as 64), so colours then
    // repeat.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 200), 30,
                         static_cast<std::uint8_t>(255 - x - y)});
        }
    }
    return rgba;
}

// An ASSERT needs a function that returns void, and on failure it leaves only this helper. The
// calling test records the failure but runs on.
void WritePicture(const std::filesystem::path& file, int width, int height) {
    std::string error;
    ASSERT_TRUE(TextureFile::WritePng(file, width, height, Pattern(width, height), error)) << error;
}

TEST(TextureFileTest, PngRoundTripKeepsPixelsAndRowOrder) {
    Testing::TestWorld test;
    const auto file = test.dataFolder() / "pattern.png";
    WritePicture(file, 3, 2);
    std::string error;
    const auto texture = TextureFile::Load(file, error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // Green is 0 in the bottom row and 200 in the top one, so a picture loaded upside down would
    // not compare equal.
    EXPECT_EQ(texture->pixels(), Pattern(3, 2));

    // The same bytes decode from memory (downloaded pictures).
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto decoded = TextureFile::Decode(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->pixels(), Pattern(3, 2));
}

TEST(TextureFileTest, BadInputGivesAnErrorNotATexture) {
    Testing::TestWorld test;
    std::string error;
    EXPECT_FALSE(TextureFile::Load(test.dataFolder() / "missing.png", error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

    const char garbage[] = "certainly not a picture";
    EXPECT_FALSE(TextureFile::Decode(garbage, sizeof garbage, error));
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
    EXPECT_FALSE(TextureFile::Decode(nullptr, 0, error));

    // 2 x 2 pixels need 16 bytes and only three are given, so the size has to be checked before
    // any pixel is read.
    EXPECT_FALSE(TextureFile::WritePng(test.dataFolder() / "x.png", 2, 2, {1, 2, 3}, error));
    // The parent folders do not exist, and the writer is expected to fail instead of creating
    // them.
    EXPECT_FALSE(TextureFile::WritePng(test.dataFolder() / "no/such/folder/x.png", 1, 1,
                                       {0, 0, 0, 0}, error));
    // A device that takes no bytes (a full disk) fails the write, not just the open.
    if (std::filesystem::exists("/dev/full")) {
        // Emptied so that text left by the failures above cannot satisfy the check below. On Linux
        // this device opens normally and refuses the bytes afterwards.
        error.clear();
        EXPECT_FALSE(TextureFile::WritePng("/dev/full", 1, 1, {0, 0, 0, 0}, error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    }
}

TEST(SpriteLibraryTest, ManifestSpritesLoadByNameWithTheirBorders) {
    Testing::TestWorld test;
    const auto folder = test.dataFolder();
    // Half the size listed in the manifest below, so the border shrinks by half as well: left 10
    // to 5, bottom 6 to 3, right 12 to 6, top 4 to 2.
    WritePicture(folder / "sl_panel.png", 40, 20);
    WritePicture(folder / "other_file.png", 8, 8);
    std::ofstream(folder / "sprites.json") << R"({"format": 1, "sprites": [
        {"name": "sl_panel", "width": 80, "height": 40,
         "border": {"left": 10, "top": 4, "right": 12, "bottom": 6}},
        {"name": "sl_icon", "width": 8, "height": 8, "file": "other_file.png"},
        {"name": "sl_lost", "width": 8, "height": 8}
    ]})";
    // The result counts listed entries, including sl_lost, whose picture does not exist. A missing
    // picture comes to light only when the sprite is asked for.
    ASSERT_EQ(SpriteLibrary::LoadManifest(folder / "sprites.json"), 3);
    // Sprites are registered under the "sprites/" prefix. This one names its file; the panel has
    // no "file" key and is found as its own name plus ".png".
    EXPECT_TRUE(Resources::Exists("sprites/sl_icon"));

    const SpriteRef panel = SpriteLibrary::Get("sl_panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->size, glm::vec2(40, 20));
    ASSERT_TRUE(panel->texture);
    EXPECT_EQ(panel->texture->width(), 40);
    // Listed at 80x40 but drawn at 40x20: the border follows (left, bottom, right, top).
    EXPECT_EQ(panel->border, glm::vec4(5, 3, 6, 2));
    EXPECT_TRUE(panel->HasBorder());
    EXPECT_EQ(SpriteLibrary::Get("sl_panel"), panel);  // read once, then shared

    const SpriteRef icon = SpriteLibrary::Get("sl_icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size, glm::vec2(8, 8));
    EXPECT_FALSE(icon->HasBorder());

    // A listed sprite without its picture: one error, then a visible placeholder.
    const SpriteRef lost = SpriteLibrary::Get("sl_lost");
    ASSERT_TRUE(lost && lost->texture);
    // The second request must not log again, so the error count below stays at one.
    SpriteLibrary::Get("sl_lost");
    EXPECT_EQ(test.log().Count(LogLevel::Error), 1);

    // A name that no manifest lists gives null and a warning, unlike a listed sprite that has lost
    // its picture.
    EXPECT_FALSE(SpriteLibrary::Get("sl_never_listed"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "sl_never_listed"));
}

TEST(SpriteLibraryTest, TheBuiltArtLoads) {
    Testing::TestWorld test;
    const std::filesystem::path manifest =
        std::filesystem::path(SHINEBOX_BINARY_DIR) / "assets" / "art" / "sprites.json";
    if (!std::filesystem::exists(manifest)) {
        GTEST_SKIP() << "the art is not built (target shinebox_art): " << manifest;
    }
    EXPECT_GT(SpriteLibrary::LoadManifest(manifest), 50);
    const SpriteRef panel = SpriteLibrary::Get("panel");
    ASSERT_TRUE(panel && panel->texture);
    EXPECT_EQ(panel->size, glm::vec2(160, 160));
    EXPECT_EQ(panel->border, glm::vec4(56, 60, 56, 52));
    // An opaque picture stored as RGB comes out as RGBA too.
    const SpriteRef icon = SpriteLibrary::Get("app_icon");
    ASSERT_TRUE(icon && icon->texture);
    EXPECT_EQ(icon->texture->pixels().size(),
              static_cast<std::size_t>(icon->texture->width() * icon->texture->height() * 4));
    // Index 3 is the alpha of the first pixel, which has to be filled in as opaque.
    EXPECT_EQ(icon->texture->pixels()[3], 255);
    EXPECT_EQ(test.log().Count(LogLevel::Error), 0);
}

TEST(SpriteLibraryTest, MissingOrMalformedManifestIsReported) {
    Testing::TestWorld test;
    EXPECT_EQ(SpriteLibrary::LoadManifest(test.dataFolder() / "none.json"), -1);
    // In turn: JSON that breaks off, "sprites" that is not an array, an entry without a name, and
    // no "sprites" key at all.
    const std::string bad[] = {"{", R"({"sprites": 3})", R"({"sprites": [{"width": 3}]})",
                               R"({"other": []})"};
    for (const std::string& text : bad) {
        std::ofstream(test.dataFolder() / "bad.json") << text;
        EXPECT_EQ(SpriteLibrary::LoadManifest(test.dataFolder() / "bad.json"), -1) << text;
    }
    // One error for the missing file and one for each of the four malformed texts.
    EXPECT_EQ(test.log().Count(LogLevel::Error), 5);
}

}  // namespace
