/*
 * Builds the interface objects of the reward effects in code: the templates for banner, flying
 * icon and toast, the layer that manages them, and the currency bar. The small helpers at the top
 * make the labels, sliced panels and counters that the builders share. Each builder creates its
 * elements first and then stores references to them in the game components, which do the work at
 * run time. Art may be absent, so an image that depends on it falls back to a plain colour or
 * stays without a sprite.
 */
#include "content/effects/RewardEffectsContent.h"

#include <string>
#include <string_view>

#include "content/config/Catalogues.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/home/AddItemEffectManager.h"
#include "game/home/CurrencyManager.h"
#include "game/home/ItemShowUIController.h"
#include "game/home/TextData.h"
#include "game/home/ToastDisplayItemController.h"
#include "game/home/ToastMgr.h"
#include "game/home/VibrationManager.h"

namespace Content {

using namespace Engine;
using namespace Engine::UI;

namespace {

constexpr glm::vec2 kReference{1080.0f, 1920.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kInk{0.16f, 0.20f, 0.36f, 1.0f};    // dark outline of light texts
constexpr glm::vec4 kPill{0.10f, 0.16f, 0.34f, 0.55f};  // counters' background
constexpr glm::vec4 kGold{1.0f, 0.93f, 0.55f, 1.0f};

// The built art's sprite, or none when the art is not loaded (tests): a plain colour then.
SpriteRef Art(std::string_view name) {
    // The existence check needs the folder prefix, while the library is asked for the bare name.
    return Resources::Exists("sprites/" + std::string(name)) ? SpriteLibrary::Get(name) : nullptr;
}

// The cast is unchecked, so the object must have been created as an interface element whose
// transform really is a RectTransform.
RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}
RectTransform* Rt(Component* component) {
    return Rt(component->gameObject());
}

// Call this after the sprite is set: an image without one keeps its type and shows as a plain
// rectangle. The image is returned so that the call can wrap its creation.
Image* Sliced(Image* image) {
    if (image->sprite()) {
        image->SetType(ImageType::Sliced);
    }
    return image;
}

// Labels ignore raycasts, so a press on a counter's text reaches the button behind it. By default
// the text may run past its box sideways; BuildToast switches that to wrapping.
Text* Label(Transform* parent, const char* name, std::string text, glm::vec2 size, int fontSize) {
    UiStyle style;
    style.font = Font::Default();
    Text* label = UiFactory::CreateText(parent, name, std::move(text), size, style);
    label->SetFontSize(fontSize);
    label->SetColor(kWhite);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    label->SetRaycastTarget(false);
    auto* outline = label->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(kInk);
    outline->SetEffectDistance({3.0f, -3.0f});
    return label;
}

// One counter of the bar: a soft pill with the currency icon over its left end, the amount, and
// a plus badge at its right end. Returns the icon (the flights' target).
RectTransform* Counter(CurrencyManager& bar, Transform* parent, const char* name, const char* icon,
                       TextData::TextType type, float x) {
    // Offsets are taken from the middle of the 330 wide pill, whose ends lie at -165 and 165. The
    // plus spans 107 to 165 and ends flush with the pill, while the icon spans -209 to -91 and
    // sticks out by 44.
    Image* pill = Sliced(UiFactory::CreateImage(parent, name, {330, 92}, Art("toast"), kPill));
    Rt(pill)->SetAnchoredPosition({x, 0});
    auto* button = pill->gameObject()->AddComponent<Button>();
    button->SetTransition(Transition::None);
    pill->gameObject()->AddComponent<ButtonScaler>();

    Text* amount = Label(pill->transform(), "Amount", "0", {200, 80}, 52);
    Rt(amount)->SetAnchoredPosition({4, 2});
    // The component needs both the currency to follow and the label to write to; the "0" given to
    // the label is only its starting text.
    auto* counter = amount->gameObject()->AddComponent<TextData>();
    counter->textType = type;
    counter->txtOut = Ref<Text>(amount);

    Image* plus = UiFactory::CreateImage(pill->transform(), "Plus", {58, 58}, Art("plus"),
                                         glm::vec4(0.55f, 0.92f, 0.45f, 1.0f));
    plus->SetRaycastTarget(false);
    Rt(plus)->SetAnchoredPosition({136, 0});

    Image* picture = UiFactory::CreateImage(pill->transform(), "Icon", {118, 118}, Art(icon));
    picture->SetRaycastTarget(false);
    Rt(picture)->SetAnchoredPosition({-150, 2});
    // The icon name also decides which button field is filled. Anything other than "coin" lands in
    // diamondButton, so a third currency needs its own branch here.
    if (std::string_view(icon) == "coin") {
        bar.coinButton = Ref<Button>(button);
    } else {
        bar.diamondButton = Ref<Button>(button);
    }
    return Rt(picture);
}

}  // namespace

void BuildRewardBanner(GameObject& root) {
    Rt(&root)->SetSizeDelta({200, 200});
    root.AddComponent<Image>()->SetSprite(Art("coin"));
    Text* amount = Label(root.transform(), "Amount", "0", {360, 100}, 84);
    // The root is 200 high, so its lower edge is at -100. A label 100 high centred at -150
    // therefore starts right below the icon.
    Rt(amount)->SetAnchoredPosition({0, -150});
    amount->SetColor(kGold);
    amount->gameObject()->AddComponent<Shadow>()->SetEffectDistance({0.0f, -6.0f});
    root.AddComponent<Halvek::ObjectPool::BasePooling>();
}

void BuildFlyingIcon(GameObject& root) {
    Rt(&root)->SetSizeDelta({96, 96});
    auto* image = root.AddComponent<Image>();
    image->SetSprite(Art("coin"));
    // Icons fly over live screens, so they must not catch presses meant for the buttons beneath
    // them.
    image->SetRaycastTarget(false);
    auto* icon = root.AddComponent<ItemShowUIController>();
    icon->displayImage = Ref<Image>(image);
}

void BuildToast(GameObject& root) {
    Rt(&root)->SetSizeDelta({840, 132});
    // The message pill of the art: dark and see-through, so white text reads over any scene.
    auto* panel = root.AddComponent<Image>();
    panel->SetSprite(Art("toast"));
    // The art brings its own colour and is tinted white, which leaves it unchanged; without art
    // the panel itself has to be dark and see-through. The test reads the sprite, so it must
    // follow SetSprite.
    panel->SetColor(panel->sprite() ? kWhite : glm::vec4(0.08f, 0.14f, 0.23f, 0.8f));
    panel->SetRaycastTarget(false);
    Sliced(panel);
    auto* shade = root.AddComponent<Shadow>();
    shade->SetEffectDistance({0.0f, -6.0f});
    shade->SetEffectColor({0.04f, 0.18f, 0.33f, 0.3f});
    auto* group = root.AddComponent<CanvasGroup>();
    Text* text = Label(root.transform(), "Text", "", {780, 110}, 48);
    // Messages can be longer than one line, so this undoes the overflow set by Label. The 780 wide
    // box leaves a margin of 30 on each side of the 840 wide panel.
    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    auto* toast = root.AddComponent<ToastDisplayItemController>();
    toast->rectTransform = Ref<RectTransform>(Rt(&root));
    toast->canvasGroup = Ref<CanvasGroup>(group);
    toast->toastText = Ref<Text>(text);
}

AddItemEffectManager* BuildRewardEffects() {
    // The scope object lives until the function returns, so it covers every object created below
    // and the fields set on them.
    World::BuildScope scope(World::Current());
    GameObject* root = UiFactory::CreateCanvas("AddItemEffectManager", kReference, 0.0f, 1);
    if (auto* group = root->GetComponent<Canvas>()) {
        group->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    }
    RectTransform* icons = UiFactory::CreateElement(root->transform(), "CanvasUI", {100, 100});
    // Anchored to opposite corners with no extra size, this layer always matches its canvas,
    // whatever the screen's shape.
    icons->SetAnchors({0, 0}, {1, 1});
    icons->SetSizeDelta({0, 0});
    RectTransform* banners = UiFactory::CreateElement(root->transform(), "PosRewardUI", {10, 10});
    banners->SetAnchoredPosition({0, 120});

    auto* manager = root->AddComponent<AddItemEffectManager>();
    manager->itemResourceData = RewardIconCatalogue();
    manager->canvas = Ref<Canvas>(root->GetComponent<Canvas>());
    manager->canvasUI = Ref<RectTransform>(icons);
    manager->posRewardUI = Ref<RectTransform>(banners);
    // Wide enough that each icon visibly swings down and sideways before it arcs to its counter.
    manager->worldUnit = 150.0f;
    // A short hesitation, then a quick rush to the counter.
    manager->animationCurveUI =
        EaseCurve({{0.0f, 0.0f, 0.0f, 0.4f}, {0.45f, 0.22f, 0.9f, 0.9f}, {1.0f, 1.0f, 2.2f, 0.0f}});
    RectTransform* toasts = UiFactory::CreateElement(root->transform(), "PosSpawnToast", {10, 10});
    toasts->SetAnchoredPosition({0, -320});
    // Toasts and vibration are components of the manager's own root, so they share its lifetime.
    root->AddComponent<ToastMgr>()->posSpawnToast = Ref<RectTransform>(toasts);
    root->AddComponent<Halvek::VibrationManager>();
    return manager;
}

CurrencyManager* BuildCurrencyBar(Transform* parent) {
    RectTransform* bar = UiFactory::CreateElement(parent, "CurrencyBar", {100, 150});
    // The bar is anchored to both upper corners and hangs from its top edge: as wide as the
    // parent, 150 high and 24 below the top.
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0, 150});
    bar->SetAnchoredPosition({0, -24});
    auto* currency = bar->gameObject()->AddComponent<CurrencyManager>();

    RectTransform* counters = UiFactory::CreateElement(bar, "Counters", {800, 120});
    // The counters are moved left to make room for the settings button. On a screen 1080 wide the
    // diamond pill ends at 540 - 60 + 230 + 165 = 875, and the round button starts at 1080 - 86 -
    // 58 = 936.
    counters->SetAnchoredPosition({-60, 0});
    currency->posCoin = Ref<RectTransform>(
        Counter(*currency, counters, "Coin", "coin", TextData::TextType::Coin, -190));
    currency->posDiamond = Ref<RectTransform>(
        Counter(*currency, counters, "Diamond", "diamond", TextData::TextType::Diamond, 230));

    Image* round = UiFactory::CreateImage(bar, "Setting", {116, 116}, Art("button_round"),
                                          glm::vec4(0.36f, 0.74f, 1.0f, 1.0f));
    // Pinned to the middle of the bar's right end, the button keeps its distance from the screen's
    // edge at any width.
    round->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
    round->rectTransform()->SetAnchoredPosition({-86, 0});
    Image* gear =
        UiFactory::CreateImage(round->transform(), "Icon", {84, 84}, Art("settings_gear"));
    gear->SetRaycastTarget(false);
    auto* setting = round->gameObject()->AddComponent<Button>();
    setting->SetTransition(Transition::None);
    round->gameObject()->AddComponent<ButtonScaler>();
    currency->settingButton = Ref<Button>(setting);
    return currency;
}

}  // namespace Content
