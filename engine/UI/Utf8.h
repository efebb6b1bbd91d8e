#pragma once

#include <string>
#include <string_view>

namespace Engine::UI {

// Code points of UTF-8 text; malformed sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// Removes the last code point (not just its last byte); false when the text was empty.
bool PopLastCodePoint(std::string& text);
// Number of code points.
std::size_t CodePointCount(std::string_view text);

}  // namespace Engine::UI
