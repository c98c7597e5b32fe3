// Correcting typed bits in place, and complementing a field's bits.
#include "engine/conversions.h"

#include <gtest/gtest.h>

#include <string>

namespace bitmora {
namespace {

// check_bits edits the buffer in place and returns whether it replaced anything. In "ab01\t 2z"
// the letters, the tab and the 2 each become 1 while the blank stays, which gives "11011 11".
TEST(CheckBits, ReplacesAnythingButBitsAndBlanksWithOne) {
    struct Case {
        // May be smaller than the text, and zero or less means that nothing is examined.
        int n;
        std::string text;
        std::string corrected;
        bool changed;
    };
    // The literal with the zero byte is split because "\0" and "\xff" would otherwise absorb the
    // digits after them; its explicit length keeps the zero byte from ending the string.
    const Case cases[] = {
        {8, "0000000x", "00000001", true},
        {8, "00000101", "00000101", false},
        {8, "0 1 0 1 ", "0 1 0 1 ", false},  // blanks pass
        {8, "ab01\t 2z", "11011 11", true},
        {8, std::string("0\0" "1\xff" "0-+.", 8), "01110111", true},
        {16, "0000000000000002", "0000000000000001", true},
        {32, std::string(31, '0') + "I", std::string(31, '0') + "1", true},
        // Only the first n characters are examined.
        {3, "xxxxx", "111xx", true},
        {4, "0101xyz", "0101xyz", false},
        {0, "x", "x", false},
        {-1, "x", "x", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(check_bits(c.n, text.data()), c.changed) << "n " << c.n << " \"" << c.text << '"';
        // Compares the whole string, so a change beyond the first n characters would show.
        EXPECT_EQ(text, c.corrected) << "n " << c.n << " \"" << c.text << '"';
    }
}

TEST(FlipBits, ComplementsBitsAndBlanksEverythingElse) {
    struct Case {
        int n;
        std::string source;
        // Filled with question marks, so positions flip_bits leaves alone stay recognizable: with
        // n 3, "0101" gives "101?".
        std::string target_before;
        std::string target_after;
    };
    const Case cases[] = {
        {8, "00000101", "????????", "11111010"},
        {8, "11111111", "????????", "00000000"},
        {8, "101     ", "????????", "010     "},  // a short field stays short
        {8, "1x0 ?   ", "????????", "0 1     "},
        {16, "0000000000000101", std::string(16, '?'), "1111111111111010"},
        {3, "0101", "????", "101?"},
        {0, "01", "ab", "ab"},
        {-2, "01", "ab", "ab"},
    };
    for (const Case& c : cases) {
        std::string target = c.target_before;
        flip_bits(c.n, c.source.data(), target.data());
        EXPECT_EQ(target, c.target_after) << "n " << c.n << " \"" << c.source << '"';
    }
}

// Holds for fields of bits and blanks; any other character turns into a blank on the first pass
// and cannot come back.
TEST(FlipBits, TwiceGivesTheFieldBackBlanksIncluded) {
    for (const std::string original : {"00000101", "1 0 1   ", "        ", "0110100111010001"}) {
        const int n = static_cast<int>(original.size());
        std::string once(original.size(), '?');
        std::string twice(original.size(), '?');
        flip_bits(n, original.data(), once.data());
        flip_bits(n, once.data(), twice.data());
        EXPECT_EQ(twice, original);
    }
}

// Each position must be read before it is overwritten; the x still becomes a blank.
TEST(FlipBits, SourceAndTargetMayBeTheSameBuffer) {
    std::string field = "0011 x01";
    flip_bits(8, field.data(), field.data());
    EXPECT_EQ(field, "1100  10");
}

}  // namespace
}  // namespace bitmora
