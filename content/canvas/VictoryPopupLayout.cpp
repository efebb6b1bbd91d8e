/*
 * Builds the popup shown after a won level. MakeVictoryPopupTemplate returns a prefab that stores
 * BuildVictoryPopup, which lays out the rays, ribbon, item place, coin pill and buttons and calls
 * BuildStarRow for the stars. The labels hold empty or sample texts at first. At the end the
 * VictoryPopup component is added to the root and given pointers to the parts it works with, and
 * the two buttons are bound to its click methods.
 */
#include "content/canvas/VictoryPopupLayout.h"

#include <string>

#include "content/canvas/GameplayMenuContent.h"
#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/promotion/PromotionContent.h"
#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/gameplay/Stars.h"
#include "game/home/CurrencyManager.h"
#include "game/rewards/VictoryPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "victory.title";
constexpr const char* kNoThanks = "common.no_thanks";

// Three stars in an arc, the middle one larger; each pops in with the level screen's star clip.
Stars* BuildStarRow(Transform* parent) {
    RectTransform* row = UiFactory::CreateElement(parent, "Stars", {720, 260});
    row->SetAnchoredPosition({0, 510});
    auto* stars = row->gameObject()->AddComponent<Stars>();
    stars->waitTime = 0.3f;
    // Entry i of the three arrays describes one star, from left to right. The middle star is 50
    // higher and the side ones lean outwards by 14 degrees. The left star ends at -230 + 95 = -135
    // and the middle one starts at -120, which leaves a gap of 15.
    const glm::vec2 at[3] = {{-230, -20}, {0, 30}, {230, -20}};
    const float size[3] = {190, 240, 190};
    const float tilt[3] = {14, 0, -14};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        Image* slot =
            Picture(row, name.c_str(), glm::vec2(size[i]), "star_empty", {1.0f, 1.0f, 1.0f, 0.9f});
        Rt(slot)->SetAnchoredPosition(at[i]);
        slot->transform()->SetLocalEulerAngles({0.0f, 0.0f, tilt[i]});
        // A child of the slot with the same size and no offset, so it takes on the slot's place
        // and tilt and covers the empty star.
        Image* lit = Picture(slot->transform(), "Lit", glm::vec2(size[i]), "star_full", kGold);
        if (lit->sprite()) {
            lit->SetColor(kWhite);
        }
        auto* animator = slot->gameObject()->AddComponent<Animator>();
        animator->SetController(StarAnimator());
        // Both arrays use the same index: the animator sits on the slot, and starAnim holds the
        // lit star inside that slot.
        stars->stars[i] = Ref<Animator>(animator);
        stars->starAnim[i] = Ref<GameObject>(lit->gameObject());
    }
    return stars;
}

void BuildVictoryPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Dim(root, 0.86f);

    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});

    Image* rays = Picture(content, "Rays", {1150, 1150}, "light_ray", {1.0f, 0.88f, 0.45f, 0.45f});
    // Same centre as ItemPos below, so the rays turn behind the middle of the item. Move the two
    // together.
    Rt(rays)->SetAnchoredPosition({0, 150});
    rays->gameObject()->AddComponent<Spin>();

    Image* ribbon =
        Picture(content, "Header", {900, 180}, "panel_header", {1.0f, 0.62f, 0.25f, 1.0f});
    if (ribbon->sprite()) {
        ribbon->SetType(ImageType::Sliced);
    }
    Rt(ribbon)->SetAnchoredPosition({0, 690});
    Label(ribbon->transform(), "Title", kTitle, {860, 160}, 78, kWhite, true);

    Stars* stars = BuildStarRow(content);

    RectTransform* itemPos = UiFactory::CreateElement(content, "ItemPos", {620, 620});
    itemPos->SetAnchoredPosition({0, 150});

    Text* name = Label(content, "ItemName", "", {900, 90}, 58, kWhite, true);
    Rt(name)->SetAnchoredPosition({0, -150});

    // The coins earned, on a soft pill.
    Image* pill = Picture(content, "CoinPill", {470, 130}, "panel", {1.0f, 1.0f, 1.0f, 0.96f});
    if (pill->sprite()) {
        pill->SetType(ImageType::Sliced);
    }
    // The rows are packed closely from here down: the pill ends at -265 - 65 = -330, the reward
    // button runs from -345 to -515 and "NoThanks" starts at -525. Making one taller means moving
    // those below it.
    Rt(pill)->SetAnchoredPosition({0, -265});
    Image* coin = Picture(pill->transform(), "Coin", {100, 100}, "coin", kGold);
    Rt(coin)->SetAnchoredPosition({-140, 0});
    Text* value =
        Label(pill->transform(), "Value", "100", {300, 110}, 72, {0.95f, 0.62f, 0.12f, 1.0f});
    Rt(value)->SetAnchoredPosition({50, 0});

    // The ad offer: the video icon, "x3" and what it pays.
    Button* reward =
        ChunkyButton(content, "RewardCoin", "", "button_green", {620, 170}, {0, -430}, 64);
    Image* video = Picture(reward->transform(), "AdIcon", {96, 96}, "ad_video", kWhite);
    Rt(video)->SetAnchoredPosition({-215, 4});
    // Fixed text: the popup is given the two coin labels but not this one, so a different
    // multiplier has to be changed here too. The sample texts agree with it: 100 * 3 = 300.
    Text* times = Label(reward->transform(), "Times", "x3", {170, 150}, 76, kWhite, true);
    Rt(times)->SetAnchoredPosition({-70, 4});
    Image* smallCoin = Picture(reward->transform(), "Coin", {70, 70}, "coin", kGold);
    Rt(smallCoin)->SetAnchoredPosition({60, 4});
    Text* xValue = Label(reward->transform(), "Value", "300", {200, 150}, 62, kWhite, true);
    Rt(xValue)->SetAnchoredPosition({180, 4});

    Button* noThanks = ChunkyButton(content, "NoThanks", kNoThanks, "button_grey", {400, 110},
                                    {0, -580}, 46, {0.75f, 0.75f, 0.8f, 1.0f});

    // The strip of the operator's other games (it hides itself unless the remote switch is on).
    RectTransform* moreGames = BuildMoregameStrip(content, {1000, 150}, {0, -700});

    RectTransform* coinStart = UiFactory::CreateElement(pill->transform(), "CoinStart", {10, 10});
    // Same offset as the coin picture on the pill, so that whatever starts here appears to leave
    // that coin. If the picture moves, this has to move with it.
    coinStart->SetAnchoredPosition({-140, 0});
    CurrencyManager* currency = BuildCurrencyBar(SafeContent(root));

    // The popup gets this blocker and the animation gets the next one. Sharing one would let
    // either of them unblock clicks while the other still needs them blocked.
    GameObject* paying = Blocker(root, "BlockCoins");
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<VictoryPopup>();
    popup->uiType = eUIType::Popup;
    popup->rewardCoinButton = reward;
    popup->noThanksButton = noThanks;
    popup->blockClickObj = paying;
    popup->valueCoinCollectedValueText = value;
    popup->valueXCoinText = xValue;
    popup->stars = stars;
    popup->objectCleanedName = name;
    popup->itemPos = itemPos;
    popup->poscoin_start = coinStart;
    popup->currency = currency;
    popup->popupAnimatorController = animation;
    popup->moreGameSlot = moreGames;
    reward->onClick.Add(Action::Bind(popup, &VictoryPopup::RewardCoinClick));
    noThanks->onClick.Add(Action::Bind(popup, &VictoryPopup::NoThanksClick));
}

}  // namespace

std::shared_ptr<Prefab> MakeVictoryPopupTemplate() {
    auto prefab = std::make_shared<Prefab>();
    // Follows the last part of kVictoryPopupPath, not the name of the VictoryPopup component.
    prefab->name = "WinPopup";
    prefab->build = BuildVictoryPopup;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
