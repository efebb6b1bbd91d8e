#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The fonts installed on the system, as the last place to look after the game's own fonts. The
// desktop build asks fontconfig; a platform without a font service finds none.
namespace Engine::UI::SystemFonts {

struct Match {
    std::filesystem::path file;
    int index = 0;  // the font's number in a collection
    std::string family;
    std::string style;
};

// The installed font of `family` closest to `style`, or none when no font of that family is
// installed.
std::optional<Match> ByFamily(std::string_view family, std::string_view style);
// An installed font that has `codePoint`, or none.
std::optional<Match> ForCodePoint(char32_t codePoint);

}  // namespace Engine::UI::SystemFonts
