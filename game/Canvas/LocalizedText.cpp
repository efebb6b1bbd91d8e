/*
 * Turns a string-table key into text on a UI Text and re-renders it on each CheckLanguage while
 * enabled. Localize finds or adds the component and SetKey stores the key, then both the event and
 * enabling go through Refresh, which compares the Text with the last written value to detect other
 * writers.
 */
#include "game/Canvas/LocalizedText.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Text.h"
#include "game/core/Localization.h"

void LocalizedText::SetKey(std::string key, std::vector<std::string> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    // Forgetting the last write lets the new key replace whatever the Text holds now; otherwise
    // Refresh could take that text for another writer's and drop the key.
    wrote_ = false;
    Refresh();
}

void LocalizedText::Refresh() {
    Engine::UI::Text* text = gameObject()->GetComponent<Engine::UI::Text>();
    if (!text || key_.empty()) {
        return;
    }
    if (wrote_ && text->text() != shown_) {
        // Another writer owns the text now.
        key_.clear();
        args_.clear();
        wrote_ = false;
        return;
    }
    std::string value = args_.empty() ? Halvek::Localization::Text(key_)
                                      : Halvek::Localization::Format(key_, args_);
    if (text->text() != value) {
        text->SetText(value);
    }
    shown_ = std::move(value);
    wrote_ = true;
}

void LocalizedText::OnEnable() {
    if (!listening_) {
        listener_ = Halvek::EventCallback::Bind(this, &LocalizedText::OnCheckLanguage);
        Halvek::EventDispatcher::RegisterListener(Halvek::EventID::CheckLanguage, listener_);
        listening_ = true;
    }
    // CheckLanguage is not heard while disabled, so a language change made meanwhile is caught up
    // here.
    Refresh();
}

void LocalizedText::OnDisable() {
    if (listening_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::CheckLanguage, listener_);
        listening_ = false;
    }
}

void LocalizedText::OnCheckLanguage(Engine::Component*, const std::any&) {
    Refresh();
}

LocalizedText* Localize(Engine::UI::Text* text, std::string key, std::vector<std::string> args) {
    if (!text) {
        return nullptr;
    }
    auto* localized = text->gameObject()->GetComponent<LocalizedText>();
    if (!localized) {
        localized = text->gameObject()->AddComponent<LocalizedText>();
    }
    localized->SetKey(std::move(key), std::move(args));
    return localized;
}

LocalizedText* LocalizeIfKey(Engine::UI::Text* text, const std::string& textOrKey) {
    if (!text) {
        return nullptr;
    }
    if (Halvek::Localization::HasKey(textOrKey)) {
        return Localize(text, textOrKey);
    }
    // A LocalizedText already on the object is left in place; its next Refresh sees the differing
    // text and drops its key.
    text->SetText(textOrKey);
    return nullptr;
}
