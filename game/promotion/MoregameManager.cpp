/*
 * Carries the promoted games from remote text to something the player can see and tap. Awake
 * registers the built-in list as the remote default and Start waits for the remote data.
 * LoadMoregame then rebuilds the eligible games, starts the icon downloads, picks the featured
 * game and goes on to LoadMoregameFull, whose finished download calls ShowMoregameFull. Downloads
 * report through callbacks that fill MoregameLoaded and featureImage, so readers of these must
 * accept that a picture is not there yet. The panel and the icon slots share OpenGame, so a tap
 * resolves its link the same way in both.
 */
#include "game/promotion/MoregameManager.h"

#include <algorithm>
#include <utility>

#include "engine/Cloud/RemoteConfig.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Application.h"
#include "engine/Render/WebPicture.h"
#include "engine/Storage/Prefs.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/promotion/MoreGameFullManager.h"
#include "game/promotion/MoregameListReader.h"

using Halvek::Analytics::TrackingManager;
using Halvek::RemoteService::DefaultsMap;
using Halvek::RemoteService::RemoteConfigManager;

namespace {

Engine::PictureLimits IconLimits() {
    Engine::PictureLimits limits;
    limits.maxBytes = 1024 * 1024;
    limits.maxSide = 1024;
    return limits;
}

Engine::PictureLimits FullLimits() {
    Engine::PictureLimits limits;
    limits.maxBytes = 4 * 1024 * 1024;
    limits.maxSide = 2048;
    return limits;
}

}  // namespace

void MoregameManager::Awake() {
    // The key is stored at once, yet openFirstTime stays true for the rest of this manager's life.
    // A later Awake finds 1 and sets it to false.
    if (Engine::Prefs::GetInt(kFirstOpenKey, 0) != 0) {
        openFirstTime = false;
    } else {
        Engine::Prefs::SetInt(kFirstOpenKey, 1);
        Engine::Prefs::Save();
        openFirstTime = true;
    }
    SingletonComponent::Awake();
    // A duplicate leaves here with registered_ still false, so its OnDestroy does not try to
    // remove a listener it never added.
    if (Instance() != this) {
        return;
    }
    RemoteConfigManager::OnSetDefault.Add(
        RemoteConfigManager::DefaultsListener::Bind(this, &MoregameManager::AddDefault));
    registered_ = true;
}

void MoregameManager::Start() {
    if (Instance() == this) {
        StartRoutine(WaitForRemoteData(), "WaitForRemoteData");
    }
}

void MoregameManager::OnDestroy() {
    if (registered_) {
        // Binding the same object and method again names the listener to remove. Left in place, it
        // would point at a destroyed manager the next time defaults are collected.
        RemoteConfigManager::OnSetDefault.Remove(
            RemoteConfigManager::DefaultsListener::Bind(this, &MoregameManager::AddDefault));
    }
}

void MoregameManager::AddDefault(DefaultsMap& defaults) {
    defaults[kRemoteKey] = Engine::Json::ToJson(MoregameInforsDF);
}

Engine::Routine MoregameManager::WaitForRemoteData() {
    // Reading sooner could settle for the default list while the remote one is still on its way.
    co_await Engine::WaitUntil([] { return RemoteConfigManager::IsGetDataCompleted(); });
    LoadMoregame();
}

// Three cases end in the built-in list: no current world, no RemoteConfig system, and an empty
// value.
std::string MoregameManager::RemoteText() const {
    if (Engine::World::HasCurrent()) {
        if (auto* config = Engine::World::Current().GetSystem<Engine::Cloud::RemoteConfig>()) {
            std::string text = config->GetValue(kRemoteKey).stringValue;
            if (!text.empty()) {
                return text;
            }
        }
    }
    // No value registered (the defaults were given before this manager was made).
    return Engine::Json::ToJson(MoregameInforsDF);
}

void MoregameManager::LoadMoregame() {
    // MoregameInfors is assigned as the last step of this block, so a list that throws on the way
    // leaves it, and everything derived from it further down, untouched.
    try {
        std::string text = RemoteText();
        std::erase(text, '\r');
        // One diagnostic line, however the outside text is laid out.
        std::string line = text.substr(0, 512);
        std::replace_if(
            line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; },
            ' ');
        API::ApiDebug(std::string(kRemoteKey) + " : " + line);
        // The type in the next declaration needs its leading "::", because inside the class the
        // plain name means the member MoregameInfors.
        std::vector<std::string> warnings;
        ::MoregameInfors parsed = MoregameListReader::ReadMoregameInfors(text, warnings);
        for (std::size_t i = 0; i < warnings.size() && i < kMaxWarningLines; ++i) {
            Engine::Log::Warning("MoregameManager: {}", warnings[i]);
        }
        // With 14 warnings, the first 10 are logged one by one and this line reports 4 more.
        if (warnings.size() > kMaxWarningLines) {
            Engine::Log::Warning("MoregameManager: and {} more problems in the list",
                                 warnings.size() - kMaxWarningLines);
        }
        MoregameInfors = std::move(parsed);
    } catch (const std::exception& error) {
        Engine::Log::Error("MoregameManager: the promoted games list is not usable: {}",
                           error.what());
        return;
    }

    // Rebuilt from nothing so that a repeated load does not list games twice. MoregameLoaded is
    // not cleared, so icons from an earlier load stay usable.
    _moregameCanUse.clear();
    for (const MoregameInfor& game : MoregameInfors.Moregames) {
        if (API::IsAppInstalled(PackageIdOf(game))) {
            continue;
        }
        _moregameCanUse.push_back(game);
        DownloadIcon(game);
    }
    // When every listed game is installed, all of them become eligible again so that the strip has
    // something to show. An empty list also gets here: nothing is copied, and the next test
    // returns with featureItem and IsMoregameLoaded as they were.
    if (_moregameCanUse.empty()) {
        _moregameCanUse = MoregameInfors.Moregames;
        for (const MoregameInfor& game : _moregameCanUse) {
            DownloadIcon(game);
        }
    }
    if (_moregameCanUse.empty()) {
        return;
    }
    featureItem.reset();
    // The first game flagged Feature wins, and only without one does the first game with a
    // FullLink take its place. If A has a FullLink and B, after it, has the flag, B is featured.
    // The search has to precede the shuffle below for the list's own order to count.
    auto featured = std::find_if(_moregameCanUse.begin(), _moregameCanUse.end(),
                                 [](const MoregameInfor& game) { return game.Feature; });
    if (featured == _moregameCanUse.end()) {
        featured = std::find_if(_moregameCanUse.begin(), _moregameCanUse.end(),
                                [](const MoregameInfor& game) { return !game.FullLink.empty(); });
    }
    if (featured != _moregameCanUse.end()) {
        featureItem = *featured;
    }
    // Every game moves: k is drawn below i.
    for (int i = static_cast<int>(_moregameCanUse.size()) - 1; i >= 1; --i) {
        // With i excluded from the draw, as noted above, two games always trade places: the loop
        // runs once, with i = 1 and k = 0.
        const int k = Engine::Random::Range(0, i);
        std::swap(_moregameCanUse[static_cast<std::size_t>(k)],
                  _moregameCanUse[static_cast<std::size_t>(i)]);
    }
    // Says that the list is ready, not that any picture has arrived.
    IsMoregameLoaded = true;
    LoadMoregameFull();
}

