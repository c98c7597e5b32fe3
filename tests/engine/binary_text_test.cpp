// The bit text of a value: exactly 8 x kind characters, most significant bit
// first; read back with blanks dropped and the digits right-aligned.
#include "engine/conversions.h"
#include "engine/kinds.h"

#include "kind_values.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <limits>
#include <string>

namespace bitmora {
namespace {

std::string write_as_kind(int kind, std::int64_t value) {
    std::string text;
    with_kind_type(kind, [&](auto zero) { text = write_binary_text(static_cast<decltype(zero)>(value)); });
    return text;
}

std::int64_t read_as_kind(int kind, const std::string& text) {
    std::int64_t value = 0;
    with_kind_type(kind, [&](auto zero) { value = test::read_bits<decltype(zero)>(text); });
    return value;
}

std::string repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

constexpr std::int64_t INT64_LOWEST = std::numeric_limits<std::int64_t>::min();

TEST(WriteBinaryText, FullPatternWithLeadingZeros) {
    struct Case {
        int kind;
        std::int64_t value;
        std::string text;
    };
    const Case cases[] = {
        {1, 0, "00000000"},
        {1, 5, "00000101"},
        {1, -1, "11111111"},
        {1, -128, "10000000"},
        {1, 127, "01111111"},
        {2, -32768, "1" + repeat('0', 15)},
        {2, 256, "0000000100000000"},
        {2, -32767, "1000000000000001"},
        {4, 2147483647, "0" + repeat('1', 31)},
        {4, -2, repeat('1', 31) + "0"},
        {8, INT64_LOWEST, "1" + repeat('0', 63)},
        {8, -1, repeat('1', 64)},
        {8, 0, repeat('0', 64)},
        {8, std::int64_t{1} << 32, repeat('0', 31) + "1" + repeat('0', 32)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_as_kind(c.kind, c.value), c.text) << "kind " << c.kind << " value " << c.value;
    }
}

TEST(ReadBinaryText, BlanksAreDroppedAndDigitsReadRightAligned) {
    struct Case {
        int kind;
        std::string text;
        std::int64_t value;
    };
    const Case cases[] = {
        {1, "00000101", 5},
        {1, "11111111", -1},
        {1, "10000000", -128},
        {1, "        ", 0},
        {1, "101     ", 5},    // not 160
        {1, "1 0 1   ", 5},
        {1, "   101  ", 5},
        {1, "1111111 ", 127},  // seven ones move down: no sign bit
        {1, " 1111111", 127},
        {2, "1       00000001", 257},
        {2, "1000000000000001", -32767},
        {2, repeat(' ', 16), 0},
        {4, "0" + repeat('1', 31), 2147483647},
        {4, "1" + repeat('0', 31), -2147483647 - 1},
        {4, "1" + repeat(' ', 15) + "11111111" + "0       ", 0b1111111110},
        {8, repeat('1', 64), -1},
        {8, "1" + repeat('0', 63), INT64_LOWEST},
        {8, repeat('1', 63) + " ", std::numeric_limits<std::int64_t>::max()},
        {8, repeat(' ', 63) + "1", 1},
        // A comma would end the field; the dialog never passes one.
        {1, "101,1111", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_as_kind(c.kind, c.text), c.value) << "kind " << c.kind << " text \"" << c.text << '"';
    }
}

// Every value of kinds 1 and 2, boundaries and a sample of kinds 4 and 8:
// the bit text matches the standard library's and reads back as the value.
template <typename Int>
void expect_binary_round_trip() {
    constexpr std::size_t bits = 8 * sizeof(Int);
    using UInt = std::make_unsigned_t<Int>;
    for (Int value : test::values_of_kind<Int>()) {
        const std::string text = write_binary_text(value);
        ASSERT_EQ(text, std::bitset<bits>(static_cast<UInt>(value)).to_string()) << +value;
        ASSERT_EQ(test::read_bits<Int>(text), value) << text;
    }
}

TEST(BinaryText, RoundTripsOverEachKind) {
    expect_binary_round_trip<std::int8_t>();
    expect_binary_round_trip<std::int16_t>();
    expect_binary_round_trip<std::int32_t>();
    expect_binary_round_trip<std::int64_t>();
}

TEST(ReadBinaryText, BlanksReplacingLeadingZerosChangeNothing) {
    // A positive pattern whose leading zeros were deleted reads the same:
    // the digits that remain are right-aligned.
    for (std::int16_t value : {std::int16_t{1}, std::int16_t{5}, std::int16_t{300}, std::int16_t{32767}}) {
        std::string text = write_binary_text(value);
        const std::size_t first_one = text.find('1');
        const std::string shortened = text.substr(first_one) + repeat(' ', static_cast<int>(first_one));
        EXPECT_EQ(test::read_bits<std::int16_t>(shortened), value) << shortened;
    }
}

// A character other than a bit or a blank is reported to the caller, which
// stops the program; the value is left as it was.
TEST(ReadBinaryText, ACharacterThatIsNoBitIsReportedAndTheValueKept) {
    struct Case {
        int kind;
        std::string text;
    };
    const Case cases[] = {
        {1, "0000000x"}, {1, "2"}, {2, "1       \t0000001"}, {4, "-1"}, {8, repeat('0', 63) + "2"},
    };
    for (const Case& c : cases) {
        with_kind_type(c.kind, [&](auto zero) {
            decltype(zero) value = 7;
            EXPECT_EQ(read_binary_text(c.text, value), INPUT_CONVERSION_ERROR) << c.text;
            EXPECT_EQ(value, 7) << c.text;
        });
    }
    // Past the kind's width nothing is read, so nothing is reported.
    std::int8_t value = 0;
    EXPECT_EQ(read_binary_text("00000001x", value), 0);
    EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace bitmora
