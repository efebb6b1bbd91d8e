#pragma once

#include <string>
#include <string_view>
#include <vector>

// One language the settings list offers.
struct LanguageInfo {
    std::string language;  // display name, in the language itself
    std::string flag;      // sprite name of its flag
};

// The language's code, its flag's name without "flag_" ("fr" for "flag_fr"): the name of its
// string table.
inline std::string LanguageCode(const LanguageInfo& info) {
    constexpr std::string_view prefix = "flag_";
    return info.flag.rfind(prefix, 0) == 0 ? info.flag.substr(prefix.size()) : info.flag;
}

// The languages in the order of the saved CurrentLanguage index.
struct LanguageResources {
    std::vector<LanguageInfo> listLanguage;
};
