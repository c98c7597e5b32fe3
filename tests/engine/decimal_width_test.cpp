// The width given to a value's decimal text: digits from a single-precision
// base-10 logarithm, plus one for a minus sign. Single-precision rounding makes
// it one larger for some 4-byte magnitudes just below a power of ten; it must
// never be smaller than the text, and the same values must come out on every
// C runtime the program is built for.
#include "engine/conversions.h"

#include "kind_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace bitmora {
namespace {

int text_length(std::int64_t value) {
    int length = value < 0 ? 2 : 1;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    while (magnitude >= 10) {
        magnitude /= 10;
        ++length;
    }
    return length;
}

// The 4-byte magnitudes whose width is one more than their text's length.
bool kind4_over_wide(std::uint64_t magnitude) {
    return (magnitude >= 9999995 && magnitude <= 9999999) || (magnitude >= 99999836 && magnitude <= 99999999) ||
           (magnitude >= 999998881 && magnitude <= 999999999);
}

TEST(DecimalWidth, Table) {
    constexpr auto i32_min = std::numeric_limits<std::int32_t>::min();
    constexpr auto i64_min = std::numeric_limits<std::int64_t>::min();
    constexpr auto i64_max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(decimal_width<std::int8_t>(0), 1);
    EXPECT_EQ(decimal_width<std::int8_t>(-128), 4);
    EXPECT_EQ(decimal_width<std::int8_t>(127), 3);
    EXPECT_EQ(decimal_width<std::int8_t>(-1), 2);
    EXPECT_EQ(decimal_width<std::int8_t>(10), 2);
    EXPECT_EQ(decimal_width<std::int16_t>(-32768), 6);
    EXPECT_EQ(decimal_width<std::int16_t>(9999), 4);
    EXPECT_EQ(decimal_width<std::int32_t>(0), 1);
    EXPECT_EQ(decimal_width<std::int32_t>(i32_min), 11);
    EXPECT_EQ(decimal_width<std::int32_t>(i32_min + 1), 11);
    EXPECT_EQ(decimal_width<std::int32_t>(2147483647), 10);
    EXPECT_EQ(decimal_width<std::int32_t>(9999994), 7);
    EXPECT_EQ(decimal_width<std::int32_t>(9999995), 8);
    EXPECT_EQ(decimal_width<std::int32_t>(9999999), 8);
    EXPECT_EQ(decimal_width<std::int32_t>(-9999999), 9);
    EXPECT_EQ(decimal_width<std::int32_t>(10000000), 8);
    EXPECT_EQ(decimal_width<std::int32_t>(99999835), 8);
    EXPECT_EQ(decimal_width<std::int32_t>(99999836), 9);
    EXPECT_EQ(decimal_width<std::int32_t>(999998880), 9);
    EXPECT_EQ(decimal_width<std::int32_t>(-999998881), 11);
    EXPECT_EQ(decimal_width<std::int64_t>(0), 1);
    EXPECT_EQ(decimal_width<std::int64_t>(9999999), 8);  // as in kind 4
    EXPECT_EQ(decimal_width<std::int64_t>(i64_min), 20);
    EXPECT_EQ(decimal_width<std::int64_t>(i64_min + 1), 20);
    EXPECT_EQ(decimal_width<std::int64_t>(i64_max), 19);
}

TEST(DecimalWidth, ExactlyTheTextLengthForEveryValueOfKindsOneAndTwo) {
    for (std::int8_t value : test::values_of_kind<std::int8_t>()) {
        ASSERT_EQ(decimal_width(value), text_length(value)) << +value;
    }
    for (std::int16_t value : test::values_of_kind<std::int16_t>()) {
        ASSERT_EQ(decimal_width(value), text_length(value)) << value;
    }
}

void expect_kind4_width(std::int64_t magnitude) {
    for (std::int64_t value : {magnitude, -magnitude}) {
        const int expected = text_length(value) + (kind4_over_wide(static_cast<std::uint64_t>(magnitude)) ? 1 : 0);
        ASSERT_EQ(decimal_width(static_cast<std::int32_t>(value)), expected) << value;
    }
}

TEST(DecimalWidth, KindFourIsOneLargerExactlyJustBelowTenToTheSevenEightAndNine) {
    // Every magnitude in a wide window below and above each power of ten;
    // farther from one the logarithm is far from a whole number.
    std::int64_t power = 1;
    for (int exponent = 1; exponent <= 9; ++exponent) {
        power *= 10;
        const std::int64_t window = power < 400000 ? power : 400000;
        for (std::int64_t magnitude = power - window; magnitude <= power + window; ++magnitude) {
            if (magnitude > 0) {
                expect_kind4_width(magnitude);
            }
        }
    }
    for (std::int32_t value : test::values_of_kind<std::int32_t>()) {
        if (value != std::numeric_limits<std::int32_t>::min()) {
            expect_kind4_width(value < 0 ? -static_cast<std::int64_t>(value) : value);
        }
    }
}

TEST(DecimalWidth, KindEightIsNeverSmallerThanTheTextAndAtMostOneLarger) {
    std::vector<std::int64_t> values = test::values_of_kind<std::int64_t>();
    // Around every power of ten, including the float neighbours of the
    // powers above 10^10, which single precision cannot hold exactly.
    std::int64_t power = 1;
    for (int exponent = 1; exponent <= 18; ++exponent) {
        power *= 10;
        const std::int64_t step = power > 100000000 ? power / 100000000 : 1;
        for (std::int64_t k = -20000; k <= 20000; ++k) {
            values.push_back(power + k * step);
            values.push_back(-(power + k * step));
        }
    }
    for (std::int64_t value : values) {
        const int width = decimal_width(value);
        const int length = text_length(value);
        ASSERT_GE(width, length) << value;
        ASSERT_LE(width, length + 1) << value;
    }
}

TEST(Log10Single, PowersOfTenThatSinglePrecisionHoldsGiveWholeNumbers) {
    float power = 1.0f;
    for (int exponent = 0; exponent <= 10; ++exponent) {
        EXPECT_EQ(log10_single(power), static_cast<float>(exponent)) << exponent;
        power *= 10.0f;
    }
}

}  // namespace
}  // namespace bitmora
