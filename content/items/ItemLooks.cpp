/*
 * Turns each surface of an item into five materials, one per look, and bakes its pattern into a
 * texture when it has one. BuildItemLooks bakes once per surface and hands the same texture to all
 * five calls of MakeLookMaterial, so the looks differ in material settings and not in pixels. The
 * five lists stay parallel to the surfaces: entry i of each list belongs to surface i. Baking goes
 * through PatternCache, under a key hashed from the surface's fields and the texture size.
 */
#include "content/items/ItemLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/items/PatternCache.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Material.h"
#include "engine/Render/Texture.h"

namespace Content {
namespace {

using Engine::Material;
using Engine::MaterialKind;

constexpr int kMinPatternSize = 128;
constexpr int kMaxPatternSize = 256;
constexpr int kPixelsPerRepeat = 16;

// Dirt suits what it sits on: tarnish on metal, grey dust on glass, brown mud elsewhere.
glm::vec4 GrimeFor(const ItemSurface& surface) {
    // Glass is tested before metal, so a see-through surface gets dust even when it is metallic.
    if (surface.baseColor.a < 1.0f) {
        return {0.56f, 0.52f, 0.46f, 1.0f};
    }
    if (surface.metallic > 0.5f) {
        return {0.36f, 0.31f, 0.21f, 1.0f};
    }
    return {0.43f, 0.31f, 0.19f, 1.0f};
}

const char* LookName(ItemLook look) {
    switch (look) {
        case ItemLook::Dirty:
            return "dirty";
        case ItemLook::Bubble:
            return "bubble";
        case ItemLook::Default:
            return "default";
        case ItemLook::Clean:
            return "clean";
        case ItemLook::Done:
            return "done";
    }
    return "?";
}

// Repeats of the pattern over one uv unit, which sets the texture's resolution.
float RepeatsPerUv(const ItemSurface& surface) {
    if (surface.pattern == "sparkle") {
        return surface.patternScale * 4.0f;  // glints sit on a grid four times finer
    }
    if (surface.pattern == "wood" || surface.pattern == "marble" || surface.pattern == "blobs" ||
        surface.pattern == "landscape") {
        return 16.0f;  // noise and pictures: as fine as allowed
    }
    return surface.patternScale;
}

std::uint8_t ToByte(float value) {
    // Clamping comes before the cast so that out-of-range colours saturate instead of wrapping.
    // Halves round up: 0.5 becomes 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Everything the bake of a surface reads (SurfaceColorAt reads these fields), hashed (FNV-1a).
// Raise kBakeFormat when the texture's layout changes; a changed pattern drawing is caught by
// the cache's own check of sample pixels.
std::uint64_t PatternKey(const ItemSurface& surface, int size) {
    // Part of the hash, so raising it gives every surface a new key and textures stored under the
    // old keys are no longer matched.
    constexpr std::uint32_t kBakeFormat = 1;
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) {
            hash = (hash ^ p[i]) * 1099511628211ull;
        }
    };
    mix(&kBakeFormat, sizeof kBakeFormat);
    mix(&size, sizeof size);
    mix(surface.pattern.data(), surface.pattern.size());
    // The name has no fixed length, so a zero byte marks where it ends and the bytes of the scale
    // begin.
    mix("\0", 1);
    mix(&surface.patternScale, sizeof surface.patternScale);
    // The alpha is hashed along with the colour, so two surfaces that differ only in opacity get
    // separate keys. The name, gloss and metallic values are left out because they do not affect
    // the pixels.
    mix(&surface.baseColor, sizeof surface.baseColor);
    mix(&surface.patternColor, sizeof surface.patternColor);
    return hash;
}

}  // namespace

const std::vector<std::shared_ptr<Engine::Material>>& ItemLookSet::Get(ItemLook look) const {
    switch (look) {
        case ItemLook::Dirty:
            return dirty;
        case ItemLook::Bubble:
            return bubble;
        case ItemLook::Default:
            return plain;
        case ItemLook::Clean:
            return clean;
        case ItemLook::Done:
            // Done shares the final return with any value outside the enum, so a list is returned
            // in every case. The reference points into this set and must not outlive it.
            break;
    }
    return done;
}

int PatternTextureSize(const ItemSurface& surface) {
    if (surface.pattern.empty()) {
        return 0;
    }
    const float wanted = RepeatsPerUv(surface) * kPixelsPerRepeat;
    int size = kMinPatternSize;
    // Doubling from the minimum to the maximum leaves two possible sizes, 128 and 256. A plain
    // pattern at scale 8 wants 8 * 16 = 128 and stays at 128; scale 10 wants 160 and gets 256;
    // "sparkle" at scale 8 wants 512 and is held at 256.
    while (size < kMaxPatternSize && static_cast<float>(size) < wanted) {
        size *= 2;
    }
    return size;
}