void MoregameManager::DownloadIcon(const MoregameInfor& info) {
    if (info.IconLink.empty()) {
        return;
    }
    // The callback may run long after this call, so it holds its own copy of the id and a Ref that
    // it checks again, instead of `info` and a bare `this`.
    Engine::WebPicture::Download(
        info.IconLink,
        [self = Engine::Ref<MoregameManager>(this),
         id = PackageIdOf(info)](Engine::PictureResult result) {
            MoregameManager* manager = self.Get();
            if (!manager || !result.ok()) {
                return;  // skipped: the game gets no slot
            }
            // emplace keeps an existing entry, so when two games share a package id, or the list
            // is loaded again, the first picture to arrive stays.
            manager->MoregameLoaded.emplace(id, result.picture);
        },
        IconLimits());
}

void MoregameManager::LoadMoregameFull() {
    // The limit of one showing therefore counts from the latest load.
    FullMoregameShowed = false;
    if (!featureItem || featureItem->FullLink.empty()) {
        return;
    }
    // The game's Portrait flag alone picks the picture. On a wide screen ShowMoregame still puts a
    // portrait picture into the landscape layout.
    const std::string& address =
        featureItem->Portrait ? featureItem->FullPortraitLink : featureItem->FullLink;
    if (address.empty()) {
        return;
    }
    Engine::WebPicture::Download(
        address,
        [self = Engine::Ref<MoregameManager>(this)](Engine::PictureResult result) {
            MoregameManager* manager = self.Get();
            if (!manager || !result.ok()) {
                return;  // no picture, no promotion
            }
            manager->featureImage = result.picture;
            Engine::Log::Info("Moregame full loaded");
            // Nobody waits for the outcome of this automatic showing, hence the empty callback.
            // Passing false keeps the first-run and already-shown limits in force.
            manager->ShowMoregameFull([](bool) {}, false);
        },
        FullLimits());
}

void MoregameManager::ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime) {
    // callBack is not called on this path, unlike the ones below that answer false, so a caller
    // gets an answer only once this test is passed.
    if (!forceFirstTime && (FullMoregameShowed || openFirstTime)) {
        return;
    }
    if (!featureImage || !featureItem || !MoregameFullPrefab) {
        if (callBack) {
            callBack(false);
        }
        return;
    }
    Engine::Transform* parent = panelParent ? panelParent.Get() : transform();
    Engine::GameObject* panel = Engine::Instantiate(*MoregameFullPrefab, parent);
    auto* full = panel->GetComponent<MoreGameFullManager>();
    if (!full) {
        Engine::Log::Error("MoregameManager: the promotion panel has no MoreGameFullManager");
        // The panel already hangs under its parent at this point, so it has to be taken away
        // again.
        Engine::Destroy(panel);
        if (callBack) {
            callBack(false);
        }
        return;
    }
    // The panel gets its own copy, so a later load that replaces featureItem does not change what
    // its download button opens.
    full->Infor = *featureItem;
    full->ShowMoregame(featureImage, std::move(callBack), forceFirstTime, featureItem->Portrait);
    FullMoregameShowed = true;
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackEvent("Moregame_Impression",
                                                {{"GameName", featureItem->GameName}});
    }
}

std::string MoregameManager::PackageIdOf(const MoregameInfor& info) {
    return MoregameListReader::PackageIdOf(info.GameLink);
}

// The attribution link wins on every platform. Otherwise, on Android, a GameLink containing
// "id=com.a.b&hl=en" becomes kStorePagePrefix followed by "com.a.b", which drops the other
// parameters.
std::string MoregameManager::GameLinkOf(const MoregameInfor& info) {
    if (!info.AttributionLink.empty()) {
        return info.AttributionLink;
    }
    if (API::IsAndroid()) {
        return kStorePagePrefix + PackageIdOf(info);
    }
    return info.GameLink;
}

void MoregameManager::OpenGame(const MoregameInfor& info) {
    Engine::Application::OpenURL(GameLinkOf(info));
}
