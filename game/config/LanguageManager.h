#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Component.h"

// Puts the saved language (CurrenLanguage, an index into the catalogue's languages) in force for
// the string tables. Kept with the run's services after the player data: when it wakes it
// applies the saved choice, so the game starts in the language chosen last. Main thread only.
class LanguageManager : public Engine::Component {
public:
    // A language code to save as the player's choice when the manager wakes (the QA option
    // --language); cleared once applied. Empty: the saved choice stands.
    static inline std::string startLanguage;

    // The code of catalogue entry `index` ("en", "fr"...: its flag's name without "flag_"), or
    // "" when there is no such entry or no catalogue.
    static std::string CodeAt(int index);
    // The catalogue index of `code`, or -1.
    static int IndexOf(std::string_view code);
    // The string tables follow the saved choice (English when it names no language).
    static void ApplySaved();
    // The player chose entry `index`: saves it, switches the tables and posts CheckLanguage
    // (sent by `sender`), on which every shown text and language entry refreshes.
    static void Choose(int index, Engine::Component* sender);

protected:
    void Awake() override;

private:
    static void UseSaved();
};
