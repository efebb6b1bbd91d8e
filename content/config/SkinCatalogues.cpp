/*
 * Turns one price table, indexed by skin id, into the gun, knife and hammer catalogues and into a
 * default offer for guns. The three kinds therefore share prices: changing a row changes that id
 * for all of them. Each result is built once on first use and then shared.
 */
#include "content/config/Catalogues.h"
#include "content/props/PropModels.h"

namespace Content {
namespace {

// Per gun skin id: its coin price and whether one rewarded ad unlocks it instead. Skin 0 is the
// one every player starts with.
struct SkinPrice {
    std::int32_t cost;
    bool byAd;
};
constexpr SkinPrice kSkinPrices[] = {
    {0, false}, {500, false}, {1000, true}, {1500, false}, {2000, true},
};
static_assert(std::size(kSkinPrices) == kGunSkinCount, "one price per gun skin");

// The id doubles as the row index, so count must not exceed the five price rows.
std::shared_ptr<SkinResourcesData> Build(int count, SkinShopType kind, const char* icon) {
    auto catalogue = std::make_shared<SkinResourcesData>();
    for (int id = 0; id < count; ++id) {
        const SkinPrice& price = kSkinPrices[id];
        catalogue->listSkinResource.emplace_back(
            id, icon, price.cost, price.byAd ? SkinPlayerType::Ads : SkinPlayerType::Coin, kind,
            nullptr);
    }
    return catalogue;
}

}  // namespace

std::shared_ptr<const GunResourceData> GunSkinCatalogue() {
    static const std::shared_ptr<const GunResourceData> catalogue = [] {
        auto guns = std::make_shared<GunResourceData>();
        // Build returns the base catalogue type, so its list is copied into the gun type.
        guns->listSkinResource =
            Build(kGunSkinCount, SkinShopType::Gun, "water_gun")->listSkinResource;
        return guns;
    }();
    return catalogue;
}

std::shared_ptr<const SkinResourcesData> KnifeSkinCatalogue() {
    static const std::shared_ptr<const SkinResourcesData> catalogue =
        Build(kKnifeSkinCount, SkinShopType::Knife, "knife");
    return catalogue;
}

std::shared_ptr<const SkinResourcesData> HammerSkinCatalogue() {
    static const std::shared_ptr<const SkinResourcesData> catalogue =
        Build(kHammerSkinCount, SkinShopType::Hammer, "hammer");
    return catalogue;
}

// Three parallel lists in which position equals skin id. Id 2 gives cost 1000 and type 1, an ad,
// while id 3 gives cost 1500 and type 0, coins.
const DefaultSkinOffer& DefaultSkinConfig() {
    static const DefaultSkinOffer offer = [] {
        DefaultSkinOffer made;
        for (int id = 0; id < kGunSkinCount; ++id) {
            made.ListTotalSkin.push_back(id);
            made.Cost.push_back(kSkinPrices[id].cost);
            made.TypeSkinResource.push_back(kSkinPrices[id].byAd ? 1 : 0);
        }
        return made;
    }();
    return offer;
}

}  // namespace Content
