/*
 * Answers both font queries by filling a fontconfig pattern, letting BestMatch complete and match
 * it, and copying the result into a Match. Fontconfig returns the nearest font it has, even one
 * that lacks what was asked for, so each query checks the found font before accepting it. Patterns
 * are held in PatternPtr, which destroys them on every return path.
 */
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "engine/UI/SystemFonts.h"

namespace Engine::UI::SystemFonts {
namespace {

struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a non-ASCII name can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

PatternPtr BestMatch(FcPattern* pattern) {
    // Fontconfig keeps its configuration and caches for the process; free them at exit (fonts
    // keep only file paths, nothing of fontconfig's).
    static const bool finiAtExit = [] {
        FcInit();
        std::atexit([] { FcFini(); });
        return true;
    }();
    (void)finiAtExit;
    // FcFontMatch expects a pattern that has been through both substitutions: the first applies
    // the configuration's rules, the second fills in properties still unset. They modify the
    // caller's pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(nullptr, pattern, &result));
}

std::string PatternString(FcPattern* pattern, const char* object, int index = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) == FcResultMatch && value) {
        // The string belongs to the pattern, so it is copied out before the pattern can be
        // destroyed.
        return reinterpret_cast<const char*>(value);
    }
    return {};
}

Match MatchOf(FcPattern* pattern) {
    Match match;
    match.file = PatternString(pattern, FC_FILE);
    // The result is not checked: when the property is missing, index keeps its initial 0.
    FcPatternGetInteger(pattern, FC_INDEX, 0, &match.index);
    match.family = PatternString(pattern, FC_FAMILY);
    match.style = PatternString(pattern, FC_STYLE);
    return match;
}

}  // namespace

std::optional<Match> ByFamily(std::string_view family, std::string_view style) {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    if (!style.empty()) {
        FcPatternAddString(pattern.get(), FC_STYLE,
                           reinterpret_cast<const FcChar8*>(std::string(style).c_str()));
    }
    PatternPtr found = BestMatch(pattern.get());
    if (!found) {
        return std::nullopt;
    }
    bool familyMatches = false;
    // A font can list several family names, for instance in different languages, and any of them
    // may match. PatternString gives an empty string past the last one, which ends the loop.
    for (int i = 0;; ++i) {
        const std::string name = PatternString(found.get(), FC_FAMILY, i);
        if (name.empty()) {
            break;
        }
        familyMatches = familyMatches || Lower(name) == Lower(family);
    }
    Match match = MatchOf(found.get());
    if (!familyMatches || match.file.empty()) {
        return std::nullopt;
    }
    // Reports the family as the caller spelled it: a request for "dejavu sans" that finds "DejaVu
    // Sans" returns "dejavu sans".
    match.family = std::string(family);
    return match;
}

std::optional<Match> ForCodePoint(char32_t codePoint) {
    PatternPtr pattern(FcPatternCreate());
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, codePoint);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
    // The pattern holds its own reference to the set, so this releases only the one from
    // FcCharSetCreate.
    FcCharSetDestroy(chars);
    PatternPtr found = BestMatch(pattern.get());
    FcCharSet* has = nullptr;
    if (!found || FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetHasChar(has, codePoint)) {
        return std::nullopt;
    }
    Match match = MatchOf(found.get());
    if (match.file.empty()) {
        return std::nullopt;
    }
    return match;
}

}  // namespace Engine::UI::SystemFonts
