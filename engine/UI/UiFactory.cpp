/*
 * Assembles ready-made control trees from GameObjects, components and a UiStyle. The public
 * builders create a root element, style its image, add the control component, then create child
 * elements and hand them to the control. CreateElement gives a fixed size, while Stretch ties a
 * child to its parent's edges with insets in the order left, bottom, right, top. Styled and Label
 * hold the settings the controls share.
 */
#include "engine/UI/UiFactory.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/RectMask.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace Engine::UI {
namespace {

// The cast is unchecked: the object must have been created with a RectTransform, as the builders
// here do.
RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

// Only a sprite with a border is sliced, so its corners keep their size when the control is
// resized. A null sprite leaves a plain area of the colour.
Image* Styled(GameObject* object, const SpriteRef& sprite, const glm::vec4& color,
              const UiStyle& style) {
    auto* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetPixelsPerUnitMultiplier(style.pixelsPerUnit);
    if (sprite && sprite->HasBorder()) {
        image->SetType(ImageType::Sliced);
    }
    return image;
}

// Fills the parent until the caller stretches it again with insets. It is not a pointer target, so
// presses reach the control behind it.
Text* Label(Transform* parent, std::string name, std::string text, const UiStyle& style,
            const glm::vec4& color, TextAnchor alignment) {
    GameObject* object = GameObject::Create<RectTransform>(std::move(name), parent);
    Rt(object)->Stretch();
    auto* label = object->AddComponent<Text>();
    label->SetFont(style.font);
    label->SetFontSize(style.fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

}  // namespace

GameObject* UiFactory::CreateCanvas(std::string name, glm::vec2 referenceResolution,
                                    float matchWidthOrHeight, int sortingOrder) {
    // No parent is passed, which makes this a root object.
    GameObject* object = GameObject::Create<RectTransform>(std::move(name));
    object->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetMatchWidthOrHeight(matchWidthOrHeight);
    return object;
}

RectTransform* UiFactory::CreateElement(Transform* parent, std::string name, glm::vec2 size) {
    GameObject* object = GameObject::Create<RectTransform>(std::move(name), parent);
    Rt(object)->SetSizeDelta(size);
    return Rt(object);
}

// Sets no slicing and no pixel multiplier, unlike Styled, so a bordered sprite keeps Image's
// default type here.
Image* UiFactory::CreateImage(Transform* parent, std::string name, glm::vec2 size, SpriteRef sprite,
                              glm::vec4 color) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    return image;
}

Image* UiFactory::CreatePanel(Transform* parent, std::string name, glm::vec2 size,
                              const UiStyle& style) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    return Styled(rt->gameObject(), style.panel, style.panelColor, style);
}

// Unlike Label, this keeps Text's default alignment and pointer setting, and has a fixed size
// instead of filling its parent.
Text* UiFactory::CreateText(Transform* parent, std::string name, std::string text, glm::vec2 size,
                            const UiStyle& style) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetFont(style.font);
    label->SetFontSize(style.fontSize);
    label->SetColor(style.textColor);
    label->SetText(std::move(text));
    return label;
}

Button* UiFactory::CreateButton(Transform* parent, std::string name, std::string label,
                                glm::vec2 size, const UiStyle& style) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    Styled(rt->gameObject(), style.button, style.buttonColor, style);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->SetTransition(Transition::Scale);
    // Label stretches over the whole button first; the second Stretch below lifts only the bottom
    // edge. A button 100 high gets an inset of 8, which moves the text's centre up by 4.
    Text* text =
        Label(rt, "Text", std::move(label), style, style.buttonTextColor, TextAnchor::MiddleCenter);
    // The art's buttons carry a lip at the bottom; the face is a little above the centre.
    Rt(text->gameObject())->Stretch(0, size.y * 0.08f, 0, 0);
    return button;
}

