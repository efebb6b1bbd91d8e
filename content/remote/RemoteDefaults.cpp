/*
 * Holds the built-in values of the remote records and hands them to the configuration component.
 * DefaultRemoteRecords makes the set once, and BuildRemoteConfigManager stores its pointers in the
 * component's default fields, so the values are shared rather than copied. BuildCloudServices adds
 * that component and the tracking manager on objects of their own.
 */
#include "content/remote/RemoteDefaults.h"

#include "content/config/Catalogues.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"

namespace Content {

using namespace Halvek::RemoteService;

const RemoteDefaults& DefaultRemoteRecords() {
    // Filled on the first call and kept for the rest of the run. The records are const because
    // every later caller gets the same ones.
    static const RemoteDefaults defaults = [] {
        RemoteDefaults made;

        ApiInfor api;
        api.IsEnableDebug = true;
        api.UseGDPR = false;
        api.InterstitialInterval = 30.0f;
        api.DirectInterstitialInterval = 30.0f;
        api.TimeLoading = 3.0f;
        api.AppOpenAfterAds = false;
        api.PrivacyPolicyLink = "https://shinebox.example/privacy";
        made.apiInfor = std::make_shared<const ApiInfor>(api);

        GameRemote game;
        game.NoInternetBlock = false;
        game.useAdsIngame = true;
        game.ShowMoregameVictory = false;
        game.useAppopenFloor = false;
        game.BonusDiamondRewardAds = 5;
        game.CleanPercent = 0.9f;
        game.SelectLevelTest = false;
        game.ShowAdsOnStarCollect = false;
        made.gameRemote = std::make_shared<const GameRemote>(game);

        // Six pieces: coins, coins, coins, diamonds, coins, a skin (reward kinds by number).
        SpinConfig spin;
        // 14400, four hours in seconds.
        spin.TimeResetSpin = 4 * 60 * 60;
        // The lists are read across by position, so they must stay equally long. The fourth piece,
        // for example, has a chance of 15, reward kind 2 and value 5: five diamonds. The chances
        // add up to 100.
        spin.ListPercentageSpin = {30.0f, 25.0f, 15.0f, 15.0f, 10.0f, 5.0f};
        spin.ListTypeSpinReward = {1, 1, 1, 2, 1, 3};
        spin.ListTypeSpin = {0, 1, 2, 3, 4, 5};
        spin.ListValueSpin = {100, 200, 300, 5, 500, 1};
        made.spinConfig = std::make_shared<const SpinConfig>(spin);

        // Seven amounts matched by position, so their order matters.
        made.dailyRewardConfig = std::make_shared<const DailyRewardConfig>(
            DailyRewardConfig{100, 150, 200, 250, 300, 400, 500});

        // The skin offer of the catalogues: the same ids serve the gun, the knife and the
        // hammer (a tool without a skin of an id skips it).
        const DefaultSkinOffer& offer = DefaultSkinConfig();
        // Also filled by position: the ids, the cost, then the resource type, all taken from the
        // catalogue so that the two cannot drift apart.
        made.skinConfig = std::make_shared<const SkinConfig>(
            SkinConfig{offer.ListTotalSkin, offer.Cost, offer.TypeSkinResource});

        made.coinAdsConfig = std::make_shared<const CoinAdsConfig>(CoinAdsConfig{200});
        made.collectionConfig =
            std::make_shared<const CollectionConfig>(CollectionConfig{500, 2000});
        return made;
    }();
    return defaults;
}

RemoteConfigManager* BuildRemoteConfigManager(Engine::Transform* parent) {
    // The component wakes only after the scope closes, with all its default fields already set.
    Engine::World::BuildScope scope(Engine::World::Current());
    const RemoteDefaults& defaults = DefaultRemoteRecords();
    auto* remote = Engine::GameObject::Create("RemoteConfigManager", parent)
                       ->AddComponent<RemoteConfigManager>();
    remote->apiInforDF = defaults.apiInfor;
    remote->gameRemoteDF = defaults.gameRemote;
    remote->spinConfigDF = defaults.spinConfig;
    remote->dailyRewardConfigDF = defaults.dailyRewardConfig;
    remote->skinConfigDF = defaults.skinConfig;
    remote->coinAdsConfigDF = defaults.coinAdsConfig;
    remote->collectionconfigDF = defaults.collectionConfig;
    return remote;
}

void BuildCloudServices(Engine::Transform* parent) {
    // BuildRemoteConfigManager opens its own scope inside this one; this one also covers the
    // tracking object made after it.
    Engine::World::BuildScope scope(Engine::World::Current());
    BuildRemoteConfigManager(parent);
    Engine::GameObject::Create("TrackingManager", parent)
        ->AddComponent<Halvek::Analytics::TrackingManager>();
}

}  // namespace Content
