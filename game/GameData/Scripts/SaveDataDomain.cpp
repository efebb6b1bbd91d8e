/*
 * Repairs a loaded save record in place so that its volumes, levels and id lists fit the game's
 * limits and skin catalogues. Apply runs the checks one key after another, and the helpers append
 * a key to one shared list only when they altered its field. Nothing is written to disk here: the
 * caller uses the returned keys to decide which files to save again.
 */
#include "game/GameData/Scripts/SaveDataDomain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "engine/Core/Log.h"

namespace Halvek::SaveData {
namespace {

void Clamp(eData key, std::int32_t& value, std::int32_t low, std::int32_t high,
           std::vector<eData>& changed) {
    const std::int32_t clamped = std::clamp(value, low, high);
    if (clamped != value) {
        Engine::Log::Warning("{} : the saved {} is outside {}..{}; {} is kept", ToString(key),
                             value, low, high, clamped);
        value = clamped;
        changed.push_back(key);
    }
}

void ClampVolume(eData key, float& value, std::vector<eData>& changed) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != value) {
        Engine::Log::Warning("{} : the saved volume {} is outside 0..1; {} is kept", ToString(key),
                             value, clamped);
        value = clamped;
        changed.push_back(key);
    }
}

template <class Keep>
void DropIds(eData key, std::vector<std::int32_t>& ids, Keep keep, std::vector<eData>& changed) {
    // The ids that stay keep their order, and the key is reported once however many go. If `keep`
    // accepts 0 to 50, {3, 99, 7, -1} becomes {3, 7} and one warning names 99 and -1.
    std::vector<std::int32_t> dropped;
    std::erase_if(ids, [&](std::int32_t id) {
        if (keep(id)) {
            return false;
        }
        dropped.push_back(id);
        return true;
    });
    if (!dropped.empty()) {
        Engine::Log::Warning("{} : ids {} are not in the catalogue and are dropped", ToString(key),
                             fmt::join(dropped, ", "));
        changed.push_back(key);
    }
}

void DropUnknownSkins(eData key, std::vector<std::int32_t>& ids,
                      const std::shared_ptr<const SkinResourcesData>& catalogue,
                      std::vector<eData>& changed) {
    if (!catalogue) {
        return;
    }
    // Growth of the shared list is how this function learns that DropIds removed something. A list
    // that was already empty therefore stays empty, while {99} with 99 unknown ends as {0}.
    const std::size_t before = changed.size();
    DropIds(
        key, ids, [&](std::int32_t id) { return catalogue->GetSkinResourceInfo(id) != nullptr; },
        changed);
    if (changed.size() != before && ids.empty()) {
        ids = {0};  // the skin every player starts with, as a fresh record holds it
    }
}

}  // namespace

SaveDataDomain SaveDataDomain::FromGameConfig() {
    SaveDataDomain domain;
    // Without a GameConfig the three catalogues stay null, so Apply skips the skin lists but still
    // checks volumes, levels and items, whose limits are member defaults.
    if (const GameConfig* config = GameConfig::TryInstance()) {
        domain.guns = config->gunResourceData;
        domain.knives = config->knifeResourceData;
        domain.hammers = config->hammerResourceData;
    }
    return domain;
}

std::vector<eData> SaveDataDomain::Apply(DataField& data) const {
    std::vector<eData> changed;
    ClampVolume(eData::MasterVolume, data.MasterVolume, changed);
    ClampVolume(eData::MusicVolume, data.MusicVolume, changed);
    ClampVolume(eData::SoundFXVolume, data.SoundFXVolume, changed);
    Clamp(eData::CurrentLevel, data.CurrentLevel, 0, lastLevel, changed);
    Clamp(eData::LevelUnlocked, data.LevelUnlocked, 0, lastLevel, changed);
    DropUnknownSkins(eData::ListGunUnlockedID, data.ListGunUnlockedID, guns, changed);
    DropUnknownSkins(eData::ListKnifeUnlockedID, data.ListKnifeUnlockedID, knives, changed);
    DropUnknownSkins(eData::ListHammerUnlockedID, data.ListHammerUnlockedID, hammers, changed);
    DropIds(
        eData::ListItemCollectedID, data.ListItemCollectedID,
        [&](std::int32_t id) { return id >= 0 && id <= lastItem; }, changed);
    return changed;
}

}  // namespace Halvek::SaveData
