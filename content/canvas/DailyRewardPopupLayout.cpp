/*
 * Builds the daily reward screen from the reward calendar: one tile per day, the claim buttons,
 * the currency bar and the blockers. BuildTile creates a day's pictures and empty texts and gives
 * them to a DailyRewardItem, which the popup receives in day order along with a coin start point
 * for each. The same calendar object goes to the popup, so tiles and reward logic read the same
 * data. The buttons are bound last, straight to the popup's own handlers.
 */
#include "content/canvas/DailyRewardPopupLayout.h"

#include <string>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/config/RewardAssets.h"
#include "content/effects/RewardEffectsContent.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/home/CurrencyManager.h"
#include "game/rewards/DailyRewardItem.h"
#include "game/rewards/DailyRewardPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;
namespace Daily = DuraVediZozave::DailyReward;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.36f, 0.22f, 0.40f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.72f, 0.15f, 1.0f};

// The screen's texts, in one place.
constexpr const char* kTitle = "daily.title";
constexpr const char* kClaim = "common.claim";
constexpr const char* kNoThanks = "common.no_thanks";

// The currency kind is read only for currency gifts and the item kind only for the others. Gold
// gives the coin, and any other currency gives the diamond.
const char* IconOf(const Daily::DailyRewardItemConfig& gift) {
    if (gift.Type == Daily::Type::Currency) {
        return gift.CurrencyType == Daily::CurrencyType::Gold ? "coin" : "diamond";
    }
    switch (gift.ItemTypes) {
        case Daily::ItemTypes::Gun:
            return "water_gun";
        case Daily::ItemTypes::Knife:
            return "knife";
        case Daily::ItemTypes::Hammer:
            return "hammer";
        // Has no picture of its own and leaves the switch for the gift box, as does a value
        // outside the listed ones. With no default case, compilers can warn when a new item kind
        // is not handled.
        case Daily::ItemTypes::MustImplement:
            break;
    }
    return "gift_box";
}

// One day's tile: its day, its gifts side by side (icon over amount), the claimed dim with a
// check mark, and today's glow.
DailyRewardItem* BuildTile(Transform* parent, int day, const Daily::DailyRewardInfo& info,
                           glm::vec2 size, glm::vec2 at, RectTransform** coinStart) {
    // The glow is created before the tile, so it lies behind it, and is 40 larger each way: a 270
    // by 300 tile gets a 310 by 340 glow, a rim of 20 on each side.
    Image* glow = Picture(parent, ("Glow" + std::to_string(day + 1)).c_str(), size + 40.0f,
                          "tile_selected", {1.0f, 0.85f, 0.3f, 1.0f});
    if (glow->sprite()) {
        glow->SetType(ImageType::Sliced);
    }
    Rt(glow)->SetAnchoredPosition(at);
    Image* tile = Picture(parent, ("Day" + std::to_string(day + 1)).c_str(), size, "tile",
                          {0.95f, 0.93f, 1.0f, 1.0f});
    if (tile->sprite()) {
        tile->SetType(ImageType::Sliced);
    }
    Rt(tile)->SetAnchoredPosition(at);
    // The day text and the amounts are created blank; the item component holds references to them
    // for filling in.
    Text* dayText = Label(tile->transform(), "DayText", "", {size.x, 60}, 40, kInk);
    // Placed 42 below the tile's top edge, whatever its height: a 300 high tile gives 108.
    Rt(dayText)->SetAnchoredPosition({0, size.y * 0.5f - 42});
    RectTransform* main = UiFactory::CreateElement(tile->transform(), "Main", size);
    auto* item = tile->gameObject()->AddComponent<DailyRewardItem>();
    const int gifts = static_cast<int>(info.Configs.size());
    for (int g = 0; g < gifts; ++g) {
        // Centres the row of gifts on the tile at 150 apart. One gift lands at 0, two at -75 and
        // 75, three at -150, 0 and 150; an empty list makes no icons.
        const float x = (static_cast<float>(g) - (gifts - 1) * 0.5f) * 150.0f;
        Image* icon = Picture(main, "Icon", {110, 110},
                              IconOf(info.Configs[static_cast<std::size_t>(g)]), kGold);
        icon->SetPreserveAspect(true);
        if (icon->sprite()) {
            icon->SetColor(kWhite);
        }
        Rt(icon)->SetAnchoredPosition({x, 0});
        Text* value = Label(main, "Value", "", {160, 56}, 40, kInk);
        Rt(value)->SetAnchoredPosition({x, -size.y * 0.5f + 40});
        // Pairs are added in gift order, so entry g here belongs to entry g of the day's Configs.
        item->_rewardComponents.push_back({Ref<Text>(value), Ref<Image>(icon)});
    }
    Image* dim = Picture(tile->transform(), "Dim", size, "tile", {0.2f, 0.15f, 0.3f, 0.55f});
    if (dim->sprite()) {
        dim->SetType(ImageType::Sliced);
    }
    // The check mark is a child of the dim, so switching that one object shows or hides both.
    Image* check = Picture(dim->transform(), "Check", {110, 110}, "check", {0.3f, 0.85f, 0.4f, 1});
    if (check->sprite()) {
        check->SetColor(kWhite);
    }
    item->_dayTxt = dayText;
    item->_dim = dim->gameObject();
    item->mainReawrd = main->gameObject();
    // The glow is a sibling of the tile, not a child, so hiding the tile alone would leave it
    // visible; the item needs this separate reference to control it.
    item->_lightRect = glow->gameObject();
    *coinStart = UiFactory::CreateElement(tile->transform(), "CoinStart", {10, 10});
    return item;
}

void BuildDailyRewardPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Dim(root, 0.78f);
    RectTransform* holder = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    RectTransform* panel =
        Panel(holder, {1000, 1500}, {0, -20}, kTitle, {0.55f, 0.45f, 0.95f, 1.0f});

    // Kept in a local because it is used twice: to lay out the tiles and, below, as the popup's
    // asset.
    const auto calendar = DailyRewardCalendar();
    RectTransform* days = UiFactory::CreateElement(panel, "Days", {940, 1100});
    days->SetAnchoredPosition({0, 90});
    std::vector<Ref<DailyRewardItem>> tiles;
    std::vector<Ref<RectTransform>> starts;
    for (int day = 0; day < static_cast<int>(calendar->Config.size()); ++day) {
        // The first six days fill a grid of three columns and two rows, and the seventh is a wide
        // tile beneath. Day index 4 gives x = (1 - 1) * 300 = 0 and y = 300 - 340 = -40. The
        // layout suits at most seven days: index 7 would work out to (0, -380), the seventh tile's
        // own place.
        const bool last = day == 6;
        const glm::vec2 size = last ? glm::vec2(880, 260) : glm::vec2(270, 300);
        const glm::vec2 at = last ? glm::vec2(0, -380)
                                  : glm::vec2((day % 3 - 1) * 300.0f, 300.0f - (day / 3) * 340.0f);
        // BuildTile writes the day's coin marker through this pointer without a null check, so it
        // must be given a valid address.
        RectTransform* start = nullptr;
        tiles.emplace_back(BuildTile(days, day, calendar->Config[static_cast<std::size_t>(day)],
                                     size, at, &start));
        starts.emplace_back(start);
    }

    // The plain and the doubled claim buttons share one position and size, so the popup, which
    // holds both, has to choose which is shown.
    Button* claim = ChunkyButton(panel, "Claim", kClaim, "button_green", {480, 160}, {0, -560}, 68);
    // The built-in caption is left empty because the ad icon and the "x2" text are added as
    // separate children, side by side.
    Button* x2 = ChunkyButton(panel, "ClaimX2", "", "button_yellow", {480, 160}, {0, -560}, 68,
                              {0.98f, 0.78f, 0.25f, 1.0f});
    Image* video = Picture(x2->transform(), "AdIcon", {90, 90}, "ad_video", kWhite);
    Rt(video)->SetAnchoredPosition({-110, 4});
    Text* times = Label(x2->transform(), "Caption", "x2", {200, 140}, 76, kWhite, true);
    Rt(times)->SetAnchoredPosition({50, 4});
    Button* noThanks = ChunkyButton(panel, "NoThanks", kNoThanks, "button_grey", {360, 110},
                                    {0, -690}, 44, {0.75f, 0.75f, 0.8f, 1.0f});
    // Sits on the panel's top right corner: its centre at 700 plus half its size reaches 760, 10
    // above the panel's edge at 750.
    Button* close = ChunkyButton(panel, "Close", "", "button_round", {120, 120}, {430, 700}, 40,
                                 {0.9f, 0.35f, 0.35f, 1.0f});
    Picture(close->transform(), "X", {70, 70}, "close_x", kWhite);

    CurrencyManager* currency = BuildCurrencyBar(SafeContent(root));
    // There are two blockers with different owners: this one goes to the popup as _blockObject,
    // while the next belongs to the open and close animation. Keeping them apart stops one from
    // releasing clicks the other still holds back.
    GameObject* paying = Blocker(root, "BlockDaily");
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<DailyRewardPopup>();
    popup->uiType = eUIType::Popup;
    popup->asset = calendar;
    popup->_claim = claim;
    popup->_claimX2 = x2;
    popup->_noThanks = noThanks;
    popup->_close = close;
    // Both lists were filled in the same loop, so an index is the day in each. They are moved out
    // here and must not be used afterwards.
    popup->_listDailyRewardItem = std::move(tiles);
    popup->listStartCoinPos = std::move(starts);
    popup->currency = currency;
    popup->_blockObject = paying;
    popup->popupAnimatorController = animation;
    claim->onClick.Add(Action::Bind(popup, &DailyRewardPopup::ClaimClick));
    x2->onClick.Add(Action::Bind(popup, &DailyRewardPopup::ClaimX2Click));
    noThanks->onClick.Add(Action::Bind(popup, &DailyRewardPopup::NoThanksClick));
    close->onClick.Add(Action::Bind(popup, &DailyRewardPopup::CloseButtonClick));
}

}  // namespace

std::shared_ptr<Prefab> MakeDailyRewardPopupTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "DailyRewardPopup";
    // Only the function is stored, so the calendar is fetched and the tiles are made when the
    // template is built, not when it is registered.
    prefab->build = BuildDailyRewardPopup;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