Toggle* UiFactory::CreateToggle(Transform* parent, std::string name, std::string label,
                                glm::vec2 size, const UiStyle& style) {
    // Read before label is moved from further down. The root is widened to cover the text: a 60 by
    // 60 box with a label gives a root of 320 by 60, without one 60 by 60.
    const bool labelled = !label.empty();
    const float labelWidth = labelled ? 260.0f : 0.0f;
    RectTransform* rt = CreateElement(parent, std::move(name), {size.x + labelWidth, size.y});
    GameObject* object = rt->gameObject();
    auto* toggle = object->AddComponent<Toggle>();

    RectTransform* box = CreateElement(rt, "Background", size);
    // Anchor and pivot both sit at the middle of the left edge, so the box lies flush left in the
    // wider root.
    box->SetAnchors({0, 0.5f}, {0, 0.5f});
    box->SetPivot({0, 0.5f});
    Image* background =
        Styled(box->gameObject(), style.toggleBackground, style.toggleBackgroundColor, style);
    RectTransform* check = CreateElement(box, "Checkmark", size);
    check->Stretch();
    Image* checkmark = Styled(check->gameObject(), style.checkmark, style.checkmarkColor, style);
    checkmark->SetRaycastTarget(false);
    // Without checkmark art the mark is a plain block, so it is inset to leave the background
    // visible round it. In a box of 50 the inset is 11 on each side, leaving 28.
    if (!style.checkmark) {
        check->Stretch(size.x * 0.22f, size.y * 0.22f, size.x * 0.22f, size.y * 0.22f);
    }
    toggle->SetTargetGraphic(background);
    // SetGraphic applies the current state at once, so the checkmark is disabled from the start,
    // as a new toggle is off.
    toggle->SetGraphic(checkmark);
    if (labelled) {
        Text* text =
            Label(rt, "Label", std::move(label), style, style.textColor, TextAnchor::MiddleLeft);
        // Starts 16 units right of the box: a box 60 wide puts the text at 76, leaving 244 of the
        // root's 320.
        Rt(text->gameObject())->Stretch(size.x + 16.0f, 0, 0, 0);
        // The label is part of what can be pressed.
        text->SetRaycastTarget(true);
    }
    return toggle;
}

Slider* UiFactory::CreateSlider(Transform* parent, std::string name, glm::vec2 size,
                                float handleSize, const UiStyle& style) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    GameObject* object = rt->gameObject();
    Styled(object, style.sliderTrack, style.sliderTrackColor, style);
    auto* slider = object->AddComponent<Slider>();

    // The fill runs from the track's start to the handle, under the handle's far half: its area
    // is inset like the handle's and it reaches half a handle beyond the value on each side.
    RectTransform* fillArea = CreateElement(rt, "Fill Area", {0, 0});
    // With a track 300 wide and a handle of 40, the area runs from 20 to 280.
    fillArea->Stretch(handleSize * 0.5f, 0, handleSize * 0.5f, 0);
    RectTransform* fill = CreateElement(fillArea, "Fill", {0, 0});
    Image* fillImage = Styled(fill->gameObject(), style.sliderFill, style.sliderFillColor, style);
    // The fill lies over the track, so it must not take presses meant for the slider.
    fillImage->SetRaycastTarget(false);

    // The handle's centre travels from one end of the track to the other, inset by its half.
    RectTransform* handleArea = CreateElement(rt, "Handle Slide Area", {0, 0});
    handleArea->Stretch(handleSize * 0.5f, 0, handleSize * 0.5f, 0);
    RectTransform* handle = CreateElement(handleArea, "Handle", {0, 0});
    Image* handleImage =
        Styled(handle->gameObject(), style.sliderHandle, style.sliderHandleColor, style);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    fill->SetSizeDelta({handleSize, 0});
    // The height is relative to the track, whose height the slide area shares. A track of 20 and a
    // handle of 40 give 20, which added to a stretched height of 20 makes 40.
    handle->SetSizeDelta({handleSize, handleSize - size.y});
    // State feedback shows on the handle, not on the track image of the root.
    slider->SetTargetGraphic(handleImage);
    return slider;
}