std::shared_ptr<Engine::Texture> BakeSurfaceTexture(const ItemSurface& surface, int size) {
    if (size <= 0) {
        // A surface without a pattern reports size 0, so the minimum keeps the division below
        // valid.
        size = std::max(PatternTextureSize(surface), kMinPatternSize);
    }
    const float inverse = 1.0f / static_cast<float>(size);
    // Row 0 is v near 0 (rows run bottom to top); opacity comes from the material's colour.
    const auto pixel = [&](int x, int y) {
        // Samples the middle of each texel: at size 128 the first one lies at 0.5 / 128, about
        // 0.0039.
        const glm::vec2 uv((static_cast<float>(x) + 0.5f) * inverse,
                           (static_cast<float>(y) + 0.5f) * inverse);
        const glm::vec4 c = SurfaceColorAt(surface, uv);
        return static_cast<std::uint32_t>(ToByte(c.r)) |
               static_cast<std::uint32_t>(ToByte(c.g)) << 8 |
               static_cast<std::uint32_t>(ToByte(c.b)) << 16 | 0xff000000u;
    };
    const auto bake = [&] {
        // The cast comes first so that the whole product is computed in size_t, not int.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
        std::uint8_t* at = pixels.data();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x, at += 4) {
                const std::uint32_t value = pixel(x, y);  // r in the lowest byte
                for (int channel = 0; channel < 4; ++channel) {
                    // Writing byte by byte stores r, g, b, a in that order on any host, whatever
                    // its byte order.
                    at[channel] = static_cast<std::uint8_t>(value >> (8 * channel));
                }
            }
        }
        return pixels;
    };
    // The cache gets both the single-pixel function and the full bake. The bake calls the same
    // pixel function, so sample pixels can be compared with stored ones; keep the two in step when
    // changing either.
    std::vector<std::uint8_t> pixels =
        PatternCache::LoadOrBake(Engine::Application::persistentDataPath() / "cache" / "patterns",
                                 PatternKey(surface, size), size, pixel, bake);
    auto texture = std::make_shared<Engine::Texture>(size, size, std::move(pixels));
    texture->filter = Engine::TextureFilter::Trilinear;
    texture->wrap = Engine::TextureWrap::Repeat;
    texture->name = surface.name + " (" + surface.pattern + ")";
    // Only drawn: its pixels live on the device once uploaded.
    texture->SetReadable(false);
    return texture;
}

std::shared_ptr<Engine::Material> MakeLookMaterial(const ItemSurface& surface, ItemLook look,
                                                   std::shared_ptr<Engine::Texture> pattern,
                                                   const std::string& itemName) {
    const bool glass = surface.baseColor.a < 1.0f;
    auto material = std::make_shared<Material>();
    material->name = (itemName.empty() ? "" : itemName + "/") + surface.name + "/" + LookName(look);
    // A baked pattern already holds the surface's colours; the material only adds opacity.
    material->color =
        pattern ? glm::vec4(1.0f, 1.0f, 1.0f, surface.baseColor.a) : surface.baseColor;
    material->texture = std::move(pattern);
    if (glass && (look == ItemLook::Dirty || look == ItemLook::Bubble)) {
        // Covered glass cannot be seen through: show it frosted, a pale glossy tint.
        material->color = glm::vec4(
            glm::mix(glm::vec3(surface.baseColor), glm::vec3(0.70f, 0.82f, 0.93f), 0.6f), 1.0f);
    }
    material->gloss = surface.gloss;
    material->metallic = surface.metallic;
    // Gloss rises from Default to Clean to Done: a surface gloss of 0.5 gives 0.3, 0.55 and 0.7.
    // Dirty and Bubble keep the surface's own value set above.
    switch (look) {
        case ItemLook::Dirty:
            material->kind = MaterialKind::Washable;
            material->grimeColor = GrimeFor(surface);
            material->grimeScale = 3.5f;
            break;
        case ItemLook::Bubble:
            material->kind = MaterialKind::Foam;
            material->grimeScale = 3.2f;
            break;
        case ItemLook::Default:
            // Clean enough to recognise, but dull: no polish yet.
            material->kind = glass ? MaterialKind::Transparent : MaterialKind::Lit;
            material->gloss = surface.gloss * 0.6f;
            material->metallic = surface.metallic * 0.85f;
            break;
        case ItemLook::Clean:
            material->kind = glass ? MaterialKind::Transparent : MaterialKind::Lit;
            material->gloss = std::min(1.0f, surface.gloss * 0.9f + 0.1f);
            break;
        case ItemLook::Done:
            material->kind = glass ? MaterialKind::Transparent : MaterialKind::Finished;
            // The floor of 0.6 gives even a matt surface a gloss of at least 0.7 when done; a
            // gloss of 0.95 would reach 1.05 and is held at 1.
            material->gloss = std::min(1.0f, std::max(surface.gloss, 0.6f) + 0.1f);
            if (surface.metallic > 0.5f) {
                // Polished metal shines in its own colour.
                material->sheenColor =
                    glm::mix(glm::vec4(1.0f), glm::vec4(glm::vec3(surface.baseColor), 1.0f), 0.35f);
            }
            break;
    }
    // Only glass in the Default, Clean and Done looks keeps the surface's alpha; the rest is
    // written as fully opaque.
    if (material->kind != MaterialKind::Transparent) {
        material->color.a = 1.0f;
    }
    return material;
}

ItemLookSet BuildItemLooks(const std::vector<ItemSurface>& surfaces, const std::string& itemName) {
    ItemLookSet looks;
    // One entry goes into each list per surface, with or without a pattern, so that the index
    // still matches the material slot. No surfaces give five empty lists.
    for (const ItemSurface& surface : surfaces) {
        std::shared_ptr<Engine::Texture> pattern;
        if (!surface.pattern.empty()) {
            pattern = BakeSurfaceTexture(surface);
        }
        looks.dirty.push_back(MakeLookMaterial(surface, ItemLook::Dirty, pattern, itemName));
        looks.bubble.push_back(MakeLookMaterial(surface, ItemLook::Bubble, pattern, itemName));
        looks.plain.push_back(MakeLookMaterial(surface, ItemLook::Default, pattern, itemName));
        looks.clean.push_back(MakeLookMaterial(surface, ItemLook::Clean, pattern, itemName));
        looks.done.push_back(MakeLookMaterial(surface, ItemLook::Done, pattern, itemName));
    }
    return looks;
}

}  // namespace Content
