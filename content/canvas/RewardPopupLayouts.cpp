/*
 * Lays out three popups, for a reward, for free coins and for a break with an advertisement, and
 * offers each as a prefab template. They share one order: stretch the root, add the dim, put the
 * panel and its parts under Content, add beside it what must not scale, then the blocker and the
 * animation, and last the screen component. That component receives pointers to the parts and the
 * button clicks, so layout and behaviour meet only in those final assignments.
 */
#include "content/canvas/RewardPopupLayouts.h"

#include <string>
#include <vector>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/props/PropModels.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/home/CurrencyManager.h"
#include "game/rewards/BreakAdsPopup.h"
#include "game/rewards/MoreCoinPopup.h"
#include "game/rewards/RewardPopupBase.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kAmber{0.95f, 0.62f, 0.12f, 1.0f};
constexpr glm::vec4 kSoftText{0.45f, 0.38f, 0.52f, 1.0f};

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kGetReward = "reward.title";
constexpr const char* kCollect = "common.collect";
constexpr const char* kClaim = "common.claim";
constexpr const char* kMoreCoins = "more_coins.title";
constexpr const char* kWatchVideo = "more_coins.note";
constexpr const char* kFree = "common.free";
constexpr const char* kTakeABreak = "break.title";
constexpr const char* kAdvertisement = "break.advertisement";
constexpr const char* kContinue = "common.continue";

// The video icon at the left of an ad button, its caption nudged right.
void AdIcon(Button* button, float x) {
    // x counts from the button's middle: -95 on the 370 wide x2 button puts the 90 wide icon
    // between -140 and -50, clear of the left edge at -185.
    Image* icon = Picture(button->transform(), "AdIcon", {90, 90}, "ad_video", kWhite);
    Rt(icon)->SetAnchoredPosition({x, 4});
    if (Transform* caption = button->transform()->Find("Text")) {
        Rt(caption->gameObject())->SetAnchoredPosition({50, 0});
    }
}

Button* TextButton(Transform* parent, const char* name, const char* label, glm::vec2 position) {
    return ChunkyButton(parent, name, label, "button_grey", {400, 110}, position, 46,
                        {0.75f, 0.75f, 0.8f, 1.0f});
}

