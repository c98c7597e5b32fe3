// Reading the value field: a fixed field width per kind that counts leading
// blanks and zeros, blanks dropped anywhere, a comma ending the field, and
// status 64 for anything that is not a number of the kind.
#include "engine/conversions.h"
#include "engine/kinds.h"

#include "kind_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace bitmora {
namespace {

using test::value_text;

// The value is widened to 64 bits so that one table of cases can serve all four kinds.
struct ReadResult {
    std::int32_t status;
    std::int64_t value;
};

ReadResult read_as_kind(int kind, const std::string& text) {
    // The status -1 is neither success nor a conversion error, so it shows that the callback was
    // not run, as happens when the number is no kind.
    ReadResult result{-1, 0};
    with_kind_type(kind, [&](auto zero) {
        // The type of the argument selects the kind that read_decimal_field reads, and with it the
        // field width and the range.
        decltype(zero) value = 0;
        result.status = read_decimal_field(text, value);
        result.value = value;
    });
    return result;
}

struct Case {
    int kind;
    std::string text;  // padded with blanks to 25 characters before reading
    std::int32_t status;
    std::int64_t value;  // looked at only for status 0
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Padding to 25 characters goes past the widest field, the 23 of kind 8, so here the field
        // is cut by its own width and not by the end of the text.
        const ReadResult result = read_as_kind(c.kind, value_text(c.text));
        EXPECT_EQ(result.status, c.status) << "kind " << c.kind << " text \"" << c.text << '"';
        // The value is compared only when a success was both expected and reported; after an error
        // these tests promise nothing about it.
        if (c.status == 0 && result.status == 0) {
            EXPECT_EQ(result.value, c.value) << "kind " << c.kind << " text \"" << c.text << '"';
        }
    }
}

constexpr std::int32_t ERR = INPUT_CONVERSION_ERROR;

TEST(ReadDecimalField, ConversionErrorIsSixtyFour) { EXPECT_EQ(INPUT_CONVERSION_ERROR, 64); }

TEST(ReadDecimalField, EmptyBlankAndSignOnlyFieldsAreZero) {
    std::vector<Case> cases;
    for (int kind : {1, 2, 4, 8}) {
        for (const char* text : {"", "+", "-", "-   ", "   +", " - "}) {
            cases.push_back({kind, text, 0, 0});
        }
    }
    expect_cases(cases);
}

TEST(ReadDecimalField, BothEndsOfEveryKindsRange) {
    // Several kind 8 texts lie just past a multiple of 2 to the 64th: 18446744073709551617 and
    // 36893488147419103233 would both turn into 1 in arithmetic that wraps, so a check made only
    // on the final 64-bit result would accept them.
    expect_cases({
        {1, "127", 0, 127},
        {1, "+127", 0, 127},
        {1, "-128", 0, -128},
        {1, "128", ERR, 0},
        {1, "-129", ERR, 0},
        {2, "32767", 0, 32767},
        {2, "-32768", 0, -32768},
        {2, "32768", ERR, 0},
        {2, "-32769", ERR, 0},
        {4, "2147483647", 0, 2147483647},
        {4, "-2147483648", 0, -2147483647 - 1},
        {4, "2147483648", ERR, 0},
        {4, "-2147483649", ERR, 0},
        {4, "123456789012", ERR, 0},
        {8, "9223372036854775807", 0, std::numeric_limits<std::int64_t>::max()},
        {8, "-9223372036854775808", 0, std::numeric_limits<std::int64_t>::min()},
        {8, "9223372036854775808", ERR, 0},
        {8, "-9223372036854775809", ERR, 0},
        {8, "99999999999999999999", ERR, 0},
        // Magnitudes beyond 64 bits must not wrap round into the range.
        {8, "18446744073709551615", ERR, 0},
        {8, "18446744073709551616", ERR, 0},
        {8, "18446744073709551617", ERR, 0},
        {8, "-18446744073709551615", ERR, 0},
        {8, "36893488147419103233", ERR, 0},
        {8, "00000000000000000000001", 0, 1},
        {8, "99999999999999999999999", ERR, 0},
    });
}

template <typename Int>
void expect_range_checked_exactly() {
    using Limits = std::numeric_limits<Int>;
    const int kind = static_cast<int>(sizeof(Int));
    const std::string largest = test::reference_decimal(Limits::max());
    const std::string smallest = test::reference_decimal(Limits::min());
    // One past each end, formed by hand: the last digit goes up by one.
    std::string above = largest;
    // Raising the last character works only because no limit ends in 9: the largest values end in
    // 7 and the smallest in 8. For kind 1 this turns 127 into 128.
    above.back() = static_cast<char>(above.back() + 1);
    std::string below = smallest;
    // The sign stays in front, so a larger last digit means a smaller value: -128 becomes -129.
    below.back() = static_cast<char>(below.back() + 1);
    expect_cases({
        {kind, largest, 0, Limits::max()},
        {kind, "+" + largest, 0, Limits::max()},
        {kind, smallest, 0, Limits::min()},
        {kind, above, ERR, 0},
        {kind, below, ERR, 0},
        // The most negative value's magnitude, without its sign, is not a value.
        {kind, smallest.substr(1), ERR, 0},
        {kind, "+" + smallest.substr(1), ERR, 0},
    });
}

TEST(ReadDecimalField, RangeCheckIsExactForEachKind) {
    expect_range_checked_exactly<std::int8_t>();
    expect_range_checked_exactly<std::int16_t>();
    expect_range_checked_exactly<std::int32_t>();
    expect_range_checked_exactly<std::int64_t>();
}

