/*
 * Checks how an item's surface description becomes materials and pattern textures. Surface makes
 * the common input, and the tests go from a single material, through texture size and baked
 * pixels, to the full set built for an item. That last step combines the earlier ones: the five
 * looks have separate materials but share one baked texture per patterned surface.
 */
#include "content/items/ItemLooks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Render/Material.h"
#include "engine/Render/Texture.h"

namespace {

using Content::ItemLook;
using Content::ItemSurface;
using Engine::MaterialKind;

// With no arguments this gives an opaque surface without a pattern. The base and pattern colours
// differ in all three colour channels, so a mix-up between them shows in the pixel checks.
ItemSurface Surface(std::string pattern = "", float alpha = 1.0f, float scale = 8.0f) {
    ItemSurface s;
    s.name = "part";
    s.baseColor = {0.2f, 0.4f, 0.8f, alpha};
    s.gloss = 0.7f;
    s.metallic = 0.3f;
    s.pattern = std::move(pattern);
    s.patternColor = {1.0f, 0.9f, 0.1f, 1.0f};
    s.patternScale = scale;
    return s;
}

TEST(ItemLooks, EachLookHasItsKindAndGlassIsSeenThroughOnceUncovered) {
    struct Case {
        ItemLook look;
        MaterialKind opaque;
        MaterialKind glass;
    };
    // Dirty and Bubble keep their kind even for glass, since the covering hides what lies beneath.
    // The other three turn transparent when the surface's alpha is below 1.
    const Case cases[] = {
        {ItemLook::Dirty, MaterialKind::Washable, MaterialKind::Washable},
        {ItemLook::Bubble, MaterialKind::Foam, MaterialKind::Foam},
        {ItemLook::Default, MaterialKind::Lit, MaterialKind::Transparent},
        {ItemLook::Clean, MaterialKind::Lit, MaterialKind::Transparent},
        {ItemLook::Done, MaterialKind::Finished, MaterialKind::Transparent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        const auto solid = Content::MakeLookMaterial(Surface(), c.look, nullptr);
        EXPECT_EQ(solid->kind, c.opaque);
        EXPECT_EQ(solid->color, glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
        EXPECT_FALSE(solid->transparent());
        const auto glass = Content::MakeLookMaterial(Surface("", 0.3f), c.look, nullptr);
        EXPECT_EQ(glass->kind, c.glass);
        // Alpha survives only where the material is really transparent. The 0.3 glass keeps 0.3
        // under Default, Clean and Done, but becomes 1 under Dirty and Bubble.
        EXPECT_EQ(glass->transparent(), c.glass == MaterialKind::Transparent);
        EXPECT_FLOAT_EQ(glass->color.a, glass->transparent() ? 0.3f : 1.0f);
    }
}

TEST(ItemLooks, WashingPolishesTheSurface) {
    const ItemSurface s = Surface();
    const float plain = Content::MakeLookMaterial(s, ItemLook::Default, nullptr)->gloss;
    const float clean = Content::MakeLookMaterial(s, ItemLook::Clean, nullptr)->gloss;
    const float done = Content::MakeLookMaterial(s, ItemLook::Done, nullptr)->gloss;
    // The unwashed look must be duller than the surface's own 0.7, and washing must raise it. Done
    // may equal Clean, so that comparison is not strict.
    EXPECT_LT(plain, s.gloss);
    EXPECT_GT(clean, plain);
    EXPECT_GE(done, clean);
    // Under the dirt lies the real surface.
    EXPECT_FLOAT_EQ(Content::MakeLookMaterial(s, ItemLook::Dirty, nullptr)->gloss, s.gloss);
    EXPECT_FLOAT_EQ(Content::MakeLookMaterial(s, ItemLook::Dirty, nullptr)->metallic, s.metallic);
}

TEST(ItemLooks, PatternTexturesAreSmallPowersOfTwoFineEnoughForTheirRepeats) {
    // Size 0 means no texture is needed. Three repeats over 128 pixels leave about 42 pixels for
    // each, and 14 over 256 about 18; at 48 repeats the cap leaves only about 5.
    EXPECT_EQ(Content::PatternTextureSize(Surface()), 0);
    EXPECT_EQ(Content::PatternTextureSize(Surface("stripes", 1.0f, 3.0f)), 128);
    EXPECT_EQ(Content::PatternTextureSize(Surface("dots", 1.0f, 14.0f)), 256);
    EXPECT_EQ(Content::PatternTextureSize(Surface("bands", 1.0f, 48.0f)), 256) << "capped";
    EXPECT_EQ(Content::PatternTextureSize(Surface("sparkle", 1.0f, 6.0f)), 256);
}

TEST(ItemLooks, BakedTextureHoldsTheSurfaceColoursWithRowsFromTheBottom) {
    // Stripes run along v, so a flipped texture would put them at the wrong rows.
    const ItemSurface s = Surface("stripes", 1.0f, 5.0f);
    const auto texture = Content::BakeSurfaceTexture(s, 128);
    ASSERT_EQ(texture->width(), 128);
    ASSERT_EQ(texture->height(), 128);
    EXPECT_EQ(texture->wrap, Engine::TextureWrap::Repeat);
    const auto& pixels = texture->pixels();
    // A step of 7 visits 19 rows from 0 to 126, and the columns take both edges and one inner
    // pixel, which covers the texture without comparing all 16384 pixels.
    for (int y = 0; y < 128; y += 7) {
        for (int x : {0, 61, 127}) {
            // Colours are sampled at pixel centres, so row 0 corresponds to v = 0.5 / 128 and not
            // to 0. Leaving out the half would shift the expected stripes against the baked ones.
            const glm::vec4 expected = Content::SurfaceColorAt(
                s,
                {(static_cast<float>(x) + 0.5f) / 128.0f, (static_cast<float>(y) + 0.5f) / 128.0f});
            // Pixels are stored row by row with four bytes each, so x = 61, y = 7 starts at (7 *
            // 128 + 61) * 4 = 3828.
            const std::size_t at = (static_cast<std::size_t>(y) * 128 + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // Rounding to a byte can move a channel by half a step, 0.5 / 255, and the small
                // addition allows for float error.
                EXPECT_NEAR(pixels[at + c] / 255.0f, expected[c], 0.5f / 255.0f + 1e-4f)
                    << "pixel " << x << "," << y << " channel " << c;
            }
            EXPECT_EQ(pixels[at + 3], 255);
        }
    }
}

TEST(ItemLooks, FiveListsOfOneMaterialPerSurfaceSharingEachSurfacesPattern) {
    // Patterned and plain surfaces are mixed, one plain one being glass, so a list that lost its
    // order would pair a texture with the wrong surface.
    const std::vector<ItemSurface> surfaces = {Surface("dots"), Surface(), Surface("wood"),
                                               Surface("", 0.4f)};
    const Content::ItemLookSet looks = Content::BuildItemLooks(surfaces, "vase");
    const ItemLook all[] = {ItemLook::Dirty, ItemLook::Bubble, ItemLook::Default, ItemLook::Clean,
                            ItemLook::Done};
    // The raw pointers serve only as identities; the look set above owns the materials and
    // outlives this set.
    std::set<const Engine::Material*> distinct;
    for (ItemLook look : all) {
        const auto& list = looks.Get(look);
        ASSERT_EQ(list.size(), surfaces.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_TRUE(list[i]);
            distinct.insert(list[i].get());
            // The dirty list serves as the reference for the other looks. On plain surfaces both
            // sides are null, which the next check requires.
            EXPECT_EQ(list[i]->texture, looks.dirty[i]->texture) << "one bake per surface";
            EXPECT_EQ(list[i]->texture != nullptr, !surfaces[i].pattern.empty());
        }
    }
    // Four surfaces in five looks must give 20 different materials, so changing one look cannot
    // alter another.
    EXPECT_EQ(distinct.size(), surfaces.size() * 5);
    EXPECT_NE(looks.dirty[0]->texture, looks.dirty[2]->texture);
    // A baked pattern already holds the colours.
    EXPECT_EQ(looks.clean[0]->color, glm::vec4(1.0f));
    // The name joins item, surface and look. The list is called plain in code, but its look is
    // written as default.
    EXPECT_EQ(looks.plain[0]->name, "vase/part/default");
}

}  // namespace
