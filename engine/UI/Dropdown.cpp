/*
 * Keeps a chosen index into a list of options, mirrors it in the caption, and builds the popup
 * from scratch each time it opens. The value stays within the options, or at 0 when there are
 * none, and RefreshShownValue relies on that when it indexes them. Show creates the blocker and
 * list under the root canvas and keeps references to both; a row click goes through SetValue and
 * then Hide, which destroys them. Changes to the options or style therefore reach a popup at its
 * next opening.
 */
#include "engine/UI/Dropdown.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectMask.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Text.h"

namespace Engine::UI {
namespace {

// The cast is unchecked, so the object must have a RectTransform, as those made by Child do.
RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

GameObject* Child(const std::string& name, GameObject* parent) {
    return GameObject::Create<RectTransform>(name, parent->transform());
}

Image* AddPanel(GameObject* object, const SpriteRef& sprite, const glm::vec4& color) {
    auto* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    image->SetColor(color);
    return image;
}

}  // namespace

// Keeps the old index where it still fits: with value 4 and two new options it becomes 1.
// onValueChanged is not called even if the index moves.
void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    RefreshShownValue();
}

// Leaves the value alone; when the list was empty, the caption now shows the first added option.
void Dropdown::AddOptions(const std::vector<std::string>& captions) {
    for (const std::string& caption : captions) {
        options_.push_back({caption, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

// The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs a range that is
// not reversed. An unchanged value returns early, with neither a caption refresh nor an event.
void Dropdown::Set(int value, bool notify) {
    value = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (value == value_) {
        return;
    }
    // Stored and shown before the event, so a listener that reads value() sees the new one.
    value_ = value;
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

// With no options the caption text is emptied. The image component is switched off when the option
// has no picture, so no blank panel is left in its place.
void Dropdown::RefreshShownValue() {
    const DropdownOption* option =
        options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
    if (Text* caption = captionText_.Get()) {
        caption->SetText(option ? option->text : std::string());
    }
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(option ? option->image : nullptr);
        image->SetEnabled(option && option->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!IsInteractable()) {
        return;
    }
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

// The popup hangs under the root canvas, not under this object, so it would stay open if it were
// not closed here.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

// Does nothing when already closed. Resetting the references makes isExpanded() false at once,
// whenever the objects themselves go away.
void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) {
        Destroy(list);
    }
    if (GameObject* blocker = blocker_.Get()) {
        Destroy(blocker);
    }
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::Show() {
    const Canvas* own = GetComponentInParent<Canvas>();
    Canvas* root = own ? own->rootCanvas() : nullptr;
    auto* self = dynamic_cast<RectTransform*>(transform());
    // Beyond a canvas to attach to, this demands at least one option, which the clamp of visible
    // rows below needs for a valid range.
    if (isExpanded() || !root || !self || options_.empty()) {
        return;
    }
    RectTransform* rootRect = root->rectTransform();
    const DropdownListStyle& style = listStyle;
    const Text* caption = captionText_.Get();

    // A full-screen blocker under the list: a press outside the list closes it.
    GameObject* blocker = Child("Blocker", root->gameObject());
    Rt(blocker)->Stretch();
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    // One below the list, so rows get the pointer first and the blocker catches what misses them.
    blockerCanvas->SetSortingOrder(style.sortingOrder - 1);
    blocker->AddComponent<Image>()->SetColor(glm::vec4(0.0f));
    blocker->AddComponent<Button>()->onClick += Action::WithTarget(this, [this] { Hide(); });
    blocker_ = blocker;

    const int count = static_cast<int>(options_.size());
    // With the default style and 10 options, 5 rows show and the height is 5 * 64 + 2 * 8 = 336.
    const int visible = std::clamp(style.maxVisibleItems, 1, count);
    const glm::vec2 size(self->rect().width,
                         style.itemHeight * static_cast<float>(visible) + style.padding * 2.0f);

    // Below the dropdown when it fits on the canvas, else above.
    const auto corners = self->GetWorldCorners();
    glm::vec2 bottomLeft, topLeft;
    // The corners are converted to the root canvas's space because the list is placed there, and
    // the fit test compares against that canvas's bottom edge.
    rootRect->WorldToLocal(glm::vec2(corners[0]), &bottomLeft);
    rootRect->WorldToLocal(glm::vec2(corners[1]), &topLeft);
    const bool below = bottomLeft.y - size.y >= rootRect->rect().y;

    GameObject* list = Child("Dropdown List", root->gameObject());
    RectTransform* listRect = Rt(list);
    // The pivot is the list's corner that touches the dropdown: top left when it hangs below,
    // bottom left when it rises above.
    listRect->SetPivot(below ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f));
    listRect->SetSizeDelta(size);
    listRect->SetAnchoredPosition(below ? bottomLeft : topLeft);
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(style.sortingOrder);
    AddPanel(list, style.background, style.backgroundColor);
    list_ = list;

    GameObject* viewport = Child("Viewport", list);
    Rt(viewport)->Stretch(style.padding, style.padding, style.padding, style.padding);
    viewport->AddComponent<RectMask>();
    GameObject* content = Child("Content", viewport);
    RectTransform* contentRect = Rt(content);
    // Anchored across the viewport's top edge: the width follows the viewport, while the height
    // covers all rows, visible or not.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, style.itemHeight * static_cast<float>(count)});
    if (count > visible) {
        // Rows beyond the visible ones scroll; the viewport's picture takes the drags.
        viewport->AddComponent<Image>()->SetColor(glm::vec4(0.0f));
        auto* scroll = viewport->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetContent(contentRect);
        scroll->SetMovementType(MovementType::Clamped);
    }

    for (int i = 0; i < count; ++i) {
        const DropdownOption& option = options_[static_cast<std::size_t>(i)];
        GameObject* item = Child("Item " + std::to_string(i) + ": " + option.text, content);
        Rt(item)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        Rt(item)->SetPivot({0.5f, 1.0f});
        Rt(item)->SetSizeDelta({0.0f, style.itemHeight});
        // Rows stack downwards from the top, so row 3 sits at -192 with 64-unit rows.
        Rt(item)->SetAnchoredPosition({0.0f, -style.itemHeight * static_cast<float>(i)});
        AddPanel(item, style.itemBackground,
                 i == value_ ? style.selectedItemColor : style.itemColor);
        // `i` is captured by value, as each row must keep its own index after the loop moves on.
        item->AddComponent<Button>()->onClick += Action::WithTarget(this, [this, i] {
            SetValue(i);
            Hide();
        });

        float left = 16.0f;
        if (option.image) {
            GameObject* icon = Child("Item Image", item);
            Rt(icon)->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            Rt(icon)->SetPivot({0.0f, 0.5f});
            Rt(icon)->SetSizeDelta(glm::vec2(style.itemHeight * 0.7f));
            Rt(icon)->SetAnchoredPosition({left, 0.0f});
            auto* image = icon->AddComponent<Image>();
            image->SetSprite(option.image);
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            // Moves the label past the icon: with 64-unit rows it starts at 16 + 44.8 + 12 = 72.8.
            left += style.itemHeight * 0.7f + 12.0f;
        }
        GameObject* label = Child("Item Label", item);
        // When the style has a checkmark, every row keeps a row-height square free at the right,
        // so labels line up whether chosen or not.
        Rt(label)->Stretch(left, 0.0f, style.checkmark ? style.itemHeight : 16.0f, 0.0f);
        auto* text = label->AddComponent<Text>();
        // The style's font and size win, then the caption's; without a caption the font is null
        // and the size 28.
        text->SetFont(style.font ? style.font : caption ? caption->font() : nullptr);
        text->SetFontSize(style.fontSize > 0 ? style.fontSize : caption ? caption->fontSize() : 28);
        text->SetColor(style.textColor);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        // Label, icon and checkmark are not pointer targets, leaving the row's panel to take the
        // click.
        text->SetRaycastTarget(false);
        text->SetText(option.text);
        if (style.checkmark && i == value_) {
            GameObject* check = Child("Item Checkmark", item);
            Rt(check)->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
            Rt(check)->SetPivot({1.0f, 0.5f});
            Rt(check)->SetSizeDelta(glm::vec2(style.itemHeight * 0.55f));
            Rt(check)->SetAnchoredPosition({-12.0f, 0.0f});
            auto* image = check->AddComponent<Image>();
            image->SetSprite(style.checkmark);
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
        }
    }
    // Show the chosen row when the list scrolls.
    if (count > visible) {
        // Puts the chosen row at the top, limited to the last full page: with 10 rows and 5
        // visible, value 2 scrolls 128 units, while value 7 stops at 5 rows, or 320.
        const float top = style.itemHeight * static_cast<float>(std::min(value_, count - visible));
        contentRect->SetAnchoredPosition({0.0f, top});
    }
}

}  // namespace Engine::UI
