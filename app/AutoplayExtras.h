#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/AutoplayLanguage.h"
#include "app/SaveFiles.h"

namespace Engine {
class GameObject;
}

namespace Shinebox {

// The autoplay bot's visits from the home menu to the lucky wheel, the skin shop and the
// settings, through the same finger as the rest of the bot. On a first start it answers the
// consent panel over the splash by one of its buttons (accept or decline, as the seed says) and
// checks the saves (answered, the choice kept). When the wheel's badge shows it
// spins the free spin, then once per run one ad spin, and checks the saves after each (the
// free spin used, the progress one step on); once per run it opens the shop and buys the first
// gun it can afford (the coins down by its price, the gun owned and selected), or meets the
// more-coins popup when it can afford none (nothing changed); once per run it flips vibration
// in the settings (saved) and, at home, switches the language (see LanguageBot). When the daily
// reward opens it claims it, plainly or through the ad in turn (the seed picks which comes first),
// and checks the saves (the calendar one day on, today as the claim's day, the day's coins and
// diamonds, doubled through the ad). Once per run, in the shop, it unlocks an ad gun through its
// ads, checking after each ad that its progress was saved and after the last that the gun is owned
// and selected. Popups it does not lead (reward, more coins, ads) are left to the bot's popup
// presser. Step says whether it acted or waits this frame.
class ExtrasBot {
public:
    struct Hooks {
        std::function<void(glm::vec2)> click;
        std::function<void()> release;
        std::function<std::optional<SaveFiles>()> saves;
        std::function<void(std::string)> fail;
    };

    ExtrasBot(Hooks hooks, std::uint32_t seed);

    bool Step(long frame);

    int spins() const { return spins_; }
    int purchases() const { return purchases_; }
    int languageSwitches() const { return language_.switches(); }

private:
    enum class Task { None, Spin, Shop, Settings, Daily };

    bool Start(long frame);
    bool ConsentStep(long frame);
    bool SpinStep(long frame);
    bool ShopStep(long frame);
    bool SettingsStep(long frame);
    bool DailyStep(long frame);
    // The shop's ad gun, one ad at a time (stages 10 and up of the shop).
    bool AdSkinStep(long frame);
    bool Press(Engine::GameObject* element, const std::string& what, long frame);
    void Done(long frame);
    void Check(bool ok, const std::string& what);

    Hooks hooks_;
    std::uint32_t seed_ = 0;
    Task task_ = Task::None;
    int stage_ = 0;
    long since_ = 0;
    bool adSpun_ = false;
    bool shopped_ = false;
    bool settingsDone_ = false;
    int spins_ = 0;
    int purchases_ = 0;
    // The consent answer pressed, to be checked in the saves (-1: none pressed).
    int consentPressed_ = -1;
    // What the saves held before the step being checked.
    std::int64_t before_ = 0;
    std::int64_t coinsBefore_ = 0;
    int boughtGun_ = -1;
    int boughtPrice_ = 0;
    // The daily reward: claims made, the one being checked (its multiplier, what the saves held).
    int claims_ = 0;
    int claimMultiplier_ = 1;
    std::int64_t dayBefore_ = 0;
    std::int64_t diamondsBefore_ = 0;
    int dayGold_ = 0;
    int dayDiamonds_ = 0;
    bool dayHasItem_ = false;
    const char* dayItemList_ = nullptr;  // the saved unlock list of the day's item kind
    std::size_t itemsBefore_ = 0;
    // The shop's ad gun: done once a run; its id and the ads watched before the last press.
    bool adSkinDone_ = false;
    int adGun_ = -1;
    int adsBefore_ = 0;
    LanguageBot language_;
    long frame_ = 0;  // the frame being stepped, for the language bot's presses
};

}  // namespace Shinebox
