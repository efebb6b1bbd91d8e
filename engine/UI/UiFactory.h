#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Sprite.h"
#include "engine/UI/Dropdown.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Engine::UI {

class Button;
class Font;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// The look the factory gives new controls: sprites (sliced where they have a border; without
// one a plain colour is drawn), colours and the font. Sizes in canvas units.
struct UiStyle {
    std::shared_ptr<Font> font;  // none: Font::Default()
    int fontSize = 30;
    glm::vec4 textColor{0.22f, 0.24f, 0.33f, 1.0f};
    glm::vec4 buttonTextColor{1.0f};
    // Sprite pixels per canvas unit (art drawn at twice the reference size uses 2).
    float pixelsPerUnit = 1.0f;

    SpriteRef panel;
    glm::vec4 panelColor{1.0f};
    SpriteRef button;
    glm::vec4 buttonColor{0.27f, 0.62f, 0.93f, 1.0f};
    SpriteRef sliderTrack;
    glm::vec4 sliderTrackColor{0.85f, 0.88f, 0.93f, 1.0f};
    SpriteRef sliderFill;
    glm::vec4 sliderFillColor{0.27f, 0.62f, 0.93f, 1.0f};
    SpriteRef sliderHandle;
    glm::vec4 sliderHandleColor{1.0f};
    SpriteRef toggleBackground;
    glm::vec4 toggleBackgroundColor{0.85f, 0.88f, 0.93f, 1.0f};
    SpriteRef checkmark;
    glm::vec4 checkmarkColor{0.27f, 0.62f, 0.93f, 1.0f};
    SpriteRef inputField;
    glm::vec4 inputFieldColor{1.0f};
    glm::vec4 placeholderColor{0.6f, 0.63f, 0.7f, 1.0f};
    SpriteRef dropdownField;
    glm::vec4 dropdownFieldColor{1.0f};
    SpriteRef dropdownArrow;  // drawn at the field's right end when set
    DropdownListStyle dropdownList;
};

// Builds the usual control trees the way an editor would, ready to be arranged: each new
// element is centred on its parent at `size` (move it with its RectTransform). Children are
// named as below so tests can click them by path ("Canvas/Play", "Canvas/Volume/Handle Slide
// Area/Handle"). Main thread; inside a build scope the objects wake when it closes.
class UiFactory {
public:
    // A root canvas with a scaler matching the reference resolution's width (0) or height (1).
    static GameObject* CreateCanvas(std::string name, glm::vec2 referenceResolution = {540, 960},
                                    float matchWidthOrHeight = 0.0f, int sortingOrder = 0);
    // An empty element.
    static RectTransform* CreateElement(Transform* parent, std::string name, glm::vec2 size);
    static Image* CreateImage(Transform* parent, std::string name, glm::vec2 size,
                              SpriteRef sprite = nullptr, glm::vec4 color = glm::vec4(1.0f));
    // A panel from style.panel.
    static Image* CreatePanel(Transform* parent, std::string name, glm::vec2 size,
                              const UiStyle& style);
    static Text* CreateText(Transform* parent, std::string name, std::string text, glm::vec2 size,
                            const UiStyle& style);
    // Image + Button (scale transition) + child "Text".
    static Button* CreateButton(Transform* parent, std::string name, std::string label,
                                glm::vec2 size, const UiStyle& style);
    // Background + Toggle, child "Background/Checkmark"; child "Label" right of the box when
    // `label` is not empty (`size` is the box).
    static Toggle* CreateToggle(Transform* parent, std::string name, std::string label,
                                glm::vec2 size, const UiStyle& style);
    // Track image + Slider, "Fill Area/Fill", "Handle Slide Area/Handle" (a square handle as
    // tall as `handleSize`).
    static Slider* CreateSlider(Transform* parent, std::string name, glm::vec2 size,
                                float handleSize, const UiStyle& style);
    // Field image + Dropdown, children "Label" and "Arrow".
    static Dropdown* CreateDropdown(Transform* parent, std::string name,
                                    const std::vector<std::string>& options, glm::vec2 size,
                                    const UiStyle& style);
    // Field image + InputField, "Text Area" (masked) holding "Placeholder" and "Text".
    static InputField* CreateInputField(Transform* parent, std::string name,
                                        std::string placeholder, glm::vec2 size,
                                        const UiStyle& style);
    // Panel + ScrollRect, "Viewport" (masked) holding "Content", anchored to the top and as
    // wide as the viewport (vertical lists; set anchors for other shapes).
    static ScrollRect* CreateScrollView(Transform* parent, std::string name, glm::vec2 size,
                                        const UiStyle& style);
};

}  // namespace Engine::UI
