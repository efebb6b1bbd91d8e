/*
 * Turns an item key or a level index into a finished mesh with its surfaces, and computes the
 * colour of a patterned surface at any uv point. A level index is first translated to a key
 * through the plan; the key then selects a recipe, which fills a fresh ItemKit that is finished at
 * the recipe's height. The colour function stands apart from model building and depends on nothing
 * but its arguments. The tables are constant, so calls may come in any order and repeat with equal
 * results.
 */
#include "content/items/ItemModels.h"

#include <cmath>
#include <stdexcept>

#include "content/items/ItemRecipes.h"

namespace Content {

namespace {

// One row of the lookup table. A key here must be spelled exactly as in ItemPlan(), because the
// level-index overload passes the plan's key to the search and a miss throws.
struct Recipe {
    const char* key;
    void (*build)(ItemKit&);
    float height;         // world units after normalising
    // The bicycle is modelled about 1.1 tall but finished at 2.1: its edge length is chosen for
    // 1.1, so small parts get the detail they need before the model is brought to its final size.
    float design = 0.0f;  // height the recipe models at (0: the same), which sets the density
};

// Heights: ordinary items 1.0-1.6, big items about 2.5 (long ones a little lower).
constexpr Recipe kRecipes[] = {
    {"flower_vase", Recipes::FlowerVase, 1.4f},
    {"rubber_duck", Recipes::RubberDuck, 1.1f},
    {"teapot", Recipes::Teapot, 1.1f},
    {"piggy_bank", Recipes::PiggyBank, 1.05f},
    {"trophy", Recipes::Trophy, 1.5f},
    {"golden_idol", Recipes::GoldenIdol, 1.3f},
    {"desk_lamp", Recipes::DeskLamp, 1.4f},
    {"toy_robot", Recipes::ToyRobot, 1.5f},
    {"present_box", Recipes::PresentBox, 1.15f},
    {"bicycle", Recipes::Bicycle, 2.1f, 1.1f},
    {"potted_plant", Recipes::PottedPlant, 1.6f},
    {"ancient_amulet", Recipes::AncientAmulet, 1.2f},
    {"mantel_clock", Recipes::MantelClock, 1.15f},
    {"globe", Recipes::Globe, 1.55f},
    {"royal_crown", Recipes::RoyalCrown, 1.2f},
    {"snow_globe", Recipes::SnowGlobe, 1.25f},
    {"gramophone", Recipes::Gramophone, 1.55f},
    {"gem_statue", Recipes::GemStatue, 1.4f},
    {"jewellery_box", Recipes::JewelleryBox, 1.0f},
    {"classic_car", Recipes::ClassicCar, 1.5f, 1.5f},
    {"floor_lamp", Recipes::FloorLamp, 1.6f},
    {"vintage_camera", Recipes::VintageCamera, 1.0f},
    {"cuckoo_clock", Recipes::CuckooClock, 1.55f},
    {"jade_cat", Recipes::JadeCat, 1.3f},
    {"ship_bottle", Recipes::ShipInBottle, 1.0f},
    {"jack_in_box", Recipes::JackInTheBox, 1.55f},
    {"magic_lamp", Recipes::MagicLamp, 0.95f},
    {"armchair", Recipes::Armchair, 2.3f, 1.2f},
    {"music_box", Recipes::MusicBox, 1.2f},
    {"ancient_chalice", Recipes::AncientChalice, 1.4f},
    {"perfume_bottle", Recipes::PerfumeBottle, 1.15f},
    {"painting", Recipes::Painting, 1.6f},
    {"chess_king", Recipes::ChessKing, 1.55f},
    {"lantern", Recipes::Lantern, 1.45f},
    {"candelabra", Recipes::Candelabra, 1.5f},
    {"ruby_scarab", Recipes::RubyScarab, 0.95f},
    {"rocking_horse", Recipes::RockingHorse, 1.4f},
    {"treasure_chest", Recipes::TreasureChest, 1.1f},
    {"sofa", Recipes::Sofa, 1.45f, 1.3f},
    {"carousel", Recipes::Carousel, 1.6f},
};

// Flags come from a plain substring search, so order and separators do not matter: "big foam" sets
// big and foamSuggested. An unknown word is ignored without an error, and a new kind word must not
// contain an existing one.
ItemPlanEntry Entry(const char* key, const char* name, const char* kinds = "") {
    ItemPlanEntry e;
    e.key = key;
    e.displayName = name;
    const std::string k = kinds;
    auto has = [&](const char* word) { return k.find(word) != std::string::npos; };
    e.big = has("big");
    e.decor = has("decor");
    e.relic = has("relic");
    e.special = has("special");
    e.gift = has("gift");
    e.foamSuggested = has("foam");
    return e;
}

// Works through floor, so negative input still repeats upwards: Fract(-0.25) is 0.75, not -0.25.
float Fract(float x) {
    return x - std::floor(x);
}

float Hash2(glm::vec2 p) {
    return Fract(std::sin(glm::dot(p, glm::vec2(127.1f, 311.7f))) * 43758.5453f);
}

// Blends hashed values at the four corners of the cell around p. The weight f*f*(3-2f) is flat at
// both ends (0.25 gives about 0.16, 0.5 gives 0.5), so no crease shows between cells.
float ValueNoise(glm::vec2 p) {
    const glm::vec2 i = glm::floor(p), f = p - i;
    const glm::vec2 u = f * f * (3.0f - 2.0f * f);
    const float a = Hash2(i), b = Hash2(i + glm::vec2(1, 0)), c = Hash2(i + glm::vec2(0, 1)),
                d = Hash2(i + glm::vec2(1, 1));
    return glm::mix(glm::mix(a, b, u.x), glm::mix(c, d, u.x), u.y);
}

// Noise that wraps around u so patterns have no seam where a lathe closes.
float WrappedNoise(glm::vec2 uv, float scale) {
    // u becomes an angle, so u = 0 and u = 1 meet at the same point. The radius 0.16 * scale is
    // about scale / 2pi, which keeps the grain around u as dense as along v. Cosine alone would
    // mirror the two halves; shifting the first sample by noise taken along the sine breaks that
    // symmetry.
    const float a = uv.x * 6.2831853f;
    const glm::vec2 p1(std::cos(a) * scale * 0.16f + 7.0f, uv.y * scale);
    const glm::vec2 p2(std::sin(a) * scale * 0.16f + 3.0f, uv.y * scale + 11.0f);
    return ValueNoise(p1 + glm::vec2(ValueNoise(p2) * 1.5f, 0.0f));
}

}  // namespace

// An empty or unknown pattern name matches no branch, leaves t at 0 and yields baseColor. The
// final mix covers alpha too, so a pattern can change opacity.
glm::vec4 SurfaceColorAt(const ItemSurface& s, glm::vec2 uv) {
    const float n = s.patternScale;
    float t = 0.0f;  // share of the pattern colour
    if (s.pattern == "stripes") {
        // The distance from the middle of the repeat runs 0 to 1, and the narrow smoothstep
        // softens the edge. With n = 4, uv.y = 0.125 gives 0 (base colour) and uv.y = 0 gives 1
        // (pattern colour).
        t = glm::smoothstep(0.45f, 0.55f, std::abs(Fract(uv.y * n) - 0.5f) * 2.0f);
    } else if (s.pattern == "bands") {
        t = glm::smoothstep(0.45f, 0.55f, std::abs(Fract(uv.x * n) - 0.5f) * 2.0f);
    } else if (s.pattern == "checker") {
        // Parity of the cell sum picks the colour: n = 14 at (0.1, 0.2) gives 1 + 2 = 3, odd, so
        // the pattern colour. An even n also keeps alternating where u wraps.
        const int c =
            static_cast<int>(std::floor(uv.x * n)) + static_cast<int>(std::floor(uv.y * n));
        t = (c & 1) ? 1.0f : 0.0f;
    } else if (s.pattern == "dots") {
        const glm::vec2 cell = glm::fract(uv * n) - glm::vec2(0.5f);
        t = 1.0f - glm::smoothstep(0.22f, 0.28f, glm::length(cell));
    } else if (s.pattern == "wood") {
        const float grain = WrappedNoise(uv, n * 0.6f);
        // The 0.55 caps the grain's share, so the base wood colour always shows through.
        t = 0.55f *
            glm::smoothstep(0.3f, 0.9f, std::abs(std::sin((uv.y * n + grain * 3.0f) * 3.14159f)));
    } else if (s.pattern == "marble") {
        const float vein = std::abs(std::sin((uv.x + uv.y) * n + WrappedNoise(uv, n) * 5.0f));
        // Veins lie where the sine crosses zero; a value beyond 0.18 is plain base colour, which
        // keeps them thin.
        t = 1.0f - glm::smoothstep(0.0f, 0.18f, vein);
    } else if (s.pattern == "sparkle") {
        const glm::vec2 cell = glm::floor(uv * n * 4.0f);
        // About 7% of the cells light up, since the hash spreads over 0..1.
        t = Hash2(cell) > 0.93f ? 1.0f : 0.0f;
    } else if (s.pattern == "blobs") {
        t = glm::smoothstep(0.52f, 0.58f, WrappedNoise(uv, n));
    } else if (s.pattern == "landscape") {
        // A small painted scene: sky above, rolling hills, a sun.
        const float hill =
            0.42f + 0.08f * std::sin(uv.x * 7.0f) + 0.05f * std::sin(uv.x * 17.0f + 1.0f);
        const glm::vec3 sky =
            glm::mix(glm::vec3(1.0f, 0.85f, 0.65f), glm::vec3(0.45f, 0.7f, 0.95f), uv.y);
        // hill never drops below 0.42 - 0.13 = 0.29, so the division is sound. Above the hill line
        // the ratio passes 1, but that grass value is then discarded.
        const glm::vec3 grass =
            glm::mix(glm::vec3(0.35f, 0.62f, 0.3f), glm::vec3(0.55f, 0.78f, 0.35f), uv.y / hill);
        glm::vec3 c = uv.y < hill ? grass : sky;
        if (glm::length(uv - glm::vec2(0.72f, 0.75f)) < 0.09f) {
            c = glm::vec3(1.0f, 0.92f, 0.5f);
        }
        // Leaves before the common mix: this scene brings its own colours and takes just the alpha
        // from the surface.
        return glm::vec4(c, s.baseColor.a);
    }
    return glm::mix(s.baseColor, s.patternColor, t);
}

const std::vector<ItemPlanEntry>& ItemPlan() {
    static const std::vector<ItemPlanEntry> plan = {
        Entry("flower_vase", "Blue Flower Vase"),
        Entry("rubber_duck", "Rubber Duck"),
        Entry("teapot", "Rose Teapot"),
        Entry("piggy_bank", "Piggy Bank", "foam"),
        Entry("trophy", "Champion Trophy"),
        Entry("golden_idol", "Golden Idol", "relic"),
        Entry("desk_lamp", "Desk Lamp"),
        Entry("toy_robot", "Tin Robot", "foam"),
        Entry("present_box", "Surprise Present", "gift"),
        Entry("bicycle", "Retro Bicycle", "big"),
        Entry("potted_plant", "Potted Palm", "decor"),
        Entry("ancient_amulet", "Ancient Amulet", "relic"),
        Entry("mantel_clock", "Mantel Clock"),
        Entry("globe", "Explorer's Globe", "foam"),
        Entry("royal_crown", "Royal Crown", "special"),
        Entry("snow_globe", "Snow Globe"),
        Entry("gramophone", "Gramophone", "foam"),
        Entry("gem_statue", "Emerald Statue", "relic"),
        Entry("jewellery_box", "Jewellery Box"),
        Entry("classic_car", "Classic Car", "big foam"),
        Entry("floor_lamp", "Standing Lamp", "decor"),
        Entry("vintage_camera", "Vintage Camera"),
        Entry("cuckoo_clock", "Cuckoo Clock", "foam"),
        Entry("jade_cat", "Jade Cat", "relic"),
        Entry("ship_bottle", "Ship in a Bottle"),
        Entry("jack_in_box", "Jack-in-the-Box", "gift"),
        Entry("magic_lamp", "Magic Lamp", "special"),
        Entry("armchair", "Velvet Armchair", "big foam"),
        Entry("music_box", "Music Box"),
        Entry("ancient_chalice", "Jewelled Chalice", "relic"),
        Entry("perfume_bottle", "Perfume Bottle"),
        Entry("painting", "Framed Painting", "decor"),
        Entry("chess_king", "Chess King", "foam"),
        Entry("lantern", "Ship Lantern"),
        Entry("candelabra", "Brass Candelabra", "foam"),
        Entry("ruby_scarab", "Ruby Scarab", "relic"),
        Entry("rocking_horse", "Rocking Horse"),
        Entry("treasure_chest", "Treasure Chest", "gift"),
        Entry("sofa", "Cosy Sofa", "big decor"),
        Entry("carousel", "Golden Carousel"),
    };
    return plan;
}

ItemModel BuildItemModel(std::string_view key, int detail) {
    for (const Recipe& recipe : kRecipes) {
        if (key == recipe.key) {
            ItemKit kit(EdgeFor(recipe.design > 0.0f ? recipe.design : recipe.height, detail));
            recipe.build(kit);
            return kit.Finish(recipe.key, recipe.height);
        }
    }
    throw std::invalid_argument("unknown item model key: " + std::string(key));
}

ItemModel BuildItemModel(int levelIndex, int detail) {
    const auto& plan = ItemPlan();
    // Checked while still signed, because a negative index cast to size_t would become a huge one.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(plan.size())) {
        throw std::out_of_range("level index " + std::to_string(levelIndex) + " outside 0.." +
                                std::to_string(plan.size() - 1));
    }
    return BuildItemModel(plan[static_cast<std::size_t>(levelIndex)].key, detail);
}

}  // namespace Content
