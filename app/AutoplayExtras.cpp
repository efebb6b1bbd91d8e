/*
 * Drives the screens around the levels: the consent panel, the daily reward, the lucky wheel, the
 * skin shop and the settings. Step is called with a frame number; it deals with consent first and
 * then either starts a task or advances the current one by a stage. Tasks note the saved values,
 * press a button, and in a later step compare the saves with what the press should have changed. A
 * result of true means the frame is taken, while false leaves it to others, such as the presser
 * that collects reward popups. `since_` holds the frame of the last press or restart, and the
 * settling and ad waits are measured from it.
 */
#include "app/AutoplayExtras.h"

#include <algorithm>
#include <cstdio>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/PopupChoice.h"
#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Toggle.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/DateTime.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/rewards/DailyRewardPopup.h"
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

// Accepts null, so callers can pass the result of Get() directly.
bool Shown(Engine::Component* component) {
    return component && component->gameObject()->activeInHierarchy();
}

// Popups the bot's presser leads (reward, more coins) are up.
bool PresserPopupShown() {
    return Showing(eUIName::RewardPopup) || Showing(eUIName::MoreCoin);
}

// Ads watched towards skin record `id` as the saves hold them (ListSkinAdsID).
int SavedAdsWatched(const SaveFiles& saves, int id) {
    // No file means no ad has been counted so far, the same as a list without the record.
    if (!saves.Exists("ListSkinAdsID")) {
        return 0;
    }
    const nlohmann::json saved = nlohmann::json::parse(saves.Text("ListSkinAdsID"));
    for (const nlohmann::json& record : saved.at("value")) {
        // A record that lacks a field reads as id -1 or as no progress, and does not throw.
        if (record.value("id", -1) == id) {
            return record.value("currentProgress", 0);
        }
    }
    return 0;
}

bool Owns(const SaveFiles& saves, const char* key, int id) {
    const std::vector<std::int32_t> ids = saves.IntList(key);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

ExtrasBot::ExtrasBot(Hooks hooks, std::uint32_t seed)
    : hooks_(std::move(hooks)),
      seed_(seed),
      language_({[this](Engine::GameObject* element, const std::string& what) {
                     // The language part has no frame of its own, so its presses use the one Step
                     // stored last. The lambda holds `this`, so the bot has to stay at the same
                     // address while language_ can call it.
                     return Press(element, what, frame_);
                 },
                 hooks_.saves, hooks_.fail},
                seed) {}

// Reports a broken rule through the fail hook and does nothing when the rule holds; the steps
// carry on with their stages either way.
void ExtrasBot::Check(bool ok, const std::string& what) {
    if (!ok) {
        hooks_.fail("saves: " + what);
    }
}

// Presses the element if it has a point to press. On false nothing was clicked and `since_` is
// unchanged, so a caller that keeps its stage tries again at the next step with no new wait.
bool ExtrasBot::Press(Engine::GameObject* element, const std::string& what, long frame) {
    const std::optional<glm::vec2> point = PressPointOf(element);
    if (!point) {
        return false;
    }
    std::printf("autoplay: %s\n", what.c_str());
    hooks_.click(*point);
    // Restarts the waits: after a press the steps let the screen settle before they act on it or
    // check the saves.
    since_ = frame;
    return true;
}

// Clears the stage for the next task and restarts the settling wait, so Start does not press the
// home menu while the last popup is still going away.
void ExtrasBot::Done(long frame) {
    task_ = Task::None;
    stage_ = 0;
    since_ = frame;
}

bool ExtrasBot::Step(long frame) {
    frame_ = frame;
    // Comes before the tasks, so a consent panel that is up holds back whatever task is under way;
    // that task resumes at its stage afterwards.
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
        case Task::Daily:
            return DailyStep(frame);
    }
    return false;
}

