/*
 * Builds the more-games interface in code: three templates registered by name, and a canvas
 * carrying the more-games manager and the offline checker. Each builder lays out elements and
 * stores pointers to them in the component it adds, so the component finds its buttons and
 * pictures already wired. BuildPromotionServices and BuildMoregameStrip load templates by the
 * names RegisterPromotionContent uses, so registration has to come first. Fixed captions are
 * passed as string-table keys and go through PopupKit::Translate.
 */
#include "content/promotion/PromotionContent.h"

#include <memory>
#include <string>

#include "content/canvas/PopupKit.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/ads/API.h"
#include "game/promotion/InternetChecker.h"
#include "game/promotion/InternetPopUp.h"
#include "game/promotion/MoreGameButton.h"
#include "game/promotion/MoreGameFullManager.h"
#include "game/promotion/MoregameManager.h"
#include "game/promotion/MoregameScrollController.h"
#include "game/promotion/MoregameScrollSlotController.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;

// Above the screens and popups, below the ads and their loading overlay.
constexpr int kPromotionSortingOrder = 900;
// Portrait canvas units that the sizes below are chosen for: the full panel's 900-unit picture
// leaves 90 units free on each side.
constexpr glm::vec2 kReference{1080, 1920};
constexpr glm::vec2 kSlotSize{136, 136};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kDim{0.05f, 0.06f, 0.12f, 0.9f};
constexpr glm::vec4 kGreen{0.30f, 0.78f, 0.42f, 1.0f};

using PopupKit::Art;

// The screens' texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kDownload = "promo.download";
constexpr const char* kNoInternet = "promo.no_internet";
constexpr const char* kRetry = "promo.retry";

// The callers use the result unchecked, so pass only components that sit on an object with a
// RectTransform.
RectTransform* Rect(Engine::Component* component) {
    return component->GetComponent<RectTransform>();
}

