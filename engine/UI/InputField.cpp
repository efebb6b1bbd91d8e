/*
 * Edits one line of text while focused and keeps the text component, placeholder and caret in step
 * with it. Text from code and from the keyboard passes the same character check and ends in Apply,
 * which stores it, shows it and reports the change. Focus starts and ends in the Activate and
 * Deactivate methods, whether selection or code asks for it, and Update reads input only while the
 * field is focused.
 */
#include "engine/UI/InputField.h"

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Input.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/Utf8.h"

namespace Engine::UI {

// Judges a character against the text kept so far, so a minus passes only as the first kept
// character of a number. Control characters are refused for every content type, which keeps line
// feeds and tabs out.
bool InputField::IsAllowed(const std::string& text, char32_t c) const {
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    const bool digit = c >= U'0' && c <= U'9';
    const bool leadingMinus = c == U'-' && text.empty();
    switch (contentType_) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return digit || leadingMinus;
        case ContentType::DecimalNumber:
            return digit || leadingMinus || (c == U'.' && text.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return false;
}

std::string InputField::Validate(const std::string& text) const {
    std::string out;
    std::size_t count = 0;
    for (char32_t c : DecodeUtf8(text)) {
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) {
            break;
        }
        // The check runs against the kept output, not the source: in an integer field "a-5"
        // becomes "-5", because the dropped letter leaves the output empty. Dropped characters
        // don't count towards the limit.
        if (IsAllowed(out, c)) {
            AppendUtf8(out, c);
            ++count;
        }
    }
    return out;
}

void InputField::SetText(std::string text) {
    Apply(Validate(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Apply(Validate(text), false);
}

void InputField::Apply(std::string text, bool notify) {
    // Unchanged text stops here, so a new limit or content type that removes nothing raises no
    // event.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    ShowText();
    blinkStart_ = Time::realtimeAsDouble();
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Apply(Validate(text_), true);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Apply(Validate(text_), true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

void InputField::ShowText() {
    if (Text* shown = textComponent_.Get()) {
        shown->SetText(text_);
    }
    if (Graphic* placeholder = placeholder_.Get()) {
        placeholder->SetEnabled(text_.empty());
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) {
        return;
    }
    // Set before selecting, because selection can come back through OnSelect; the guard above then
    // ends the second call.
    focused_ = true;
    blinkStart_ = Time::realtimeAsDouble();
    if (EventSystem::currentSelectedGameObject() != gameObject()) {
        EventSystem::SetSelectedGameObject(gameObject());
    }
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the selection is, so a call back through OnDeselect returns at once and
    // onEndEdit fires once per edit.
    focused_ = false;
    if (Image* caret = caret_.Get()) {
        caret->SetEnabled(false);
    }
    if (EventSystem::currentSelectedGameObject() == gameObject()) {
        EventSystem::SetSelectedGameObject(nullptr);
    }
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) {
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string edited = text_;
    std::size_t count = CodePointCount(edited);
    for (char32_t c : DecodeUtf8(Input::inputString())) {
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) {
            break;
        }
        if (IsAllowed(edited, c)) {
            AppendUtf8(edited, c);
            ++count;
        }
    }
    // Backspace acts after the typed characters, so when both arrive in one frame it removes the
    // newest one.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        PopLastCodePoint(edited);
    }
    Apply(std::move(edited), true);
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Copied because an onEndEdit handler may change the text before onSubmit runs.
        const std::string submitted = text_;
        DeactivateInputField();
        onSubmit.Invoke(submitted);
        return;
    }
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* shown = textComponent_.Get();
    if (!shown) {
        return;
    }
    Image* caret = caret_.Get();
    if (!caret) {
        GameObject* object = GameObject::Create<RectTransform>("Caret", shown->transform());
        caret = object->AddComponent<Image>();
        caret->SetRaycastTarget(false);
        caret_ = caret;
    }
    // Bring the text's layout up to date so the caret follows what was just typed.
    const Canvas* canvas = shown->canvas();
    shown->GetMesh(canvas ? canvas->scaleFactor() : 1.0f);
    const float lineHeight = shown->renderedLineHeight();
    auto* rt = static_cast<RectTransform*>(caret->transform());
    const auto* textRect = static_cast<const RectTransform*>(shown->transform());
    rt->SetAnchors(textRect->pivot(), textRect->pivot());  // the text's origin
    rt->SetPivot({0.0f, 0.0f});
    rt->SetSizeDelta({caretWidth, lineHeight * 0.85f});
    // The caret starts a fifth of a line below the end position: with a line height of 20 it is 17
    // tall and reaches from 4 below to 13 above.
    rt->SetAnchoredPosition(shown->endOfTextPosition() + glm::vec2(1.0f, -lineHeight * 0.2f));
    caret->SetColor(caretColor);
    bool lit = true;
    if (caretBlinkRate > 0.0f) {
        const double period = 1.0 / caretBlinkRate;
        // A rate of 0.5 gives a period of 2 seconds, lit for the first one. Text changes reset
        // blinkStart_, so the caret is lit right after them.
        lit = std::fmod(Time::realtimeAsDouble() - blinkStart_, period) < period * 0.5;
    }
    caret->SetEnabled(lit);
}

}  // namespace Engine::UI
