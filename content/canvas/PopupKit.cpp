/*
 * Makes the shared building blocks of the popup layouts: the creating functions add elements under
 * the parent they are given, style them and return a pointer for the caller to place or wire
 * further. Art is looked up first, and buttons and panels fall back to plain colours without it.
 * Captions go through Translate, which ties them to the string tables and lets them shrink to fit.
 * The font size has to be set before Translate, which takes the size it finds as the upper limit.
 */
#include "content/canvas/PopupKit.h"

#include <algorithm>
#include <utility>

#include "content/scenes/LevelSetParts.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Button.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/LocalizedText.h"
#include "game/core/Localization.h"

namespace Content::PopupKit {

using namespace Engine;
using namespace Engine::UI;
using Halvek::UIManager::CanvasManager;

// The cast is unchecked, so the object must have been made with a RectTransform, as the elements
// here are.
RectTransform* Rt(Component* component) {
    return static_cast<RectTransform*>(component->transform());
}

RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

SpriteRef Art(std::string_view name) {
    // Exists is asked first, so SpriteLibrary is not queried for art that is not loaded; callers
    // test for the null instead.
    return Resources::Exists("sprites/" + std::string(name)) ? SpriteLibrary::Get(name) : nullptr;
}

Text* Translate(Text* text, const std::string& key, std::vector<std::string> args) {
    if (!text) {
        return nullptr;
    }
    Localize(text, key, std::move(args));
    // A one-word caption ("SELL") stays on one line in every language, never broken inside a
    // word: it shrinks to the width instead.
    if (Halvek::Localization::EnglishText(key).find(' ') == std::string::npos) {
        // The English text decides for all languages: a key whose English has a space keeps its
        // wrapping mode, even where the translation is a single word.
        text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    }
    // A longer translation shrinks to fit its place rather than lose its end.
    if (!text->resizeTextForBestFit()) {
        text->SetResizeTextForBestFit(true);
        // The range runs from the current size down to 55 percent of it, but not below 12: size 56
        // gives 56 to 30 (616 / 20, rounded down), size 20 gives 20 to 12. A text that already had
        // best fit on keeps its own limits.
        text->SetResizeTextMaxSize(text->fontSize());
        text->SetResizeTextMinSize(std::max(12, text->fontSize() * 11 / 20));
    }
    return text;
}

Text* Translate(Text* text) {
    if (text && Halvek::Localization::HasKey(text->text())) {
        const std::string key = text->text();  // a copy: translating rewrites the text
        Translate(text, key);
    }
    return text;
}

UiStyle Style() {
    UiStyle style;
    style.font = Font::Default();
    style.panel = Art("panel");
    style.textColor = {0.30f, 0.22f, 0.36f, 1.0f};
    return style;
}

Image* Dim(GameObject& root, float alpha) {
    Image* dim = UiFactory::CreateImage(root.transform(), "Dim", {100, 100}, nullptr,
                                        {0.05f, 0.06f, 0.14f, alpha});
    CanvasManager::SetFullRect(dim->gameObject());
    return dim;
}

RectTransform* SafeContent(GameObject& root) {
    RectTransform* safe = UiFactory::CreateElement(root.transform(), "SafeArea", {0, 0});
    safe->Stretch();
    safe->gameObject()->AddComponent<SafeArea>();
    return safe;
}

GameObject* Blocker(GameObject& root, const char* name) {
    // Alpha zero makes it invisible, yet unlike Picture it leaves the raycast target alone, since
    // catching presses is its purpose.
    Image* blocker =
        UiFactory::CreateImage(root.transform(), name, {100, 100}, nullptr, glm::vec4(0.0f));
    CanvasManager::SetFullRect(blocker->gameObject());
    blocker->gameObject()->SetActive(false);
    return blocker->gameObject();
}

Image* Picture(Transform* parent, const char* name, glm::vec2 size, const char* sprite,
               glm::vec4 color) {
    SpriteRef art = Art(sprite);
    Image* image = UiFactory::CreateImage(parent, name, size, art, color);
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(Transform* parent, const char* name, std::string text, glm::vec2 size, int fontSize,
            glm::vec4 color, bool shadow) {
    Text* label = UiFactory::CreateText(parent, name, std::move(text), size, Style());
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    Translate(label);
    if (shadow) {
        auto* drop = label->gameObject()->AddComponent<Shadow>();
        drop->SetEffectDistance({0.0f, -4.0f});
        drop->SetEffectColor({0.2f, 0.12f, 0.3f, 0.45f});
    }
    return label;
}

RectTransform* Panel(Transform* parent, glm::vec2 size, glm::vec2 position, std::string title,
                     glm::vec4 ribbonColor) {
    UiStyle style = Style();
    Image* panel = UiFactory::CreatePanel(parent, "Panel", size, style);
    if (panel->sprite()) {
        // Slicing keeps the rounded corners from stretching with the panel's size; without art the
        // plain image gets a cream colour.
        panel->SetType(ImageType::Sliced);
    } else {
        panel->SetColor({1.0f, 0.98f, 0.95f, 1.0f});
    }
    Rt(panel)->SetAnchoredPosition(position);
    Image* ribbon = UiFactory::CreateImage(panel->transform(), "Header", {size.x * 0.9f, 170},
                                           Art("panel_header"), ribbonColor);
    if (ribbon->sprite()) {
        ribbon->SetType(ImageType::Sliced);
    }
    ribbon->SetRaycastTarget(false);
    // The ribbon's middle sits 10 below the panel's top edge: a height of 1020 gives y = 500, so
    // 75 of the ribbon's 170 units stick out above.
    Rt(ribbon)->SetAnchoredPosition({0, size.y * 0.5f - 10.0f});
    Label(ribbon->transform(), "Title", std::move(title), {size.x * 0.85f, 150}, 76,
          glm::vec4(1.0f), true);
    return Rt(panel);
}

Button* ChunkyButton(Transform* parent, const char* name, std::string label, const char* sprite,
                     glm::vec2 size, glm::vec2 position, int fontSize, glm::vec4 fallback) {
    UiStyle style = Style();
    style.button = Art(sprite);
    // White leaves the sprite's own colours as they are; the fallback counts only without a
    // sprite.
    style.buttonColor = style.button ? glm::vec4(1.0f) : fallback;
    Button* button = UiFactory::CreateButton(parent, name, std::move(label), size, style);
    button->SetTransition(Transition::None);
    if (auto* image = button->gameObject()->GetComponent<Image>(); image && image->sprite()) {
        image->SetType(ImageType::Sliced);
    }
    Rt(button)->SetAnchoredPosition(position);
    if (Transform* text = button->transform()->Find("Text")) {
        auto* caption = text->gameObject()->GetComponent<Text>();
        caption->SetFontSize(fontSize);
        Translate(caption);
        caption->SetColor(glm::vec4(1.0f));
        auto* drop = text->gameObject()->AddComponent<Shadow>();
        drop->SetEffectDistance({0.0f, -4.0f});
        drop->SetEffectColor({0.1f, 0.2f, 0.1f, 0.4f});
    }
    button->gameObject()->AddComponent<ButtonScaler>();
    return button;
}

// Spin sits on the model, not on the view, so the frame stays still while the gun turns; 40
// degrees a second about Y make a full turn in 9 seconds.
GameObject* GunPreview(Transform* parent, int id, glm::vec2 size) {
    RectTransform* view = UiFactory::CreateElement(parent, "Gun" + std::to_string(id), size);
    auto* preview = view->gameObject()->AddComponent<PreviewImage>();
    preview->viewDirection = glm::vec3(-0.55f, -0.2f, 1.0f);
    preview->margin = 0.8f;
    GameObject* model = LevelSetParts::AddProp("Model", "gun_" + std::to_string(id), view, false);
    model->AddComponent<Spin>()->degreesPerSecond = {0.0f, 40.0f, 0.0f};
    preview->SetTarget(model);
    return view->gameObject();
}

void Spin::Update() {
    // The unscaled frame time makes the speed independent of the frame rate and of the game's time
    // scale; the default 20 degrees a second take 18 seconds for a turn.
    transform()->Rotate(degreesPerSecond * Time::unscaledDeltaTime());
}

}  // namespace Content::PopupKit