// Ties the rect to its parent's corners with no margin. It then follows the parent at any size,
// and the size it was created with no longer matters.
void Stretch(RectTransform* rect) {
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

// Raycasts are off so that the text does not catch touches meant for what lies behind it.
Engine::UI::Text* Label(Engine::Transform* parent, const char* name, const std::string& text,
                        glm::vec2 size, int fontSize) {
    Engine::UI::UiStyle style;
    style.textColor = kWhite;
    Engine::UI::Text* label = UiFactory::CreateText(parent, name, text, size, style);
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    PopupKit::Translate(label);
    return label;
}

// With the sprite present the tint is white, so the art keeps its own colours and `color` goes
// unused; without it, `color` tints the plain button.
Engine::UI::Button* TextButton(Engine::Transform* parent, const char* name, const char* caption,
                               glm::vec2 size, glm::vec4 color) {
    Engine::UI::UiStyle style;
    style.button = Art("button_green");
    style.buttonColor = style.button ? kWhite : color;
    style.fontSize = 52;
    Engine::UI::Button* button = UiFactory::CreateButton(parent, name, caption, size, style);
    // The caption sits in a child named "Text". A button without that child is still returned,
    // only untranslated.
    if (Engine::Transform* text = button->transform()->Find("Text")) {
        PopupKit::Translate(text->gameObject()->GetComponent<Engine::UI::Text>());
    }
    return button;
}

// Makes an image with no texture set, which the owning component is handed to fill. It ignores
// raycasts, so a button around it still gets the touch.
Engine::UI::RawImage* Picture(Engine::Transform* parent, const char* name, glm::vec2 size) {
    RectTransform* rect = UiFactory::CreateElement(parent, name, size);
    auto* image = rect->gameObject()->AddComponent<Engine::UI::RawImage>();
    image->SetRaycastTarget(false);
    return image;
}

// The promotion: the picture large in the middle, the download button under it, the close
// button in the top right corner; a portrait and a landscape layout.
void BuildFullPanel(GameObject& root) {
    Stretch(root.GetComponent<RectTransform>());
    root.AddComponent<Engine::UI::Image>()->SetColor(kDim);
    auto* full = root.AddComponent<MoreGameFullManager>();

    // With centred pivots on a 1920-unit-high canvas, this picture spans 330 to 1830 from the
    // bottom and the download button below spans 90 to 250, leaving 80 units between them.
    RectTransform* portrait = UiFactory::CreateElement(root.transform(), "Portrait", {900, 1500});
    portrait->SetAnchoredPosition({0, 120});
    full->ImgPortrait = Picture(portrait, "Picture", {900, 1500});
    RectTransform* landscape = UiFactory::CreateElement(root.transform(), "Landscape", {1000, 563});
    landscape->SetAnchoredPosition({0, 150});
    full->ImgLandscape = Picture(landscape, "Picture", {1000, 563});
    full->portraitContent = portrait->gameObject();
    full->landscapeContent = landscape->gameObject();
    // Both layouts exist in the template and the component holds both containers; a new panel
    // starts with portrait showing.
    landscape->gameObject()->SetActive(false);

    Engine::UI::Button* download =
        TextButton(root.transform(), "Download", kDownload, {560, 160}, kGreen);
    // Anchored to the bottom edge, so the button keeps its distance from that edge on taller and
    // shorter screens.
    Rect(download)->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    Rect(download)->SetAnchoredPosition({0, 170});
    full->downloadBtn = download;

    // The letter X stands in only when the sprite is missing; with the art an empty caption keeps
    // text off it.
    Engine::UI::UiStyle style;
    style.button = Art("close_x");
    style.buttonColor = kWhite;
    Engine::UI::Button* close = UiFactory::CreateButton(root.transform(), "Close",
                                                        style.button ? "" : "X", {96, 96}, style);
    Rect(close)->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    Rect(close)->SetAnchoredPosition({-80, -80});
    full->closeBtn = close;
}

// The slot's root is frame, button and controller at once, so the whole square responds and only
// the icon is a child.
void BuildSlot(GameObject& root) {
    auto* rect = root.GetComponent<RectTransform>();
    rect->SetSizeDelta(kSlotSize);
    Engine::UI::Image* frame = root.AddComponent<Engine::UI::Image>();
    frame->SetColor(kWhite);
    auto* button = root.AddComponent<Engine::UI::Button>();
    auto* slot = root.AddComponent<MoregameScrollSlotController>();
    // 136 minus 16 gives a 120-unit icon, leaving 8 units of the white frame visible on each side.
    slot->iconImage = Picture(root.transform(), "Icon", kSlotSize - glm::vec2(16.0f));
    slot->slotButton = button;
}

// Three slots side by side, each an icon over its name.
void BuildMoreGameButton(GameObject& root) {
    // The cells are 220 wide with centres at -240, 0 and 240, so they span -350 to 350 inside the
    // 720-unit strip, with 20 units between neighbours.
    root.GetComponent<RectTransform>()->SetSizeDelta({720, 260});
    auto* strip = root.AddComponent<MoreGameButton>();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Game" + std::to_string(i + 1);
        RectTransform* cell = UiFactory::CreateElement(root.transform(), name, {220, 260});
        cell->SetAnchoredPosition({(i - 1) * 240.0f, 0.0f});
        auto* button = cell->gameObject()->AddComponent<Engine::UI::Button>();
        // The icon and the label ignore raycasts, so this fully transparent image gives the button
        // an area to be touched, the size of the cell.
        cell->gameObject()->AddComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0.0f});
        Engine::UI::RawImage* icon = Picture(cell, "Icon", {180, 180});
        Rect(icon)->SetAnchoredPosition({0, 30});
        // Starts empty; the strip component receives the label through `names`. In the cell the
        // icon covers -60 to 120 vertically and the label -130 to -70, so they do not overlap.
        Engine::UI::Text* label = Label(cell, "Name", "", {220, 60}, 30);
        Rect(label)->SetAnchoredPosition({0, -100});
        // The same index in the three arrays means the same cell, so icon, name and button must be
        // stored together.
        strip->icons[static_cast<std::size_t>(i)] = icon;
        strip->names[static_cast<std::size_t>(i)] = label;
        strip->buttons[static_cast<std::size_t>(i)] = button;
    }
    // The address is read when the strip is built. If the ads API does not exist by then, the
    // field keeps its default.
    if (API::IsInstanceValid()) {
        strip->listAddress = API::Instance()->GetHalvekSettings()->moreGameListAddress;
    }
}

// The last member makes the root's transform a RectTransform. The build functions fetch it without
// a check, so a template with a plain transform would break them.
std::shared_ptr<Engine::Prefab> InterfacePrefab(const char* name, void (*build)(GameObject&)) {
    return std::make_shared<Engine::Prefab>(
        Engine::Prefab{name, build, [] { return std::make_unique<RectTransform>(); }});
}

