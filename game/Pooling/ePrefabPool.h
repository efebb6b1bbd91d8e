#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Halvek::ObjectPool {

// The pooled templates, handed out by PoolingManager::GetObject.
enum class ePrefabPool : std::int32_t {
    None = 0,
    ItemRewardUIShow = 1,
    ItemShowUIPrefab = 2,
    ItemShowSpritePrefab = 3,
    ToastDisplayItem = 4,
    TextVFXNormal = 5,
    TextVFXGreat = 6,
    TextVFXPerfect = 7,
    Bubble = 8,
    Egg = 9,
    RockVertical = 10,
    CrackEgg = 11,
    RockSquare = 12,
    RockHorizontal = 13,
    SmokeExplosion = 14,
};

inline constexpr int kPrefabPoolCount = 15;

// The value's name ("Bubble"); empty for a number without a name.
std::string_view ToString(ePrefabPool name);
std::optional<ePrefabPool> ParsePrefabPool(std::string_view text);

}  // namespace Halvek::ObjectPool
