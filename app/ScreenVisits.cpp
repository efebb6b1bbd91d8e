/*
 * Turns the live state of the interface into visit counts. Sample asks whether each view is up and
 * hands the answer to Seen, which counts only the change from down to up; Add counts an event
 * directly. Missing and Summary then read the totals. A screen that opens and closes between two
 * samples goes uncounted, so Sample has to run often.
 */
#include "app/ScreenVisits.h"

#include <fmt/core.h>

#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "game/Canvas/CanvasManager.h"
#include "game/ads/AdsFake.h"
#include "game/home/CollectionPopup.h"
#include "game/rewards/GDPRPopup.h"
#include "game/rewards/SettingPopup.h"

namespace Shinebox {
namespace {

// Every screen of the registry, in the order of its names.
constexpr eUIName kScreens[] = {
    eUIName::WinPopup,
    eUIName::GameplayMenu,
    eUIName::HomeMenu,
    eUIName::Setting,
    eUIName::SpinPopup,
    eUIName::RewardPopup,
    eUIName::DailyRewardPopup,
    eUIName::SkinPopup,
    eUIName::MoreCoin,
    eUIName::CollectionPopup,
    eUIName::ItemCollectionPopup,
    eUIName::BuySlotPopup,
    eUIName::RareRelicPopup,
    eUIName::AuctionPopup,
    eUIName::FullSlotPopup,
    eUIName::GiftBoxPopup,
    eUIName::BreakAdsPopup,
    eUIName::CollectionPickPopup,
    eUIName::NewRoomUnlockPopup,
};

}  // namespace

// A name seen for the first time starts as down, so being up at the first call is a visit. The
// sequence up, up, down, up gives 2.
void ScreenVisits::Seen(const std::string& screen, bool up) {
    bool& was = up_[screen];
    if (up && !was) {
        ++counts_[screen];
    }
    was = up;
}

// Leaves the up/down state alone, so a name also fed through Seen would be counted by both.
void ScreenVisits::Add(const std::string& screen) {
    ++counts_[screen];
}

void ScreenVisits::Sample() {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    // Without a registry every screen is recorded as down, and one still showing when it returns
    // counts as a new visit.
    for (eUIName name : kScreens) {
        // Asked without a lookup that logs a screen the table does not hold.
        Seen(ToString(name), registry && registry->HasScreen(name) && registry->IsShowing(name));
    }
    const CollectionPopup* collection =
        registry && registry->HasScreen(eUIName::CollectionPopup)
            ? registry->FindEnabling<CollectionPopup>(eUIName::CollectionPopup)
            : nullptr;
    // Counted beside CollectionPopup, not instead of it: one opening can raise both.
    Seen("DecorRoom", collection && !collection->showAnimHome);
    bool ad = false;
    // One ad object without "Banner" in its name is enough; several at once still make one visit.
    for (const AdsFake* fake : LiveObjectsOfType<AdsFake>()) {
        ad = ad || fake->gameObject()->name().find("Banner") == std::string::npos;
    }
    Seen("FullScreenAd", ad);
    Seen("GDPRPopup", LiveObjectOfType<GDPRPopup>() != nullptr);
    const SettingPopup* settings = registry && registry->HasScreen(eUIName::Setting)
                                       ? registry->FindEnabling<SettingPopup>(eUIName::Setting)
                                       : nullptr;
    Seen("LanguageList", settings && settings->chooseLanguageContent &&
                             settings->chooseLanguageContent->activeInHierarchy());
}

// Looks up with find, so asking about an unvisited screen adds no entry.
int ScreenVisits::count(const std::string& screen) const {
    const auto it = counts_.find(screen);
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> ScreenVisits::Missing(const std::vector<std::string>& screens) const {
    std::vector<std::string> missing;
    for (const std::string& screen : screens) {
        if (count(screen) == 0) {
            missing.push_back(screen);
        }
    }
    return missing;
}

std::string ScreenVisits::Summary() const {
    std::string text;
    for (const auto& [screen, count] : counts_) {
        if (count > 0) {
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", screen, count);
        }
    }
    return text.empty() ? "none" : text;
}

// The names must match those given to Seen and Add, or Missing would report them for good. With
// both flags set the list has 22 names, with neither 20. FullScreenAd is counted but not required
// here.
std::vector<std::string> ScreenVisits::ScreensOfTheGame(bool adBreakOffered, bool consentAsked) {
    std::vector<std::string> screens;
    for (eUIName name : kScreens) {
        if (name == eUIName::FullSlotPopup || (name == eUIName::BreakAdsPopup && !adBreakOffered)) {
            continue;
        }
        screens.push_back(ToString(name));
    }
    screens.push_back("DecorRoom");
    screens.push_back("DecorationArrival");
    screens.push_back("LanguageList");
    if (consentAsked) {
        screens.push_back("GDPRPopup");
    }
    return screens;
}

}  // namespace Shinebox