// The blocking panel of the offline watchdog.
GameObject* BuildNoInternetPanel(Engine::Transform* parent) {
    // The zero size is only a placeholder, as Stretch makes the panel fill the canvas.
    Engine::UI::Image* panel = UiFactory::CreateImage(parent, "NoInternet", {0, 0}, nullptr, kDim);
    Stretch(Rect(panel));
    Label(panel->transform(), "Message", kNoInternet, {900, 200}, 64);
    Engine::UI::Button* retry = TextButton(panel->transform(), "Retry", kRetry, {480, 150}, kGreen);
    // The message spans -100 to 100 and the button -295 to -145, which leaves 45 units between
    // them.
    Rect(retry)->SetAnchoredPosition({0, -220});
    auto* popup = panel->gameObject()->AddComponent<InternetPopUp>();
    popup->retryButton = retry;
    // Hidden until needed; the checker gets the returned object as its popup.
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

}  // namespace

// These names are the keys for Resources::Load below, so renaming one means changing both places.
void RegisterPromotionContent() {
    Engine::Resources::Register("MoregameFull", InterfacePrefab("MoregameFull", BuildFullPanel));
    Engine::Resources::Register("MoregameSlot", InterfacePrefab("MoregameSlot", BuildSlot));
    Engine::Resources::Register("MoreGameButton",
                                InterfacePrefab("MoreGameButton", BuildMoreGameButton));
}

void BuildPromotionServices(Engine::Transform* parent) {
    if (MoregameManager::IsInstanceValid()) {
        return;  // made by an earlier scene of this run
    }
    // Components wake when the scope ends, so the manager and the checker already have their
    // prefab and popup by then.
    Engine::World::BuildScope scope(Engine::World::Current());
    GameObject* canvas =
        UiFactory::CreateCanvas("MoregameManager", kReference, 0.0f, kPromotionSortingOrder);
    auto* manager = canvas->AddComponent<MoregameManager>();
    manager->MoregameFullPrefab = Engine::Resources::Load<Engine::Prefab>("MoregameFull");
    auto* checker = canvas->AddComponent<InternetChecker>();
    // As a child of this canvas the panel shares its sorting order and its lifetime.
    checker->noInternetPopup = BuildNoInternetPanel(canvas->transform());
    if (parent) {
        canvas->transform()->SetParent(parent, false);
    } else {
        Engine::DontDestroyOnLoad(canvas);
    }
}

// The returned rect is the scroll view itself, which also carries the controller, not the content
// that holds the slots.
RectTransform* BuildMoregameStrip(Engine::Transform* parent, glm::vec2 size, glm::vec2 position) {
    Engine::UI::UiStyle style;
    style.panelColor = {1.0f, 1.0f, 1.0f, 0.18f};
    Engine::UI::ScrollRect* scroll = UiFactory::CreateScrollView(parent, "MoreGames", size, style);
    scroll->SetVertical(false);
    scroll->SetHorizontal(true);
    RectTransform* strip = Rect(scroll);
    strip->SetAnchoredPosition(position);
    RectTransform* content = scroll->content();
    // The content is pinned to the left edge at full height, with its pivot on that edge, so it
    // grows to the right as slots are added.
    content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content->SetPivot({0.0f, 0.5f});
    content->SetOffsetMin({0.0f, 0.0f});
    content->SetOffsetMax({0.0f, 0.0f});
    auto* row = content->gameObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->spacing = 24.0f;
    // The layout only places the slots and leaves their size alone, so each keeps the 136 by 136
    // set in BuildSlot.
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childAlignment = Engine::UI::TextAnchor::MiddleLeft;
    row->padding = {24, 24, 0, 0};
    auto* fitter = content->gameObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    // The width follows the slots: five of them need 5 * 136 + 4 * 24 + 2 * 24 = 824 units, and
    // the strip scrolls once that exceeds its own width.
    fitter->horizontalFit = Engine::UI::FitMode::PreferredSize;
    auto* controller = strip->gameObject()->AddComponent<MoregameScrollController>();
    controller->scrollRect = scroll;
    controller->contentRect = content;
    controller->moreGameSlotPrefab = Engine::Resources::Load<Engine::Prefab>("MoregameSlot");
    return strip;
}

}  // namespace Content
