// The bit text of a value: exactly 8 x kind characters, most significant bit
// first; read back with blanks dropped and the digits right-aligned.
#include "engine/conversions.h"

#include "kind_values.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <limits>
#include <string>

namespace bitmora {
namespace {

std::string write_as_kind(int kind, std::int64_t value) {
    switch (kind) {
    case 1:
        return write_binary_text(static_cast<std::int8_t>(value));
    case 2:
        return write_binary_text(static_cast<std::int16_t>(value));
    case 4:
        return write_binary_text(static_cast<std::int32_t>(value));
    default:
        return write_binary_text(value);
    }
}

std::int64_t read_as_kind(int kind, const std::string& text) {
    switch (kind) {
    case 1:
        return read_binary_text<std::int8_t>(text);
    case 2:
        return read_binary_text<std::int16_t>(text);
    case 4:
        return read_binary_text<std::int32_t>(text);
    default:
        return read_binary_text<std::int64_t>(text);
    }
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
        ASSERT_EQ(read_binary_text<Int>(text), value) << text;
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
        EXPECT_EQ(read_binary_text<std::int16_t>(shortened), value) << shortened;
    }
}

}  // namespace
}  // namespace bitmora
