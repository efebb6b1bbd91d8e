/*
 * Drives the pattern cache through real files in a test world's data folder and tells a hit from a
 * bake by its static counters. Each load passes a pixel function and a bake callback made from the
 * same picture, so the returned bytes can be compared whichever way they were obtained. The
 * fixture fixes key and size, which leaves the drawing and the state of the file as the only
 * things that vary. The last test goes through BakeSurfaceTexture instead and sees the same
 * counters move.
 */
#include "content/items/PatternCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/items/ItemLooks.h"
#include "engine/Render/Texture.h"
#include "engine/Testing/TestWorld.h"

namespace {

using Content::PatternCache;

constexpr int kSize = 16;

// A picture whose every pixel depends on `seed`.
PatternCache::PixelFn Picture(std::uint32_t seed) {
    return [seed](int x, int y) {
        // The seed is mixed in last with an exclusive or, so two different seeds differ at every
        // pixel, whichever ones the cache samples.
        return (static_cast<std::uint32_t>(x * 31 + y * 7) * 2654435761u) ^ seed;
    };
}

std::vector<std::uint8_t> Bytes(const PatternCache::PixelFn& pixel) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                // The lowest byte comes first: 0x44332211 is stored as 11, 22, 33, 44, in the
                // order red, green, blue, alpha.
                rgba.push_back(static_cast<std::uint8_t>(pixel(x, y) >> (8 * channel)));
            }
        }
    }
    return rgba;
}

class PatternCacheTest : public ::testing::Test {
protected:
    // Loads key 7 at kSize, baking with `pixel` when the cache cannot serve it.
    std::vector<std::uint8_t> Load(const PatternCache::PixelFn& pixel) {
        return PatternCache::LoadOrBake(folder, 7, kSize, pixel, [&] { return Bytes(pixel); });
    }
    // Returns the first entry of the folder, or an empty path if there is none. The folder must
    // exist, so a load has to come first.
    std::filesystem::path File() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            return entry.path();
        }
        return {};
    }

    // Must stay above `folder`, whose initialiser asks this world for its data folder; members are
    // initialised in order of declaration.
    Engine::Testing::TestWorld test;
    std::filesystem::path folder = test.dataFolder() / "cache" / "patterns";
};

TEST_F(PatternCacheTest, ASecondLoadReadsTheFileAndAStaleOrDamagedOneIsBakedAgain) {
    // The counters are static and carry over from earlier tests in the process, so only
    // differences from these starting values mean anything.
    const long hits = PatternCache::hits();
    const long bakes = PatternCache::bakes();
    EXPECT_EQ(Load(Picture(1)), Bytes(Picture(1)));
    EXPECT_EQ(PatternCache::bakes(), bakes + 1);
    EXPECT_EQ(Load(Picture(1)), Bytes(Picture(1)));
    EXPECT_EQ(PatternCache::hits(), hits + 1);
    EXPECT_EQ(PatternCache::bakes(), bakes + 1);

    // The drawing changed under the same key: the samples differ, so it is baked and replaced.
    EXPECT_EQ(Load(Picture(2)), Bytes(Picture(2)));
    EXPECT_EQ(PatternCache::bakes(), bakes + 2);
    EXPECT_EQ(Load(Picture(2)), Bytes(Picture(2)));
    EXPECT_EQ(PatternCache::hits(), hits + 2);

    // Cut short, or one byte too many: baked again.
    const std::filesystem::path file = File();
    // Both sizes are worked out before the loop starts, so the second is the intact length plus
    // one. It works out as one byte too many because the first pass bakes and restores the full
    // file. 100 bytes cannot hold the 16 * 16 * 4 = 1024 bytes of the picture.
    for (const std::uintmax_t size : {std::uintmax_t{100}, std::filesystem::file_size(file) + 1}) {
        SCOPED_TRACE(testing::Message() << "file of " << size << " bytes");
        std::filesystem::resize_file(file, size);
        const long before = PatternCache::bakes();
        EXPECT_EQ(Load(Picture(2)), Bytes(Picture(2)));
        EXPECT_EQ(PatternCache::bakes(), before + 1);
    }
    // Only the one file, no temporary left.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(PatternCacheTest, AnUnwritableFolderStillGivesTheBake) {
    std::filesystem::create_directories(folder.parent_path());
    // A regular file now occupies the folder's path, so the folder cannot be created. The
    // temporary stream closes at the end of this statement, before the first load.
    std::ofstream(folder) << "a file where the folder should be";
    const long bakes = PatternCache::bakes();
    EXPECT_EQ(Load(Picture(3)), Bytes(Picture(3)));
    EXPECT_EQ(Load(Picture(3)), Bytes(Picture(3)));
    // Nothing could be stored, so the second load has to bake again.
    EXPECT_EQ(PatternCache::bakes(), bakes + 2);
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Warning, "Pattern cache: cannot write"));
}

TEST_F(PatternCacheTest, SurfaceTexturesComeFromTheCacheTheSecondTime) {
    Content::ItemSurface surface;
    surface.name = "vase";
    surface.pattern = "dots";
    surface.patternScale = 6.0f;
    surface.patternColor = glm::vec4(0.2f, 0.3f, 0.9f, 1.0f);
    const long hits = PatternCache::hits();
    const auto baked = Content::BakeSurfaceTexture(surface, 128);
    const auto cached = Content::BakeSurfaceTexture(surface, 128);
    // One hit after two calls: the first found nothing stored and the second was served from the
    // file.
    EXPECT_EQ(PatternCache::hits(), hits + 1);
    EXPECT_EQ(cached->pixels(), baked->pixels());
    // Another colour is another picture.
    surface.patternColor = glm::vec4(0.9f, 0.3f, 0.2f, 1.0f);
    const auto other = Content::BakeSurfaceTexture(surface, 128);
    // An unchanged hit count shows that the earlier picture was not served for the new colour.
    EXPECT_EQ(PatternCache::hits(), hits + 1);
    EXPECT_NE(other->pixels(), baked->pixels());
}

}  // namespace