TEST(ReadDecimalField, BlanksAnywhereAreDropped) {
    std::vector<Case> cases;
    for (int kind : {1, 2, 4, 8}) {
        cases.push_back({kind, "1 2", 0, 12});
        cases.push_back({kind, "- 5", 0, -5});
        cases.push_back({kind, " 7 ", 0, 7});
        cases.push_back({kind, "007", 0, 7});
        cases.push_back({kind, "-0", 0, 0});
        cases.push_back({kind, "+ 1 2", 0, 12});
    }
    // These two texts are exactly 7 characters, the whole field of kind 1, so the 8 is still read.
    // Only the sign differs, and 128 is in range only when negative.
    cases.push_back({1, "- 1 2 8", 0, -128});
    cases.push_back({1, "+ 1 2 8", ERR, 0});
    expect_cases(cases);
}

TEST(ReadDecimalField, AnythingButBlanksSignAndDigitsIsAnError) {
    std::vector<Case> cases;
    for (int kind : {1, 2, 4, 8}) {
        // Each text has at most 7 characters, so the bad one lies inside the field even for kinds
        // 1 and 2. The last literal is written in two parts because a hex escape takes every hex
        // digit after it and would swallow the 5.
        for (const char* text : {"12a", "0x1F", "1.0", "1e3", "--5", "+-5", "-+5", "5-", "1-2", "+5+",
                                 "- -5", "\t5", "5\t", "a", "A", "f", "F", "_1", "1_0", "=1", "(1)",
                                 "\x01", "1\x7f", "\x80", "\xe2\x88\x92" "5"}) {
            cases.push_back({kind, text, ERR, 0});
        }
    }
    expect_cases(cases);
}

TEST(ReadDecimalField, AnEmbeddedNulIsAnError) {
    // The length is passed because a string built from a plain pointer would end at the NUL. The
    // second literal is split so that the 5 is not read as part of an octal escape.
    expect_cases({{1, std::string("1\0", 2), ERR, 0}, {8, std::string("\0" "5", 2), ERR, 0}});
}

TEST(ReadDecimalField, FieldWidthCountsLeadingBlanksAndZeros) {
    // The cut comes before blanks are dropped and before the range is checked. "  -32768" has 8
    // characters, so kind 2 sees "  -3276" and reads -3276, while "1000000" fits the 7 of kind 1
    // whole and is out of range.
    expect_cases({
        // Kinds 1 and 2 read 7 characters, kind 4 reads 12, kind 8 reads 23.
        {1, "0000000127", 0, 0},
        {1, "000000127", 0, 1},
        {1, "0000127", 0, 127},
        {2, "  -32768", 0, -3276},
        {2, "000032767", 0, 327},
        {4, "  -2147483648", 0, -214748364},
        {4, "0000000000001", 0, 0},
        {4, "000000000001", 0, 1},
        {8, "    -9223372036854775808", 0, -922337203685477580},
        {8, "   -9223372036854775808", 0, std::numeric_limits<std::int64_t>::min()},
        {8, "000000000000000000000001", 0, 0},
        // Cut by the width, a text out of range can read as one in range.
        {1, "1000000", ERR, 0},
        {1, "10000000", ERR, 0},
        {1, "       1000", 0, 0},
    });
}

TEST(ReadDecimalField, CharactersAfterTheFieldAreIgnored) {
    // In "12     x" the x is the eighth character, one past the field of kind 1. In "1234567,8"
    // the comma is the eighth, so all seven digits count and the number is out of range.
    expect_cases({
        {1, "12     x", 0, 12},
        {2, "-1     -", 0, -1},
        {4, "5           abc", 0, 5},
        {8, "7                      \t", 0, 7},
        {8, "7                     \t", ERR, 0},  // the 23rd character is still read
        {1, "1234567,8", ERR, 0},                 // a comma past the field ends nothing
    });
}

TEST(ReadDecimalField, ACommaEndsTheField) {
    std::vector<Case> cases;
    // What follows the comma is not examined, so "12,a" reads as 12, but what precedes it must
    // still be valid, so "1a,0" fails. With nothing or only a sign before the comma the value is
    // 0, as for an empty field.
    for (int kind : {1, 2, 4, 8}) {
        cases.push_back({kind, "1,000", 0, 1});
        cases.push_back({kind, ",5", 0, 0});
        cases.push_back({kind, "-,5", 0, 0});
        cases.push_back({kind, "12,a", 0, 12});
        cases.push_back({kind, "-3,,", 0, -3});
        cases.push_back({kind, "1a,0", ERR, 0});
    }
    cases.push_back({1, "127,999", 0, 127});
    // The comma shortens the field but does not relax the range: 128 is still too large for kind
    // 1.
    cases.push_back({1, "128,", ERR, 0});
    expect_cases(cases);
}

// These views skip the padding that the table tests add, so the reader must stop at the end of the
// view: "-5" has 2 of the 7 characters of its field, and the empty text has none of its 23.
TEST(ReadDecimalField, ATextShorterThanTheFieldReadsAsIfPadded) {
    std::int8_t v8 = 0;
    EXPECT_EQ(read_decimal_field(std::string_view("-5"), v8), 0);
    EXPECT_EQ(v8, -5);
    std::int64_t v64 = 0;
    EXPECT_EQ(read_decimal_field(std::string_view(""), v64), 0);
    EXPECT_EQ(v64, 0);
}

}  // namespace
}  // namespace bitmora
