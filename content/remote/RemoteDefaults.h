#pragma once

#include <memory>

#include "game/config/RemoteRecords.h"

namespace Engine {
class Transform;
}

namespace Halvek::RemoteService {
class RemoteConfigManager;
}

namespace Content {

// The remote records the game ships with: what every player gets until the operator's server
// says otherwise (and for every record whose server text cannot be used).
struct RemoteDefaults {
    std::shared_ptr<const Halvek::RemoteService::ApiInfor> apiInfor;
    std::shared_ptr<const Halvek::RemoteService::GameRemote> gameRemote;
    std::shared_ptr<const Halvek::RemoteService::SpinConfig> spinConfig;
    std::shared_ptr<const Halvek::RemoteService::DailyRewardConfig> dailyRewardConfig;
    std::shared_ptr<const Halvek::RemoteService::SkinConfig> skinConfig;
    std::shared_ptr<const Halvek::RemoteService::CoinAdsConfig> coinAdsConfig;
    std::shared_ptr<const Halvek::RemoteService::CollectionConfig> collectionConfig;
};
const RemoteDefaults& DefaultRemoteRecords();

// Adds the remote configuration holder wired with the defaults to the scene being built.
Halvek::RemoteService::RemoteConfigManager* BuildRemoteConfigManager(
    Engine::Transform* parent = nullptr);
// Adds the cloud services to the scene being built: the remote configuration holder and the
// tracking facade.
void BuildCloudServices(Engine::Transform* parent = nullptr);

}  // namespace Content
