/*
 * Runs a table of byte strings through IsWellFormedUtf8 and EscapeIllFormedUtf8 and checks that
 * the two agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Utf8Sequence.h"

using namespace Engine;

TEST(Utf8Sequence, WellFormedTextPassesAndEveryIllFormedByteIsEscaped) {
    struct Case {
        const char* what;
        std::string text;
        std::string escaped;  // what EscapeIllFormedUtf8 returns
    };
    // The NUL case passes an explicit length, since a plain literal would end the string at the
    // NUL. In the expected column "\\x80" is four printable characters, whereas "\x80" is one
    // byte.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII with a NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"highest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"stray continuation", "a\x80z", "a\\x80z"},
        {"bytes never in UTF-8", "\xff\xfe", "\\xFF\\xFE"},
        {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"overlong three bytes", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"truncated at the end", "ok\xe2\x82", "ok\\xE2\\x82"},
        {"lead byte then ASCII", "\xc3(", "\\xC3("},
        {"well-formed after an ill-formed byte", "\xff\xc3\xa9", "\\xFF\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text is well-formed exactly when escaping leaves it alone, so the table needs no
        // separate flag: "a\x80z" differs from its escaped form and must be rejected.
        EXPECT_EQ(IsWellFormedUtf8(c.text), c.text == c.escaped);
        EXPECT_EQ(EscapeIllFormedUtf8(c.text), c.escaped);
        EXPECT_TRUE(IsWellFormedUtf8(c.escaped));
    }
}
