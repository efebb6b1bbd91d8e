/*
 * Turns the saved language index into a code and puts that code in force. On waking, a start code
 * is first saved as an index; Choose saves the picked index, and both then go through ApplySaved.
 * It selects the string table and then sets the font language from the resulting code.
 * CheckLanguage is posted last, so its listeners find both already switched.
 */
#include "game/config/LanguageManager.h"

#include "engine/Core/Log.h"
#include "engine/UI/Font.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Localization.h"

namespace {

const LanguageResources* Languages() {
    const GameConfig* config = GameConfig::TryInstance();
    return config ? config->languageResources.get() : nullptr;
}

}  // namespace

std::string LanguageManager::CodeAt(int index) {
    const LanguageResources* languages = Languages();
    if (!languages || index < 0 || index >= static_cast<int>(languages->listLanguage.size())) {
        return {};
    }
    return LanguageCode(languages->listLanguage[static_cast<std::size_t>(index)]);
}

int LanguageManager::IndexOf(std::string_view code) {
    const LanguageResources* languages = Languages();
    const int count = languages ? static_cast<int>(languages->listLanguage.size()) : 0;
    for (int i = 0; i < count; ++i) {
        if (CodeAt(i) == code) {
            return i;
        }
    }
    return -1;
}

void LanguageManager::ApplySaved() {
    UseSaved();
    // The fonts follow: Chinese characters in the language's own forms, shaping by its rules.
    Engine::UI::Font::SetLanguage(Halvek::Localization::Code());
}

void LanguageManager::UseSaved() {
    const GameData* data = GameData::TryInstance();
    const int index = data ? data->CurrenLanguage() : 0;
    const std::string code = CodeAt(index);
    // Empty when the catalogue is missing, the index is out of range (3 in a list of 3) or the
    // entry has no flag name. Index 0 falls back to English without a warning.
    if (code.empty()) {
        if (data && index != 0) {
            Engine::Log::Warning("The saved language {} is not in the list; the game is in English",
                                 index);
        }
        Halvek::Localization::Use(Halvek::Localization::kEnglish);
        return;
    }
    Halvek::Localization::Use(code);
}

void LanguageManager::Choose(int index, Engine::Component* sender) {
    if (GameData* data = GameData::TryInstance()) {
        data->SetCurrenLanguage(index);
    }
    // Reads the index back from the player data, so the save must come first; in the other order
    // the previous language would be applied again.
    ApplySaved();
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::CheckLanguage, sender);
}

void LanguageManager::Awake() {
    if (!startLanguage.empty()) {
        const int index = IndexOf(startLanguage);
        if (GameData* data = GameData::TryInstance(); data && index >= 0) {
            data->SetCurrenLanguage(index);
        } else {
            Engine::Log::Warning("--language {}: not a language of the list", startLanguage);
        }
        startLanguage.clear();
    }
    // Taken before ApplySaved so the two codes can be compared: "fr" before and after posts
    // nothing.
    const std::string before = Halvek::Localization::Code();
    ApplySaved();
    if (Halvek::Localization::Code() != before) {
        // Texts shown before the player data woke (the splash's) take the saved language.
        Halvek::EventDispatcher::PostEvent(Halvek::EventID::CheckLanguage, this);
    }
}
