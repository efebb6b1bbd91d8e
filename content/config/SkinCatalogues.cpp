/*
 * Turns one price table into the shop catalogues of the gun, knife and hammer skins and into the
 * default skin offer. Each public function fills its data on the first call, inside a
 * function-local static, and hands out that same object afterwards. A skin's id is its row in the
 * table, so reordering the rows changes which skin has which price.
 */
#include "content/config/Catalogues.h"
#include "content/props/PropModels.h"

namespace Content {
namespace {

// Per gun skin id: its coin price and how many rewarded ads unlock it instead (0: sold for
// coins). Skin 0 is the one every player starts with.
struct SkinPrice {
    std::int32_t cost;
    std::int32_t ads;
};
constexpr SkinPrice kSkinPrices[] = {
    {0, 0}, {500, 0}, {1000, 2}, {1500, 0}, {2000, 3},
};
static_assert(std::size(kSkinPrices) == kGunSkinCount, "one price per gun skin");

// The id indexes the price table directly, so count must not exceed its five rows. Id 2 has 2 ads
// and is entered as Ads, id 3 has none and is entered as Coin.
std::shared_ptr<SkinResourcesData> Build(int count, SkinShopType kind, const char* icon) {
    auto catalogue = std::make_shared<SkinResourcesData>();
    for (int id = 0; id < count; ++id) {
        const SkinPrice& price = kSkinPrices[id];
        catalogue->listSkinResource.emplace_back(
            id, icon, price.cost, price.ads != 0 ? SkinPlayerType::Ads : SkinPlayerType::Coin, kind,
            nullptr);
    }
    return catalogue;
}

}  // namespace

std::shared_ptr<const GunResourceData> GunSkinCatalogue() {
    static const std::shared_ptr<const GunResourceData> catalogue = [] {
        auto guns = std::make_shared<GunResourceData>();
        // Build returns the general catalogue type, so its list is copied into the gun type.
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

const DefaultSkinOffer& DefaultSkinConfig() {
    static const DefaultSkinOffer offer = [] {
        DefaultSkinOffer made;
        // The three lists run in parallel and must grow together: id 4 adds 4, 2000 and 3.
        for (int id = 0; id < kGunSkinCount; ++id) {
            made.ListTotalSkin.push_back(id);
            made.Cost.push_back(kSkinPrices[id].cost);
            made.TypeSkinResource.push_back(kSkinPrices[id].ads);
        }
        return made;
    }();
    return offer;
}

}  // namespace Content
