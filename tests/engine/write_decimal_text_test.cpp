// The decimal text of a value in a fixed width: right-aligned, a minus sign
// and no plus, asterisks when it does not fit.
#include "engine/conversions.h"

#include "kind_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace bitmora {
namespace {

TEST(WriteDecimalText, RightAlignedOrAsterisks) {
    struct Case {
        std::int64_t value;
        int width;
        std::string text;
    };
    const Case cases[] = {
        {0, 1, "0"},
        {127, 3, "127"},
        {-1, 2, "-1"},
        {-128, 4, "-128"},
        {std::numeric_limits<std::int64_t>::min(), 20, "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::max(), 19, "9223372036854775807"},
        {9999999, 8, " 9999999"},
        {0, 5, "    0"},
        {-42, 6, "   -42"},
        {100, 2, "**"},
        {-5, 1, "*"},
        {-10, 2, "**"},  // the minus sign counts
        {std::numeric_limits<std::int64_t>::min(), 19, std::string(19, '*')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_decimal_text(c.value, c.width), c.text) << c.value << " in " << c.width;
    }
}

TEST(WriteDecimalText, MostNegativeValueOfEachKindInFull) {
    EXPECT_EQ(write_decimal_text(std::numeric_limits<std::int8_t>::min(), 4), "-128");
    EXPECT_EQ(write_decimal_text(std::numeric_limits<std::int16_t>::min(), 6), "-32768");
    EXPECT_EQ(write_decimal_text(std::numeric_limits<std::int32_t>::min(), 11), "-2147483648");
    EXPECT_EQ(write_decimal_text(std::numeric_limits<std::int64_t>::min(), 20), "-9223372036854775808");
    EXPECT_EQ(write_decimal_text(std::numeric_limits<std::int8_t>::min(), 3), "***");
    EXPECT_EQ(write_decimal_text(std::numeric_limits<std::int16_t>::min(), 8), "  -32768");
}

TEST(WriteDecimalText, IsAlwaysExactlyTheWidth) {
    for (int width = 1; width <= 26; ++width) {
        for (std::int64_t value : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{123456},
                                   std::numeric_limits<std::int64_t>::min()}) {
            const std::string text = write_decimal_text(value, width);
            EXPECT_EQ(text.size(), static_cast<std::size_t>(width)) << value << " in " << width;
        }
    }
}

// Every value of kinds 1 and 2, boundaries and a sample of kinds 4 and 8:
// in its own length the text is the standard library's, and the value field
// reads it back.
template <typename Int>
void expect_decimal_round_trip() {
    for (Int value : test::values_of_kind<Int>()) {
        const std::string expected = test::reference_decimal(value);
        const std::string text = write_decimal_text(value, static_cast<int>(expected.size()));
        ASSERT_EQ(text, expected);
        Int read_back = 0;
        ASSERT_EQ(read_decimal_field(test::value_text(text), read_back), 0) << text;
        ASSERT_EQ(read_back, value) << text;
    }
}

TEST(WriteDecimalText, ReadDecimalFieldGivesTheValueBack) {
    expect_decimal_round_trip<std::int8_t>();
    expect_decimal_round_trip<std::int16_t>();
    expect_decimal_round_trip<std::int32_t>();
    expect_decimal_round_trip<std::int64_t>();
}

}  // namespace
}  // namespace bitmora
