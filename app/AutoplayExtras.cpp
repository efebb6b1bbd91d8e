#include "app/AutoplayExtras.h"

#include <algorithm>
#include <cstdio>

#include <fmt/core.h>

#include "app/PopupChoice.h"
#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Toggle.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/rewards/GDPRPopup.h"
#include "game/rewards/SettingPopup.h"
#include "game/rewards/ShopSkinMenu.h"
#include "game/rewards/SkinShopItem.h"
#include "game/rewards/SpinPopup.h"

namespace Shinebox {
namespace {

// Frames a screen is left to settle before the bot presses on it.
constexpr long kSettle = 40;
// Frames the bot waits for a rewarded ad's spin before it takes the ad as failed.
constexpr long kAdWait = 15 * 60;

bool Showing(eUIName name) {
    return HomeManager::IsShowing(name);
}

bool Shown(Engine::Component* component) {
    return component && component->gameObject()->activeInHierarchy();
}

// Popups the bot's presser leads (reward, more coins) are up.
bool PresserPopupShown() {
    return Showing(eUIName::RewardPopup) || Showing(eUIName::MoreCoin);
}

}  // namespace

ExtrasBot::ExtrasBot(Hooks hooks, std::uint32_t seed) : hooks_(std::move(hooks)), seed_(seed) {}

void ExtrasBot::Check(bool ok, const std::string& what) {
    if (!ok) {
        hooks_.fail("saves: " + what);
    }
}

bool ExtrasBot::Press(Engine::GameObject* element, const std::string& what, long frame) {
    const std::optional<glm::vec2> point = PressPointOf(element);
    if (!point) {
        return false;
    }
    std::printf("autoplay: %s\n", what.c_str());
    hooks_.click(*point);
    since_ = frame;
    return true;
}

void ExtrasBot::Done(long frame) {
    task_ = Task::None;
    stage_ = 0;
    since_ = frame;
}

bool ExtrasBot::Step(long frame) {
    if (ConsentStep(frame)) {
        return true;
    }
    switch (task_) {
        case Task::None:
            return Start(frame);
        case Task::Spin:
            return SpinStep(frame);
        case Task::Shop:
            return ShopStep(frame);
        case Task::Settings:
            return SettingsStep(frame);
    }
    return false;
}

bool ExtrasBot::ConsentStep(long frame) {
    if (consentPressed_ >= 0) {
        if (GDPRPopup::Answered() || frame - since_ > kSettle) {
            // The answer is saved at the press, before the splash hands over.
            if (const std::optional<SaveFiles> saves = hooks_.saves()) {
                Check(saves->Bool("GDPRShowed"), "the consent panel was answered but not saved");
                Check(saves->Bool("GDPR") == (consentPressed_ == 1),
                      fmt::format("the consent was {} but GDPR holds {}",
                                  consentPressed_ == 1 ? "accepted" : "declined",
                                  saves->Bool("GDPR")));
            }
            consentPressed_ = -1;
        }
        return true;
    }
    GDPRPopup* panel = LiveObjectOfType<GDPRPopup>();
    if (!panel) {
        return false;
    }
    if (frame - since_ < kSettle) {
        hooks_.release();
        return true;
    }
    // Most players accept; one seed in four declines.
    const bool accept = (SeedBits(seed_) >> 3) % 4 != 0;
    Engine::UI::Button* button = accept ? panel->acceptButton.Get() : panel->declineButton.Get();
    if (button &&
        Press(button->gameObject(),
              accept ? "GDPRPopup: pressing \"ACCEPT\"" : "GDPRPopup: pressing \"DECLINE\"",
              frame)) {
        consentPressed_ = accept ? 1 : 0;
    }
    return true;
}

bool ExtrasBot::Start(long frame) {
    HomeMenuBase* menu = HomeMenuBase::IsInstanceValid() ? HomeMenuBase::Instance() : nullptr;
    if (!menu || !menu->isShowing() || PresserPopupShown() || Showing(eUIName::DailyRewardPopup) ||
        Showing(eUIName::CollectionPopup) || frame - since_ < kSettle) {
        return false;
    }
    const bool badge = menu->notiSpin && menu->notiSpin->activeInHierarchy();
    const bool freeSpin = badge || SpinPopup::FreeSpinReady();
    if ((freeSpin || !adSpun_) && menu->spinBtn &&
        Press(menu->spinBtn->gameObject(), "HomeMenu: pressing the lucky wheel", frame)) {
        task_ = Task::Spin;
        return true;
    }
    if (!shopped_ && menu->skinShopBtn &&
        Press(menu->skinShopBtn->gameObject(), "HomeMenu: pressing the skin shop", frame)) {
        task_ = Task::Shop;
        return true;
    }
    if (!settingsDone_ && menu->settingBtn &&
        Press(menu->settingBtn->gameObject(), "HomeMenu: pressing settings", frame)) {
        task_ = Task::Settings;
        return true;
    }
    return false;
}

bool ExtrasBot::SpinStep(long frame) {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    SpinPopup* popup = registry ? registry->FindEnabling<SpinPopup>(eUIName::SpinPopup) : nullptr;
    if (!popup) {
        if (frame - since_ > 4 * kSettle) {
            Done(frame);  // closed, or never opened
            return false;
        }
        return true;
    }
    if (PresserPopupShown()) {
        return false;  // the prize's reward popup: the presser collects it
    }
    if (frame - since_ < kSettle || (popup->wheel && popup->wheel->IsSpinning())) {
        hooks_.release();
        return true;
    }
    const std::optional<SaveFiles> saves = hooks_.saves();
    switch (stage_) {
        case 0: {  // choose the spin
            before_ = saves ? saves->Int("ProgressSpinRewardCurrentCount") : 0;
            if (Shown(popup->freeSpinButton.Get()) &&
                Press(popup->freeSpinButton->gameObject(), "SpinPopup: the free spin", frame)) {
                stage_ = 1;
                return true;
            }
            if (!adSpun_ && Shown(popup->adSpinButton.Get()) &&
                Press(popup->adSpinButton->gameObject(), "SpinPopup: the ad spin", frame)) {
                adSpun_ = true;
                stage_ = 2;
                return true;
            }
            stage_ = 3;
            return true;
        }
        case 1:
        case 2: {  // the wheel stopped and its prizes are collected: the saves
            const std::int64_t now = saves ? saves->Int("ProgressSpinRewardCurrentCount") : 0;
            if (stage_ == 2 && saves && now == before_) {
                // No spin yet: the ad is still to come, or there was none (nothing changes).
                if (frame - since_ < kAdWait) {
                    return true;
                }
                std::printf("autoplay: SpinPopup: no ad, no spin\n");
                stage_ = 3;
                return true;
            }
            if (saves) {
                Check(!saves->Bool("CanSpin"), "the free spin is used after a spin");
                Check(saves->Int("ProgressSpinRewardCurrentCount") == (before_ + 1) % 6,
                      fmt::format("the wheel's progress went {} -> {}, not one step", before_,
                                  saves->Int("ProgressSpinRewardCurrentCount")));
            }
            ++spins_;
            stage_ = 0;
            since_ = frame;
            return true;
        }
        default:
            if (popup->closeButton &&
                Press(popup->closeButton->gameObject(), "SpinPopup: close", frame)) {
                Done(frame);
            }
            return true;
    }
}

bool ExtrasBot::ShopStep(long frame) {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    ShopSkinMenu* shop =
        registry ? registry->FindEnabling<ShopSkinMenu>(eUIName::SkinPopup) : nullptr;
    if (!shop) {
        if (frame - since_ > 4 * kSettle) {
            shopped_ = true;
            Done(frame);
            return false;
        }
        return true;
    }
    if (PresserPopupShown()) {
        return false;
    }
    if (frame - since_ < kSettle) {
        hooks_.release();
        return true;
    }
    const std::optional<SaveFiles> saves = hooks_.saves();
    if (stage_ == 0) {
        // The first locked coin gun the coins reach, else the cheapest locked coin gun.
        coinsBefore_ = saves ? saves->Int("Coin") : 0;
        SkinShopItem* pick = nullptr;
        SkinShopItem* cheapest = nullptr;
        for (const auto& ref : shop->gunItems) {
            SkinShopItem* tile = ref.Get();
            if (!Shown(tile) || tile->Owned() || tile->skinPlayerType != SkinPlayerType::Coin) {
                continue;
            }
            if (!pick && tile->price <= coinsBefore_) {
                pick = tile;
            }
            if (!cheapest || tile->price < cheapest->price) {
                cheapest = tile;
            }
        }
        SkinShopItem* tile = pick ? pick : cheapest;
        if (!tile || !Press(tile->buyCoinBtn->gameObject(),
                            fmt::format("SkinPopup: buying gun {} for {} with {} coins",
                                        tile->idSkin, tile->price, coinsBefore_),
                            frame)) {
            stage_ = 2;
            return true;
        }
        boughtGun_ = tile->idSkin;
        boughtPrice_ = tile->price;
        stage_ = 1;
        return true;
    }
    if (stage_ == 1) {
        if (saves) {
            const std::vector<std::int32_t> guns = saves->IntList("ListGunUnlockedID");
            const bool owned = std::find(guns.begin(), guns.end(), boughtGun_) != guns.end();
            if (boughtPrice_ <= coinsBefore_) {
                Check(owned && saves->Int("GunSelectedID") == boughtGun_,
                      fmt::format("gun {} bought but not owned and selected", boughtGun_));
                Check(saves->Int("Coin") == coinsBefore_ - boughtPrice_,
                      fmt::format("coins {} after paying {} from {}", saves->Int("Coin"),
                                  boughtPrice_, coinsBefore_));
                ++purchases_;
            } else {
                Check(!owned && saves->Int("Coin") == coinsBefore_,
                      "a gun the coins did not reach changed the saves");
            }
        }
        stage_ = 2;
        return true;
    }
    if (shop->closeButton && Press(shop->closeButton->gameObject(), "SkinPopup: close", frame)) {
        shopped_ = true;
        Done(frame);
    }
    return true;
}

bool ExtrasBot::SettingsStep(long frame) {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    SettingPopup* popup =
        registry ? registry->FindEnabling<SettingPopup>(eUIName::Setting) : nullptr;
    if (!popup) {
        if (frame - since_ > 4 * kSettle) {
            settingsDone_ = true;
            Done(frame);
            return false;
        }
        return true;
    }
    if (frame - since_ < kSettle) {
        hooks_.release();
        return true;
    }
    const std::optional<SaveFiles> saves = hooks_.saves();
    if (stage_ == 0) {
        before_ = saves ? saves->Bool("Vibrate") : 1;
        if (popup->vibrateToggle &&
            Press(popup->vibrateToggle->gameObject(), "Setting: flipping vibration", frame)) {
            stage_ = 1;
            return true;
        }
        stage_ = 2;
        return true;
    }
    if (stage_ == 1) {
        if (saves) {
            Check(saves->Bool("Vibrate") != (before_ != 0), "vibration did not flip");
        }
        stage_ = 2;
        return true;
    }
    if (popup->closeBtn && Press(popup->closeBtn->gameObject(), "Setting: close", frame)) {
        settingsDone_ = true;
        Done(frame);
    }
    return true;
}

}  // namespace Shinebox
