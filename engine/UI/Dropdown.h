#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/Selectable.h"

namespace Engine::UI {

class Font;
class Image;
class Text;

struct DropdownOption {
    std::string text;
    SpriteRef image;
};

// The look of a dropdown's popup list. Sizes in canvas units.
struct DropdownListStyle {
    SpriteRef background;  // sliced; none draws a plain panel
    glm::vec4 backgroundColor{1.0f};
    SpriteRef itemBackground;  // sliced; none draws plain rows
    glm::vec4 itemColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 selectedItemColor{0.85f, 0.93f, 1.0f, 1.0f};
    SpriteRef checkmark;         // drawn on the chosen row when set
    std::shared_ptr<Font> font;  // none: the caption's font
    int fontSize = 0;            // 0: the caption's size
    glm::vec4 textColor{0.2f, 0.2f, 0.25f, 1.0f};
    float itemHeight = 64.0f;
    float padding = 8.0f;
    int maxVisibleItems = 5;  // more scroll
    int sortingOrder = 30000;
};

// A choice of one option from a list. Clicking it opens a popup list under the root canvas,
// drawn above everything (its own canvas at `listStyle.sortingOrder`) with a full-screen
// blocker behind it; clicking a row picks that option, clicking anywhere else closes the list.
// The caption shows the chosen option's text (and image).
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    const std::vector<DropdownOption>& options() const { return options_; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& captions);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; calls onValueChanged when it changed.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Event<int> onValueChanged;

    Text* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* image);

    DropdownListStyle listStyle;

    bool isExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    void RefreshShownValue();

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int value, bool notify);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace Engine::UI