Dropdown* UiFactory::CreateDropdown(Transform* parent, std::string name,
                                    const std::vector<std::string>& options, glm::vec2 size,
                                    const UiStyle& style) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    GameObject* object = rt->gameObject();
    Styled(object, style.dropdownField, style.dropdownFieldColor, style);
    auto* dropdown = object->AddComponent<Dropdown>();
    // Zero without arrow art, so the caption then uses that room too. For a field 80 high the
    // arrow is 44 wide; the caption ends 68 from the right edge and the arrow begins at 62, a gap
    // of 6.
    const float arrow = style.dropdownArrow ? size.y * 0.55f : 0.0f;
    Text* caption = Label(rt, "Label", "", style, style.textColor, TextAnchor::MiddleLeft);
    Rt(caption->gameObject())->Stretch(24.0f, 0, 24.0f + arrow, 0);
    caption->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    if (style.dropdownArrow) {
        Image* image = CreateImage(rt, "Arrow", glm::vec2(arrow), style.dropdownArrow);
        RectTransform* a = Rt(image->gameObject());
        // Anchor and pivot at the middle of the right edge make the position below an offset from
        // that edge; -18 moves the arrow inwards.
        a->SetAnchors({1, 0.5f}, {1, 0.5f});
        a->SetPivot({1, 0.5f});
        a->SetAnchoredPosition({-18.0f, 0});
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
    }
    dropdown->listStyle = style.dropdownList;
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(options);
    return dropdown;
}

InputField* UiFactory::CreateInputField(Transform* parent, std::string name,
                                        std::string placeholder, glm::vec2 size,
                                        const UiStyle& style) {
    RectTransform* rt = CreateElement(parent, std::move(name), size);
    GameObject* object = rt->gameObject();
    Styled(object, style.inputField, style.inputFieldColor, style);
    auto* field = object->AddComponent<InputField>();
    field->SetTransition(Transition::None);
    RectTransform* area = CreateElement(rt, "Text Area", {0, 0});
    area->Stretch(22.0f, 6.0f, 22.0f, 6.0f);
    // Both texts overflow instead of wrapping, so a long line runs past this area and the mask
    // cuts it off inside the field's edges.
    area->gameObject()->AddComponent<RectMask>();
    Text* hint = Label(area, "Placeholder", std::move(placeholder), style, style.placeholderColor,
                       TextAnchor::MiddleLeft);
    hint->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Text* text = Label(area, "Text", "", style, style.textColor, TextAnchor::MiddleLeft);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // Copied once here; a later change of the text colour has to set the caret as well.
    field->caretColor = style.textColor;
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

ScrollRect* UiFactory::CreateScrollView(Transform* parent, std::string name, glm::vec2 size,
                                        const UiStyle& style) {
    Image* panel = CreatePanel(parent, std::move(name), size, style);
    GameObject* object = panel->gameObject();
    auto* scroll = object->AddComponent<ScrollRect>();
    RectTransform* viewport = CreateElement(object->transform(), "Viewport", {0, 0});
    // Keeps the content off the panel art's edge. With no panel sprite the viewport covers the
    // whole element.
    const float inset = style.panel ? 12.0f : 0.0f;
    viewport->Stretch(inset, inset, inset, inset);
    viewport->gameObject()->AddComponent<RectMask>();
    RectTransform* content = CreateElement(viewport, "Content", {0, size.y});
    // Anchored across the top edge with the pivot there too, so a greater height extends the
    // content downwards and its top stays in place.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // With the anchors spread horizontally, x is extra width beyond the viewport; 0 makes them
    // equally wide.
    content->SetSizeDelta({0, size.y});
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    return scroll;
}

}  // namespace Engine::UI
