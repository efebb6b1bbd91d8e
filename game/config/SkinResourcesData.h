#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Prefab.h"
#include "game/config/CatalogueTypes.h"

// One skin of a tool.
struct SkinResourceInfo {
    std::int32_t id = 0;
    std::string icon;        // sprite name
    std::int32_t cost = -1;  // coins; -1 until set
    SkinPlayerType typeSkinResource = SkinPlayerType::Ads;
    SkinShopType skinShopType = SkinShopType::Gun;
    Engine::PrefabRef skinPrefab;

    SkinResourceInfo() = default;
    SkinResourceInfo(std::int32_t id, std::string icon, std::int32_t cost,
                     SkinPlayerType typeSkinResource, SkinShopType skinShopType,
                     Engine::PrefabRef skinPrefab)
        : id(id),
          icon(std::move(icon)),
          cost(cost),
          typeSkinResource(typeSkinResource),
          skinShopType(skinShopType),
          skinPrefab(std::move(skinPrefab)) {}
};

// A skin catalogue (one per tool).
struct SkinResourcesData {
    std::vector<SkinResourceInfo> listSkinResource;

    // The first record with `id`, or nullptr (callers skip the skin).
    const SkinResourceInfo* GetSkinResourceInfo(std::int32_t id) const;
};

// The gun skins catalogue, which the skin shop reads through GameConfig.
struct GunResourceData : SkinResourcesData {};
