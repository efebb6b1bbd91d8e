#pragma once

#include <string>
#include <vector>

// One language the settings list offers.
struct LanguageInfo {
    std::string language;  // display name, in the language itself
    std::string flag;      // sprite name of its flag
};

// The languages in the order of the saved CurrentLanguage index.
struct LanguageResources {
    std::vector<LanguageInfo> listLanguage;
};
