/*
 * Fills one row of the language list and keeps its check mark in step with the saved choice.
 * ChooseLanguage only passes the index to LanguageManager; the mark changes in Check, which
 * compares the index with GameData and runs after SetData, on enable and on each CheckLanguage
 * event.
 */
#include "game/rewards/LanguageItem.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/config/LanguageManager.h"

void LanguageItem::SetData(int value) {
    index = value;
    const GameConfig* config = GameConfig::TryInstance();
    const LanguageResources* languages = config ? config->languageResources.get() : nullptr;
    // With no config, or an index outside the list, the name and flag stay as they were; the mark
    // is still updated below.
    if (languages && index >= 0 && index < static_cast<int>(languages->listLanguage.size())) {
        const LanguageInfo& entry = languages->listLanguage[static_cast<std::size_t>(index)];
        languageName = entry.language;
        if (Engine::UI::Text* text = nameText.Get()) {
            text->SetText(entry.language);
        }
        // A flag without a sprite resource keeps the image's present sprite.
        if (Engine::UI::Image* image = flag.Get();
            image && Engine::Resources::Exists("sprites/" + entry.flag)) {
            image->SetSprite(Engine::SpriteLibrary::Get(entry.flag));
        }
    }
    Check();
}

void LanguageItem::ChooseLanguage() {
    LanguageManager::Choose(index, this);
}

bool LanguageItem::IsChecked() const {
    return checkIcon && checkIcon->activeSelf();
}

void LanguageItem::Check() {
    const GameData* data = GameData::TryInstance();
    if (Engine::GameObject* mark = checkIcon.Get()) {
        mark->SetActive(data && data->CurrenLanguage() == index);
    }
}

void LanguageItem::OnEnable() {
    if (!listening_) {
        listener_ = Halvek::EventCallback::Bind(this, &LanguageItem::OnCheckLanguage);
        Halvek::EventDispatcher::RegisterListener(Halvek::EventID::CheckLanguage, listener_);
        listening_ = true;
    }
    // Events posted while the row was disabled were not heard, so the mark is read afresh.
    Check();
}

void LanguageItem::OnDisable() {
    if (listening_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::CheckLanguage, listener_);
        listening_ = false;
    }
}

void LanguageItem::OnCheckLanguage(Engine::Component*, const std::any&) {
    Check();
}
