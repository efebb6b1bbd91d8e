/*
 * Holds one level's counters as a plain value that can be built, compared and mapped to JSON.
 * GameData keeps these records in a dictionary and creates a missing one from its id and eight
 * zeros.
 */
#pragma once

#include <cstdint>

#include "engine/Serialization/Json.h"

namespace Halvek::SaveData {

// Play statistics of one level, keyed by level index in DataField::DictLevelPlayInfoData.
struct LevelPlayInfoData {
    std::int32_t levelId = 0;
    std::int32_t playCount = 0;
    std::int32_t victoryCount = 0;
    std::int32_t loseCount = 0;
    std::int32_t deadCount = 0;
    std::int32_t reviveCount = 0;
    std::int32_t skipCount = 0;
    std::int32_t replayCount = 0;
    std::int32_t score = 0;

    LevelPlayInfoData() = default;
    // The nine parameters share one type, so the compiler cannot catch swapped arguments. For
    // example, (7, 3, 1, 2, 0, 0, 0, 0, 50) means level 7 with 3 plays, 1 victory, 2 losses and a
    // score of 50.
    LevelPlayInfoData(std::int32_t levelId, std::int32_t playCount, std::int32_t victoryCount,
                      std::int32_t loseCount, std::int32_t deadCount, std::int32_t reviveCount,
                      std::int32_t skipCount, std::int32_t replayCount, std::int32_t score)
        : levelId(levelId),
          playCount(playCount),
          victoryCount(victoryCount),
          loseCount(loseCount),
          deadCount(deadCount),
          reviveCount(reviveCount),
          skipCount(skipCount),
          replayCount(replayCount),
          score(score) {}

    // A new counter needs an entry here as well, or the JSON mapping does not know it.
    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        using R = LevelPlayInfoData;
        return Engine::Json::Fields(
            Field("levelId", &R::levelId), Field("playCount", &R::playCount),
            Field("victoryCount", &R::victoryCount), Field("loseCount", &R::loseCount),
            Field("deadCount", &R::deadCount), Field("reviveCount", &R::reviveCount),
            Field("skipCount", &R::skipCount), Field("replayCount", &R::replayCount),
            Field("score", &R::score));
    }
    friend bool operator==(const LevelPlayInfoData&, const LevelPlayInfoData&) = default;
};

}  // namespace Halvek::SaveData
