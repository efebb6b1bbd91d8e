#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Length in bytes (1 to 4) of the well-formed UTF-8 sequence that starts at `text[at]`, or 0 when
// the bytes there are ill-formed: a stray continuation byte, a truncated sequence, an overlong
// form, a surrogate or a value past U+10FFFF. The decoded code point goes to `codePoint` if given.
int WellFormedUtf8Length(std::string_view text, std::size_t at, char32_t* codePoint = nullptr);

bool IsWellFormedUtf8(std::string_view text);

// `text` with every byte that is not part of a well-formed sequence written as "\xNN" (two
// upper-case hex digits); well-formed text comes back unchanged.
std::string EscapeIllFormedUtf8(std::string_view text);

}  // namespace Engine
