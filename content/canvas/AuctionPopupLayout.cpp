/*
 * Builds the auction screen's object tree in code and hands its parts to the AuctionPopup
 * component that runs it. The template stores a build callback; when that runs, it lays out the
 * ribbon, one hand per offer, the hint, the currency bar and the click blocker. Each hand appends
 * its pieces to parallel lists on the popup, so one index means the same hand in all of them, and
 * the button click passes that index back. Nothing here decides prices or which button face
 * applies.
 */
#include "content/canvas/AuctionPopupLayout.h"

#include <string>

#include "content/canvas/PopupKit.h"
#include "content/effects/RewardEffectsContent.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasManager.h"
#include "game/home/AuctionPopup.h"
#include "game/home/CurrencyManager.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kInk{0.36f, 0.22f, 0.30f, 1.0f};

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "common.auction";
constexpr const char* kBidder = "auction.bidder";
constexpr const char* kFree = "common.free";
constexpr const char* kReveal = "auction.reveal";
constexpr const char* kSell = "common.sell";
constexpr const char* kHint = "auction.hint";
// The bidders' sleeves and skin tones, one per hand.
constexpr glm::vec4 kSleeves[3] = {
    {0.33f, 0.42f, 0.78f, 1.0f}, {0.80f, 0.34f, 0.44f, 1.0f}, {0.28f, 0.62f, 0.52f, 1.0f}};
constexpr glm::vec4 kSkins[3] = {
    {1.0f, 0.84f, 0.72f, 1.0f}, {0.86f, 0.64f, 0.50f, 1.0f}, {0.98f, 0.78f, 0.62f, 1.0f}};
// The sleeve, skin and position tables hold three entries and are indexed by offer, so
// AuctionPopup::kOfferCount must not exceed three. At 345 apart, the 300 wide cards leave 45
// between them.
constexpr float kHandX[3] = {-345.0f, 0.0f, 345.0f};
// Heights are measured from the middle of the 1920 high content, whose bottom edge is at -960.
// Raised, the sleeve reaches down to -560 - 250 - 260 = -1070, so the arm's cut end stays below
// that edge.
constexpr float kRaisedY = -560.0f;
// The hand's highest part is the offer button, whose top is 470 + 60 = 530 above the hand's
// centre. Hidden, it therefore sits at -1500 + 530 = -970, just under the content's bottom edge.
constexpr float kHiddenY = -1500.0f;

RectTransform* Element(Transform* parent, const char* name, glm::vec2 size, glm::vec2 at) {
    RectTransform* rect = UiFactory::CreateElement(parent, name, size);
    rect->SetAnchoredPosition(at);
    return rect;
}

Image* Sliced(Transform* parent, const char* name, glm::vec2 size, const char* sprite,
              glm::vec4 color, glm::vec2 at) {
    Image* image = Picture(parent, name, size, sprite, color);
    // Slicing needs a sprite; when none was found, the image keeps its default type and shows as a
    // plain coloured box.
    if (image->sprite()) {
        image->SetType(ImageType::Sliced);
    }
    Rt(image)->SetAnchoredPosition(at);
    return image;
}

// A face of the offer's button: its own colour and caption, filling the button.
GameObject* Face(Transform* button, const char* name, const char* sprite, glm::vec4 fallback,
                 const char* caption, const char* icon) {
    Image* back = Sliced(button, name, {290, 120}, sprite, fallback, {0, 0});
    // The face, its caption and its icon all ignore raycasts, so a press is taken by the button
    // underneath them.
    back->SetRaycastTarget(false);
    Text* text = Label(back->transform(), "Caption", caption, {250, 110}, 50, kWhite, true);
    text->SetRaycastTarget(false);
    // With an icon the caption moves right to make room; without one both the icon and the shift
    // are left out and the caption stays centred.
    if (icon) {
        Image* picture = Picture(back->transform(), "Icon", {72, 72}, icon, kWhite);
        picture->SetRaycastTarget(false);
        Rt(picture)->SetAnchoredPosition({-90, 2});
        Rt(text)->SetAnchoredPosition({34, 0});
    }
    return back->gameObject();
}

