/*
 * Converts between UTF-8 bytes and code points for text editing and counting. DecodeUtf8 sets the
 * rule for malformed input, and CodePointCount inherits it by decoding the text and taking the
 * length.
 */
#include "engine/UI/Utf8.h"

#include "engine/Core/Utf8Sequence.h"

namespace Engine::UI {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // There are never more code points than bytes, so this one reservation is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const int length = WellFormedUtf8Length(text, i, &cp);
        if (length == 0) {
            out.push_back(U'\uFFFD');
            // Moving on by a single byte lets decoding pick up again at the next well-formed
            // sequence.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool PopLastCodePoint(std::string& text) {
    if (text.empty()) {
        return false;
    }
    // For "a" followed by a three-byte character, end goes 3, 2, 1 and "a" remains.
    std::size_t end = text.size() - 1;
    // Step back over continuation bytes, at most three.
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
         ++k) {
        --end;
    }
    text.resize(end);
    return true;
}

std::size_t CodePointCount(std::string_view text) {
    return DecodeUtf8(text).size();
}

}  // namespace Engine::UI
