// Our floating-point parsing for standard libraries without it must read what from_chars
// reads, and refuse what it refuses.
#include <charconv>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/NumberParse.h"

using platform::ParseFloatingChars;

TEST(NumberParse, FloatingFallbackAgreesWithFromChars) {
    // Plain, signed, exponent, trailing text, leading dot, hex prefix, infinity, spaces, plus,
    // empty, letters, and a value past float's range.
    const char* cases[] = {"1.5", "-0.25", "3e2", "12abc", ".5", "0x1p3", "-0x10", "inf",
                           " 1",  "+1",    "",    "abc",   "-",  "1e60",  "2.75 ", "1e-3"};
    for (const char* text : cases) {
        const char* last = text + std::strlen(text);
        float expected = -7.f, actual = -7.f;
        const auto want = std::from_chars(text, last, expected);
        const auto got = ParseFloatingChars(text, last, actual);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        EXPECT_EQ(got.ptr - text, want.ptr - text) << '"' << text << '"';
        if (want.ec == std::errc()) {
            EXPECT_EQ(actual, expected) << '"' << text << '"';
        }
    }
}
