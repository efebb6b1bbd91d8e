#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/SingletonComponent.h"
#include "game/promotion/MoregameInfor.h"

namespace Engine {
class Texture;
class Transform;
}  // namespace Engine

// The operator's other games: once the remote data is read it takes the list "moregameInfor"
// (refusing or trimming a hostile one), drops the games already installed, downloads their
// icons, features one game and downloads its full-screen picture, and shows that picture once
// in this manager's life, never on the first run on the device. Pictures that fail to download
// or decode are skipped: their game gets no slot and no promotion. Main thread.
class MoregameManager : public Halvek::SingletonComponent<MoregameManager> {
public:
    static constexpr const char* kRemoteKey = "moregameInfor";
    static constexpr const char* kFirstOpenKey = "FirstOpenMoreGame";
    // The store app's page of a package id.
    static constexpr const char* kStorePagePrefix = "market://details?id=";
    // Most log lines one list's warnings may take.
    static constexpr std::size_t kMaxWarningLines = 10;

    std::vector<MoregameInfor> _moregameCanUse;
    std::map<std::string, std::shared_ptr<Engine::Texture>> MoregameLoaded;  // by package id
    std::optional<MoregameInfor> featureItem;
    std::shared_ptr<Engine::Texture> featureImage;
    ::MoregameInfors MoregameInfors;
    ::MoregameInfors MoregameInforsDF;                         // the built-in default list
    std::shared_ptr<const Engine::Prefab> MoregameFullPrefab;  // the promotion panel
    Engine::Ref<Engine::Transform> panelParent;  // where the panel goes (the manager if unset)
    bool FullMoregameShowed = false;
    bool openFirstTime = false;
    static inline bool IsMoregameLoaded = false;

    // Reads the remote list and prepares icons and promotion. Any failure is logged as an
    // error and leaves the previous state.
    void LoadMoregame();
    void LoadMoregameFull();
    // Shows the promotion unless it was shown by this manager or this is the first run (unless
    // `forceFirstTime`); without a picture, `callBack(false)`.
    void ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime);

    // The link a tap opens: the attribution link when set, else the store page of the package id
    // (the store link unchanged on other platforms).
    static std::string GameLinkOf(const MoregameInfor& info);
    static std::string PackageIdOf(const MoregameInfor& info);
    // Hands the game's link to the platform.
    static void OpenGame(const MoregameInfor& info);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitForRemoteData();
    void AddDefault(Halvek::RemoteService::DefaultsMap& defaults);
    std::string RemoteText() const;
    void DownloadIcon(const MoregameInfor& info);
    bool registered_ = false;
};
