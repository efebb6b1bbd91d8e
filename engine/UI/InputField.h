#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Selectable.h"

namespace Engine::UI {

class Image;
class Text;

enum class ContentType {
    Standard,
    // Digits, with one leading minus sign.
    IntegerNumber,
    // Digits and one decimal point, with one leading minus sign.
    DecimalNumber,
    // ASCII letters and digits.
    Alphanumeric,
};

// A one-line text box. Pressing it selects it in the event system and starts editing: the text
// typed (Input::inputString) is appended at the end where a blinking caret stands, Backspace
// removes the last character and Return ends the edit; pressing anywhere else ends it too.
// Characters the content type does not allow, and characters past the limit, are dropped.
// The text is shown in `textComponent`; `placeholder` is shown while the text is empty.
class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    const std::string& text() const { return text_; }
    // Keeps the allowed characters (up to the limit); calls onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    // 0 means no limit; counts characters, not bytes.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    glm::vec4 caretColor{0.2f, 0.2f, 0.25f, 1.0f};
    // Canvas units.
    float caretWidth = 3.0f;
    // Blinks per second; 0 keeps the caret lit.
    float caretBlinkRate = 0.85f;

    bool isFocused() const { return focused_; }
    // Starts or ends editing (ending calls onEndEdit).
    void ActivateInputField();
    void DeactivateInputField();

    // The text after every change made by typing or SetText.
    Event<std::string> onValueChanged;
    // The text when an edit ends (Return, a press elsewhere, deactivation).
    Event<std::string> onEndEdit;
    // The text when Return ended the edit.
    Event<std::string> onSubmit;

    void OnSelect() override;
    void OnDeselect() override;

    // True when `c` may follow `text` under this field's content type.
    bool IsAllowed(const std::string& text, char32_t c) const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::string Validate(const std::string& text) const;
    void Apply(std::string text, bool notify);
    void ShowText();
    void UpdateCaret();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Image> caret_;
    bool focused_ = false;
    double blinkStart_ = 0.0;
};

}  // namespace Engine::UI
