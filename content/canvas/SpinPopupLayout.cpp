/*
 * Builds the lucky wheel popup in code. MakeSpinPopupTemplate returns a prefab that holds
 * BuildSpinPopup, which lays out the panel, progress bar, buttons and blockers and calls
 * BuildWheel for the wheel. BuildWheel hands the wheel a second prefab, PieceTemplate, for its
 * single pieces. The behaviour is left to the SpinPopup and PickerWheel components, which are
 * given pointers to the elements, so the elements have to be made first.
 */
#include "content/canvas/SpinPopupLayout.h"

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/config/RewardAssets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/rewards/PickerWheel.h"
#include "game/rewards/PieceController.h"
#include "game/rewards/SpinPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kInk{0.36f, 0.22f, 0.10f, 1.0f};
constexpr float kWheelSize = 820.0f;
// Must match the wheel art and the eight entries of LuckySpinConfig. It sets the face's turn: 180
// / 8 = 22.5 degrees, half of a 45-degree piece.
constexpr int kFacePieces = 8;  // the wheel face's painted pieces

// The screen's texts, in one place.
constexpr const char* kTitle = "spin.title";
constexpr const char* kSpin = "spin.spin";

// One piece's label: a wheel-sized element turned by the wheel; its second child is the label
// area near the rim with the prize's icon over its amount.
void BuildPiece(GameObject& root) {
    // The cast is unchecked; it holds because PieceTemplate's makeTransform supplies a
    // RectTransform. With a plain Transform it would be undefined behaviour.
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->SetSizeDelta({kWheelSize, kWheelSize});
    UiFactory::CreateElement(root.transform(), "Centre", {10, 10});
    RectTransform* area = UiFactory::CreateElement(root.transform(), "Label", {106, 173});
    // 820 * 0.29 = 237.8 above the centre, inside the wheel's radius of 410. The root is as large
    // as the wheel, so turning it swings the label round the rim.
    area->SetAnchoredPosition({0, kWheelSize * 0.29f});
    Image* icon = Picture(area, "Icon", {118, 118}, "coin", kWhite);
    icon->SetPreserveAspect(true);
    Rt(icon)->SetAnchoredPosition({0, 22});
    Text* value = Label(area, "Value", "", {200, 70}, 46, kWhite, true);
    Rt(value)->SetAnchoredPosition({0, -62});
    auto* label = root.AddComponent<PieceController>();
    label->img_icon = icon;
    label->txt_value = value;
    // One icon for each kind of prize in LuckySpinConfig: gold, diamond, gun, knife, hammer and
    // skin. A new kind there needs an icon here.
    label->coinIcon = Art("coin");
    label->diamondIcon = Art("diamond");
    label->gunIcon = Art("water_gun");
    label->knifeIcon = Art("knife");
    label->hammerIcon = Art("hammer");
    label->skinIcon = Art("skin");
}

Engine::PrefabRef PieceTemplate() {
    // Made on the first call and kept by the static, so every wheel shares one piece prefab.
    static const Engine::PrefabRef prefab = [] {
        auto made = std::make_shared<Prefab>();
        made->name = "WheelPiece";
        made->build = BuildPiece;
        made->makeTransform = [] { return std::make_unique<RectTransform>(); };
        return made;
    }();
    return prefab;
}

PickerWheel* BuildWheel(RectTransform* content) {
    RectTransform* holder = UiFactory::CreateElement(content, "Wheel", {kWheelSize, kWheelSize});
    holder->SetAnchoredPosition({0, 230});
    Image* glow = Picture(holder, "Rays", {1100, 1100}, "light_ray", {1.0f, 0.9f, 0.5f, 0.45f});
    glow->gameObject()->AddComponent<Spin>();
    // Handed to the wheel as wheelCircle. The face and the pieces are its children and turn with
    // it; the hub and pointer hang from the holder and stay still.
    RectTransform* circle = UiFactory::CreateElement(holder, "Circle", {kWheelSize, kWheelSize});
    // The face's piece 0 is painted centred at the top; the wheel's piece 0 sits half a piece
    // clockwise of it.
    Image* face =
        Picture(circle, "Face", {kWheelSize, kWheelSize}, "wheel", {1.0f, 0.55f, 0.35f, 1.0f});
    // White lets a loaded sprite show its own colours. Without a sprite the orange tint stays, so
    // the face can still be seen.
    if (face->sprite()) {
        face->SetColor(kWhite);
    }
    face->transform()->SetLocalEulerAngles({0, 0, -180.0f / kFacePieces});
    RectTransform* pieces = UiFactory::CreateElement(circle, "Pieces", {kWheelSize, kWheelSize});
    Image* hub = Picture(holder, "Hub", {170, 170}, "wheel_center", kGold);
    if (hub->sprite()) {
        hub->SetColor(kWhite);
    }
    Image* pointer = Picture(holder, "Pointer", {120, 150}, "wheel_pointer", {0.9f, 0.2f, 0.3f, 1});
    if (pointer->sprite()) {
        pointer->SetColor(kWhite);
    }
    // Turns about its top, its tip over the rim.
    Rt(pointer)->SetPivot({0.5f, 0.95f});
    // The pivot ends up at 410 + 45 = 455. With 95% of the 150-high pointer below it, the lower
    // end is at 455 - 142.5 = 312.5, which is 97.5 inside the rim.
    Rt(pointer)->SetAnchoredPosition({0, kWheelSize * 0.5f + 45.0f});

    auto* wheel = holder->gameObject()->AddComponent<PickerWheel>();
    wheel->wheelCircle = circle;
    wheel->arrow = Rt(pointer);
    wheel->wheelPiecePrefab = PieceTemplate();
    wheel->wheelPiecesParent = Ref<Transform>(pieces);
    wheel->spinDuration = 8;
    return wheel;
}

void BuildSpinPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Dim(root, 0.78f);
    RectTransform* holder = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    RectTransform* content =
        Panel(holder, {1000, 1560}, {0, 20}, kTitle, {0.98f, 0.45f, 0.35f, 1.0f});
    PickerWheel* wheel = BuildWheel(content);

    // The progress bar: six spins fill it.
    RectTransform* bar = Rt(
        Picture(content, "Progress", {720, 56}, "progress_bar_back", {0.85f, 0.82f, 0.9f, 1.0f}));
    if (auto* image = bar->gameObject()->GetComponent<Image>(); image->sprite()) {
        image->SetType(ImageType::Sliced);
    }
    // Shifted left to make room for the end prize: the gun's right edge comes to -30 + 420 + 60 =
    // 450, within the panel's half width of 500.
    bar->SetAnchoredPosition({-30, -300});
    Image* fill = Picture(bar, "Fill", {0, 40}, "progress_bar_fill", {0.35f, 0.8f, 0.4f, 1.0f});
    if (fill->sprite()) {
        fill->SetType(ImageType::Sliced);
        fill->SetColor(kWhite);
    }
    // With the pivot on the left edge, a growing width extends the fill to the right from -352.
    // Start and End are 704 apart, so each of the six spins is worth about 117 units and the third
    // ends at 0, under the half-way coin.
    Rt(fill)->SetPivot({0.0f, 0.5f});
    Rt(fill)->SetAnchoredPosition({-352, 0});
    RectTransform* start = UiFactory::CreateElement(bar, "Start", {4, 4});
    start->SetAnchoredPosition({-352, 0});
    RectTransform* end = UiFactory::CreateElement(bar, "End", {4, 4});
    end->SetAnchoredPosition({352, 0});
    RectTransform* mask = UiFactory::CreateElement(bar, "Mask", {4, 40});
    mask->SetAnchoredPosition({-352, 0});
    Image* half = Picture(bar, "HalfCoin", {80, 80}, "coin", kGold);
    Rt(half)->SetAnchoredPosition({0, 58});
    Image* endGun = Picture(bar, "EndGun", {120, 120}, "water_gun", {0.3f, 0.6f, 0.95f, 1.0f});
    Rt(endGun)->SetAnchoredPosition({420, 0});
    Image* endCoin = Picture(bar, "EndCoin", {100, 100}, "coin_stack", kGold);
    Rt(endCoin)->SetAnchoredPosition({420, 0});
    for (Image* icon : {half, endGun, endCoin}) {
        icon->SetPreserveAspect(true);
        if (icon->sprite()) {
            icon->SetColor(kWhite);
        }
    }

    // The free and ad buttons share one size and place, so they would overlap fully if both were
    // active. The popup gets both.
    Button* free =
        ChunkyButton(content, "FreeSpin", kSpin, "button_green", {480, 170}, {0, -480}, 72);
    Image* badge = Picture(free->transform(), "Badge", {70, 70}, "badge", {1, 0.3f, 0.3f, 1});
    Rt(badge)->SetAnchoredPosition({220, 70});
    Button* ad = ChunkyButton(content, "AdSpin", "", "button_yellow", {480, 170}, {0, -480}, 72,
                              {0.98f, 0.78f, 0.25f, 1.0f});
    Image* video = Picture(ad->transform(), "AdIcon", {96, 96}, "ad_video", kWhite);
    Rt(video)->SetAnchoredPosition({-110, 4});
    Text* adText = Label(ad->transform(), "Caption", kSpin, {240, 150}, 72, kWhite, true);
    // The icon spans -158 to -62 and this 240-wide caption -60 to 180; a wider caption would run
    // into the icon.
    Rt(adText)->SetAnchoredPosition({60, 4});
    Text* timer = Label(content, "Timer", "", {800, 80}, 46, kInk);
    Rt(timer)->SetAnchoredPosition({0, -620});

    Button* close = ChunkyButton(content, "Close", "", "button_round", {120, 120}, {430, 720}, 40,
                                 {0.9f, 0.35f, 0.35f, 1.0f});
    Picture(close->transform(), "X", {70, 70}, "close_x", kWhite);

    // Two separate blockers: this one goes to the popup and the next to the pop-in animation, so
    // that one owner can hide its own without lifting the other's.
    GameObject* blockClick = Blocker(root, "BlockSpin");
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<SpinPopup>();
    popup->uiType = eUIType::Popup;
    popup->asset = LuckySpinConfig();
    popup->wheel = wheel;
    popup->freeSpinButton = free;
    popup->adSpinButton = ad;
    popup->closeButton = close;
    popup->notiSpin = badge->gameObject();
    popup->progressStart = start;
    popup->progressEnd = end;
    popup->progressMask = mask;
    popup->progressFill = Rt(fill);
    popup->halfCoinIcon = half->gameObject();
    popup->endSkinIcon = endGun->gameObject();
    popup->endCoinIcon = endCoin->gameObject();
    popup->timerText = timer;
    popup->blockClick = blockClick;
    popup->popupAnimatorController = animation;
    free->onClick.Add(Action::Bind(popup, &SpinPopup::FreeSpinClick));
    ad->onClick.Add(Action::Bind(popup, &SpinPopup::AdSpinClick));
    close->onClick.Add(Action::Bind(popup, &SpinPopup::CloseClick));
}

}  // namespace

std::shared_ptr<Prefab> MakeSpinPopupTemplate() {
    // Nothing is laid out here; the prefab only stores the build function. Each call returns a new
    // Prefab, unlike PieceTemplate, which keeps one.
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "SpinPopup";
    prefab->build = BuildSpinPopup;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