// One bidder: a sleeve and a hand holding up the price card, the offer's button under the card.
void BuildHand(AuctionPopup& popup, Transform* parent, int i) {
    // Object names and the bidder number count from 1, while the list index and the click argument
    // count from 0.
    const std::string n = std::to_string(i + 1);
    // Two empty markers give the popup the ends of the hand's travel. The hand itself is created
    // at the lower one, so it begins out of sight.
    RectTransform* start =
        Element(parent, ("HandStart" + n).c_str(), {10, 10}, {kHandX[i], kHiddenY});
    RectTransform* raised =
        Element(parent, ("HandPos" + n).c_str(), {10, 10}, {kHandX[i], kRaisedY});
    RectTransform* hand = Element(parent, ("Hand" + n).c_str(), {320, 760}, {kHandX[i], kHiddenY});
    // Gives tilts of 4, 0 and -4 degrees, so the outer hands mirror each other and the middle one
    // stands straight.
    hand->SetLocalEulerAngles({0.0f, 0.0f, (1 - i) * 4.0f});

    // The arm from below the screen's edge, the cuff and the fist round the card's handle.
    Sliced(hand, "Sleeve", {150, 520}, "tile", kSleeves[i], {0, -250});
    Sliced(hand, "Cuff", {170, 60}, "tile", {1.0f, 1.0f, 1.0f, 0.95f}, {0, 10});
    Sliced(hand, "Handle", {34, 200}, "tile", {0.62f, 0.42f, 0.26f, 1.0f}, {0, 140});
    Sliced(hand, "Fist", {140, 120}, "tile", kSkins[i], {0, 70});
    Sliced(hand, "Thumb", {56, 76}, "tile", kSkins[i] * 0.94f, {-58, 92});

    // The price card on its handle.
    Image* card = Sliced(hand, "Card", {300, 190}, "panel", {1.0f, 0.98f, 0.93f, 1.0f}, {0, 300});
    Image* coin = Picture(card->transform(), "Coin", {64, 64}, "coin", kGold);
    Rt(coin)->SetAnchoredPosition({-92, 18});
    Text* price = Label(card->transform(), "Price", "???", {190, 100}, 64, kInk);
    Rt(price)->SetAnchoredPosition({34, 18});
    Text* lot = Label(card->transform(), "Bidder", "", {260, 50}, 30, {0.62f, 0.50f, 0.58f, 1.0f});
    // The label is created empty because its wording needs the bidder number, which goes in as an
    // argument beside the key.
    Translate(lot, kBidder, {n});
    Rt(lot)->SetAnchoredPosition({0, -55});
    // Sits on the same spot as the coin picture, so coins that fly off start from the one drawn on
    // the card.
    RectTransform* coinStart = Element(card->transform(), "CoinStart", {10, 10}, {-92, 18});

    // The offer's button and its three faces.
    Button* button =
        ChunkyButton(hand, ("Offer" + n).c_str(), "", "button_green", {290, 120}, {0, 470}, 50);
    // The button's own image is made fully transparent rather than removed: the faces supply the
    // look, while this image remains as the area that takes the press.
    if (auto* image = button->gameObject()->GetComponent<Image>()) {
        image->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    }
    // The three faces cover one another exactly and all are left active here; separate lists let
    // the popup pick one for each hand.
    GameObject* free = Face(button->transform(), "DealFree", "button_green",
                            {0.35f, 0.75f, 0.4f, 1.0f}, kFree, nullptr);
    GameObject* ads = Face(button->transform(), "DealAds", "button_blue", {0.3f, 0.55f, 0.9f, 1.0f},
                           kReveal, "ad_video");
    GameObject* sell = Face(button->transform(), "Sell", "button_yellow",
                            {0.98f, 0.72f, 0.2f, 1.0f}, kSell, nullptr);

    // The position in these lists is the offer index. It holds because BuildHand runs once for
    // each index in rising order and appends to every list.
    popup.listHand.emplace_back(hand);
    popup.listHandStartPos.emplace_back(start);
    popup.listHandPos.emplace_back(raised);
    popup.listDealFreeObj.emplace_back(free);
    popup.listDealAdsObj.emplace_back(ads);
    popup.listSellObj.emplace_back(sell);
    popup.listSellButton.emplace_back(button);
    popup.listPriceTxt.emplace_back(price);
    popup.listStartCoinPos.emplace_back(coinStart);
    // The handler keeps a checked reference instead of a bare pointer, so a click that arrives
    // after the popup is gone does nothing. The index is copied, since the parameter ends with
    // this call.
    button->onClick.Add(Action([ref = Ref<AuctionPopup>(&popup), i] {
        if (AuctionPopup* screen = ref.Get()) {
            screen->BtnClick(i);
        }
    }));
}

void BuildAuctionPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    auto* popup = root.AddComponent<AuctionPopup>();
    popup->uiType = eUIType::Popup;

    RectTransform* safe = SafeContent(root);
    RectTransform* content = UiFactory::CreateElement(safe, "Content", {1080, 1920});
    Image* ribbon = Sliced(content, "Header", {640, 150}, "panel_header",
                           {0.86f, 0.30f, 0.36f, 1.0f}, {0, 610});
    Image* gavel = Picture(ribbon->transform(), "Icon", {96, 96}, "auction", kWhite);
    Rt(gavel)->SetAnchoredPosition({-220, 6});
    Text* title = Label(ribbon->transform(), "Title", kTitle, {420, 130}, 72, kWhite, true);
    Rt(title)->SetAnchoredPosition({40, 4});

    for (int i = 0; i < AuctionPopup::kOfferCount; ++i) {
        BuildHand(*popup, content, i);
    }

    // The hint over the hands: the first offer is free.
    Image* hint =
        Sliced(content, "TutContent", {760, 150}, "panel", {1.0f, 1.0f, 1.0f, 0.96f}, {0, 20});
    Text* hintText = Label(hint->transform(), "Text", kHint, {700, 120}, 44, kInk);
    hintText->SetRaycastTarget(false);
    hint->SetRaycastTarget(false);
    Image* pointer = Picture(hint->transform(), "Pointer", {120, 120}, "hand_pointer", kWhite);
    pointer->SetRaycastTarget(false);
    // The pointer hangs off the lower right of the hint: its centre is at -120, 45 below the
    // panel's bottom edge at -75.
    Rt(pointer)->SetAnchoredPosition({300, -120});
    pointer->transform()->SetLocalEulerAngles({0.0f, 0.0f, 160.0f});

    CurrencyManager* currency = BuildCurrencyBar(safe);
    GameObject* blocker = Blocker(root);

    popup->currency = currency;
    popup->tutContent = hint->gameObject();
    popup->blockClick = blocker;
    // The hint starts hidden; the popup holds it as tutContent and can switch it on.
    hint->gameObject()->SetActive(false);
}

}  // namespace

std::shared_ptr<Prefab> MakeAuctionPopupTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "AuctionPopup";
    prefab->build = BuildAuctionPopup;
    // The root gets a RectTransform in place of a plain Transform, because the build step treats
    // it as a full-screen interface rectangle.
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
