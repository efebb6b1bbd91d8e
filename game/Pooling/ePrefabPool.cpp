/*
 * Converts pool names to text and back through one constant table whose positions are the enum
 * values. A number outside the table gives an empty text, and a text that is not in it gives no
 * value, so callers can tell a miss from None.
 */
#include "game/Pooling/ePrefabPool.h"

#include <array>

namespace Halvek::ObjectPool {

namespace {
constexpr std::array<std::string_view, kPrefabPoolCount> kNames = {
    "None",
    "ItemRewardUIShow",
    "ItemShowUIPrefab",
    "ItemShowSpritePrefab",
    "ToastDisplayItem",
    "TextVFXNormal",
    "TextVFXGreat",
    "TextVFXPerfect",
    "Bubble",
    "Egg",
    "RockVertical",
    "CrackEgg",
    "RockSquare",
    "RockHorizontal",
    "SmokeExplosion",
};
}  // namespace

std::string_view ToString(ePrefabPool name) {
    const auto index = static_cast<std::int32_t>(name);
    return index >= 0 && index < kPrefabPoolCount ? kNames[static_cast<std::size_t>(index)]
                                                  : std::string_view{};
}

std::optional<ePrefabPool> ParsePrefabPool(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, including case: "Egg" gives 9, "egg" gives nothing.
        if (kNames[i] == text) {
            return static_cast<ePrefabPool>(i);
        }
    }
    return std::nullopt;
}

}  // namespace Halvek::ObjectPool
