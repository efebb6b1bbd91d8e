#include "app/QaOpen.h"

#include "app/QaAuction.h"
#include "app/QaHome.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "content/effects/RewardEffectsContent.h"
#include "content/items/FolderItems.h"
#include "engine/Core/Log.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/BaseUI.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/CanvasPrefAssets.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/Canvas/eUIName.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/home/AddItemEffectManager.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/home/ToastMgr.h"
#include "game/promotion/MoregameManager.h"
#include "game/rewards/GDPRPopup.h"
#include "game/rewards/RewardFlow.h"
#include "game/rewards/RewardPopupBase.h"
#include "game/rewards/SettingPopup.h"
#include "game/rewards/ShopSkinMenu.h"
#include "game/rewards/SpinPopup.h"

namespace Shinebox {
namespace {

using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::UIArgs;

constexpr double kSettleSeconds = 0.5;  // after GamePlay is up, before the screen opens
// The consent panel over the splash: not a registry screen, and shown before GamePlay is up.
constexpr std::string_view kConsentView = "GDPRPopup";

// The arguments a screen is opened with; a screen without a line is opened with none.
const std::map<std::string, std::function<UIArgs()>, std::less<>>& DefaultArguments() {
    static const std::map<std::string, std::function<UIArgs()>, std::less<>> table = [] {
        std::map<std::string, std::function<UIArgs()>, std::less<>> rows{
            {"WinPopup", [] { return UIArgs{3}; }},     // three stars
            {"Setting", [] { return UIArgs{false}; }},  // from the level screen
        };
        AddHomeQaArguments(rows);
        return rows;
    }();
    return table;
}

// Washes the level's item through the cleaner everywhere above the lowest 40 % of its height,
// as a stream would, stopping short of the level's end.
bool WashMostOfItem() {
    Cleaner* washer = Cleaner::TryInstance();
    Engine::GameObject* item = washer ? washer->taregtObject.Get() : nullptr;
    Engine::MeshFilter* filter =
        item ? item->GetComponentInChildren<Engine::MeshFilter>() : nullptr;
    if (!filter || !filter->mesh()) {
        return false;
    }
    const std::vector<glm::vec3>& vertices = filter->mesh()->vertices();
    const Engine::Bounds bounds = filter->mesh()->bounds();
    const float cut = bounds.min().y + bounds.size().y * 0.4f;
    for (std::size_t i = 0; i < vertices.size(); i += 7) {
        if (vertices[i].y > cut && Cleaner::CleanLevel() < 0.95f) {
            washer->ColorVertecis(filter->transform()->TransformPoint(vertices[i]));
        }
    }
    washer->CheckDoneCountdownWin();
    return true;
}

// The currency bar of the shown screens, or a new one over every screen.
CurrencyManager* CurrencyBar(CanvasManager& registry) {
    if (auto* shown = Engine::FindObjectOfType<CurrencyManager>()) {
        return shown;
    }
    Engine::World::BuildScope scope(Engine::World::Current());
    return Content::BuildCurrencyBar(registry.Layer(eUIType::AlwaysOnTop));
}

// The gift popup as a won gift level opens it (the level flow's gift gun 2 when it has none).
bool OpenGift(CanvasManager& registry, bool open) {
    if (GameManager* flow = GameManager::TryInstance(); flow && flow->skinId == 0) {
        flow->skinId = 2;
    }
    if (!registry.Push(eUIName::GiftBoxPopup)) {
        return false;
    }
    if (open) {
        Halvek::EventDispatcher::PostEvent(Halvek::EventID::OpenGiftBox, nullptr);
    }
    return true;
}

// The QA views that are not registry screens (and screens that need more than arguments).
const std::map<std::string, std::function<bool(CanvasManager&)>, std::less<>>& Views() {
    static const std::map<std::string, std::function<bool(CanvasManager&)>, std::less<>> views =
        [] {
            std::map<std::string, std::function<bool(CanvasManager&)>, std::less<>> rows{
                {"CoinFlight",
                 [](CanvasManager& registry) {
                     // Over the bare room, as between two screens.
                     registry.Pop(eUIType::Menu);
                     CurrencyBar(registry);
                     AddItemEffectManager* effects = AddItemEffectManager::TryInstance();
                     if (!effects) {
                         return false;
                     }
                     // A victory's 150 coins, as the result popups pay them.
                     effects->ShowItemsUI(ItemResourceType::Coin, 150, 20, 1, 1, 0, 0, 0.1f, 1.0f,
                                          nullptr, nullptr, true, true);
                     return true;
                 }},
                // The reward popup as the daily reward pushes it (150 coins), and with a new gun.
                {"RewardPopup",
                 [](CanvasManager& registry) {
                     auto* popup = registry.Push<RewardPopupBase>(eUIName::RewardPopup);
                     if (popup) {
                         popup->Reward(ItemResourceType::Coin, 150, false, false);
                     }
                     return popup != nullptr;
                 }},
                {"RewardPopupGun",
                 [](CanvasManager& registry) {
                     auto* popup = registry.Push<RewardPopupBase>(eUIName::RewardPopup);
                     if (popup) {
                         popup->Reward(ItemResourceType::Gun, 2, false, true);
                     }
                     return popup != nullptr;
                 }},
                // The gift box of a won gift level (gun 2), closed, and opened.
                {"GiftBoxPopup", [](CanvasManager& registry) { return OpenGift(registry, false); }},
                {"GiftBoxPopupOpen",
                 [](CanvasManager& registry) { return OpenGift(registry, true); }},
                // The promotion of the featured game (its picture must have downloaded: run with a
                // --remote-config whose moregameInfor list has one), also on a first run.
                {"MoregameFull",
                 [](CanvasManager& /*registry*/) {
                     if (!MoregameManager::IsInstanceValid()) {
                         return false;
                     }
                     bool shown = true;
                     MoregameManager::Instance()->ShowMoregameFull(
                         [&shown](bool ok) { shown = ok; }, true);
                     return shown;
                 }},
                {"SettingHome",
                 [](CanvasManager& registry) {
                     return registry.Push(eUIName::Setting, {true}) != nullptr;
                 }},
                // The level with its item washed but for its lowest part (as a player leaves it
                // near the end), the gun put down: for the remaining-dirt hint.
                {"LevelNearlyClean", [](CanvasManager& /*registry*/) { return WashMostOfItem(); }},
                // The first item of the data folder's items/ on the turntable, its level started.
                {"FolderItem",
                 [](CanvasManager& /*registry*/) {
                     const Content::FolderItemScan& scan = Content::FolderItems();
                     if (scan.items.empty()) {
                         Engine::Log::Error("QA: no usable model in {}",
                                            Content::ItemFolder().string());
                         return false;
                     }
                     GameManager::nextItemWash = scan.items.front().wash;
                     // From the home menu as its PLAY does; else the level is set up again.
                     if (HomeMenuBase* home = HomeMenuBase::TryInstance();
                         home && home->isShowing()) {
                         GameManager::Instance()->SetUpStart(false);
                         home->PlayBtnClick();
                     } else {
                         RewardFlow::NextLevel();
                     }
                     return true;
                 }},
                // The settings popup of the level screen on its page of the player's options.
                // The language list page, every language's name in its own script.
                {"SettingLanguages",
                 [](CanvasManager& registry) {
                     auto* popup = registry.Push<SettingPopup>(eUIName::Setting, {true});
                     if (popup) {
                         popup->OpenChooseLanguage();
                     }
                     return popup != nullptr;
                 }},
                {"SettingOptions",
                 [](CanvasManager& registry) {
                     auto* popup = registry.Push<SettingPopup>(eUIName::Setting, {false});
                     if (popup) {
                         popup->OpenOptions();
                     }
                     return popup != nullptr;
                 }},
                // The skin shop on its knife and hammer tabs.
                {"SkinPopupKnife",
                 [](CanvasManager& registry) {
                     auto* shop = registry.Push<ShopSkinMenu>(eUIName::SkinPopup);
                     if (shop) {
                         shop->PressedTabBtn(static_cast<int>(SkinShopType::Knife));
                     }
                     return shop != nullptr;
                 }},
                {"SkinPopupHammer",
                 [](CanvasManager& registry) {
                     auto* shop = registry.Push<ShopSkinMenu>(eUIName::SkinPopup);
                     if (shop) {
                         shop->PressedTabBtn(static_cast<int>(SkinShopType::Hammer));
                     }
                     return shop != nullptr;
                 }},
                {"SpinTurning",
                 [](CanvasManager& registry) {
                     // The lucky wheel a moment after its free spin was pressed.
                     if (GameData* data = GameData::TryInstance()) {
                         data->SetCanSpin(true);
                     }
                     auto* popup = registry.Push<SpinPopup>(eUIName::SpinPopup);
                     if (popup) {
                         popup->FreeSpinClick();
                     }
                     return popup != nullptr;
                 }},
                {"Toast",
                 [](CanvasManager& /*registry*/) {
                     ToastMgr* toasts = ToastMgr::TryInstance();
                     if (toasts) {
                         toasts->Show("toast.success_reward_caps");  // "SUCCESS REWARD"
                     }
                     return toasts != nullptr;
                 }},
            };
            AddHomeQaViews(rows);
            AddAuctionQaViews(rows);
            return rows;
        }();
    return views;
}

}  // namespace

std::vector<std::string> QaOpen::Names() {
    std::vector<std::string> names;
    using Halvek::UIManager::CanvasPrefTable;
    if (Engine::Resources::Exists(CanvasPrefTable::kResourcePath)) {
        for (const auto& entry :
             Engine::Resources::Load<CanvasPrefTable>(CanvasPrefTable::kResourcePath)
                 ->Serializers) {
            if (ParseUIName(entry.key)) {
                names.push_back(entry.key);
            }
        }
    }
    for (const auto& [name, view] : Views()) {
        names.push_back(name);
    }
    names.emplace_back(kConsentView);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool QaOpen::IsKnown(std::string_view name) {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void QaOpen::AfterFrame(Engine::World& world) {
    if (opened_ || failed_) {
        return;
    }
    if (name_ == kConsentView) {
        // The panel of a first start (shown again on a folder whose player has answered it).
        if (GDPRPopup* panel = world.FindObjectOfType<GDPRPopup>(true)) {
            panel->gameObject()->SetActive(true);
            opened_ = true;
        }
        return;
    }
    if (GDPRPopup* panel = world.FindObjectOfType<GDPRPopup>()) {
        // A first start asks for consent before anything else: the QA run accepts.
        Engine::Log::Info("QA: accepting the consent panel");
        panel->ButtonGDPR(true);
    }
    const bool settled =
        world.activeScene().name() == "GamePlay" && CanvasManager::TryInstance() &&
        !(SceneLoadManager::TryInstance() && SceneLoadManager::TryInstance()->isLoading);
    if (!settled) {
        readyAt_ = -1.0;
        return;
    }
    const double now = Engine::Time::realtimeAsDouble();
    if (readyAt_ < 0.0) {
        readyAt_ = now;
    }
    if (now - readyAt_ >= kSettleSeconds) {
        opened_ = Open();
        failed_ = !opened_;
    }
}

bool QaOpen::Open() {
    CanvasManager* registry = CanvasManager::TryInstance();
    if (!registry) {
        return false;
    }
    if (const auto view = Views().find(name_); view != Views().end()) {
        return view->second(*registry);
    }
    const auto name = ParseUIName(name_);
    if (!name) {
        return false;
    }
    const auto args = DefaultArguments().find(name_);
    const UIArgs arguments = args != DefaultArguments().end() ? args->second() : UIArgs{};
    Engine::Log::Info("QA: opening {}", name_);
    return registry->Push(*name, arguments) != nullptr;
}

int QaOpen::Finish(const End& end) {
    if (!end.exception.empty()) {
        std::fprintf(stderr, "shinebox: a frame failed: %s\n", end.exception.c_str());
        return 1;
    }
    if (failed_) {
        std::fprintf(stderr, "shinebox: --open %s: the screen could not be shown\n", name_.c_str());
        return 1;
    }
    if (!opened_ && !end.quit) {
        std::fprintf(stderr,
                     "shinebox: --open %s: start-up was not done within the frames given "
                     "(try more --frames)\n",
                     name_.c_str());
        return 1;
    }
    return 0;
}

}  // namespace Shinebox