// One layout holds the parts for several kinds of reward, some in the same place: coin picture,
// skin picture and gun previews share the middle, while the currency pair, the ad button and the
// skin button share y = -330. RewardPopupBase gets them all, and the choice of what to show is
// left to it.
void BuildRewardPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Dim(root, 0.75f);
    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});

    Image* rays = Picture(content, "Rays", {1200, 1200}, "light_ray", {1.0f, 0.88f, 0.45f, 0.55f});
    Rt(rays)->SetAnchoredPosition({0, 250});
    rays->gameObject()->AddComponent<Spin>();
    RectTransform* panel =
        Panel(content, {880, 1020}, {0, 0}, kGetReward, {1.0f, 0.62f, 0.25f, 1.0f});
    // Panel names its ribbon Header and the text in it Title; this path depends on both names, and
    // the result is used without a null test.
    Text* title = panel->Find("Header/Title")->gameObject()->GetComponent<Text>();

    Image* glow = Picture(panel, "Glow", {520, 520}, "sparkle", {1.0f, 0.95f, 0.7f, 0.6f});
    Rt(glow)->SetAnchoredPosition({0, 170});
    Image* reward = Picture(panel, "Reward", {300, 300}, "coin", kWhite);
    Rt(reward)->SetAnchoredPosition({0, 170});
    Image* skin = Picture(panel, "Skin", {300, 300}, "skin", kWhite);
    Rt(skin)->SetAnchoredPosition({0, 170});
    // Skin starts hidden because it covers Reward exactly, with the same size and place.
    skin->gameObject()->SetActive(false);

    RectTransform* skinContent = UiFactory::CreateElement(panel, "SkinContent", {760, 520});
    skinContent->SetAnchoredPosition({0, 150});
    std::vector<Ref<GameObject>> guns;
    for (int id = 0; id < kGunSkinCount; ++id) {
        // The index in the list is the skin id, so entry 0 is the preview of gun_0. The previews
        // have one size and place, each lying over the one before.
        guns.emplace_back(GunPreview(skinContent, id, {760, 520}));
    }
    skinContent->gameObject()->SetActive(false);

    RectTransform* valueGroup = UiFactory::CreateElement(panel, "Value", {600, 130});
    valueGroup->SetAnchoredPosition({0, -100});
    Text* value = Label(valueGroup, "Amount", "150", {600, 130}, 96, kAmber);
    RectTransform* coinStart = UiFactory::CreateElement(valueGroup, "CoinStart", {10, 10});

    RectTransform* currencyGroup = UiFactory::CreateElement(panel, "CollectCurrency", {800, 160});
    currencyGroup->SetAnchoredPosition({0, -330});
    // Each of the pair is 370 wide and 195 from the middle, which leaves 20 between them and ends
    // at 380, inside the group's half width of 400.
    Button* collect =
        ChunkyButton(currencyGroup, "Collect", kCollect, "button_green", {370, 150}, {-195, 0}, 52);
    Button* x2 = ChunkyButton(currencyGroup, "CollectX2", "x2", "button_yellow", {370, 150},
                              {195, 0}, 64, {1.0f, 0.75f, 0.2f, 1.0f});
    AdIcon(x2, -95);
    Button* ads =
        ChunkyButton(panel, "CollectAds", kClaim, "button_green", {520, 160}, {0, -330}, 60);
    AdIcon(ads, -150);
    Button* collectSkin =
        ChunkyButton(panel, "CollectSkin", kCollect, "button_green", {520, 160}, {0, -330}, 60);
    // A child of Content, not of the panel: the panel ends at -510 and this button's top is at
    // -585, 75 below it.
    Button* noThanks = TextButton(content, "NoThanks", "No thanks", {0, -640});

    // Being outside Content, the currency bar fades with the root but is not scaled by the pop.
    CurrencyManager* currency = BuildCurrencyBar(SafeContent(root));
    // Two catchers with separate uses: AddPopupAnimation wires blocker to the animation, while
    // granted goes to the popup as blockClick. Both start hidden.
    GameObject* granted = Blocker(root, "BlockGranted");
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<RewardPopupBase>();
    popup->uiType = eUIType::Popup;
    popup->img_reward = reward;
    // Order matters to whoever indexes the list: coin is 0, diamond 1, skin 2. An entry is null
    // when its art is not loaded, but it keeps its place.
    popup->listSprite = {Art("coin"), Art("diamond"), Art("skin")};
    popup->skinContent = skinContent->gameObject();
    popup->listGun = std::move(guns);
    popup->txt_value = value;
    popup->obj_value = valueGroup->gameObject();
    popup->titleTxt = title;
    popup->btn_collect = collect;
    popup->btn_collectX2 = x2;
    popup->btn_collectAds = ads;
    popup->btn_collectSkin = collectSkin;
    popup->btn_nothanks = noThanks;
    popup->btn_collectCurrency = currencyGroup->gameObject();
    popup->startCoinPos = coinStart;
    popup->currency = currency;
    popup->blockClick = granted;
    popup->popupAnimatorController = animation;
    collect->onClick.Add(Action::Bind(popup, &RewardPopupBase::CollectClick));
    x2->onClick.Add(Action::Bind(popup, &RewardPopupBase::CollectX2Click));
    ads->onClick.Add(Action::Bind(popup, &RewardPopupBase::CollectAdsClick));
    collectSkin->onClick.Add(Action::Bind(popup, &RewardPopupBase::CollectSkinClick));
    noThanks->onClick.Add(Action::Bind(popup, &RewardPopupBase::NoThanksClick));
}

// Unlike in the other two popups, the backdrop is a button as well: a tap on it runs the same
// CloseClick as the round close button.
void BuildMoreCoinPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Image* dim = Dim(root, 0.72f);
    auto* outside = dim->gameObject()->AddComponent<Button>();
    outside->SetTransition(Transition::None);
    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});

    RectTransform* panel =
        Panel(content, {820, 900}, {0, 0}, kMoreCoins, {0.98f, 0.66f, 0.2f, 1.0f});
    Image* glow = Picture(panel, "Glow", {460, 460}, "sparkle", {1.0f, 0.95f, 0.7f, 0.6f});
    Rt(glow)->SetAnchoredPosition({0, 150});
    Image* coins = Picture(panel, "Coins", {330, 330}, "coin_stack", kWhite);
    Rt(coins)->SetAnchoredPosition({0, 150});
    Text* amount = Label(panel, "Amount", "+200", {600, 130}, 96, kAmber);
    Rt(amount)->SetAnchoredPosition({0, -80});
    RectTransform* coinStart = UiFactory::CreateElement(amount->transform(), "CoinStart", {10, 10});
    Text* note = Label(panel, "Note", kWatchVideo, {700, 70}, 42, kSoftText);
    Rt(note)->SetAnchoredPosition({0, -175});
    Button* free =
        ChunkyButton(panel, "CoinFree", kFree, "button_green", {520, 160}, {0, -320}, 64);
    AdIcon(free, -150);
    // Centred at (370, 430) in a panel whose corner is at (410, 450), the 120 wide button hangs 20
    // over the right edge and 40 over the top. It has no caption; the cross picture is its mark
    // and lets presses through to it.
    Button* close = ChunkyButton(panel, "Close", "", "button_round", {120, 120}, {370, 430}, 40,
                                 {0.95f, 0.4f, 0.45f, 1.0f});
    Image* cross = Picture(close->transform(), "Cross", {64, 64}, "close_x", kWhite);
    Rt(cross)->SetAnchoredPosition({0, 0});

    CurrencyManager* currency = BuildCurrencyBar(SafeContent(root));
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<MoreCoinPopup>();
    popup->uiType = eUIType::Popup;
    popup->coinFreeButton = free;
    popup->closeButton = close;
    popup->closeOutsideButton = outside;
    popup->coinFreeAmountTxt = amount;
    popup->startCoinPosFree = coinStart;
    popup->currency = currency;
    popup->popupAnimatorController = animation;
    free->onClick.Add(Action::Bind(popup, &MoreCoinPopup::CoinFreeClick));
    close->onClick.Add(Action::Bind(popup, &MoreCoinPopup::CloseClick));
    outside->onClick.Add(Action::Bind(popup, &MoreCoinPopup::CloseClick));
}

void BuildBreakAdsPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Dim(root, 0.78f);
    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    RectTransform* panel =
        Panel(content, {880, 1380}, {0, 40}, kTakeABreak, {0.38f, 0.7f, 0.95f, 1.0f});

    Image* halo = Picture(panel, "Halo", {520, 520}, "sparkle", {0.85f, 0.93f, 1.0f, 0.7f});
    Rt(halo)->SetAnchoredPosition({0, 350});
    // A bare place centred on the halo, given to the popup as itemPos. Unlike the rare-relic
    // popup's ItemPos it lies inside the panel, so it scales with the pop.
    RectTransform* itemPos = UiFactory::CreateElement(panel, "ItemPos", {460, 460});
    itemPos->SetAnchoredPosition({0, 350});

    RectTransform* row = UiFactory::CreateElement(panel, "Stars", {420, 120});
    row->SetAnchoredPosition({0, 70});
    std::array<Ref<GameObject>, 3> lit;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        Image* slot = Picture(row, name.c_str(), {110, 110}, "star_empty", kWhite);
        // Using i - 1 centres the row: the stars stand at -130, 0 and 130, and at 110 wide they
        // leave gaps of 20.
        Rt(slot)->SetAnchoredPosition({(i - 1) * 130.0f, 0});
        // The lit star covers its empty slot as a child, so hiding it uncovers the slot. Gold is
        // for the plain square shown without art; with the sprite, white keeps the art's own
        // colours.
        Image* star = Picture(slot->transform(), "Lit", {110, 110}, "star_full", kGold);
        if (star->sprite()) {
            star->SetColor(kWhite);
        }
        lit[static_cast<std::size_t>(i)] = star->gameObject();
    }

    // The medium rectangle shows here (300 x 250, at the canvas' scale).
    Image* slot = Picture(panel, "AdSlot", {620, 520}, "panel_inner", {0.93f, 0.94f, 0.98f, 1.0f});
    if (slot->sprite()) {
        slot->SetType(ImageType::Sliced);
    }
    // The slot spans 10 down to -510. Its top meets the lower edge of the star row, and its bottom
    // leaves 10 above the Continue button, which starts at -520, so a taller slot needs its
    // neighbours moved.
    Rt(slot)->SetAnchoredPosition({0, -250});
    Label(slot->transform(), "Caption", kAdvertisement, {500, 70}, 36, kSoftText);

    Button* resume =
        ChunkyButton(panel, "Continue", kContinue, "button_green", {520, 160}, {0, -600}, 60);

    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);
    auto* popup = root.AddComponent<BreakAdsPopup>();
    popup->uiType = eUIType::Popup;
    popup->itemPos = itemPos;
    popup->btnContinue = resume;
    popup->starObject = row->gameObject();
    popup->litStars = lit;
    popup->popupAnimatorController = animation;
    resume->onClick.Add(Action::Bind(popup, &BreakAdsPopup::ContinueClick));
}

// Each call makes a new prefab and builds no elements yet: the function pointer is only stored.
// The root is given a RectTransform because the build functions stretch it first.
std::shared_ptr<Prefab> Template(const char* name, void (*build)(GameObject&)) {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->build = build;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace

std::shared_ptr<Prefab> MakeRewardPopupTemplate() {
    return Template("RewardPopup", BuildRewardPopup);
}

// The prefab's name is MoreCoin alone, without the Popup ending that the other two carry.
std::shared_ptr<Prefab> MakeMoreCoinPopupTemplate() {
    return Template("MoreCoin", BuildMoreCoinPopup);
}

std::shared_ptr<Prefab> MakeBreakAdsPopupTemplate() {
    return Template("BreakAdsPopup", BuildBreakAdsPopup);
}

}  // namespace Content