bool ExtrasBot::ConsentStep(long frame) {
    // consentPressed_ is -1 while no press is pending, 0 after declining and 1 after accepting. A
    // pending press is followed up before the panel is looked for, as the panel may be gone once
    // it is answered.
    if (consentPressed_ >= 0) {
        if (!GDPRPopup::Answered()) {
            if (frame - since_ > kSettle) {
                // The press met something over the panel (a promotion that came up): again.
                std::printf("autoplay: GDPRPopup: still shown, pressing again\n");
                // The settling time has already passed, so the next step presses straight away.
                consentPressed_ = -1;
            }
            return true;
        }
        // The answer is saved at the press, before the splash hands over.
        if (const std::optional<SaveFiles> saves = hooks_.saves()) {
            Check(saves->Bool("GDPRShowed"), "the consent panel was answered but not saved");
            // Compared in both directions: a declined consent must be stored as false just as an
            // accepted one must be stored as true.
            Check(saves->Bool("GDPR") == (consentPressed_ == 1),
                  fmt::format("the consent was {} but GDPR holds {}",
                              consentPressed_ == 1 ? "accepted" : "declined", saves->Bool("GDPR")));
        }
        consentPressed_ = -1;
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
    // The choice depends on the seed alone, so a repeated press goes to the same button. For seed
    // bits of 32, 32 >> 3 is 4 and 4 % 4 is 0: decline. Bits of 40 give 5 % 4 = 1: accept.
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
    // The bot does not open this popup itself, so it takes it up whenever it shows, ahead of the
    // home menu's tasks.
    if (Showing(eUIName::DailyRewardPopup) && !PresserPopupShown()) {
        task_ = Task::Daily;
        stage_ = 0;
        since_ = frame;
        return true;
    }
    HomeMenuBase* menu = HomeMenuBase::IsInstanceValid() ? HomeMenuBase::Instance() : nullptr;
    // The menu is pressed only when it is showing, none of these popups is up and it has settled;
    // otherwise false gives the frame away.
    if (!menu || !menu->isShowing() || PresserPopupShown() || Showing(eUIName::DailyRewardPopup) ||
        Showing(eUIName::CollectionPopup) || frame - since_ < kSettle) {
        return false;
    }
    const bool badge = menu->notiSpin && menu->notiSpin->activeInHierarchy();
    const bool freeSpin = badge || SpinPopup::FreeSpinReady();
    // A free spin brings the bot back to the wheel as often as one is ready, but the ad spin, the
    // shop and the settings are visited once. One press is made per call, in the order wheel,
    // shop, settings.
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

// Stage 0 picks a spin, 1 follows a free spin, 2 follows an ad spin, and 3 closes the popup. After
// a spin the stage returns to 0, so a free spin can be followed by the ad spin before the popup is
// closed.
bool ExtrasBot::SpinStep(long frame) {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    SpinPopup* popup = registry ? registry->FindEnabling<SpinPopup>(eUIName::SpinPopup) : nullptr;
    if (!popup) {
        // The popup gets 160 frames (4 x 40) to appear after the press; past that the task is
        // given up and Start takes over again.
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
            // Read anew before each spin, as the check afterwards expects exactly one step from
            // this value.
            before_ = saves ? saves->Int("ProgressSpinRewardCurrentCount") : 0;
            if (Shown(popup->freeSpinButton.Get()) &&
                Press(popup->freeSpinButton->gameObject(), "SpinPopup: the free spin", frame)) {
                stage_ = 1;
                return true;
            }
            if (!adSpun_ && Shown(popup->adSpinButton.Get()) &&
                Press(popup->adSpinButton->gameObject(), "SpinPopup: the ad spin", frame)) {
                // Set at the press and not at the reward, so an ad that never comes is not tried
                // again.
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
            // Only an ad spin can end without a spin, and an unchanged progress is the sign of it.
            // The wait is 900 frames from the press; then the popup is closed with no spin
            // counted.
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
                // The progress runs from 0 to 5 and wraps: 2 must become 3, and 5 must become 0.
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

// Stage 0 tries to buy a gun with coins, 1 checks the saves, and 2 closes the shop, after a detour
// through stages 10 and 11 for the ad guns. A shop that does not appear counts as visited, or
// Start would press its button again and again.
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
            // Takes the first affordable gun in tile order, not the cheapest. With 300 coins and
            // guns at 500, 250 and 200, the one at 250 is picked.
            if (!pick && tile->price <= coinsBefore_) {
                pick = tile;
            }
            if (!cheapest || tile->price < cheapest->price) {
                cheapest = tile;
            }
        }
        // When the coins reach none, the cheapest is pressed all the same, to check that a refused
        // purchase leaves the saves alone.
        SkinShopItem* tile = pick ? pick : cheapest;
        // A null tile ends the test before its fields are read. With no locked coin gun, or no
        // press point, the purchase is skipped.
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
            // Uses the balance from before the press to tell which outcome is due: 300 coins and a
            // price of 250 must leave 50 with the gun owned and selected, while 100 coins must
            // stay 100 with the gun still locked.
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
    if (stage_ == 2 && !adSkinDone_) {
        // AdSkinStep sets adSkinDone_ when it returns to stage 2, so this detour is made once and
        // the close below is then reached.
        stage_ = 10;
    }
    if (stage_ >= 10) {
        return AdSkinStep(frame);
    }
    if (shop->closeButton && Press(shop->closeButton->gameObject(), "SkinPopup: close", frame)) {
        shopped_ = true;
        Done(frame);
    }
    return true;
}

// Stage 10 presses for one ad and stage 11 checks what it brought, going round until the gun is
// unlocked or no ad comes. Without the shop or the saves nothing could be checked, so it ends
// there.
bool ExtrasBot::AdSkinStep(long frame) {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    ShopSkinMenu* shop =
        registry ? registry->FindEnabling<ShopSkinMenu>(eUIName::SkinPopup) : nullptr;
    const std::optional<SaveFiles> saves = hooks_.saves();
    if (!shop || !saves) {
        adSkinDone_ = true;
        stage_ = 2;
        return true;
    }
    if (stage_ == 10) {
        // The first ad gun not owned yet.
        SkinShopItem* tile = nullptr;
        for (const auto& ref : shop->gunItems) {
            SkinShopItem* candidate = ref.Get();
            if (Shown(candidate) && !candidate->Owned() &&
                candidate->skinPlayerType == SkinPlayerType::Ads) {
                tile = candidate;
                break;
            }
        }
        if (!tile) {
            adSkinDone_ = true;  // none left to unlock
            stage_ = 2;
            return true;
        }
        adGun_ = tile->idSkin;
        // The saved ad count is filed under an id made from the skin type and the gun, not under
        // the gun's own id.
        adsBefore_ =
            SavedAdsWatched(*saves, SkinShopItem::AdsProgressId(SkinShopType::Gun, adGun_));
        if (!Press(tile->buyAdsBtn->gameObject(),
                   fmt::format("SkinPopup: an ad towards gun {} ({} of {} watched)", adGun_,
                               adsBefore_, tile->adsNeeded),
                   frame)) {
            adSkinDone_ = true;
            stage_ = 2;
            return true;
        }
        stage_ = 11;
        return true;
    }
    // Stage 11: the ad has played (or there was none): the saves.
    const int key = SkinShopItem::AdsProgressId(SkinShopType::Gun, adGun_);
    const int watched = SavedAdsWatched(*saves, key);
    // The count moves only once an ad has been credited, so an equal count means waiting, up to
    // 900 frames, and then giving up on ad guns for this run.
    if (watched == adsBefore_) {
        if (frame - since_ < kAdWait) {
            return true;  // the ad is still to come
        }
        std::printf("autoplay: SkinPopup: no ad, gun %d stays at %d ads\n", adGun_, watched);
        adSkinDone_ = true;
        stage_ = 2;
        return true;
    }
    Check(watched == adsBefore_ + 1,
          fmt::format("gun {}'s ads went {} -> {}, not one more", adGun_, adsBefore_, watched));
    // Finds the tile again by its gun, since only the id is kept between steps.
    SkinShopItem* tile = nullptr;
    for (const auto& ref : shop->gunItems) {
        if (ref && ref->idSkin == adGun_) {
            tile = ref.Get();
        }
    }
    const bool last = tile && watched >= tile->adsNeeded;
    // Ownership must match the count both ways. For a gun that needs 3 ads, it must still be
    // locked after 1 and 2, and owned after the third.
    Check(Owns(*saves, "ListGunUnlockedID", adGun_) == last,
          fmt::format("gun {} after {} of {} ads: owned {}", adGun_, watched,
                      tile ? tile->adsNeeded : 0, Owns(*saves, "ListGunUnlockedID", adGun_)));
    if (last) {
        Check(saves->Int("GunSelectedID") == adGun_,
              fmt::format("gun {} unlocked by its ads but not selected", adGun_));
        std::printf("autoplay: SkinPopup: gun %d unlocked by %d ads\n", adGun_, watched);
        ++purchases_;
        adSkinDone_ = true;
        stage_ = 2;
        return true;
    }
    // The gun is still locked, so stage 10 finds it again as the first one; the new `since_` gives
    // the shop time to settle first.
    stage_ = 10;  // the next ad
    since_ = frame;
    return true;
}

// Stage 0 notes the saves and presses a claim, 1 waits on the doubled claim, 2 follows a plain
// one, and 3 follows a close with nothing to claim. The results are checked only after the popup
// and any reward popup are gone, when the coins have arrived.
bool ExtrasBot::DailyStep(long frame) {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    DailyRewardPopup* popup =
        registry ? registry->FindEnabling<DailyRewardPopup>(eUIName::DailyRewardPopup) : nullptr;
    const std::optional<SaveFiles> saves = hooks_.saves();
    if (stage_ == 0) {
        if (!popup) {
            Done(frame);
            return false;
        }
        if (frame - since_ < kSettle) {
            hooks_.release();
            return true;
        }
        dayBefore_ = saves ? saves->Int("DayDailyReward") : 0;
        coinsBefore_ = saves ? saves->Int("Coin") : 0;
        diamondsBefore_ = saves ? saves->Int("Diamond") : 0;
        // Stage 0 can run for many frames before a button shows, and the gifts are added up each
        // time; without this reset the sums would grow with every pass.
        dayGold_ = dayDiamonds_ = 0;
        dayHasItem_ = false;
        dayItemList_ = nullptr;
        // The saved day is used as an index into the gift list, so it is checked against both
        // ends; outside them the day counts as having no gifts.
        if (popup->asset && dayBefore_ >= 0 &&
            dayBefore_ < static_cast<std::int64_t>(popup->asset->Config.size())) {
            namespace Kit = DuraVediZozave::DailyReward;
            for (const Kit::DailyRewardItemConfig& gift :
                 popup->asset->Config[static_cast<std::size_t>(dayBefore_)].Configs) {
                if (gift.Type == Kit::Type::Item) {
                    dayHasItem_ = true;
                    // Names the saved list the gift should add to. Another item type leaves it
                    // null, and the check of the gift is then left out.
                    dayItemList_ = gift.ItemTypes == Kit::ItemTypes::Gun     ? "ListGunUnlockedID"
                                   : gift.ItemTypes == Kit::ItemTypes::Knife ? "ListKnifeUnlockedID"
                                   : gift.ItemTypes == Kit::ItemTypes::Hammer
                                       ? "ListHammerUnlockedID"
                                       : nullptr;
                    itemsBefore_ = saves && dayItemList_ ? saves->IntList(dayItemList_).size() : 0;
                } else if (gift.CurrencyType == Kit::CurrencyType::Gold) {
                    dayGold_ += gift.RewardValue;
                } else {
                    dayDiamonds_ += gift.RewardValue;
                }
            }
        }
        if (Shown(popup->_close.Get()) &&
            Press(popup->_close->gameObject(), "DailyRewardPopup: close (nothing today)", frame)) {
            // Stage 3 leads past the checks and does not count as a claim.
            stage_ = 3;
            return true;
        }
        // Claims alternate between the plain one and the ad; the seed picks the first.
        const bool x2 = ((static_cast<std::uint32_t>(claims_) + (SeedBits(seed_) >> 5)) % 2) != 0;
        // With seed bits of 32, 32 >> 5 is 1, so the first claim (claims_ 0) tries the ad and the
        // second is plain. If the x2 button is not shown, the plain buttons below are tried.
        if (x2 && Shown(popup->_claimX2.Get()) &&
            Press(popup->_claimX2->gameObject(),
                  "DailyRewardPopup: pressing \"x2\" (a rewarded ad)", frame)) {
            claimMultiplier_ = 2;
            stage_ = 1;
            return true;
        }
        if (Shown(popup->_claim.Get()) &&
            Press(popup->_claim->gameObject(), "DailyRewardPopup: pressing \"CLAIM\"", frame)) {
            claimMultiplier_ = 1;
            stage_ = 2;
            return true;
        }
        if (Shown(popup->_noThanks.Get()) &&
            Press(popup->_noThanks->gameObject(), "DailyRewardPopup: pressing \"No thanks\"",
                  frame)) {
            claimMultiplier_ = 1;
            stage_ = 2;
            return true;
        }
        return true;  // "no thanks" comes after 3 s
    }
    // The popup still up with the day unchanged means the ad's claim has not been credited.
    if (stage_ == 1 && popup && saves && saves->Int("DayDailyReward") == dayBefore_) {
        // The ad's claim: still to come, or there was no ad (the buttons stay): then plainly.
        if (frame - since_ < kAdWait) {
            return true;
        }
        std::printf("autoplay: DailyRewardPopup: no ad, claimed plainly\n");
        stage_ = 0;
        // Puts the settling wait in the past, so stage 0 acts at the next step. Adding 1 to
        // claims_ turns the even-odd choice over, so the x2 button is not pressed again right
        // away.
        since_ = frame - kSettle;
        claims_ += 1;  // the next choice is the plain one
        return true;
    }
    if (popup || PresserPopupShown()) {
        // The coins fly, or an item's reward popup waits for the presser.
        return !PresserPopupShown();
    }
    if (stage_ == 1 || stage_ == 2) {
        if (saves) {
            Check(saves->Int("DayDailyReward") == dayBefore_ + 1,
                  fmt::format("the daily reward went day {} -> {}, not one on", dayBefore_,
                              saves->Int("DayDailyReward")));
            Check(saves->Int("DayClamReward") == Halvek::DateTime::Now().DayOfYear(),
                  fmt::format("the claim's day is {}, not today ({})", saves->Int("DayClamReward"),
                              Halvek::DateTime::Now().DayOfYear()));
            if (!dayHasItem_) {
                // For a day of 100 coins claimed with x2 from a balance of 50, the saves must hold
                // 250. Days with an item are checked by the other branch.
                Check(saves->Int("Coin") == coinsBefore_ + dayGold_ * claimMultiplier_,
                      fmt::format("coins {} -> {} for a day of {} coins x{}", coinsBefore_,
                                  saves->Int("Coin"), dayGold_, claimMultiplier_));
                Check(saves->Int("Diamond") == diamondsBefore_ + dayDiamonds_ * claimMultiplier_,
                      fmt::format("diamonds {} -> {} for a day of {} diamonds x{}", diamondsBefore_,
                                  saves->Int("Diamond"), dayDiamonds_, claimMultiplier_));
            } else if (dayItemList_) {
                // A locked one of the kind, or its coins when every one is owned.
                const bool unlocked = saves->IntList(dayItemList_).size() == itemsBefore_ + 1;
                // The fallback coins are multiplied like any other reward, while an unlock adds
                // one item whatever the multiplier.
                const bool paid =
                    saves->Int("Coin") ==
                    coinsBefore_ + DailyRewardPopup::kAllOwnedCoins * claimMultiplier_;
                Check(unlocked || paid,
                      fmt::format("the day's {} gift neither unlocked one ({} -> {}) nor paid its "
                                  "coins ({} -> {})",
                                  dayItemList_, itemsBefore_, saves->IntList(dayItemList_).size(),
                                  coinsBefore_, saves->Int("Coin")));
            }
        }
        // Counts claims that were made, which moves the next day's choice to the other kind.
        ++claims_;
    }
    Done(frame);
    return false;
}

// Stage 0 flips the vibration, 1 checks that the flip was saved, and 2 lets language_ work until
// it is finished and then closes the popup.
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
        // Shares the field the wheel uses for its progress; here it holds 0 or 1, with 1 standing
        // in when there are no saves.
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
    // language_ is stepped until it returns false. Its presses go through Press and renew
    // `since_`, so the settling wait above also falls between them.
    if (stage_ == 2 && language_.Step(*popup)) {
        return true;
    }
    if (popup->closeBtn && Press(popup->closeBtn->gameObject(), "Setting: close", frame)) {
        // Set only when the close was pressed; if the press fails, the next step tries again.
        settingsDone_ = true;
        Done(frame);
    }
    return true;
}

}  // namespace Shinebox
